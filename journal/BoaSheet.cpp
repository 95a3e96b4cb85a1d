/*
 * Turns a month of stored entries into rows with running balances, then keeps those balances right
 * in memory when one entry is added, changed or removed. Load lays down the frame: opening line
 * first, month and year lines last. The editing methods find the two closing lines by counting
 * back from the end, so they rely on that frame. An edit that moves money sets the touched row and
 * its day total, shifts the balances below by the net amount, and then sums the day totals into
 * the month and year lines. The returned BoaSheetChange tells the grid which rows to redo.
 */
#include "journal/BoaSheet.h"

#include "core/CChequeTypeList.h"
#include "core/Periods.h"

#include <algorithm>

namespace {

// GetPeriodStart works in place on a QDateTime, so the day goes in as midnight and only the date
// is kept.
QDate PeriodStart(const QDate& date, int period1)
{
    QDateTime d(date, QTime(0, 0));
    GetPeriodStart(d, period1);
    return d.date();
}

QDate PeriodEnd(const QDate& date, int period2)
{
    QDateTime d(date, QTime(0, 0));
    GetPeriodEnd(d, period2);
    return d.date();
}

// The first day of the accounting year that holds the month starting on
// monthStart: 1 January with calendar months, else day Period1 of the
// December before (the month itself when it starts in December).
QDate YearStart(const QDate& monthStart, int period1)
{
    if (period1 <= 0)
        return QDate(monthStart.year(), 1, 1);
    if (monthStart.month() == 12)
        return monthStart;
    // With period1 26, a month starting on 26 March 2024 gives 26 December 2023. The cap at 31
    // keeps the date valid, since QDate has no 32 December.
    return QDate(monthStart.year() - 1, 12, std::min(period1, 31));
}

// The sums and the balance keep their defaults here; the caller sets them, or leaves them to
// WriteMonthAndYear as Load does for the year line.
BoaRow TotalRow(int kind, const QDate& date, const QString& text)
{
    BoaRow row;
    row.kind = kind;
    row.entry.m_date = date;
    row.entry.m_strSummary = text;
    return row;
}

} // namespace

const QString BoaSheet::kOpeningText = QStringLiteral("期初余额");
const QString BoaSheet::kDayTotalText = QStringLiteral("本日合计");
const QString BoaSheet::kMonthTotalText = QStringLiteral("本月合计");
const QString BoaSheet::kYearTotalText = QStringLiteral("本年累计");

void BoaSheet::Clear()
{
    m_rows.clear();
    m_state = BoaSheetState();
}

