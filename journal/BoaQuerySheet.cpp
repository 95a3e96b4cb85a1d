/*
 * Runs a stored query and turns the result into display rows. Fill reads the account, then takes
 * one of two paths. With conditions, FillList shows the matching entries with one total and gets
 * their balances from separate sums over the whole book; without, FillJournal walks the range day
 * by day and adds opening, day, month and year totals. Both start from the same opening balance
 * and count money in whole fen. Errors come back as a text, and nullopt means success.
 */
#include "journal/BoaQuerySheet.h"

#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "journal/JournalStore.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

const QString BoaQuerySheet::kListTotalText = QStringLiteral("合计");
const QString BoaQuerySheet::kNoAccountText = QStringLiteral("ShowSearch:找不到账户信息");

namespace {

BoaRow TotalRow(int kind, const QDate& date, const QString& text, Fen debit, Fen credit, Fen balance)
{
    BoaRow row;
    row.kind = kind;
    row.entry.m_date = date;
    row.entry.m_strSummary = text;
    row.entry.m_nDebit = debit;
    row.entry.m_nCredit = credit;
    row.balance = balance;
    return row;
}

BoaRow EntryRow(CBoaEntry e, const CChequeTypeList& types, Fen balance)
{
    BoaRow row;
    row.kind = kRowEntry;
    row.entry = std::move(e);
    types.GetName(row.entry.m_nChequeType, row.chequeTypeName);
    row.balance = balance;
    return row;
}

QString Error(const QSqlQuery& q)
{
    const QString text = q.lastError().text().trimmed();
    return QStringLiteral("ShowSearch错误:%1").arg(text.isEmpty() ? QStringLiteral("SQL error") : text);
}

} // namespace

// Shifted months make December open the accounting year, and the day is taken from from, not from
// period1: with period1 26, 2024-03-26 gives 2023-12-26 and 2024-12-26 gives itself.
QDate BoaQuerySheet::YearStart(const QDate& from, int period1)
{
    if (period1 <= 0)
        return QDate(from.year(), 1, 1);
    if (from.month() == 12)
        return from;
    return QDate(from.year() - 1, 12, std::min(from.day(), 31));
}

bool BoaQuerySheet::EndsMonth(const QDate& day, int period1)
{
    // The next day starts an accounting month: day Period1 of its month, or
    // the month's last day when it has no such day.
    const QDate next = day.addDays(1);
    if (period1 <= 0)
        return next.day() == 1;
    // With period1 31, the month starting in April starts on the 30th, so 29 April ends a month;
    // 2024-02-28 does as well, since the 29th is that month's last day.
    return next.day() == std::min(period1, next.daysInMonth());
}

std::optional<QString> BoaQuerySheet::Fill(CAdoDatabase& db, const BoaQuery& query, int period1,
                                           const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                           const std::function<void(int)>& progress)
{
    // Cleared before anything can fail. After an error rows may still hold the opening row, so the
    // returned text decides, not rows.
    rows.clear();
    JournalStore store(db);
    QString error;
    const std::optional<JournalAccount> account = store.ReadAccount(query.accountId, &error);
    if (!account)
        return error.isEmpty() ? kNoAccountText : QStringLiteral("ShowSearch错误:%1").arg(error);
    return query.hasConditions ? FillList(db, query, *account, types, rows, progress)
                               : FillJournal(db, query, *account, period1, types, rows, progress);
}

