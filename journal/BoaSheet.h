#pragma once
// Sheet 0 of the journal window in memory, without a grid: the opening line,
// the month's entries with the running balance, a total after each day, the
// month's total and the year-to-date line. Rows are numbered as the grid
// numbers them: row 0 is the title row (not held here), row 1 the opening
// line. Load fills it from the database; the in-place operations change it
// after one entry was added, edited, posted or removed and say what changed,
// so the grid rewrites only that.

#include "journal/CBoaEntry.h"
#include "journal/JournalMoney.h"
#include "journal/JournalStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CAdoDatabase;
class CChequeTypeList;

// Row kinds (grid column 17).
enum BoaRowKind : int {
    kRowEntry = 0,
    kRowDayTotal = 1,
    kRowMonthTotal = 2,
    kRowYearTotal = 3,
    kRowOpening = 4,
    kRowListTotal = 5,  // the "合计" line of a query listing entries
};

// One row of the sheet. entry holds the row's values: for a total line its
// date, summary ("本日合计", ...), debit and credit sums; ID 0.
struct BoaRow {
    int kind = kRowEntry;
    // Dated by whoever fills the row: sheets are built by the hundred
    // thousand, and a default entry would ask the clock for today.
    CBoaEntry entry{QDate()};
    QString chequeTypeName;  // " " for none
    Fen balance = 0;

    bool operator==(const BoaRow& other) const
    {
        return kind == other.kind && entry == other.entry && chequeTypeName == other.chequeTypeName &&
               balance == other.balance;
    }
};

// What an in-place operation changed, in grid rows, applied in this order:
// rows removed, rows inserted (blank), then the rows listed rewritten in full
// and every row from balancesFrom to the end given its new balance and
// direction.
struct BoaSheetChange {
    int removedAt = -1;
    int removedCount = 0;
    int insertedAt = -1;
    int insertedCount = 0;
    std::vector<int> rewritten;
    int balancesFrom = -1;   // -1: no balance moved
    int currentRow = -1;     // where the cursor goes, -1 to leave it
};

// The month a sheet shows and what Load learnt of the account.
struct BoaSheetState {
    int accountId = 0;
    int book = 0;
    JournalAccount account;
    QDate openStart;   // the open month (the one holding CloseOffDate)
    QDate openEnd;
    QDate monthStart;  // the month shown
    QDate monthEnd;
    QDate firstShown;  // max(monthStart, CreateDate): the first day entries are read from
    QDate yearStart;
    bool operatingInOpenMonth = false;
};

class BoaSheet {
public:
    static const QString kOpeningText;   // "期初余额"
    static const QString kDayTotalText;  // "本日合计"
    static const QString kMonthTotalText;  // "本月合计"
    static const QString kYearTotalText;   // "本年累计"

    // Fills the sheet for the account and book and the month holding the
    // operating date. An account that cannot be read leaves the sheet empty
    // (no rows); the error text when a statement failed. progress, when
    // given, gets n * 100 / entries after the n-th entry.
    std::optional<QString> Load(CAdoDatabase& db, int accountId, int book, const QDate& operatingDate, int period1,
                                int period2, const CChequeTypeList& types,
                                const std::function<void(int)>& progress = {});

    void Clear();
    // Rows made elsewhere (a query sheet), held as they are.
    void SetRows(std::vector<BoaRow> rows)
    {
        Clear();
        m_rows = std::move(rows);
    }
    bool IsEmpty() const { return m_rows.empty(); }
    const BoaSheetState& State() const { return m_state; }

    // Grid rows: the title row plus the rows held (1 when empty).
    int RowCount() const { return int(m_rows.size()) + 1; }
    // Row r (1 .. RowCount()-1).
    const BoaRow& Row(int r) const { return m_rows[std::size_t(r - 1)]; }
    bool IsRow(int r) const { return r >= 1 && r < RowCount(); }
    bool IsEntryRow(int r) const { return IsRow(r) && Row(r).kind == kRowEntry; }
    const std::vector<BoaRow>& Rows() const { return m_rows; }
    int MonthTotalRow() const { return RowCount() - 2; }
    int YearTotalRow() const { return RowCount() - 1; }
    // The first entry row dated date, -1 when none.
    int FirstRowOf(const QDate& date) const;

    // A new entry: last of its day (with a new day total when the day had no
    // entries), balances below shifted, month and year lines rewritten.
    BoaSheetChange InsertEntryRow(const CBoaEntry& entry, const QString& chequeTypeName);
    // The entry of row r taken out (with its day total when it was the day's only entry).
    BoaSheetChange RemoveEntryRow(int r);
    // Row r's values replaced (same date); an amount change shifts the balances.
    BoaSheetChange ReplaceEntry(int r, const CBoaEntry& entry, const QString& chequeTypeName);
    // Row r marked posted or not.
    BoaSheetChange SetPosted(int r, bool posted);

private:
    BoaRow& At(int r) { return m_rows[std::size_t(r - 1)]; }
    void SetBalance(int r, Fen balance);
    void WriteDayTotal(int r);
    void WriteMonthAndYear(BoaSheetChange& change);
    void ShiftBalances(int first, Fen amount, BoaSheetChange& change);
    int NextDayTotal(int from) const;

    std::vector<BoaRow> m_rows;
    BoaSheetState m_state;
};