std::optional<QString> BoaSheet::Load(CAdoDatabase& db, int accountId, int book, const QDate& operatingDate,
                                      int period1, int period2, const CChequeTypeList& types,
                                      const std::function<void(int)>& progress)
{
    // Clearing first means that each early return below leaves no rows, not those of the account
    // loaded before.
    Clear();
    m_state.accountId = accountId;
    m_state.book = book;
    JournalStore store(db);
    QString error;
    const std::optional<JournalAccount> account = store.ReadAccount(accountId, &error);
    // An account not found without an error text returns nullopt, just as success does; the caller
    // tells them apart with IsEmpty.
    if (!account)
        return error.isEmpty() ? std::nullopt : std::optional<QString>(error);
    m_state.account = *account;
    m_state.openStart = PeriodStart(account->closeOffDate, period1);
    m_state.openEnd = PeriodEnd(account->closeOffDate, period2);
    // Both ends of the open month count as inside it.
    m_state.operatingInOpenMonth = m_state.openStart <= operatingDate && operatingDate <= m_state.openEnd;

    const Fen opening = book == kStatementBook ? account->bankPreBalance : account->preBalance;
    const QDate start = PeriodStart(operatingDate, period1);
    const QDate end = PeriodEnd(operatingDate, period2);
    m_state.monthStart = start;
    m_state.monthEnd = end;
    m_state.yearStart = YearStart(start, period1);
    m_state.firstShown = std::max(start, account->createDate);

    // What lies before the month shown enters only as sums; single entries are read from
    // firstShown on.
    const std::optional<JournalSums> sums =
        store.ReadSums(accountId, book, account->createDate, start, m_state.yearStart, &error);
    if (!sums)
        return error;
    // The opening debit and credit belong to the year the account started in.
    const bool startYear = book != kStatementBook && end.year() == account->createDate.year();

    // The debit and credit of this line are year-so-far sums and do not explain its balance.
    // WriteMonthAndYear adds the month's sums to them to get the year line.
    BoaRow openingRow = TotalRow(kRowOpening, start, kOpeningText);
    openingRow.entry.m_nDebit = sums->debitYear + (startYear ? account->preDebit : 0);
    openingRow.entry.m_nCredit = sums->creditYear + (startYear ? account->preCredit : 0);
    openingRow.balance = opening + sums->moneyBefore;

    const std::optional<QList<CBoaEntry>> entries =
        store.ReadEntries(accountId, book, m_state.firstShown, end, &error);
    if (!entries)
        return error;

    // Worst case is one entry per day, each with its own total, plus the opening, month and year
    // lines: 10 entries can need 23 rows.
    m_rows.reserve(std::size_t(entries->size()) * 2 + 3);
    m_rows.push_back(openingRow);
    Fen balance = openingRow.balance;
    Fen dayDebit = 0;
    Fen dayCredit = 0;
    Fen monthDebit = 0;
    Fen monthCredit = 0;
    // Writes the total for the day just finished, carries its sums into the month and zeroes them
    // for the next day. It captures by reference, so it sees the balance as of the call.
    auto closeDay = [&](const QDate& day) {
        BoaRow total = TotalRow(kRowDayTotal, day, kDayTotalText);
        total.entry.m_nDebit = dayDebit;
        total.entry.m_nCredit = dayCredit;
        total.balance = balance;
        m_rows.push_back(total);
        monthDebit += dayDebit;
        monthCredit += dayCredit;
        dayDebit = dayCredit = 0;
    };
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const CBoaEntry& e = entries->at(i);
        // A day is closed when the next entry has another date, so entries must arrive grouped by
        // date. The last day has no successor and is closed after the loop.
        if (i > 0 && e.m_date != entries->at(i - 1).m_date)
            closeDay(entries->at(i - 1).m_date);
        BoaRow row;
        row.kind = kRowEntry;
        row.entry = e;
        types.GetName(e.m_nChequeType, row.chequeTypeName);
        // From an opening balance of 1000, a debit of 300 gives 1300 and a credit of 50 then gives
        // 1250.
        balance += e.m_nDebit - e.m_nCredit;
        row.balance = balance;
        dayDebit += e.m_nDebit;
        dayCredit += e.m_nCredit;
        m_rows.push_back(std::move(row));
        if (progress)
            progress(int((i + 1) * 100 / entries->size()));
    }
    if (!entries->isEmpty())
        closeDay(entries->last().m_date);

    BoaRow month = TotalRow(kRowMonthTotal, end, kMonthTotalText);
    month.entry.m_nDebit = monthDebit;
    month.entry.m_nCredit = monthCredit;
    month.balance = openingRow.balance + monthDebit - monthCredit;
    m_rows.push_back(month);
    m_rows.push_back(TotalRow(kRowYearTotal, end, kYearTotalText));
    // Both closing lines must already be in place, because this call finds them by position. The
    // change list is dropped: a fresh load has no earlier state to update.
    BoaSheetChange ignored;
    WriteMonthAndYear(ignored);
    return std::nullopt;
}

int BoaSheet::FirstRowOf(const QDate& date) const
{
    // The opening line and the totals carry dates too, so the kind is tested along with the date.
    for (int r = 1; r < RowCount(); ++r) {
        if (Row(r).kind == kRowEntry && Row(r).entry.m_date == date)
            return r;
    }
    return -1;
}

void BoaSheet::SetBalance(int r, Fen balance) { At(r).balance = balance; }

