/*
 * Creates and maintains the saved queries of a record table: its displayed columns, conditions and
 * sort order, kept in three companion tables. Rows belong to a query name and a window number,
 * useWhere, and most of the code works on the default query of one window.
 * CreateDefaultQueryColumns fills that query from the field map and adds the condition table and
 * its rows if needed, but the query table must exist already. UpdateDefaultQueryColumns later
 * carries single field changes into both kept windows. Batches of statements go through RunAll,
 * which keeps all of them or none.
 */
#include "records/SavedQueries.h"

#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/SqlConnections.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace {

// The windows whose default queries the program keeps in step.
constexpr int kKeptWindows[] = {kUseBatchGrid, kUseBillQuery};
constexpr int kSortSlotCount = 5;

QString Quoted(const QString& table) { return CAdoDatabase::QuoteName(table); }

// Runs the statements in one transaction, each shown when it fails.
int RunAll(const std::vector<CSql>& statements)
{
    if (!theDatabase.Open())
        return 0;
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return 0;
    // The first failure ends the run, and leaving without a commit undoes the statements before
    // it. An empty list commits nothing and still gives 1.
    for (const CSql& statement : statements) {
        if (theDatabase.Execute(statement, true) != 0)
            return 0;
    }
    return transaction.Commit() ? 1 : 0;
}

// Serves the query and the sort table alike, since both have QueryName and UseWhere. A database
// that cannot be opened also gives false.
bool HasDefaultRow(const QString& table, int useWhere)
{
    if (!theDatabase.Open())
        return false;
    return theDatabase
               .QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QueryName = ? AND UseWhere = ?")
                                    .arg(Quoted(table)),
                                {kDefaultQuery, useWhere}))
               .toInt() > 0;
}

// Positions are counted separately for each window. Without rows MAX is NULL and converts to 0, so
// the first column gets 1; after eight columns numbered 1 to 8 the next gets 9. The callers open
// the database beforehand.
int NextDefaultDispOrder(const QString& queryTable, int useWhere)
{
    return theDatabase
               .QueryValue(CSql(QStringLiteral("SELECT MAX(DispOrder) FROM %1 WHERE QueryName = ? AND UseWhere = ?")
                                    .arg(Quoted(queryTable)),
                                {kDefaultQuery, useWhere}))
               .toInt() +
           1;
}

CSql AppendDefaultColumn(const QString& queryTable, int useWhere, const QString& fieldName)
{
    // The position is read while the statement is being built, not when it runs. Each statement
    // must therefore be executed before the next one is built; collecting several for RunAll would
    // give them all the same DispOrder.
    return CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, OuterName, IsDisp, DispOrder, ColWidth) "
                               "VALUES (?, ?, ?, 1, ?, -1)")
                    .arg(Quoted(queryTable)),
                {kDefaultQuery, useWhere, fieldName, NextDefaultDispOrder(queryTable, useWhere)});
}

// The ID of the first row of the default query of a window naming the field; 0 when none.
int FindDefaultRow(const QString& table, int useWhere, const QString& fieldName)
{
    return theDatabase
        .QueryValue(CSql(QStringLiteral("SELECT ID FROM %1 WHERE QueryName = ? AND UseWhere = ? AND OuterName = ? "
                                        "ORDER BY ID LIMIT 1")
                             .arg(Quoted(table)),
                         {kDefaultQuery, useWhere, fieldName}))
        .toInt();
}

