/*
 * Translates the calls of the program's windows into calls on one shared GridModel, which holds
 * all the data; this class keeps nothing but the pointer. Most members pass their arguments
 * straight on. The others convert units, check palette and font indexes, turn results into the 0
 * or 1 that callers expect, or wrap a change of looks in a small function that the model applies
 * to a CellStyle. Members without a sheet argument that need one use the model's current sheet, so
 * SetCurrentSheet has to come before them.
 */
#include "controls/grid/GridCells.h"

#include "controls/grid/GridCellNames.h"

#include <algorithm>

using Grid::CellStyle;
using Grid::Range;

// The model may be shared with other owners, whose changes are then seen here at once. It must not
// be null, as the members use it without a check.
GridCells::GridCells(std::shared_ptr<GridModel> model) : m_model(std::move(model)) {}

// --- Rows, columns and sheets ---

void GridCells::SetCols(int count, int sheet) { m_model->SetCols(count, sheet); }
int GridCells::GetCols(int sheet) const { return m_model->Cols(sheet); }
// Asks for the current sheet at each call, so the answer can change after SetCurrentSheet.
int GridCells::GetCols() const { return m_model->Cols(m_model->CurrentSheet()); }
void GridCells::SetRows(int count, int sheet) { m_model->SetRows(count, sheet); }
int GridCells::GetRows(int sheet) const { return m_model->Rows(sheet); }
int GridCells::GetRows() const { return m_model->Rows(m_model->CurrentSheet()); }
void GridCells::InsertCols(int col, int count, int sheet) { m_model->InsertCols(col, count, sheet); }
void GridCells::InsertRows(int row, int count, int sheet) { m_model->InsertRows(row, count, sheet); }
void GridCells::DeleteCols(int col, int count, int sheet) { m_model->DeleteCols(col, count, sheet); }
void GridCells::DeleteRows(int row, int count, int sheet) { m_model->DeleteRows(row, count, sheet); }
void GridCells::InsertSheets(int index, int count) { m_model->InsertSheets(index, count); }
void GridCells::DeleteSheets(int index, int count) { m_model->DeleteSheets(index, count); }
int GridCells::GetSheetCount() const { return m_model->SheetCount(); }
void GridCells::SetSheetName(int sheet, const QString& name) { m_model->SetSheetName(sheet, name); }
QString GridCells::GetSheetName(int sheet) const { return m_model->SheetName(sheet); }
// Also redirects the counts without a sheet argument, GetFixedRowsCols, SetRangeBorder and
// MergeCells.
void GridCells::SetCurrentSheet(int sheet) { m_model->SetCurrentSheet(sheet); }
int GridCells::GetCurrentSheet() const { return m_model->CurrentSheet(); }

// Pixels go to the model as given. Twips are rounded to the nearest pixel: at 15 twips per pixel,
// 100 become (100 + 7) / 15 = 7. Negative twips are dropped first, since division towards zero
// would turn a small one such as -5 into width 0. An unknown unit changes nothing.
void GridCells::SetColWidth(int unit, int width, int col, int sheet)
{
    if (unit == Grid::kUnitPixels)
        m_model->SetColWidth(col, sheet, width);
    else if (unit == Grid::kUnitTwips && width >= 0)
        m_model->SetColWidth(col, sheet, (width + Grid::kTwipsPerPixel / 2) / Grid::kTwipsPerPixel);
}

// The model keeps pixels, so a width set in twips may come back rounded: at 15 twips per pixel,
// 100 is kept as 7 pixels and read back as 105. An unknown unit gives 0.
int GridCells::GetColWidth(int unit, int col, int sheet) const
{
    const int width = m_model->ColWidth(col, sheet);
    if (unit == Grid::kUnitPixels)
        return width;
    if (unit == Grid::kUnitTwips)
        return width * Grid::kTwipsPerPixel;
    return 0;
}