// Recomputes the total in row r from the entries directly above it, up to the first row that is
// not an entry. That row's balance is the starting point, so it must be right already: 1000 with a
// debit of 300 and a credit of 50 gives 1250.
void BoaSheet::WriteDayTotal(int r)
{
    Fen debit = 0;
    Fen credit = 0;
    int stop = r - 1;
    while (stop > 1 && Row(stop).kind == kRowEntry) {
        debit += Row(stop).entry.m_nDebit;
        credit += Row(stop).entry.m_nCredit;
        --stop;
    }
    BoaRow& total = At(r);
    total.entry.m_nDebit = debit;
    total.entry.m_nCredit = credit;
    total.balance = Row(stop).balance + debit - credit;
}

// Sums the day totals, not the entries, so the day total of an edited day must be rewritten before
// this is called.
void BoaSheet::WriteMonthAndYear(BoaSheetChange& change)
{
    const int monthRow = MonthTotalRow();
    const int yearRow = YearTotalRow();
    Fen debit = 0;
    Fen credit = 0;
    for (int r = 1; r < monthRow; ++r) {
        if (Row(r).kind == kRowDayTotal) {
            debit += Row(r).entry.m_nDebit;
            credit += Row(r).entry.m_nCredit;
        }
    }
    BoaRow& month = At(monthRow);
    month.entry.m_nDebit = debit;
    month.entry.m_nCredit = credit;
    month.balance = Row(1).balance + debit - credit;
    BoaRow& year = At(yearRow);
    // With 5000 on the opening line and 300 for the month, the year's debit is 5300.
    year.entry.m_nDebit = Row(1).entry.m_nDebit + debit;
    year.entry.m_nCredit = Row(1).entry.m_nCredit + credit;
    year.balance = month.balance;
    change.rewritten.push_back(monthRow);
    change.rewritten.push_back(yearRow);
}

// Adds amount to each balance from first down to the row above the month line. With 10 rows held
// the month line is row 9, so a first of 9 or more moves nothing and balancesFrom stays -1.
void BoaSheet::ShiftBalances(int first, Fen amount, BoaSheetChange& change)
{
    // Only the month and year lines follow: they are rewritten anyway.
    if (amount == 0 || first > RowCount() - 3)
        return;
    for (int r = first; r < MonthTotalRow(); ++r)
        At(r).balance += amount;
    change.balancesFrom = first;
}

int BoaSheet::NextDayTotal(int from) const
{
    for (int r = from; r < MonthTotalRow(); ++r) {
        if (Row(r).kind == kRowDayTotal)
            return r;
    }
    return -1;
}

BoaSheetChange BoaSheet::InsertEntryRow(const CBoaEntry& entry, const QString& chequeTypeName)
{
    BoaSheetChange change;
    if (IsEmpty())
        return change;
    BoaRow row;
    row.kind = kRowEntry;
    row.entry = entry;
    row.chequeTypeName = chequeTypeName;
    const Fen amount = entry.m_nDebit - entry.m_nCredit;

    int place = -1;
    int shiftFrom = -1;
    for (int r = 2; r < RowCount(); ++r) {
        const BoaRow& at = Row(r);
        // The first row of a later day marks the spot, or the month line when no later day has
        // entries.
        if (at.kind == kRowMonthTotal || (at.kind != kRowYearTotal && at.entry.m_date > entry.m_date)) {
            place = r;
            break;
        }
        if (at.kind == kRowDayTotal && at.entry.m_date == entry.m_date) {
            // Last entry of its day, just above the day's total.
            row.balance = Row(r - 1).balance + amount;
            // Row r is vector index r - 1, so the new entry takes row r and the day's total slides
            // down to r + 1.
            m_rows.insert(m_rows.begin() + (r - 1), row);
            WriteDayTotal(r + 1);
            change.insertedAt = r;
            change.insertedCount = 1;
            change.rewritten = {r, r + 1};
            change.currentRow = r;
            // The rewritten total already includes the new amount, so shifting starts below it;
            // starting at r + 1 would count the amount twice.
            shiftFrom = r + 2;
            break;
        }
    }
    // The day had no entries yet. With days 3 and 7 present, an entry for day 5 goes in above the
    // first row of day 7, followed by its own total, and shifting starts at day 7.
    if (place > 0) {
        row.balance = Row(place - 1).balance + amount;
        m_rows.insert(m_rows.begin() + (place - 1), row);
        m_rows.insert(m_rows.begin() + place, TotalRow(kRowDayTotal, entry.m_date, kDayTotalText));
        WriteDayTotal(place + 1);
        change.insertedAt = place;
        change.insertedCount = 2;
        change.rewritten = {place, place + 1};
        change.currentRow = place;
        shiftFrom = place + 2;
    }
    if (shiftFrom > 0)
        ShiftBalances(shiftFrom, amount, change);
    WriteMonthAndYear(change);
    return change;
}

