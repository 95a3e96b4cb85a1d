#pragma once
// The spreadsheet grid without any window: sheets of cells with values,
// formulas, looks, hidden texts and merged ranges; a palette and a font
// table; the current cell and selection of each sheet; copy and paste, sort,
// fill; an edit history; the open document's path and changed flag.
//
// Every member checks its cell, row, column and sheet: outside the grid it
// changes nothing and returns false, 0 or an empty text. Cells are given as
// (column, row, sheet) like the wrapper's members. Where a look setter
// accepts them, column -1 means every cell of the row and row -1 every cell
// of the column (rows added later included).
//
// Documents, imports, exports and printing work on this model through its
// public members (see GridDocument, GridImport*, GridExport*).

#include "controls/grid/GridFormula.h"
#include "controls/grid/GridSheet.h"
#include "controls/grid/GridStyleTable.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/GridUndoStack.h"
#include "platform/Geometry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// Told of every change, so that a view can follow the model.
class GridObserver {
public:
    virtual ~GridObserver() = default;
    // Values or looks of a sheet changed.
    virtual void GridCellsChanged(int sheet) {}
    // Rows, columns or merged ranges of a sheet changed.
    virtual void GridStructureChanged(int sheet) {}
    // Column widths or row heights of a sheet changed.
    virtual void GridSizesChanged(int sheet) {}
    // Sheets were added, removed or renamed, or everything may have changed
    // (a document opened, an undo).
    virtual void GridReset() {}
    virtual void GridCurrentSheetChanged(int oldSheet, int newSheet) {}
    virtual void GridCurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow) {}
    virtual void GridSelectionChanged() {}
};

class GridModel {
public:
    // One sheet of one row and one column: just the label cell.
    GridModel();
    ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    void AddObserver(GridObserver* observer);
    void RemoveObserver(GridObserver* observer);

    // --- Sheets ---
    int SheetCount() const { return int(m_sheets.size()); }
    bool IsSheet(int sheet) const { return sheet >= 0 && sheet < SheetCount(); }
    // count empty sheets of one row and one column at index (0 to the count).
    bool InsertSheets(int index, int count);
    // Deletes count sheets from index on (fewer at the end); the last sheet
    // is never deleted.
    bool DeleteSheets(int index, int count);
    QString SheetName(int sheet) const;
    bool SetSheetName(int sheet, const QString& name);
    int CurrentSheet() const { return m_current; }
    bool SetCurrentSheet(int sheet);
    // Read access for documents, imports, exports and printing; nullptr
    // outside the grid.
    const GridSheet* Sheet(int sheet) const;

    // --- Rows and columns (counts include the label row and column) ---
    int Rows(int sheet) const;
    int Cols(int sheet) const;
    bool IsCell(int col, int row, int sheet) const;
    // At least 1; rows added at the end take the looks set for whole columns.
    bool SetRows(int count, int sheet);
    bool SetCols(int count, int sheet);
    // Before row 1 to the row count (which appends).
    bool InsertRows(int row, int count, int sheet);
    // From row 1 on; a count past the last row deletes to the end.
    bool DeleteRows(int row, int count, int sheet);
    bool InsertCols(int col, int count, int sheet);
    bool DeleteCols(int col, int count, int sheet);
    // Pixels; 0 hides a column or row.
    bool SetColWidth(int col, int sheet, int width);
    int ColWidth(int col, int sheet) const;
    bool SetRowHeight(int row, int sheet, int height);
    int RowHeight(int row, int sheet) const;
    // Title columns and rows below the label row and column.
    bool SetFixedRowsCols(int sheet, int cols, int rows);
    int FixedCols(int sheet) const;
    int FixedRows(int sheet) const;

    // --- Values ---
    // An empty text empties the cell.
    bool SetCellText(int col, int row, int sheet, const QString& text);
    bool SetCellNumber(int col, int row, int sheet, double value);
    // A formula such as "SUM(C8:C17)" (a leading "=" is allowed); false
    // when it is empty.
    bool SetCellFormula(int col, int row, int sheet, const QString& formula);
    bool ClearCell(int col, int row, int sheet);
    // Empties the values of a block's editable cells (looks and hidden texts stay).
    bool ClearRange(const Grid::Range& range, int sheet);
    // The stored text; a number in its shortest form; a formula's result.
    QString CellText(int col, int row, int sheet) const;
    // The number, a date's day number, a formula's numeric result; 0 otherwise.
    double CellNumber(int col, int row, int sheet) const;
    // Grid::ValueKind; a formula gives the kind of its result.
    int CellValueKind(int col, int row, int sheet) const;
    // The formula of a formula cell, else empty.
    QString CellFormula(int col, int row, int sheet) const;
    // The text as shown: numbers formatted by their look, passwords masked,
    // check boxes empty.
    QString DisplayText(int col, int row, int sheet) const;
    // A formula evaluated in the context of a cell of a sheet; error gets
    // a Grid::FormulaError code.
    Grid::FormulaValue EvaluateFormula(QStringView formula, int col, int row, int sheet) const;

    bool SetCellTag(int col, int row, int sheet, const QString& tag);
    QString CellTag(int col, int row, int sheet) const;

    // --- Looks ---
    // The look of a cell; the default look outside the grid.
    const Grid::CellStyle& CellStyleAt(int col, int row, int sheet) const;
    // Changes the look of a cell, a row (col -1), a column (row -1) or the
    // whole sheet (both -1) through edit.
    bool ChangeStyle(int col, int row, int sheet, const std::function<void(Grid::CellStyle&)>& edit);
    bool ChangeRangeStyle(const Grid::Range& range, int sheet, const std::function<void(Grid::CellStyle&)>& edit);
    // Borders of a block: side Grid::BorderSide, style 0 to 4, palette index.
    bool SetRangeBorder(const Grid::Range& range, int sheet, int side, int style, int color);
    const GridStyleTable& Styles() const { return m_styles; }

