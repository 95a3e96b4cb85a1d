/*
 * Moves a column by one place in the entry list, in the stored display order and in the grid. Move
 * reorders the entries, then calls StoreMove, and touches the grid only when that returns true.
 * The query model's StoreMove writes the new DispOrder of two neighbours in one transaction and
 * then swaps the same two places in the window's column lists.
 */
#include "records/ColumnOrder.h"

#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "records/RecordTables.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kSheet = 0;
constexpr int kPasteValues = 2;
constexpr int kEditable = 0;

template <typename T>
void SwapEntries(T& list, int a, int b)
{
    std::swap(list[a], list[b]);
}
} // namespace

// Inserts an empty column, copies the old one into it and deletes the old one. Moving column 3
// right inserts at 5 and deletes 3, so the copy ends at 4. Moving it left inserts at 2, which
// pushes the source to 4; deleting 4 leaves the copy at 2.
void MoveGridColumn(CGridlet2000& grid, int col, bool right, bool usePasteFlag)
{
    const int newCol = right ? col + 2 : col - 1;
    const int source = right ? col : col + 1;  // the moved column after the insertion
    grid.InsertCols(newCol, 1, kSheet);
    const int lastRow = grid.GetRows(kSheet) - 1;
    grid.CopyRange(source, 0, source, lastRow);
    // The new cells are editable during the paste; the source's input modes follow afterwards, so
    // that none of them is in force while values are written.
    for (int row = 0; row <= lastRow; ++row) {
        grid.SetCellInputMode(newCol, row, kSheet, kEditable);
        grid.SetCellNumType(newCol, row, kSheet, grid.GetCellNumType(source, row, kSheet));
    }
    const bool flag = grid.GetFlagProp20();
    if (usePasteFlag)
        grid.SetFlagProp20(true);
    grid.PasteRange(newCol, 0, kPasteValues, 1, 0);
    if (usePasteFlag)
        grid.SetFlagProp20(flag);
    for (int row = 0; row <= lastRow; ++row)
        grid.SetCellInputMode(newCol, row, kSheet, grid.GetCellInputMode(source, row, kSheet));
    // The source goes last, since its input modes are still read in the loop above.
    grid.DeleteCols(source, 1, kSheet);
}

void CColumnOrderModel::SetGrid(CGridlet2000* grid)
{
    m_grid = grid;
    m_entries.clear();
    if (!grid)
        return;
    // The mark here is the column's starting place, counted from 0, and not a suffix kind. The
    // name Move builds from it goes to the base StoreMove, which ignores it.
    for (int col = 1; col < grid->GetCols(kSheet); ++col)
        m_entries.push_back({grid->GetCellText(col, 0, kSheet), col - 1});
}

void CColumnOrderModel::Move(bool right)
{
    const int k = m_selected;
    const int count = int(m_entries.size());
    if (k < 0 || k >= count || (right && k == count - 1) || (!right && k == 0))
        return;
    const MarkedColumn entry = m_entries[k];
    const QString stored = JoinColumnName(entry.shown, entry.mark);
    const int target = right ? k + 1 : k - 1;
    // With the entry erased first, target is its final index: entry 2 of 4 moving right is
    // inserted at 3, the end of the three left.
    m_entries.erase(m_entries.begin() + k);
    m_entries.insert(m_entries.begin() + target, entry);
    m_selected = target;
    if (!StoreMove(stored, right))
        return;
    if (m_grid)
        MoveGridColumn(*m_grid, k + 1, right, UsesPasteFlag());
}

CQueryColumnOrderModel::CQueryColumnOrderModel(CGridlet2000& grid, const QString& templatePath, int useWhere,
                                               const QString& queryName, QueryColumns& columns)
    : m_templatePath(templatePath), m_useWhere(useWhere), m_queryName(queryName), m_columns(columns)
{
    // The entries come from the stored names and not from the headings, so their marks are true
    // suffix kinds and StoreMove can find the name again.
    m_grid = &grid;
    for (const QString& name : columns.outerNames)
        m_entries.push_back(SplitColumnName(name));
}

bool CQueryColumnOrderModel::StoreMove(const QString& storedName, bool right)
{
    // A name the window's lists do not hold has no order to store; true still lets the grid column
    // move.
    const int i = int(m_columns.outerNames.indexOf(storedName));
    if (i < 0)
        return true;
    const int other = right ? i + 1 : i - 1;
    if (other < 0 || other >= m_columns.Count())
        return true;
    // Without an open database the order is not stored, but the lists and the grid still change.
    if (theDatabase.Open()) {
        // A window over a table of its own (the account query's) names that table.
        QString table = GetRecordTableName(m_templatePath);
        if (table.isEmpty() && !m_templatePath.isEmpty() && theDatabase.HasTable(m_templatePath))
            table = m_templatePath;
        const QString sql = QStringLiteral("UPDATE %1 SET DispOrder = ? WHERE UseWhere = ? AND QueryName = ? AND OuterName = ?")
                                .arg(CAdoDatabase::QuoteName(GetQueryTableName(table)));
        // DispOrder is 1-based: the moved column takes the other's place.
        const int low = std::min(i, other);
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return false;
        if (theDatabase.Execute(CSql(sql, {low + 2, m_useWhere, m_queryName, m_columns.outerNames[low]}), true) != 0 ||
            theDatabase.Execute(CSql(sql, {low + 1, m_useWhere, m_queryName, m_columns.outerNames[low + 1]}), true) != 0) {
            transaction.Rollback();
            return false;
        }
        // The lists are swapped only after a successful commit, so a failed statement leaves them
        // in the stored order.
        if (!transaction.Commit())
            return false;
    }
    const int low = std::min(i, other);
    SwapEntries(m_columns.outerNames, low, low + 1);
    // These lists may be shorter than outerNames; they are swapped only where both places exist.
    if (m_columns.innerNames.size() > low + 1)
        SwapEntries(m_columns.innerNames, low, low + 1);
    for (auto* list : {&m_columns.kinds, &m_columns.digits, &m_columns.widths})
        if (int(list->size()) > low + 1)
            SwapEntries(*list, low, low + 1);
    return true;
}
