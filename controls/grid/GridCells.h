#pragma once
// The cells of a grid without its window: rows, columns and sheets, values,
// looks and the selection of a GridModel, under the member names the
// program's windows call. The grid window is one (CGridlet2000 derives from
// it); a dialog's model fills a grid through this and so needs no window, and
// a test drives it on a GridModel of its own.
//
// Positions are (column, row, sheet), all from 0; column 0 is the row-label
// column and row 0 the column-label row; counts include them. Colours are
// palette indexes (FindColorIndex), fonts font-table indexes (FindFontIndex).
// A member given a cell, row, column or sheet outside the grid does nothing
// and returns 0, an empty text or false.

#include "controls/grid/GridModel.h"
#include "platform/Geometry.h"

#include <QString>

#include <functional>
#include <memory>

class GridCells {
public:
    explicit GridCells(std::shared_ptr<GridModel> model = std::make_shared<GridModel>());
    virtual ~GridCells() = default;
    GridCells(const GridCells&) = delete;
    GridCells& operator=(const GridCells&) = delete;

    GridModel& Model() { return *m_model; }
    const GridModel& Model() const { return *m_model; }

    // --- Rows, columns and sheets ---
    void SetCols(int count, int sheet);
    int GetCols(int sheet) const;
    int GetCols() const;  // of the current sheet
    void SetRows(int count, int sheet);
    int GetRows(int sheet) const;
    int GetRows() const;
    void InsertCols(int col, int count, int sheet);
    void InsertRows(int row, int count, int sheet);
    void DeleteCols(int col, int count, int sheet);
    void DeleteRows(int row, int count, int sheet);
    void InsertSheets(int index, int count);
    void DeleteSheets(int index, int count);
    int GetSheetCount() const;
    void SetSheetName(int sheet, const QString& name);
    QString GetSheetName(int sheet) const;
    void SetCurrentSheet(int sheet);
    int GetCurrentSheet() const;
    // Unit 1 pixels, unit 2 twips.
    void SetColWidth(int unit, int width, int col, int sheet);
    int GetColWidth(int unit, int col, int sheet) const;
    // Title columns and rows; returns 1.
    int GetFixedRowsCols(int* cols, int* rows) const;

    // --- Values ---
    void SetCellText(int col, int row, int sheet, const QString& text);
    void SetCellTextAlt(int col, int row, int sheet, const QString& text);
    void SetCellNumber(int col, int row, int sheet, double value);
    void SetCellNumberAlt(int col, int row, int sheet, double value);
    QString GetCellText(int col, int row, int sheet) const;
    double GetCellNumber(int col, int row, int sheet) const;
    // 0 empty, 1 text, 2 number.
    int GetCellValueKind(int col, int row, int sheet) const;
    QString GetCellDisplayText(int col, int row, int sheet) const;
    // Returns 1 when the formula was stored.
    int SetCellFormula(int col, int row, int sheet, const QString& formula);
    // The formula's value in the context of a cell; error gets 0 or a
    // Grid::FormulaError code (the text is then empty, the number 0).
    QString EvaluateFormulaText(const QString& formula, int col, int row, int sheet, int* error) const;
    double EvaluateFormulaNumber(const QString& formula, int col, int row, int sheet, int* error) const;
    // "C8"; columns past Z go on with AA, AB, ...
    QString GetCellName(int col, int row) const;
    void SetCellTag(int col, int row, int sheet, const QString& text);
    QString GetCellTag(int col, int row, int sheet) const;

    // --- Looks (column -1: the whole row; row -1: the whole column) ---
    void SetCellAlign(int col, int row, int sheet, int align);
    void SetRangeAlign(int col1, int row1, int col2, int row2, int sheet, int align);
    // 0 general, 1 number, 2 money, 3 date, 7 text.
    void SetCellNumType(int col, int row, int sheet, int type);
    int GetCellNumType(int col, int row, int sheet) const;
    void SetCellNumberDigits(int col, int row, int sheet, int digits);
    void SetCellMoneyDigits(int col, int row, int sheet, int digits);
    void SetCellMoneyStyle(int col, int row, int sheet, int style);
    void SetCellMoneyOption(int col, int row, int sheet, int option);
    void SetCellDateStyle(int col, int row, int sheet, int style);
    void SetCellTextColor(int col, int row, int sheet, int colorIndex);
    int GetCellTextColor(int col, int row, int sheet) const;
    void SetCellBackColor(int col, int row, int sheet, int colorIndex);
    int GetCellBackColor(int col, int row, int sheet) const;
    void SetCellFont(int col, int row, int sheet, int fontIndex);
    void SetCellFontStyle(int col, int row, int sheet, int style);
    void SetCellFontSize(int col, int row, int sheet, float size);
    // 5 read-only, 0 editable.
    void SetCellInputMode(int col, int row, int sheet, int mode);
    int GetCellInputMode(int col, int row, int sheet) const;
    // Items each followed by "\n".
    void SetCellComboList(int col, int row, int sheet, const QString& items, int style);
    void SetCellCheckBox(int col, int row, int sheet, const QString& text, int style);
    void SetCellPasswordChar(int col, int row, int sheet, const QString& mask);
    // Input limit in GB18030 bytes.
    void SetCellMaxLength(int col, int row, int sheet, int length);
    // Borders of a block of the current sheet: side 0 every edge, 1 to 4 one
    // outer edge (left, top, right, bottom), 5 the outline; style 0 to 4.
    void SetRangeBorder(int col1, int row1, int col2, int row2, int side, int style, int colorIndex);
    void MergeCells(int col1, int row1, int col2, int row2);  // of the current sheet

    int FindColorIndex(COLORREF color, int add);
    COLORREF GetPaletteColor(int index) const;
    int FindFontIndex(const QString& face, int add);
    void SetDefaultFont(int fontIndex, int size);

    // --- Current cell and selection ---
    int GetCurrentCol() const;
    int GetCurrentRow() const;
    void MoveToCell(int col, int row);
    void SelectRange(int col1, int row1, int col2, int row2);
    void GetSelectedRange(int* col1, int* row1, int* col2, int* row2) const;

protected:
    void ChangeStyle(int col, int row, int sheet, const std::function<void(Grid::CellStyle&)>& edit);

    std::shared_ptr<GridModel> m_model;  // shared with a grid window's view
};
