#pragma once
// The rows a drop-down part offers from a grid document: every data column
// of the document, the wanted column moved to the front, the rows sorted by
// it when asked, numbers shown without trailing zeros. The bill view puts
// the result into the part's multi-column combo box.

#include <QString>
#include <QStringList>

#include <vector>

class CMultiColumnCombo;
class GridModel;

namespace DropdownListFill {

// List column widths (pixels): a column starts this wide and grows to half
// again its widest text, up to the maximum.
inline constexpr int kColumnWidth = 50;
inline constexpr int kMaxColumnWidth = 150;

enum SortOrder : int { kSortNone = 0, kSortAscending = 1, kSortDescending = 2 };

struct List {
    QStringList titles;               // the wanted column first
    std::vector<QStringList> rows;    // in the order they are listed
};

// The list of a document (sheet 0) for one column. sort is a SortOrder;
// reversed lists the sorted rows from the last to the first (the cheque
// book's payees and purposes are shown so). An empty list (no titles) when
// the column is not found.
List Build(const GridModel& document, const QString& column, int sort, bool reversed);

// A grid entry as the list shows it: a number by "%f" without trailing
// zeros or a trailing ".", anything else as its text.
QString EntryText(const GridModel& document, int col, int row);

// Replaces the combo's rows and columns by the list and sizes its columns.
void Apply(CMultiColumnCombo& combo, const List& list);

} // namespace DropdownListFill
