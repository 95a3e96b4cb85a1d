/*
 * Turns sheet 0 of a grid document into drop-down rows and loads them into a combo box. Build
 * finds the wanted column by its title in row 0, puts it in front of the others, and then sorts
 * and reverses whole rows as asked. Apply takes the finished list and knows nothing of the
 * document.
 */
#include "view/DropdownListFill.h"

#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridTypes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace DropdownListFill {

namespace {
constexpr int kSheet = 0;
constexpr int kFirstData = 1;
} // namespace

QString EntryText(const GridModel& document, int col, int row)
{
    if (document.CellValueKind(col, row, kSheet) != Grid::kKindNumber)
        return document.CellText(col, row, kSheet);
    // "%f" writes six decimals: 12.5 becomes "12.500000" and is cut to "12.5"; 100 becomes
    // "100.000000", then "100." and "100".
    QString text = QString::asprintf("%f", document.CellNumber(col, row, kSheet));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

List Build(const GridModel& document, const QString& column, int sort, bool reversed)
{
    List list;
    const int cols = document.Cols(kSheet);
    const int rows = document.Rows(kSheet);
    int found = -1;
    // Column 0 holds labels and is not searched; when two columns share a title, the first one
    // wins.
    for (int c = kFirstData; c < cols; ++c) {
        if (document.CellText(c, 0, kSheet) == column) {
            found = c;
            break;
        }
    }
    if (found < 0)
        return list;

    std::vector<int> order;  // grid columns, the wanted one first
    order.push_back(found);
    for (int c = kFirstData; c < cols; ++c)
        if (c != found)
            order.push_back(c);
    for (int c : order)
        list.titles << document.CellText(c, 0, kSheet);

    for (int r = kFirstData; r < rows; ++r) {
        QStringList row;
        for (int c : order)
            row << EntryText(document, c, r);
        list.rows.push_back(row);
    }
    // Any other sort value keeps the document's row order.
    if (sort == kSortAscending || sort == kSortDescending) {
        // The grid's own sort, so that lists order as the grid does; on a
        // copy, since the caller's document stays as it was read.
        GridModel copy;
        // The copy needs just two columns: 1 holds the sort key, 0 the row's index in list.rows.
        copy.SetRows(rows, kSheet);
        copy.SetCols(2, kSheet);
        for (int r = kFirstData; r < rows; ++r) {
            // Numbers are copied as numbers, so that the sort sees the same kind of cell as in the
            // document.
            if (document.CellValueKind(found, r, kSheet) == Grid::kKindNumber)
                copy.SetCellNumber(1, r, kSheet, document.CellNumber(found, r, kSheet));
            else
                copy.SetCellText(1, r, kSheet, document.CellText(found, r, kSheet));
            // Grid row 3 stores "2", because list.rows starts at 0 while the data starts at row 1.
            copy.SetCellText(0, r, kSheet, QString::number(r - kFirstData));
        }
        // Sorting needs at least two data rows. The range spans both columns, so each index moves
        // along with its key.
        if (rows > kFirstData + 1)
            copy.SortRange(sort == kSortAscending, 1, Grid::Range{0, kFirstData, 1, rows - 1}, kSheet);
        std::vector<QStringList> sorted;
        sorted.reserve(list.rows.size());
        // Column 0 now tells which original row belongs at each place; whole rows follow their
        // key.
        for (int r = kFirstData; r < rows; ++r)
            sorted.push_back(list.rows[size_t(copy.CellText(0, r, kSheet).toInt())]);
        list.rows = std::move(sorted);
    }
    // Runs after the sort and also without one: an unsorted list is then shown from the document's
    // last row up.
    if (reversed)
        std::reverse(list.rows.begin(), list.rows.end());
    return list;
}

void Apply(CMultiColumnCombo& combo, const List& list)
{
    combo.ResetContent();
    QTableWidget* table = combo.GetListCtrl();
    const int columns = int(list.titles.size());
    table->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        auto* header = new QTableWidgetItem(list.titles[c]);  // owned by the table
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setHorizontalHeaderItem(c, header);
        table->setColumnWidth(c, kColumnWidth);
    }
    const QFontMetrics metrics(table->font());
    table->setRowCount(int(list.rows.size()));
    for (int r = 0; r < int(list.rows.size()); ++r) {
        const QStringList& row = list.rows[size_t(r)];
        for (int c = 0; c < columns && c < row.size(); ++c) {
            table->setItem(r, c, new QTableWidgetItem(row[c]));  // owned by the table
            // A text 60 pixels wide asks for 90; one of 120 would ask for 180 and is held at 150.
            // Titles are not measured.
            const int wanted = std::min(metrics.horizontalAdvance(row[c]) * 3 / 2, kMaxColumnWidth);
            if (table->columnWidth(c) < wanted)
                table->setColumnWidth(c, wanted);
        }
    }
}

} // namespace DropdownListFill
