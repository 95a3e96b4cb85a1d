/*
 * Closes an account's open month by moving its CloseOffDate to the first day of the next one.
 * Close takes the days of the month from PeriodBounds, counts the unposted rows between them and
 * updates the account only when the count succeeds and is zero. ReadAccounts lists the accounts
 * with their current dates. The reads and the update share theDatabase, which is opened before
 * each use.
 */
#include "journal/MonthCloseModel.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Messages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kNotice = QStringLiteral("提示");
const QString kError = QStringLiteral("错误");

} // namespace

namespace MonthCloseModel {

QString MonthText(const QDate& date) { return date.toString(QStringLiteral("yyyy年MM月")); }

std::pair<QDate, QDate> PeriodBounds(const QDate& date, int period1, int period2)
{
    const QDate first(date.year(), date.month(), 1);
    if (period2 <= 0)
        return {first, QDate(date.year(), date.month(), date.daysInMonth())};
    // January steps back into December of the year before. With period1 31 and period2 25, a date
    // in March 2008 gives 2008-02-29 to 2008-03-25, as the short February cuts the 31.
    const QDate before = first.addMonths(-1);
    const QDate start(before.year(), before.month(), qMin(period1, before.daysInMonth()));
    const QDate end(date.year(), date.month(), qMin(period2, date.daysInMonth()));
    return {start, end};
}

std::optional<QList<CloseAccountRow>> ReadAccounts(QString* error)
{
    if (!theDatabase.Open()) {
        if (error)
            *error = JournalStore::kConnectError;
        return std::nullopt;
    }
    QSqlQuery query(theDatabase.GetConnection());
    if (!query.exec(QStringLiteral("SELECT ID, BookName, CloseOffDate FROM AccountBookInfo WHERE UsedFlag = 1 "
                                   "ORDER BY BookType, ID"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<CloseAccountRow> rows;
    while (query.next())
        rows.append(CloseAccountRow{query.value(0).toInt(), query.value(1).toString(),
                                    JournalStore::ReadDate(query.value(2))});
    return rows;
}

CloseOutcome Close(int accountId, const QDate& closeOffDate, int period1, int period2)
{
    CloseOutcome outcome;
    // Also builds the successful result: it returns a copy of outcome, so closed and closeOffDate
    // set before the call go with the text.
    auto refuse = [&outcome](const QString& text, const QString& caption, unsigned flags) {
        outcome.text = text;
        outcome.caption = caption;
        outcome.flags = flags;
        return outcome;
    };
    if (!theDatabase.Open() || !closeOffDate.isValid())
        return refuse(kFailed, kError, MB_ICONERROR);
    const auto [start, end] = PeriodBounds(closeOffDate, period1, period2);
    QSqlQuery query(theDatabase.GetConnection());
    // Opening outstanding items (before CreateDate) and the statement never block.
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM BookOfAccount b JOIN AccountBookInfo a ON a.ID = b.AccountBookID "
        "WHERE b.AccountBookID = ? AND b.BookType < 2 AND b.Audited = 0 AND substr(b.[Date], 1, 10) >= "
        "substr(COALESCE(a.CreateDate, ''), 1, 10) AND substr(b.[Date], 1, 10) >= ? AND substr(b.[Date], 1, 10) <= ?"));
    // The dates compare as yyyy-MM-dd text, whose order is that of the calendar. The substr drops
    // a time of day, which would otherwise sort a row of the last day after the end bound and
    // leave it uncounted.
    query.addBindValue(accountId);
    query.addBindValue(JournalStore::DateText(start));
    query.addBindValue(JournalStore::DateText(end));
    // COUNT(*) yields a row even when nothing matches, so a missing row means a failed read, not
    // zero.
    if (!query.exec() || !query.next()) {
        const QString reason = query.lastError().text();
        return refuse(kCountUnread.arg(reason), kError, MB_ICONERROR);
    }
    if (query.value(0).toLongLong() > 0)
        return refuse(kUnposted, kNotice, MB_ICONWARNING);
    // Closing December 2008 gives 2009-01-01.
    const QDate next = QDate(closeOffDate.year(), closeOffDate.month(), 1).addMonths(1);
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE AccountBookInfo SET CloseOffDate = ? WHERE ID = ?"),
                                 {JournalStore::DateText(next), accountId})) != 0)
        return refuse(kFailed, kError, MB_ICONERROR);
    outcome.closed = true;
    outcome.closeOffDate = next;
    return refuse(kDone, kNotice, MB_ICONINFORMATION);
}

} // namespace MonthCloseModel