BoaSheetChange BoaSheet::RemoveEntryRow(int r)
{
    BoaSheetChange change;
    if (!IsEntryRow(r))
        return change;
    // Removing an entry undoes its effect: a debit of 100 moves the later balances by -100.
    const Fen amount = -(Row(r).entry.m_nDebit - Row(r).entry.m_nCredit);
    const QDate day = Row(r).entry.m_date;
    const bool onlyOfDay = Row(r - 1).kind != kRowEntry && Row(r + 1).kind != kRowEntry;
    if (onlyOfDay) {
        // Takes out rows r and r + 1, the entry and its day total; the end of the range is
        // exclusive.
        m_rows.erase(m_rows.begin() + (r - 1), m_rows.begin() + (r + 1));
        change.removedAt = r;
        change.removedCount = 2;
        // Row r is now the first entry of the next day, or the month line when no day follows and
        // there is nothing to shift.
        if (Row(r).kind == kRowEntry) {
            ShiftBalances(r, amount, change);
            if (const int total = NextDayTotal(r); total > 0) {
                WriteDayTotal(total);
                change.rewritten.push_back(total);
            }
        }
    } else {
        m_rows.erase(m_rows.begin() + (r - 1));
        change.removedAt = r;
        change.removedCount = 1;
        // If the day's total has moved up into row r, the last entry of the day was removed.
        // Otherwise row r is a later entry of the same day and its balance has to move too.
        if (Row(r).kind == kRowDayTotal && Row(r).entry.m_date == day) {
            WriteDayTotal(r);
            change.rewritten.push_back(r);
            ShiftBalances(r + 1, amount, change);
        } else {
            ShiftBalances(r, amount, change);
            if (const int total = NextDayTotal(r); total > 0) {
                WriteDayTotal(total);
                change.rewritten.push_back(total);
            }
        }
    }
    WriteMonthAndYear(change);
    change.currentRow = std::min(r, RowCount() - 1);
    return change;
}

BoaSheetChange BoaSheet::ReplaceEntry(int r, const CBoaEntry& entry, const QString& chequeTypeName)
{
    BoaSheetChange change;
    if (!IsEntryRow(r))
        return change;
    // Taken before the row is overwritten, as the old amounts are gone afterwards.
    const Fen difference = (entry.m_nDebit - entry.m_nCredit) - (Row(r).entry.m_nDebit - Row(r).entry.m_nCredit);
    BoaRow& row = At(r);
    row.entry = entry;
    row.chequeTypeName = chequeTypeName;
    row.balance = Row(r - 1).balance + entry.m_nDebit - entry.m_nCredit;
    change.rewritten.push_back(r);
    if (difference != 0) {
        // The shift also moves the day's total, but WriteDayTotal then sets it afresh from the
        // entries, so nothing is counted twice. Raising a credit from 50 to 80 shifts by -30.
        ShiftBalances(r + 1, difference, change);
        if (const int total = NextDayTotal(r + 1); total > 0) {
            WriteDayTotal(total);
            change.rewritten.push_back(total);
        }
        WriteMonthAndYear(change);
    }
    return change;
}

// Posting moves no money, so the row itself is the only one to redraw.
BoaSheetChange BoaSheet::SetPosted(int r, bool posted)
{
    BoaSheetChange change;
    if (!IsEntryRow(r))
        return change;
    At(r).entry.m_bAudited = posted;
    change.rewritten.push_back(r);
    return change;
}
