#pragma once
// The condition of a journal query, without a window: the account, a range
// given as accounting periods or as two dates, and optional filters. Build
// turns it into the SELECT on BookOfAccount that a query sheet runs; every
// value the user typed is a bound parameter.

#include "core/CAdoDatabase.h"
#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

struct BoaQueryInput {
    int accountId = 0;  // 0: none chosen
    int bookType = 0;   // 0 cash, 1 bank, 2 statement
    bool byDate = false;
    QString periodFrom;  // "yyyy年MM月"; empty: none chosen
    QString periodTo;    // empty: the from-period's month
    QDate dateFrom;      // date mode
    QDate dateTo;
    Fen debit = 0;
    Fen credit = 0;
    QString summary;
    QString voucher;
    int chequeType = 0;  // settlement type ID, 0: any
    QString oppCo, dept, item, cfItem, payee;
};

// What a query sheet keeps of its condition.
struct BoaQuery {
    CSql sql{QString()};
    bool hasConditions = false;
    int accountId = 0;
    int bookType = 0;
    QDate dateFrom;
    QDate dateTo;
    QString periodFrom;
    QString periodTo;
};

// "yyyy年MM月" of a date, and the first day of the month such a text names
// (invalid when it names none).
QString BoaPeriodText(const QDate& date);
QDate BoaPeriodMonth(const QString& text);

// The months offered, from the month of firstCreate up to today's month.
QStringList BoaQueryPeriods(const QDate& firstCreate, const QDate& today);

// The query for the input: the account's CreateDate bounds the start;
// period1/period2 are the account set's first and closing days. On a missing
// account or period the message to show.
std::optional<QString> BuildBoaQuery(const BoaQueryInput& input, const QDate& createDate, int period1, int period2,
                                     BoaQuery& query);

// A user's text as a LIKE pattern that matches it anywhere, "%", "_" and the
// escape character taken literally (used with ESCAPE '\').
QString BoaContainsPattern(const QString& text);
