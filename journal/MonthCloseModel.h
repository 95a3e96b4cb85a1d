#pragma once
// Month-end closing: each enabled account has one open accounting month, the
// month of its CloseOffDate (always a first day). Closing moves CloseOffDate
// to the first day of the next month, refused while unposted journal rows of
// the account lie in the month being closed, or when they cannot be counted.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct CloseAccountRow {
    int id = 0;
    QString name;
    QDate closeOffDate;
};

struct CloseOutcome {
    bool closed = false;
    QString text;
    QString caption;
    unsigned flags = 0;
    QDate closeOffDate;   // the new one when closed
};

namespace MonthCloseModel {

inline const QString kUnposted = QStringLiteral("请全部过账后再结账");
inline const QString kCountUnread = QStringLiteral("无法读取未过账账目的数目，不能结账。\n%1");
inline const QString kFailed = QStringLiteral("结账失败!");
inline const QString kDone = QStringLiteral("结账完成!");
inline const QString kQuestion = QStringLiteral("账户:%1\n\r当前会计期间:%2\n\r确认结账到下月?");

// "2008年03月".
QString MonthText(const QDate& date);

// The first and last day of the accounting month of the month of date:
// calendar month when period2 is 0, else day period1 of the month before
// (the last day when that month is shorter) to day period2 of the month.
std::pair<QDate, QDate> PeriodBounds(const QDate& date, int period1, int period2);

// Every enabled account by book type and ID; nullopt with the reason on error.
std::optional<QList<CloseAccountRow>> ReadAccounts(QString* error = nullptr);

// Closes the open month (the month of closeOffDate) of the account.
CloseOutcome Close(int accountId, const QDate& closeOffDate, int period1, int period2);

} // namespace MonthCloseModel
