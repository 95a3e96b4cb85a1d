#pragma once
// The saved filter of the cheque-book window: per bank account, eleven
// condition rows of ChequeBookQry_Cond under the filter name "默认查询", and
// the condition they make for the rows of ChequeBook. Window-free; the filter
// dialog CChequeQueryDlg and the cheque-book window use it.
//
// Every value a user typed reaches SQL as a bound parameter. The payment
// password is never a filter condition: its row is kept for the table's
// layout, but the dialog offers no control for it, saving clears it and the
// condition ignores it.

#include "core/CAdoDatabase.h"
#include "core/SystemForms.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace ChequeBookFilter {

inline const QString kDefaultQuery = QStringLiteral("默认查询");
// A condition column of ChequeBook, one row each, in this order.
inline const QStringList kConditionNames{
    QStringLiteral("ChequeNo"), QStringLiteral("RecvCo"),      QStringLiteral("Cash"),   QStringLiteral("Purpose"),
    QStringLiteral("State"),    QStringLiteral("UseMan"),      QStringLiteral("PsWd"),   QStringLiteral("ChequeTempl"),
    QStringLiteral("Remark"),   QStringLiteral("UseDate"),     QStringLiteral("VerifyDate")};
// The conditions on text columns the filter offers (the password is not one).
inline const QStringList kTextConditions{QStringLiteral("ChequeNo"), QStringLiteral("RecvCo"),
                                         QStringLiteral("Purpose"),  QStringLiteral("UseMan"),
                                         QStringLiteral("ChequeTempl"), QStringLiteral("Remark")};
inline const QString kPasswordCondition = QStringLiteral("PsWd");
// Operators of the text conditions (the first is none) and the state words.
inline const QStringList kOperators{QString(), QStringLiteral("="), QStringLiteral("包含"), QStringLiteral("不包含")};
inline const QStringList kStateWords{QStringLiteral("未用"), QStringLiteral("套打"), QStringLiteral("核销"),
                                     QStringLiteral("作废"), QStringLiteral("领用"), QStringLiteral("全部")};
// Radio choices of a date condition: the four periods, then a span of dates.
inline const QStringList kPeriodWords{QStringLiteral("全部"), QStringLiteral("本年"), QStringLiteral("本月"),
                                      QStringLiteral("本日")};
constexpr int kSpanChoice = 4;

inline const QString kReadFailed = QStringLiteral("读取支票过滤条件失败，不显示任何支票：\n");
inline const QString kSaveFailed = QStringLiteral("保存支票过滤条件失败：\n");

// Creates the filter table; 1 done, 0 when the database does not open or the
// statement fails.
int CreateFilterTable(const QString& table = QStringLiteral("ChequeBookQry_Cond"));
// The account's eleven rows (IsUse 0, values null) in one transaction; 1 done,
// 0 when nothing was written.
int InsertDefaultConditions(int acctId);
// True when the account has rows under the filter name.
bool HasDefaultConditions(int acctId, const QString& queryName = kDefaultQuery);

// The condition on ChequeBook for the account's saved filter, without WHERE:
// "AcctID = ?" and one term per condition that is on. Empty when the database
// does not open. When the rows cannot be read the failure is shown and the
// condition selects no row (never a part of the filter).
CSql BuildFilterCondition(int acctId, const QString& queryName = kDefaultQuery);

// What the filter dialog edits.
struct Condition {
    bool on = false;
    QString value1;  // operator, lower bound; "=" for the state
    QString value2;  // text, upper bound, state word
};
struct DateCondition {
    bool on = false;
    int choice = 0;  // 0..3 a period word, kSpanChoice the span from..to
    QDateTime from, to;
};
struct FilterValues {
    // By InnerName: the text conditions, "Cash" and "State".
    QHash<QString, Condition> conditions;
    DateCondition useDate, verifyDate;
    // Pickers start at the moment the values were made.
    explicit FilterValues(const QDateTime& now = QDateTime());
};

// Reads the account's rows into values: a text condition without operator or
// text is off; a date condition without its first value is off. False with the
// database's reason when the rows could not be read (values keeps what was
// read), with an empty reason when the database did not open (Open said so).
bool LoadConditions(int acctId, FilterValues& values, QString* error);
// Writes the values over the account's rows, all or nothing. False with the
// reason when they could not be written (empty when the database did not open).
bool SaveConditions(int acctId, const FilterValues& values, QString* error);

} // namespace ChequeBookFilter