// Either pointer may be null when the caller wants only one count.
int GridCells::GetFixedRowsCols(int* cols, int* rows) const
{
    if (cols)
        *cols = m_model->FixedCols(m_model->CurrentSheet());
    if (rows)
        *rows = m_model->FixedRows(m_model->CurrentSheet());
    return 1;
}

// --- Values ---

void GridCells::SetCellText(int col, int row, int sheet, const QString& text) { m_model->SetCellText(col, row, sheet, text); }
// Does exactly what SetCellText does; a change to one belongs in both.
void GridCells::SetCellTextAlt(int col, int row, int sheet, const QString& text) { m_model->SetCellText(col, row, sheet, text); }
void GridCells::SetCellNumber(int col, int row, int sheet, double value) { m_model->SetCellNumber(col, row, sheet, value); }
// Same effect as SetCellNumber.
void GridCells::SetCellNumberAlt(int col, int row, int sheet, double value) { m_model->SetCellNumber(col, row, sheet, value); }
QString GridCells::GetCellText(int col, int row, int sheet) const { return m_model->CellText(col, row, sheet); }
double GridCells::GetCellNumber(int col, int row, int sheet) const { return m_model->CellNumber(col, row, sheet); }
int GridCells::GetCellValueKind(int col, int row, int sheet) const { return m_model->CellValueKind(col, row, sheet); }
QString GridCells::GetCellDisplayText(int col, int row, int sheet) const { return m_model->DisplayText(col, row, sheet); }

int GridCells::SetCellFormula(int col, int row, int sheet, const QString& formula)
{
    return m_model->SetCellFormula(col, row, sheet, formula) ? 1 : 0;
}

// A non-null error is written on success too, so the caller need not clear it first. A number
// result is returned as its text.
QString GridCells::EvaluateFormulaText(const QString& formula, int col, int row, int sheet, int* error) const
{
    const Grid::FormulaValue v = m_model->EvaluateFormula(formula, col, row, sheet);
    if (error)
        *error = v.kind == Grid::FormulaValue::Error ? v.error : Grid::kErrNone;
    return v.kind == Grid::FormulaValue::Error ? QString() : v.ToText();
}

// Unlike the text variant, this can report an error for a formula that evaluated well: a text
// result must read as a number. " 12.5 " gives 12.5, while "abc" or an empty text gives 0 with
// kErrValue. A result that is neither number, text nor error gives 0 without an error.
double GridCells::EvaluateFormulaNumber(const QString& formula, int col, int row, int sheet, int* error) const
{
    const Grid::FormulaValue v = m_model->EvaluateFormula(formula, col, row, sheet);
    int e = v.kind == Grid::FormulaValue::Error ? v.error : Grid::kErrNone;
    double number = 0;
    if (v.kind == Grid::FormulaValue::Number) {
        number = v.number;
    } else if (v.kind == Grid::FormulaValue::Text) {
        bool ok = false;
        number = v.text.trimmed().toDouble(&ok);
        if (!ok) {
            number = 0;
            e = Grid::kErrValue;
        }
    }
    if (error)
        *error = e;
    return number;
}

QString GridCells::GetCellName(int col, int row) const { return Grid::CellName(col, row); }
void GridCells::SetCellTag(int col, int row, int sheet, const QString& text) { m_model->SetCellTag(col, row, sheet, text); }
QString GridCells::GetCellTag(int col, int row, int sheet) const { return m_model->CellTag(col, row, sheet); }

// --- Looks ---

void GridCells::ChangeStyle(int col, int row, int sheet, const std::function<void(CellStyle&)>& edit)
{
    m_model->ChangeStyle(col, row, sheet, edit);
}

void GridCells::SetCellAlign(int col, int row, int sheet, int align)
{
    ChangeStyle(col, row, sheet, [align](CellStyle& s) { s.align = align; });
}

