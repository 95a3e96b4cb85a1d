#pragma once
// The import of chosen columns of a spreadsheet (a .gdl document or an Excel
// workbook shown in the dialog's own grid) into a grid of the caller: the
// column map, the mode, the two ways of writing cells, and the import.
//
// Text import: every mapped cell is written as text. Typed import (callers
// that keep records): each target column has a kind (1 text, 2 number,
// 3 date) and decimals; before anything is written every number and date
// cell of the range is checked, and cells that are not numbers or dates
// are reported by row and column instead of being stored as 0.
//
// Window-free: CImportGdlDlg and CImportExcelDlg are thin widgets over it.

#include "records/ImportTarget.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

class GridCells;

class CImportSheetModel {
public:
    // A source cell that cannot be written into its typed target column.
    struct BadCell {
        int row = 0;        // source row
        int col = 0;        // source column
        int targetCol = 0;
        QString text;
    };

    // source: the dialog's own grid (read only by the import).
    explicit CImportSheetModel(GridCells& source);

    void SetTarget(GridCells* target) { m_target = target; }
    GridCells* Target() const { return m_target; }
    GridCells& Source() const { return m_source; }

    // Typed import with the kinds and decimals of the target's columns
    // (entry c-1 for target column c).
    void SetTyped(std::vector<std::int16_t> kinds, std::vector<std::int16_t> digits);
    bool Typed() const { return m_typed; }

    void SetMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }

    // The entries of the mapping combo: "（无）" then target columns 1..n-1.
    QStringList TargetEntries() const;

    // Maps the column of the source's selection to target column `entry`
    // (0 removes its mapping). A selection in the heading row or the label
    // column changes nothing; returns whether the map changed.
    bool MapSelection(int entry);
    void Map(int sourceCol, int targetCol);
    void ClearMap() { m_map.clear(); }
    const std::map<int, int>& ColumnMap() const { return m_map; }
    // The combo entry of a source column: its target column, 0 when unmapped.
    int EntryOf(int sourceCol) const;
    // A click on a source column's label: selects the whole column and
    // returns its entry; -1 when the column or the source is empty.
    int ClickColumn(int sourceCol);
    // 确定 is offered only while at least one column is mapped.
    bool CanImport() const { return !m_map.empty(); }

    // The rows the source offers on its shown sheet: 1 .. LastSourceRow().
    int LastSourceRow() const;

    // Typed import only: the cells of rows first..last that are not numbers
    // (number columns) or dates (date columns). Empty cells are fine.
    std::vector<BadCell> CheckRange(int first, int last) const;
    // The message naming the bad cells (the first few, then how many more).
    static QString BadCellsMessage(const std::vector<BadCell>& cells);

    // Imports source rows first..last (inclusive). A typed import with bad
    // cells writes nothing and returns false; see CheckRange.
    bool Import(int first, int last);

    const ImportOutcome& Outcome() const { return m_outcome; }

    // The number a text reads as: blanks around it and thousands separators
    // are allowed, anything else is not a number.
    static bool ParseNumber(const QString& text, double* value);
    // A date text (2024-03-05, 2024/3/5, 2024.3.5, 2024年3月5日, 20240305)
    // as a day number; false when it is none.
    static bool ParseDate(const QString& text, double* dayNumber);

private:
    int Kind(int targetCol) const;
    int Digits(int targetCol) const;
    // Reads a source cell for a typed column; false when it does not fit.
    bool TypedValue(int kind, int sourceCol, int row, bool* empty, double* value) const;
    void WriteRow(int sourceRow, int targetRow, bool fresh);

    GridCells& m_source;
    GridCells* m_target = nullptr;
    bool m_typed = false;
    std::vector<std::int16_t> m_kinds;
    std::vector<std::int16_t> m_digits;
    int m_mode = kImportAppend;
    std::map<int, int> m_map;  // source column -> target column
    ImportOutcome m_outcome;
};
