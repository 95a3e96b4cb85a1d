#pragma once
// Rows of a record table (or of another table with a field map of the same
// form) in a spreadsheet grid, sheet 0: the shown columns of a saved query,
// the headings, the rows of a query, and a grid row written back as a new
// row or over the row it came from.
//
// Grid layout: row 0 holds the headings (a field's name without its "_num" or
// "_str" suffix, which is kept as the heading's hidden text); the hidden text
// of a data row's label (column 0) holds the record's ID; column k + 1 shows
// entry k of the query's columns by its kind.

#include "core/CAdoDatabase.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class GridCells;

// What a step over several rows or columns did, for the window to tell: how
// many were done, and the reason for each that was not, in order.
struct RowsDone {
    int done = 0;
    QStringList failures;
};

// Kinds of record fields, as the field map keeps them.
enum RecordFieldKind : int {
    kFieldText = 1,
    kFieldNumber = 2,
    kFieldDate = 3,
    kFieldMoney = 4,
};

// The shown columns of a loaded query, entry k for grid column k + 1.
struct QueryColumns {
    QStringList outerNames;
    QStringList innerNames;        // record-table columns; empty when the field map has none
    std::vector<std::int16_t> kinds;
    std::vector<std::int16_t> digits;
    std::vector<std::int16_t> widths;  // -1: the grid's default
    int Count() const { return int(outerNames.size()); }
};

// The condition of a saved query's shown columns: its name and window.
CSql QueryColumnsCondition(const QString& queryName, int useWhere);

// Appends to columns (passed empty) the rows of the table's _Qry table that
// meet condition, placed by their DispOrder, with each field's column, kind
// and decimals from the field map. A database error is shown; the entries
// then stay empty.
void LoadQueryColumns(const QString& table, const CSql& condition, QueryColumns& columns);
// n + 1 columns and the heading row only; the widths applied when useWidths.
void SetupGridHeader(GridCells& grid, const QStringList& outerNames, const std::vector<std::int16_t>& widths,
                     int useWidths);
// Appends the table's rows that meet condition, in ordering, below the
// grid's rows. An entry without a column fills its grid column with nothing.
void FillGridFromTable(GridCells& grid, const QString& table, const QueryColumns& columns, const CSql& condition,
                       const CSql& ordering);
// Writes grid row `row` as a new table row and keeps its new ID in the row's
// label. gridColumns are the grid columns (from 1) to write; a column whose
// heading no longer matches its entry is skipped. Empty dates and numbers are
// stored as null. The new ID, or -1 when nothing was written.
int InsertRecordRow(const QString& table, GridCells& grid, const QueryColumns& columns,
                    const std::vector<std::int16_t>& gridColumns, int row);
// Writes grid row `row` over the table row whose ID its label holds; 1 when written.
int UpdateRecordRow(const QString& table, GridCells& grid, const QueryColumns& columns,
                    const std::vector<std::int16_t>& gridColumns, int row);
// The record-table column for a heading of an imported document, or empty;
// kind gets the field's kind when a column is found. A heading that names an
// edit box maps to whichever of its two fields is recorded, text first.
QString GetColumnForHeading(const QString& fieldMap, const QString& heading, int& kind);