// Goes to the model's range call, not through ChangeStyle; the corners are passed in the order
// given.
void GridCells::SetRangeAlign(int col1, int row1, int col2, int row2, int sheet, int align)
{
    m_model->ChangeRangeStyle(Range{col1, row1, col2, row2}, sheet, [align](CellStyle& s) { s.align = align; });
}

void GridCells::SetCellNumType(int col, int row, int sheet, int type)
{
    ChangeStyle(col, row, sheet, [type](CellStyle& s) { s.numType = type; });
}

// IsCell is asked first so that no style is looked up for a position outside the grid. The 0
// returned then is also the general type, so it does not prove that the cell exists.
int GridCells::GetCellNumType(int col, int row, int sheet) const
{
    return m_model->IsCell(col, row, sheet) ? m_model->CellStyleAt(col, row, sheet).numType : 0;
}

void GridCells::SetCellNumberDigits(int col, int row, int sheet, int digits)
{
    ChangeStyle(col, row, sheet, [digits](CellStyle& s) { s.numberDigits = digits; });
}

void GridCells::SetCellMoneyDigits(int col, int row, int sheet, int digits)
{
    ChangeStyle(col, row, sheet, [digits](CellStyle& s) { s.moneyDigits = digits; });
}

void GridCells::SetCellMoneyStyle(int col, int row, int sheet, int style)
{
    ChangeStyle(col, row, sheet, [style](CellStyle& s) { s.moneyStyle = style; });
}

void GridCells::SetCellMoneyOption(int col, int row, int sheet, int option)
{
    ChangeStyle(col, row, sheet, [option](CellStyle& s) { s.moneyOption = option; });
}

void GridCells::SetCellDateStyle(int col, int row, int sheet, int style)
{
    ChangeStyle(col, row, sheet, [style](CellStyle& s) { s.dateStyle = style; });
}

// The index is checked against the palette as it is now: with 16 entries, 0 to 15 pass and 16
// leaves the style unchanged. A new colour therefore has to be added through FindColorIndex before
// its index is used here.
void GridCells::SetCellTextColor(int col, int row, int sheet, int colorIndex)
{
    if (colorIndex >= 0 && colorIndex < int(m_model->Palette().size()))
        ChangeStyle(col, row, sheet, [colorIndex](CellStyle& s) { s.textColor = colorIndex; });
}

// 0 is also a valid palette index, so it does not tell a missing cell from one using the first
// colour.
int GridCells::GetCellTextColor(int col, int row, int sheet) const
{
    return m_model->IsCell(col, row, sheet) ? m_model->CellStyleAt(col, row, sheet).textColor : 0;
}

void GridCells::SetCellBackColor(int col, int row, int sheet, int colorIndex)
{
    if (colorIndex >= 0 && colorIndex < int(m_model->Palette().size()))
        ChangeStyle(col, row, sheet, [colorIndex](CellStyle& s) { s.backColor = colorIndex; });
}

int GridCells::GetCellBackColor(int col, int row, int sheet) const
{
    return m_model->IsCell(col, row, sheet) ? m_model->CellStyleAt(col, row, sheet).backColor : 0;
}

// Unlike the colour setters, this accepts -1 besides the indexes of the font table. A new face has
// to be added through FindFontIndex first.
void GridCells::SetCellFont(int col, int row, int sheet, int fontIndex)
{
    if (fontIndex >= -1 && fontIndex < m_model->Fonts().size())
        ChangeStyle(col, row, sheet, [fontIndex](CellStyle& s) { s.font = fontIndex; });
}

void GridCells::SetCellFontStyle(int col, int row, int sheet, int style)
{
    ChangeStyle(col, row, sheet, [style](CellStyle& s) { s.fontStyle = style; });
}

// Zero, negative and oversized values keep the old size; so does NaN, which fails both
// comparisons.
void GridCells::SetCellFontSize(int col, int row, int sheet, float size)
{
    if (size > 0 && size <= Grid::kMaxSize)
        ChangeStyle(col, row, sheet, [size](CellStyle& s) { s.fontSize = size; });
}