    // Palette index of a colour; -1 when missing and not added.
    int FindColorIndex(COLORREF color, bool add);
    COLORREF PaletteColor(int index) const;
    const std::vector<COLORREF>& Palette() const { return m_palette; }
    // Font-table index of a face (compared without regard to case); -1 when
    // missing and not added.
    int FindFontIndex(const QString& face, bool add);
    QString FontFace(int index) const;
    const QStringList& Fonts() const { return m_fonts; }
    bool SetDefaultFont(int index, int size);
    int DefaultFont() const { return m_defaultFont; }
    int DefaultFontSize() const { return m_defaultFontSize; }

    // --- Merged ranges ---
    // Replaces every merged range it overlaps; a single cell merges nothing.
    bool MergeCells(const Grid::Range& range, int sheet);
    const std::vector<Grid::Range>& Merges(int sheet) const;

    // --- Current cell and selection (of the current sheet) ---
    int CurrentCol() const;
    int CurrentRow() const;
    bool MoveToCell(int col, int row);
    bool SelectRange(const Grid::Range& range);
    Grid::Range SelectedRange() const;

    // --- Copy, paste, sort, fill ---
    // Copies a block into the shared clipboard.
    bool CopyRange(const Grid::Range& range, int sheet) const;
    // Pastes the clipboard with its top-left cell at (col, row); mode is
    // Grid::kPasteAll, kPasteContents or kPasteFormats; cells that would fall
    // outside the sheet are left out.
    bool PasteRange(int col, int row, int sheet, int mode);
    // Sorts the rows of a block by one of its columns: numbers before texts
    // (texts in Chinese collation order), empty cells last either way; rows
    // with equal keys keep their order.
    bool SortRange(bool ascending, int keyCol, const Grid::Range& range, int sheet);
    // Copies the edge row or column of a block over the rest of it
    // (Grid::kFillDown/Right/Up/Left); read-only cells are kept.
    bool FillRange(int direction, const Grid::Range& range, int sheet);
    // A linear series down each column (or along each row) of a block, from
    // its first number, step by step; read-only cells are kept.
    bool FillSeries(const Grid::Range& range, int sheet, bool alongRows, double step);

    // --- Edit history ---
    void EnableUndo(bool enable) { m_undo.SetEnabled(enable); }
    bool IsUndoEnabled() const { return m_undo.IsEnabled(); }
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    void ResetUndo() { m_undo.Clear(); }

    // --- The document ---
    QString FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Exchanges everything the model holds with another model (documents
    // and imports are read into a fresh model and swapped in whole); the
    // history is emptied and the observers are told.
    void SwapContents(GridModel& other);

    // --- Loading (documents and imports fill a fresh model with these) ---
    int InternStyle(const Grid::CellStyle& style) { return int(m_styles.Intern(style)); }
    void SetPalette(std::vector<COLORREF> palette);
    void SetFonts(QStringList fonts);
    // Whole sheets, replacing every sheet of the model.
    void SetSheets(std::vector<std::unique_ptr<GridSheet>> sheets);

private:
    class Evaluator;
    struct CellRecord {
        std::uint8_t kind = 0;
        std::uint32_t style = 0;
        double number = 0;
        QString text;
        QString tag;
    };
    struct Region {
        int sheet = 0;
        Grid::Range range;
        std::vector<CellRecord> cells;
        std::vector<std::uint32_t> columnDefaults;
        std::vector<Grid::Range> merges;
    };

    GridSheet* MutableSheet(int sheet);
    // After a change: new generation, changed flag, observers told.
    void TouchCells(int sheet);
    void TouchStructure(int sheet);
    void TouchSizes(int sheet);
    void NotifyReset();

    Region Snapshot(int sheet, const Grid::Range& range) const;
    void Restore(const Region& region);
    // Runs a change of the cells in range, recording it for undo.
    void EditRegion(int sheet, const Grid::Range& range, const std::function<void(GridSheet&)>& apply);
    void PushStep(std::function<void()> undo, std::function<void()> redo);

    // The range a look setter touches; false when the cell is outside.
    bool StyleTarget(int col, int row, int sheet, Grid::Range& range, bool& wholeCols) const;
    void ApplyStyle(GridSheet& sheet, const Grid::Range& range, bool wholeCols,
                    const std::function<void(Grid::CellStyle&)>& edit);

    // Structural edits without recording.
    void DoInsertRows(int sheet, int row, int count);
    void DoInsertCols(int sheet, int col, int count);
    bool DeleteRowsRecorded(int row, int count, int sheet);
    bool DeleteColsRecorded(int col, int count, int sheet);
    void ApplyRowOrder(GridSheet& sheet, const Grid::Range& range, const std::vector<int>& order);

    Grid::FormulaValue CellValue(const GridSheet& sheet, int col, int row, int depth) const;
    void WarmFormulaCache(const GridSheet& sheet) const;

    std::vector<std::unique_ptr<GridSheet>> m_sheets;
    GridStyleTable m_styles;
    std::vector<COLORREF> m_palette;
    QStringList m_fonts;
    int m_defaultFont = 0;
    int m_defaultFontSize = Grid::kDefaultFontSize;
    int m_current = 0;
    GridUndoStack m_undo;
    QString m_filePath;
    bool m_modified = false;
    std::vector<GridObserver*> m_observers;
};
