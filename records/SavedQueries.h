#pragma once
// The saved queries over a record table: which columns the windows show and
// how wide (<table>_Qry), which rows (<table>_Cond, condition slots) and in
// which order (<table>_Sort, slots Sort1 to Sort5). Each window owns its
// rows through UseWhere; the program creates and keeps one query per window
// and template, the default query "默认查询", in step with the field map.
//
// table is the record table's name unless said otherwise. Every operation
// opens the database first; 1 is success, 0 failure (and "no" for the tests).
// The creating operations run in one transaction each, so a window never
// finds half of its default rows.

#include <QString>

// Windows owning saved queries.
enum QueryWindow : int {
    kUseBatchGrid = 0,      // the batch-print grid
    kUseBillQuery = 1,      // the bill query window
    kUseAccountQuery = 2,   // the account query window, on AcctChe
};

// Modes of UpdateDefaultQueryColumns.
enum QueryColumnChange : int {
    kQueryColumnAdd = 0,
    kQueryColumnRemove = 1,
    kQueryColumnRename = 2,
};

inline const QString kDefaultQuery = QStringLiteral("默认查询");
inline const QString kSortAscending = QStringLiteral("升序");

int CreateQueryTable(const QString& table);
// 1 when the query table (the _Qry table itself) has a default-query row of the window.
int HasDefaultQuery(const QString& queryTable, int useWhere);
// The default query's columns (every recorded field, in the field map's
// order) and, when missing, the condition table and the default conditions.
int CreateDefaultQueryColumns(const QString& table, int useWhere);
int CreateConditionTable(const QString& table);
// The nine condition slots of a query: the printed flag (否 for the batch
// grid, 是 otherwise) and this month's save or print date in use, the rest empty.
int CreateDefaultConditions(const QString& table, int useWhere, const QString& queryName);
// 1 when the condition table has a row of that query and window.
int QueryExists(const QString& table, const QString& queryName, int useWhere);
int CreateSortTable(const QString& table);
// 1 when the sort table (the _Sort table itself) has a default-query row of the window.
int HasDefaultSort(const QString& sortTable, int useWhere);
// Five empty ascending slots Sort1 to Sort5.
int CreateDefaultSort(const QString& table, int useWhere);
// Keeps the default queries of the batch grid and the bill query in step with
// one field: added at the end, removed (closing the gap in the column order
// and clearing a condition and a sort slot on it) or renamed. A failing
// statement is shown and the rest still runs; 0 only when the database
// cannot be opened.
int UpdateDefaultQueryColumns(const QString& table, const QString& fieldName, int mode,
                              const QString& oldName = QString());