void GridCells::SetCellInputMode(int col, int row, int sheet, int mode)
{
    ChangeStyle(col, row, sheet, [mode](CellStyle& s) { s.inputMode = mode; });
}

int GridCells::GetCellInputMode(int col, int row, int sheet) const
{
    return m_model->IsCell(col, row, sheet) ? m_model->CellStyleAt(col, row, sheet).inputMode : 0;
}


// List and style are set in one edit, so the model never holds the new list with the old style. A
// negative style is stored as 0.
void GridCells::SetCellComboList(int col, int row, int sheet, const QString& items, int style)
{
    // Captures by reference, so the edit is valid only while this call runs; the model must not
    // keep it for later.
    ChangeStyle(col, row, sheet, [&](CellStyle& s) {
        s.comboStyle = std::max(style, 0);
        s.comboItems = items;
    });
}

void GridCells::SetCellCheckBox(int col, int row, int sheet, const QString& text, int style)
{
    ChangeStyle(col, row, sheet, [&](CellStyle& s) {
        s.checkStyle = std::max(style, 0);
        s.checkText = text;
    });
}

// Keeps the first UTF-16 unit of mask: "**" is stored as "*". An empty mask stores an empty text.
void GridCells::SetCellPasswordChar(int col, int row, int sheet, const QString& mask)
{
    ChangeStyle(col, row, sheet, [&](CellStyle& s) { s.passwordChar = mask.left(1); });
}

// Negative lengths are stored as 0.
void GridCells::SetCellMaxLength(int col, int row, int sheet, int length)
{
    ChangeStyle(col, row, sheet, [length](CellStyle& s) { s.maxLength = std::max(length, 0); });
}

// Only the colour index is checked here, and a bad one drops the whole call; side, style and the
// corners go to the model as given.
void GridCells::SetRangeBorder(int col1, int row1, int col2, int row2, int side, int style, int colorIndex)
{
    if (colorIndex >= 0 && colorIndex < int(m_model->Palette().size()))
        m_model->SetRangeBorder(Range{col1, row1, col2, row2}, m_model->CurrentSheet(), side, style, colorIndex);
}

void GridCells::MergeCells(int col1, int row1, int col2, int row2)
{
    m_model->MergeCells(Range{col1, row1, col2, row2}, m_model->CurrentSheet());
}

// Only add equal to 1 lets the model add a missing colour; any other value, even 2 or -1, just
// searches.
int GridCells::FindColorIndex(COLORREF color, int add) { return m_model->FindColorIndex(color, add == 1); }
COLORREF GridCells::GetPaletteColor(int index) const { return m_model->PaletteColor(index); }
// add works as in FindColorIndex: only 1 adds a missing face.
int GridCells::FindFontIndex(const QString& face, int add) { return m_model->FindFontIndex(face, add == 1); }
// Neither value is checked here, unlike in SetCellFont and SetCellFontSize.
void GridCells::SetDefaultFont(int fontIndex, int size) { m_model->SetDefaultFont(fontIndex, size); }
// --- Current cell, selection, copy, paste, sort, fill ---

int GridCells::GetCurrentCol() const { return m_model->CurrentCol(); }
int GridCells::GetCurrentRow() const { return m_model->CurrentRow(); }
void GridCells::MoveToCell(int col, int row) { m_model->MoveToCell(col, row); }

void GridCells::SelectRange(int col1, int row1, int col2, int row2)
{
    m_model->SelectRange(Range{col1, row1, col2, row2});
}

// Reads the selection once, so the four values belong together. Each pointer may be null on its
// own.
void GridCells::GetSelectedRange(int* col1, int* row1, int* col2, int* row2) const
{
    const Range r = m_model->SelectedRange();
    if (col1)
        *col1 = r.col1;
    if (row1)
        *row1 = r.row1;
    if (col2)
        *col2 = r.col2;
    if (row2)
        *row2 = r.row2;
}

