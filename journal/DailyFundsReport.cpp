/*
 * Builds the report account by account, with two further queries for each: one sums what lies
 * before the day, the other lists the day's entries. The first result plus the opening balance
 * starts a running balance, which each entry moves on and which ends as the block's closing
 * balance. Finished blocks are added to the report's totals at once, so an early stop still leaves
 * totals that match the blocks present.
 */
#include "journal/DailyFundsReport.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"

#include <QSqlQuery>

namespace {

constexpr auto Run = &JournalStore::RunBound;

const QString kNullMoney = QStringLiteral("金额为空");

} // namespace

DailyFundsReport ReadDailyFundsReport(CAdoDatabase& db, int currencyId, const QDate& day)
{
    DailyFundsReport report;
    if (!db.IsOpen() && !db.Open()) {
        report.notConnected = true;
        return report;
    }
    const QString dayText = JournalStore::DateText(day);
    const QString nextDayText = JournalStore::DateText(day.addDays(1));
    QSqlQuery accounts(db.GetConnection());
    if (!Run(accounts,
             QStringLiteral("SELECT ID, BookName, CreateDate, PreBalance FROM AccountBookInfo WHERE UsedFlag=1 AND "
                            "MoneyType=? ORDER BY BookType, ID"),
             {currencyId}, report.error))
        return report;
    while (accounts.next()) {
        // A null would convert to 0 and pass for a real opening balance, so it ends the reading
        // instead.
        if (accounts.value(3).isNull()) {
            report.error = QStringLiteral("期初余额为空");
            return report;
        }
        DailyFundsBlock block;
        block.accountId = accounts.value(0).toInt();
        block.name = accounts.value(1).toString();
        const QDate createDate = JournalStore::ReadDate(accounts.value(2));
        // An account that starts after the day is not in the report.
        if (!createDate.isValid() || day < createDate)
            continue;
        // Dates are compared as text in half-open ranges, so a stored time of day stays on its day.
        QSqlQuery sum(db.GetConnection());
        if (!Run(sum,
                 QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType<2 AND [Date]<? AND "
                                "[Date]>=?")
                     .arg(kFenSumOfMoney),
                 {block.accountId, dayText, JournalStore::DateText(createDate)}, report.error))
            return report;
        // An opening balance of 1,000.00 and earlier rows summing to 25000 fen give 125000. On the
        // account's start date the range is empty, and the opening balance stands alone.
        block.yesterday = ToFen(accounts.value(3).toDouble()) + (sum.next() ? sum.value(0).toLongLong() : 0);
        Fen balance = block.yesterday;
        QSqlQuery entries(db.GetConnection());
        if (!Run(entries,
                 QStringLiteral("SELECT Summary, Money FROM BookOfAccount WHERE AccountBookID=? AND BookType<2 AND "
                                "[Date]>=? AND [Date]<? ORDER BY [Date], ID"),
                 {block.accountId, dayText, nextDayText}, report.error))
            return report;
        while (entries.next()) {
            if (entries.value(1).isNull()) {
                // Leaves only the loop, so the entries before the null are still totalled and
                // their block appended; the error test after the totals then ends the report.
                report.error = kNullMoney;
                break;
            }
            const Fen money = ToFen(entries.value(1).toDouble());
            DailyFundsEntry entry;
            entry.summary = entries.value(0).toString();
            // The sign alone picks the side: -30.00 becomes credit 3000 and debit 0, and lowers
            // the balance by 3000. A zero amount counts as a debit of 0.
            entry.debit = money >= 0 ? money : 0;
            entry.credit = money >= 0 ? 0 : -money;
            balance += entry.debit - entry.credit;
            entry.balance = balance;
            block.debit += entry.debit;
            block.credit += entry.credit;
            block.entries.append(entry);
        }
        block.today = balance;
        report.blocks.append(block);
        report.yesterday += block.yesterday;
        report.debit += block.debit;
        report.credit += block.credit;
        report.today = report.yesterday + report.debit - report.credit;
        if (report.error)
            return report;
    }
    return report;
}