QVariant TextOrNull(const char* text)
{
    // A null pointer becomes an SQL NULL, not an empty text. An unused condition slot thus holds
    // NULL when new but '' after RemoveFromWindow has cleared it, and readers have to expect both.
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

void RemoveFromWindow(const QString& table, int useWhere, const QString& fieldName)
{
    const QString qry = GetQueryTableName(table);
    const int id = FindDefaultRow(qry, useWhere, fieldName);
    // The query table decides: if the field is not a column of this window's default query, its
    // conditions and sort order are left alone too.
    if (id < 1)
        return;
    // Read before the delete, because the shift below needs the position that becomes free.
    const int dispOrder =
        theDatabase.QueryValue(CSql(QStringLiteral("SELECT DispOrder FROM %1 WHERE ID = ?").arg(Quoted(qry)), {id}))
            .toInt();
    theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(qry)), {id}), true);
    // Closes the gap: with columns at 1, 2, 3 and 4, removing the one at 2 moves 3 to 2 and 4 to
    // 3. Rows of other queries and of the other window keep their positions.
    theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET DispOrder = DispOrder - 1 "
                                            "WHERE QueryName = ? AND UseWhere = ? AND DispOrder > ?")
                                 .arg(Quoted(qry)),
                             {kDefaultQuery, useWhere, dispOrder}),
                        true);
    const QString cond = GetConditionTableName(table);
    if (theDatabase.HasTable(cond)) {
        // The slot is emptied, not deleted: CreateDefaultConditions makes a fixed set of named
        // slots, and the row keeps its CondName for later use.
        if (const int condId = FindDefaultRow(cond, useWhere, fieldName); condId >= 1)
            theDatabase.Execute(
                CSql(QStringLiteral("UPDATE %1 SET OuterName = '', Value1 = '', Value2 = '' WHERE ID = ?").arg(Quoted(cond)),
                     {condId}),
                true);
    }
    const QString sort = GetSortTableName(table);
    if (theDatabase.HasTable(sort)) {
        // The sort slot stays as well and goes back to ascending, the rule CreateDefaultSort gives
        // a new slot.
        if (const int sortId = FindDefaultRow(sort, useWhere, fieldName); sortId >= 1)
            theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = '', Rule = ? WHERE ID = ?").arg(Quoted(sort)),
                                     {kSortAscending, sortId}),
                                true);
    }
}

void RenameInWindow(const QString& table, int useWhere, const QString& oldName, const QString& newName)
{
    const QString qry = GetQueryTableName(table);
    const int id = FindDefaultRow(qry, useWhere, oldName);
    // As in RemoveFromWindow, a field missing from the default query ends the work for this
    // window.
    if (id < 1)
        return;
    // The row is changed in place by its ID, so a column keeps its position and width, and a
    // condition keeps its values.
    const auto rename = [&](const QString& t, int rowId) {
        theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ? WHERE ID = ?").arg(Quoted(t)), {newName, rowId}),
                            true);
    };
    rename(qry, id);
    for (const QString& t : {GetConditionTableName(table), GetSortTableName(table)}) {
        if (!theDatabase.HasTable(t))
            continue;
        if (const int rowId = FindDefaultRow(t, useWhere, oldName); rowId >= 1)
            rename(t, rowId);
    }
}

} // namespace

int CreateQueryTable(const QString& table) { return RunAll(QueryTableStatements(table)); }
int CreateConditionTable(const QString& table) { return RunAll(ConditionTableStatements(table)); }
int CreateSortTable(const QString& table) { return RunAll(SortTableStatements(table)); }

int HasDefaultQuery(const QString& queryTable, int useWhere) { return HasDefaultRow(queryTable, useWhere) ? 1 : 0; }
int HasDefaultSort(const QString& sortTable, int useWhere) { return HasDefaultRow(sortTable, useWhere) ? 1 : 0; }

int QueryExists(const QString& table, const QString& queryName, int useWhere)
{
    if (!theDatabase.Open())
        return 0;
    // A query is recognised by its rows in the condition table; columns in the query table alone
    // do not make it exist.
    const QString cond = GetConditionTableName(table);
    if (!theDatabase.HasTable(cond))
        return 0;
    return theDatabase.HasRecords(CSql(QStringLiteral("SELECT ID FROM %1 WHERE QueryName = ? AND UseWhere = ?").arg(Quoted(cond)),
                                       {queryName, useWhere}))
               ? 1
               : 0;
}

