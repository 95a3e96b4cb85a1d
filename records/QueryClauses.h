#pragma once
// The row filter and the sort order of a saved query as SQL for the SELECT
// that fills a record grid: the condition slots of <table>_Cond joined with
// " AND ", the sort slots of <table>_Sort as an "ORDER BY " list.
//
// Every value a user typed reaches SQL as a bound parameter: a clause is a
// CSql, text with "?" placeholders plus its values in order, which the caller
// puts into its statement (text and values alike). Columns come only from the
// field map and must be the program's own names; a slot naming anything else
// is skipped. An empty text means no condition (or no order).
//
// Dates are compared as the record tables store them, "yyyy-MM-dd HH:mm:ss".

#include "core/CAdoDatabase.h"

#include <QString>

#include <optional>
#include <vector>

// One stored condition row of a query.
struct ConditionRow {
    QString condName, outerName, value1, value2;
};
// The condition rows of a query and window in their stored order; nothing,
// with the database's reason in error, when they cannot be read whole.
std::optional<std::vector<ConditionRow>> ReadConditionRows(const QString& table, int useWhere,
                                                           const QString& queryName, QString* error);

// The condition of a query of the record table for a window; empty when no
// slot yields one or the database cannot be opened. When the conditions
// cannot be read, the error is shown and the clause selects no row.
CSql BuildConditionClause(const QString& table, int useWhere, const QString& queryName);
// "ORDER BY " and the sort keys of the query (a date by year, month and day),
// or empty.
CSql BuildOrderClause(const QString& table, int useWhere, const QString& queryName);

// One condition on a column, or an empty text. The column must be a plain
// name (letters, digits, "_"), else there is no condition.
// value1 "=" and value2 a period (全部, 本年, 本月, 本日) relative to today;
// otherwise value1 and value2 are the inclusive limits of a range of dates
// (either may be empty; one that is no date gives no limit).
CSql BuildDateCondition(const QString& column, const QString& value1, const QString& value2);
// value1 the operator ("=", "包含", "不包含"), value2 the text.
CSql BuildTextCondition(const QString& column, const QString& value1, const QString& value2);
// value1 the lower, value2 the upper bound, each read as a decimal number the
// way atof reads it (12.5 stays 12.5, a text without digits 0); an empty
// bound is no bound.
CSql BuildNumberCondition(const QString& column, const QString& value1, const QString& value2);

// A whole number the way C's atoi reads it: leading blanks, an optional sign,
// digits up to the first other character; held to the range of int.
int ReadLeadingInt(const QString& text);
// The leading decimal number of a text the way C's atof reads it (no exponent); 0 when none.
double ReadLeadingNumber(const QString& text);