std::optional<QString> BoaQuerySheet::FillList(CAdoDatabase& db, const BoaQuery& query, const JournalAccount& account,
                                               const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                               const std::function<void(int)>& progress)
{
    const Fen opening = query.bookType == kStatementBook ? account.bankPreBalance : account.preBalance;
    QSqlQuery q(db.GetConnection());
    q.setForwardOnly(true);
    if (!q.prepare(query.sql.m_text))
        return Error(q);
    for (const QVariant& v : query.sql.m_params)
        q.addBindValue(v);
    if (!q.exec())
        return Error(q);
    // Gathered completely first, because the balances need the listed days before a row can be
    // built.
    std::vector<CBoaEntry> entries;
    while (q.next())
        entries.push_back(JournalStore::ReadRow(q));

    // The true balance after each listed entry, in journal order (day,
    // voucher number, ID), opening outstanding items before CreateDate left
    // out: the book's sum before each listed day from its per-day sums (read
    // along the day index), then that day's own rows in order.
    std::vector<QDate> days;
    for (const CBoaEntry& e : entries) {
        if (e.m_date.isValid() && e.m_date >= account.createDate)
            days.push_back(e.m_date);
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QHash<int, Fen> after;
    if (!days.empty()) {
        QSqlQuery daySums(db.GetConnection());
        daySums.setForwardOnly(true);
        daySums.prepare(QStringLiteral("SELECT [Date], %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? "
                                       "AND [Date]>=? AND [Date]<? GROUP BY [Date] ORDER BY [Date]")
                            .arg(kFenSumOfMoney));
        daySums.addBindValue(query.accountId);
        daySums.addBindValue(query.bookType);
        daySums.addBindValue(JournalStore::DateText(account.createDate));
        daySums.addBindValue(JournalStore::DateText(days.back()));
        if (!daySums.exec())
            return Error(daySums);
        // Sum of the book before each listed day.
        std::vector<Fen> before(days.size(), 0);
        Fen running = 0;
        std::size_t next = 0;
        while (daySums.next()) {
            const QDate day = JournalStore::ReadDate(daySums.value(0));
            // The sum is taken before the day's own money is added. With days 5 and 9 listed and
            // sums of 100 on the 3rd, 50 on the 5th and -20 on the 7th, day 5 gets 100 and day 9,
            // left for the loop after this one, gets 130.
            while (next < days.size() && days[next] <= day)
                before[next++] = running;
            running += daySums.value(1).toLongLong();
        }
        while (next < days.size())
            before[next++] = running;

        QSqlQuery dayRows(db.GetConnection());
        dayRows.setForwardOnly(true);
        dayRows.prepare(QStringLiteral("SELECT ID, CAST(ROUND(Money * 100) AS INTEGER) FROM BookOfAccount WHERE "
                                       "AccountBookID=? AND BookType=? AND [Date]>=? AND [Date]<? ORDER BY VoucherID, ID"));
        // Reads the day's rows whether listed or not, so that filtered-out entries count in the
        // balance too. From 130, rows of 500 and -200 give 630 and 430.
        for (std::size_t i = 0; i < days.size(); ++i) {
            dayRows.addBindValue(query.accountId);
            dayRows.addBindValue(query.bookType);
            dayRows.addBindValue(JournalStore::DateText(days[i]));
            dayRows.addBindValue(JournalStore::DateText(days[i].addDays(1)));
            if (!dayRows.exec())
                return Error(dayRows);
            Fen balance = before[i];
            while (dayRows.next()) {
                balance += dayRows.value(1).toLongLong();
                after.insert(dayRows.value(0).toInt(), balance);
            }
        }
    }
    Fen debit = 0, credit = 0;
    rows.reserve(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CBoaEntry& e = entries[i];
        // An entry without a sum, dated before CreateDate or without a valid date, takes 0 from
        // value and shows the opening balance alone.
        rows.push_back(EntryRow(e, types, opening + after.value(e.m_nID)));
        debit += e.m_nDebit;
        credit += e.m_nCredit;
        if (progress)
            progress(int((i + 1) * 100 / entries.size()));
    }
    // The balance here is that of the listed entries only, without the opening.
    rows.push_back(TotalRow(kRowListTotal, QDate(), kListTotalText, debit, credit, debit - credit));
    return std::nullopt;
}

std::optional<QString> BoaQuerySheet::FillJournal(CAdoDatabase& db, const BoaQuery& query, const JournalAccount& account,
                                                  int period1, const CChequeTypeList& types, std::vector<BoaRow>& rows,
                                                  const std::function<void(int)>& progress)
{
    const QDate d1 = query.dateFrom;
    const QDate d2 = query.dateTo;
    const Fen opening = query.bookType == kStatementBook ? account.bankPreBalance : account.preBalance;
    const QDate yearStart = YearStart(d1, period1);
    JournalStore store(db);
    QString error;
    const std::optional<JournalSums> sums =
        store.ReadSums(query.accountId, query.bookType, account.createDate, d1, yearStart, &error);
    if (!sums)
        return QStringLiteral("ShowSearch错误:%1").arg(error);
    // The opening debit and credit belong to the accounting year the account started in.
    const int accountingYear = period1 > 0 && d1.month() == 12 ? d1.year() + 1 : d1.year();
    // With period1 26, a d1 of 2023-12-26 counts as 2024. The opening figures are added only when
    // that is the year of createDate, and not for the statement book.
    const bool startYear = query.bookType != kStatementBook && accountingYear == account.createDate.year();
    Fen yearDebit = sums->debitYear + (startYear ? account.preDebit : 0);
    Fen yearCredit = sums->creditYear + (startYear ? account.preCredit : 0);
    Fen balance = opening + sums->moneyBefore;
    rows.push_back(TotalRow(kRowOpening, d1, BoaSheet::kOpeningText, yearDebit, yearCredit, balance));

    // Entries are taken from the statement as the days pass: a year of a
    // busy book is read once, not first gathered in a list.
    QSqlQuery q(db.GetConnection());
    // An empty range runs no statement; readNext repeats the test so that it does not step through
    // a query that was not executed.
    if (d1 <= d2 && !store.SelectEntries(q, query.accountId, query.bookType, d1, d2, &error))
        return QStringLiteral("ShowSearch错误:%1").arg(error);
    std::optional<CBoaEntry> pending;
    const auto readNext = [&] {
        if (d1 <= d2 && q.next())
            pending = JournalStore::ReadRow(q);
        else
            pending.reset();
    };
    readNext();
    Fen monthDebit = 0, monthCredit = 0;
    // The month goes into the year sums between the two rows, so the year row already includes it;
    // then the month starts again from 0.
    const auto closeMonth = [&](const QDate& day) {
        rows.push_back(TotalRow(kRowMonthTotal, day, BoaSheet::kMonthTotalText, monthDebit, monthCredit, balance));
        yearDebit += monthDebit;
        yearCredit += monthCredit;
        rows.push_back(TotalRow(kRowYearTotal, day, BoaSheet::kYearTotalText, yearDebit, yearCredit, balance));
        monthDebit = monthCredit = 0;
    };
    const qint64 days = d1 <= d2 ? d1.daysTo(d2) + 1 : 0;
    for (QDate d = d1; d <= d2; d = d.addDays(1)) {
        // A month is closed on the first day of the next, so the last one is left to the call
        // after the loop and no month is closed twice.
        if (d > d1 && EndsMonth(d.addDays(-1), period1)) {
            closeMonth(d.addDays(-1));
            // The new accounting year starts after the old year's total is written: with period1
            // 26 on 26 December, in calendar months on 1 January.
            if (period1 > 0 ? d.month() == 12 : d.month() == 1)
                yearDebit = yearCredit = 0;
        }
        Fen dayDebit = 0, dayCredit = 0;
        bool any = false;
        // Relies on entries coming in day order. The sums are taken before the entry is moved into
        // its row, and readNext must then replace it, since pending still counts as filled after
        // the move.
        while (pending && pending->m_date <= d) {
            balance += pending->m_nDebit - pending->m_nCredit;
            dayDebit += pending->m_nDebit;
            dayCredit += pending->m_nCredit;
            rows.push_back(EntryRow(std::move(*pending), types, balance));
            any = true;
            readNext();
        }
        if (progress)
            progress(int((d1.daysTo(d) + 1) * 100 / days));
        // A day without entries gets no row, while months get their totals even when empty.
        if (any) {
            rows.push_back(TotalRow(kRowDayTotal, d, BoaSheet::kDayTotalText, dayDebit, dayCredit, balance));
            monthDebit += dayDebit;
            monthCredit += dayCredit;
        }
    }
    // Runs for an empty range too, and closes at d2 even in mid-month.
    closeMonth(d2);
    return std::nullopt;
}