int CreateDefaultConditions(const QString& table, int useWhere, const QString& queryName)
{
    const bool batch = useWhere == kUseBatchGrid;
    struct Slot {
        const char* condName;
        const char* outerName;
        const char* value1;
        const char* value2;
    };
    // Nine slots are written, two of them filled in. The batch grid starts with 已打印 = 否 and 保存日期 =
    // 本月, other windows with 已打印 = 是 and 打印日期 = 本月.
    const Slot slots[] = {
        {"PrintCond", "已打印", "=", batch ? "否" : "是"},
        {"BlankoutCond", nullptr, nullptr, nullptr},
        {batch ? "SaveDateCond" : "PrintDateCond", batch ? "保存日期" : "打印日期", "=", "本月"},
        {"StrCond1", nullptr, nullptr, nullptr},
        {"StrCond2", nullptr, nullptr, nullptr},
        {"NumCond1", nullptr, nullptr, nullptr},
        {"NumCond2", nullptr, nullptr, nullptr},
        {"DateCond1", nullptr, nullptr, nullptr},
        {"DateCond2", nullptr, nullptr, nullptr},
    };
    const QString cond = Quoted(GetConditionTableName(table));
    std::vector<CSql> statements;
    for (const Slot& slot : slots)
        statements.emplace_back(
            QStringLiteral("INSERT INTO %1 (CondName, UseWhere, QueryName, OuterName, Value1, Value2) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(cond),
            QVariantList{QString::fromLatin1(slot.condName), useWhere, queryName, TextOrNull(slot.outerName),
                         TextOrNull(slot.value1), TextOrNull(slot.value2)});
    // Existing rows are not looked for here, so the caller has to ask QueryExists first, as
    // CreateDefaultQueryColumns does.
    return RunAll(statements);
}

int CreateDefaultSort(const QString& table, int useWhere)
{
    if (!theDatabase.Open() || !theDatabase.HasTable(GetSortTableName(table)))
        return 0;
    const QString sort = Quoted(GetSortTableName(table));
    std::vector<CSql> statements;
    // Gives the slots Sort1 to Sort5. Rows already present are not checked for; HasDefaultSort
    // answers that.
    for (int i = 1; i <= kSortSlotCount; ++i)
        statements.emplace_back(
            QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, SortItem, Rule) VALUES (?, ?, ?, ?)").arg(sort),
            QVariantList{kDefaultQuery, useWhere, QStringLiteral("Sort%1").arg(i), kSortAscending});
    return RunAll(statements);
}

int CreateDefaultQueryColumns(const QString& table, int useWhere)
{
    const QString qry = GetQueryTableName(table);
    if (!theDatabase.Open() || !theDatabase.HasTable(qry))
        return 0;
    // CreateConditionTable and CreateDefaultConditions run inside this transaction, so a failure
    // there also takes back the columns added before.
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return 0;
    QStringList fields;
    {
        // The names are collected first and the query object ends with this block, so no read is
        // still open on the connection when the inserts begin.
        QSqlQuery query(theDatabase.GetConnection());
        query.setForwardOnly(true);
        // Of an edit box's two columns at most one is marked as recorded, so the box appears once
        // in the default query.
        if (!query.exec(QStringLiteral("SELECT OuterName FROM %1 WHERE IsRecording = 1 ORDER BY DispOrder")
                            .arg(Quoted(GetFieldMapTableName(table))))) {
            ShowMessage(DescribeSqlError(query.lastError()));
            return 0;
        }
        while (query.next())
            fields << query.value(0).toString();
    }
    // Without recorded fields this counts as success, and neither the condition table nor its rows
    // are created.
    if (fields.isEmpty())
        return transaction.Commit() ? 1 : 0;
    for (const QString& field : fields) {
        if (field.isEmpty())
            continue;
        if (theDatabase.Execute(AppendDefaultColumn(qry, useWhere, field), true) != 0)
            return 0;
    }
    // This has to come before the check below: QueryExists gives 0 while the table is missing, and
    // the default rows would have nowhere to go.
    if (!theDatabase.HasTable(GetConditionTableName(table)) && !CreateConditionTable(table))
        return 0;
    if (!QueryExists(table, kDefaultQuery, useWhere) && !CreateDefaultConditions(table, useWhere, kDefaultQuery))
        return 0;
    return transaction.Commit() ? 1 : 0;
}

int UpdateDefaultQueryColumns(const QString& table, const QString& fieldName, int mode, const QString& oldName)
{
    if (!theDatabase.Open())
        return 0;
    const QString qry = GetQueryTableName(table);
    for (const int useWhere : kKeptWindows) {
        switch (mode) {
        case kQueryColumnAdd:
            // A window without a default query is skipped. A single row added there would make
            // HasDefaultQuery report a query that holds just this one column.
            if (HasDefaultQuery(qry, useWhere))
                theDatabase.Execute(AppendDefaultColumn(qry, useWhere, fieldName), true);
            break;
        case kQueryColumnRemove: RemoveFromWindow(table, useWhere, fieldName); break;
        // In this mode fieldName is the new name; oldName is used by no other mode.
        case kQueryColumnRename: RenameInWindow(table, useWhere, oldName, fieldName); break;
        default: break;
        }
    }
    // Says only that the database could be opened: the results of the single statements are not
    // collected, and an unknown mode changes nothing.
    return 1;
}
