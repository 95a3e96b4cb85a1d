/*
 * Moves base data tables between the database and a grid, with IndexTable translating display
 * names into table names. The grid's column order is the table's field order, and column 0 holds
 * the ID that ties a row to its record; SaveTable and DeleteRows depend on that layout, which
 * ReadTable sets up. Added rows have no ID until SaveTable stores them and a new ReadTable fetches
 * the numbers. SaveTable opens the database if need be, while the other functions make no such
 * check themselves.
 */
#include "presetdata/BaseDataTables.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridModel.h"
#include "core/CAdoDatabase.h"
#include "presetdata/PresetLists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// CBaseDataDlg clears this around each partners import, so names from one run do not reach the
// next.
QStringList theImportedNames;

namespace BaseData {

namespace {

constexpr int kSheet = 0;
constexpr COLORREF kNameCellColor = RGB(255, 255, 225);

QString SelectAll(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(CAdoDatabase::QuoteName(table));
}

// Never returns an empty text, so a caller can take a non-empty error string as the sign of
// failure.
QString DescribeError(const QSqlQuery& query)
{
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// The ID of a grid row: a positive whole number in column 0, else 0.
qint64 RowId(const CGridlet2000& grid, int row)
{
    bool ok = false;
    const qint64 id = grid.GetCellText(0, row, kSheet).trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace

// The error string is written only on failure and not cleared on success, so the caller must pass
// it in empty.
QStringList DisplayNames(QString* error)
{
    QStringList names;
    QSqlQuery query(theDatabase.GetConnection());
    if (!query.exec(QStringLiteral("SELECT Name FROM IndexTable ORDER BY ID"))) {
        if (error)
            *error = DescribeError(query);
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString TableOf(const QString& displayName)
{
    // Names that differ only in case match the same search; ORDER BY puts the one with the lowest
    // ID first.
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT TableName FROM IndexTable WHERE Name = ? COLLATE NOCASE ORDER BY ID"), {displayName}));
}

Result ReadTable(const QString& table, CGridlet2000& grid)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.exec(SelectAll(table)))
        return {false, DescribeError(query)};
    const QSqlRecord fields = query.record();
    // All records are collected before the grid is touched, because a failure halfway through must
    // leave the grid as it was.
    std::vector<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int f = 0; f < fields.count(); ++f)
            row << (query.isNull(f) ? QString() : query.value(f).toString());
        rows.push_back(row);
    }
    // next() returns false at the end of the data and on an error alike; this check tells them
    // apart.
    if (query.lastError().isValid())
        return {false, DescribeError(query)};

    // Swapping in an empty model drops the former table's cells and styles together; they are
    // destroyed with fresh when the function returns.
    GridModel fresh;
    grid.Model().SwapContents(fresh);
    const int cols = std::max(1, int(fields.count()));
    grid.SetCols(cols, kSheet);
    grid.SetRows(1 + int(rows.size()), kSheet);
    // Each data column half as wide as the grid window.
    const int width = std::max(40, grid.width() / 2);
    const int color = grid.FindColorIndex(kNameCellColor, 1);
    for (int f = 0; f < fields.count(); ++f) {
        grid.SetCellText(f, 0, kSheet, fields.fieldName(f));
        if (f > 0) {
            grid.SetColWidth(1, width, f, kSheet);
            grid.SetCellBackColor(f, 0, kSheet, color);
        }
    }
    for (int r = 0; r < int(rows.size()); ++r)
        for (int f = 0; f < fields.count(); ++f)
            grid.SetCellText(f, r + 1, kSheet, rows[r][f]);
    // Every data cell takes text, whatever its field's type.
    if (cols > 1 && !rows.empty())
        grid.Model().ChangeRangeStyle(Grid::Range{1, 1, cols - 1, int(rows.size())}, kSheet,
                                      [](Grid::CellStyle& s) { s.numType = Grid::kTypeText; });
    // Loading is not an edit: undo must not step back into the loading, and the grid starts out
    // unmodified.
    grid.ResetUndo();
    grid.SetModified(0);
    return {true, {}};
}

// Empties the table and inserts the grid rows again, keeping the IDs that are there. The checks
// come before the DELETE, and Commit is reached only after every row was inserted; an earlier
// return leaves the transaction uncommitted.
Result SaveTable(const QString& table, const CGridlet2000& grid)
{
    if (!theDatabase.IsOpen() && !theDatabase.Open())
        return {false, QStringLiteral("连接数据库错误")};
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return {false, QStringLiteral("连接数据库错误")};

    // The field names first: without them nothing is deleted.
    QStringList fields;
    {
        // LIMIT 0 yields the field names without reading records, and the block ends the query
        // before the table is changed.
        QSqlQuery query(theDatabase.GetConnection());
        if (!query.exec(SelectAll(table) + QStringLiteral(" LIMIT 0")))
            return {false, QStringLiteral("无法读取数据表的字段名，数据没有保存。\n") + DescribeError(query)};
        const QSqlRecord record = query.record();
        for (int f = 0; f < record.count(); ++f)
            fields << record.fieldName(f);
    }
    const int cols = grid.GetCols(kSheet);
    if (fields.isEmpty() || fields.first().compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
        return {false, QStringLiteral("数据表的第一个字段不是ID，数据没有保存。")};
    // Column 0 is the ID and is not counted in the message: a grid of 4 columns against 3 fields
    // is reported as 3 columns of data and 2 fields.
    if (cols > fields.size())
        return {false, QStringLiteral("表格有%1列数据，数据表只有%2个字段，多出的列无处保存，数据没有保存。")
                           .arg(cols - 1)
                           .arg(fields.size() - 1)};

    if (theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1").arg(CAdoDatabase::QuoteName(table)))) != 0)
        return {false, theDatabase.GetLastError()};
    for (int row = 1; row < grid.GetRows(kSheet); ++row) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        const qint64 id = RowId(grid, row);
        // Without a valid ID the field is left out of the INSERT altogether, so the database
        // assigns one.
        if (id > 0) {
            names << CAdoDatabase::QuoteName(fields[0]);
            marks << QStringLiteral("?");
            values << id;
        }
        for (int col = 1; col < cols; ++col) {
            names << CAdoDatabase::QuoteName(fields[col]);
            marks << QStringLiteral("?");
            values << grid.GetCellText(col, row, kSheet);
        }
        // A grid with just the ID column and no ID in this row has nothing to list, and an INSERT
        // with empty parentheses is not valid SQL.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(CAdoDatabase::QuoteName(table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(CAdoDatabase::QuoteName(table), names.join(QLatin1Char(',')),
                                           marks.join(QLatin1Char(',')));
        if (theDatabase.Execute(CSql(sql, values)) != 0)
            return {false, QStringLiteral("第%1行数据没有保存：%2\n整个数据表保持原样。").arg(row).arg(theDatabase.GetLastError())};
    }
    if (!transaction.Commit())
        return {false, QStringLiteral("数据没有保存：提交失败。")};
    return {true, {}};
}

Result DeleteRows(const QString& table, CGridlet2000& grid, int row1, int row2)
{
    // Keeps the header row and rows past the end out of the range: 0 to 9 in a grid of 5 rows
    // becomes 1 to 4.
    row1 = std::max(row1, 1);
    row2 = std::min(row2, grid.GetRows(kSheet) - 1);
    Result result{true, {}};
    // From the last row up, so the rows still to do keep their numbers.
    for (int row = row2; row >= row1; --row) {
        const qint64 id = RowId(grid, row);
        if (id > 0) {
            const CSql sql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(CAdoDatabase::QuoteName(table)), {id});
            if (theDatabase.Execute(sql) != 0) {
                result = {false, theDatabase.GetLastError()};
                // The row stays in the grid because its record still exists; the remaining rows
                // are still tried.
                continue;
            }
        }
        grid.DeleteRows(row, 1, kSheet);
    }
    return result;
}

int AppendNames(CGridlet2000& grid, const QStringList& names)
{
    // Taken once before the loop and not extended, so a new name that occurs twice in names is
    // added twice.
    QStringList present;
    for (int row = 1; row < grid.GetRows(kSheet); ++row)
        present << grid.GetCellText(1, row, kSheet);
    int added = 0;
    for (const QString& name : names) {
        if (name.isEmpty())
            break;
        if (PresetLists::FindWhole(present, name) >= 0)
            continue;
        const int row = grid.GetRows(kSheet);
        grid.SetRows(row + 1, kSheet);
        // Column 0 stays empty, which makes SaveTable treat the row as a new record.
        grid.SetCellText(1, row, kSheet, name);
        ++added;
    }
    if (added > 0)
        grid.SetModified(1);
    return added;
}

} // namespace BaseData
