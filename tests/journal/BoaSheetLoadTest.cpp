// The journal sheet filled from a real database: the opening line with the
// balance brought forward and the year so far, entries with running
// balances, day, month and year lines, for calendar and shifted accounting
// months, an account started inside the month, the statement book, amounts
// that doubles would not add exactly, and the entry record's sides.

#include "JournalFixture.h"
#include "core/CChequeTypeList.h"
#include "journal/BoaSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One line of the sheet as it should be, with amounts in fen so that they compare exactly.
struct ExpectedRow {
    int kind;
    QDate date;
    Fen debit;
    Fen credit;
    Fen balance;
};

// One database and the sheet it must give. The same rows can serve several cases with another
// operating date, as the two cases with shifted months do.
struct LoadCase {
    const char* name;
    // First and last day of the accounting month. 0 and 0 mean the calendar month; 26 and 25 mean
    // from the 26th to the 25th of the next month.
    int period1;
    int period2;
    JournalDb::Account account;
    // The book decides where the balance starts. In the case for book 2 it starts from 0.30, not
    // from 100.00, and the opening debit 5.00 and credit 7.00 are left out of the year.
    int book;
    std::vector<JournalDb::Row> rows;
    // Picks the accounting month and does not end the list: with 15 March as the operating date
    // the entry of 31 March is still shown.
    QDate operating;
    // Lines from row 1 on; the sheet's row 0 is not listed.
    std::vector<ExpectedRow> expected;
    QDate monthStart;
    QDate monthEnd;
    // With shifted months the year starts in the calendar year before: for March 2025 it is 26
    // December 2024. An entry of 25 December then counts for the balance but not for the year's
    // debit.
    QDate yearStart;
};

QDate D(int y, int m, int d) { return QDate(y, m, d); }

JournalDb::Row Debit(QDate date, double yuan, const char* voucher = "")
{
    return JournalDb::Row{date, yuan, kDebitSide, QString::fromUtf8(voucher)};
}
JournalDb::Row Credit(QDate date, double yuan, const char* voucher = "")
{
    // The caller gives a positive amount; it is stored negative together with the credit side.
    return JournalDb::Row{date, -yuan, kCreditSide, QString::fromUtf8(voucher)};
}

// Every figure below is worked out by hand from the rule: balance brought
// forward = opening balance + rows from CreateDate to the day before the
// month; year so far = the year's debits/credits before the month (plus the
// account's opening debit/credit in its first year, books 0 and 1).
std::vector<LoadCase> Cases()
{
    // The first case in numbers: 1000.00 + 200.10 - 50.05 = 1150.05 brought forward, while the
    // 999.00 of 5 January is ignored because the account was created on the 10th. The year so far
    // is 300.00 + 200.10 = 500.10 debit and 100.00 + 50.05 = 150.05 credit. On 2 March voucher 1
    // comes before voucher 2 although it was added later, so the balance first falls to 1137.71
    // and then rises to 1137.78. The entry of 1 April is not shown.
    return {
        {"CalendarMonthWithEarlierRowsAndVoucherOrder",
         0,
         0,
         {0, 1000.00, 0, 300.00, 100.00, D(2025, 1, 10), D(2025, 3, 1)},
         0,
         {Debit(D(2025, 1, 5), 999.00), Debit(D(2025, 1, 15), 200.10), Credit(D(2025, 2, 20), 50.05),
          Debit(D(2025, 3, 2), 0.07, "2"), Credit(D(2025, 3, 2), 12.34, "1"), Debit(D(2025, 3, 31), 5.00),
          Debit(D(2025, 4, 1), 1000.00)},
         D(2025, 3, 15),
         {{kRowOpening, D(2025, 3, 1), 50010, 15005, 115005},
          {kRowEntry, D(2025, 3, 2), 0, 1234, 113771},
          {kRowEntry, D(2025, 3, 2), 7, 0, 113778},
          {kRowDayTotal, D(2025, 3, 2), 7, 1234, 113778},
          {kRowEntry, D(2025, 3, 31), 500, 0, 114278},
          {kRowDayTotal, D(2025, 3, 31), 500, 0, 114278},
          {kRowMonthTotal, D(2025, 3, 31), 507, 1234, 114278},
          {kRowYearTotal, D(2025, 3, 31), 50517, 16239, 114278}},
         D(2025, 3, 1),
         D(2025, 3, 31),
         D(2025, 1, 1)},
        {"AccountStartedInsideTheMonth",
         0,
         0,
         {0, 50.00, 0, 0, 0, D(2025, 3, 10), D(2025, 3, 1)},
         0,
         {Debit(D(2025, 3, 5), 20.00), Credit(D(2025, 3, 12), 0.01)},
         D(2025, 3, 20),
         {{kRowOpening, D(2025, 3, 1), 0, 0, 5000},
          {kRowEntry, D(2025, 3, 12), 0, 1, 4999},
          {kRowDayTotal, D(2025, 3, 12), 0, 1, 4999},
          {kRowMonthTotal, D(2025, 3, 31), 0, 1, 4999},
          {kRowYearTotal, D(2025, 3, 31), 0, 1, 4999}},
         D(2025, 3, 1),
         D(2025, 3, 31),
         D(2025, 1, 1)},
        {"MonthFrom26DecemberTo25January",
         26,
         25,
         {1, 0, 0, 40.00, 0, D(2024, 1, 1), D(2024, 12, 1)},
         1,
         {Debit(D(2024, 11, 30), 10.00), Debit(D(2024, 12, 25), 100.00), Debit(D(2024, 12, 26), 1.00),
          Credit(D(2025, 1, 25), 2.00), Debit(D(2025, 1, 26), 7.00)},
         D(2024, 12, 27),
         {{kRowOpening, D(2024, 12, 26), 0, 0, 11000},
          {kRowEntry, D(2024, 12, 26), 100, 0, 11100},
          {kRowDayTotal, D(2024, 12, 26), 100, 0, 11100},
          {kRowEntry, D(2025, 1, 25), 0, 200, 10900},
          {kRowDayTotal, D(2025, 1, 25), 0, 200, 10900},
          {kRowMonthTotal, D(2025, 1, 25), 100, 200, 10900},
          {kRowYearTotal, D(2025, 1, 25), 100, 200, 10900}},
         D(2024, 12, 26),
         D(2025, 1, 25),
         D(2024, 12, 26)},
        {"ShiftedMonthWithoutEntriesCountsTheYearFrom26December",
         26,
         25,
         {1, 0, 0, 40.00, 0, D(2024, 1, 1), D(2024, 12, 1)},
         1,
         {Debit(D(2024, 11, 30), 10.00), Debit(D(2024, 12, 25), 100.00), Debit(D(2024, 12, 26), 1.00),
          Credit(D(2025, 1, 25), 2.00), Debit(D(2025, 1, 26), 7.00)},
         D(2025, 3, 5),
         {{kRowOpening, D(2025, 2, 26), 800, 200, 11600},
          {kRowMonthTotal, D(2025, 3, 25), 0, 0, 11600},
          {kRowYearTotal, D(2025, 3, 25), 800, 200, 11600}},
         D(2025, 2, 26),
         D(2025, 3, 25),
         D(2024, 12, 26)},
        {"StatementBookStartsFromTheBankBalanceWithoutOpeningDebits",
         0,
         0,
         {1, 100.00, 0.30, 5.00, 7.00, D(2025, 1, 1), D(2025, 3, 1)},
         2,
         {Credit(D(2025, 3, 3), 0.10), Credit(D(2025, 3, 3), 0.10), Credit(D(2025, 3, 3), 0.10),
          Debit(D(2025, 3, 4), 0.01)},
         D(2025, 3, 15),
         {{kRowOpening, D(2025, 3, 1), 0, 0, 30},
          {kRowEntry, D(2025, 3, 3), 0, 10, 20},
          {kRowEntry, D(2025, 3, 3), 0, 10, 10},
          {kRowEntry, D(2025, 3, 3), 0, 10, 0},
          {kRowDayTotal, D(2025, 3, 3), 0, 30, 0},
          {kRowEntry, D(2025, 3, 4), 1, 0, 1},
          {kRowDayTotal, D(2025, 3, 4), 1, 0, 1},
          {kRowMonthTotal, D(2025, 3, 31), 1, 30, 1},
          {kRowYearTotal, D(2025, 3, 31), 1, 30, 1}},
         D(2025, 3, 1),
         D(2025, 3, 31),
         D(2025, 1, 1)},
    };
}

class BoaSheetLoadTest : public testing::TestWithParam<LoadCase> {};

// Builds the database of one case, loads the sheet and compares it line by line, then checks the
// period limits it worked out.
TEST_P(BoaSheetLoadTest, RowsAndBalancesFollowTheRule)
{
    const LoadCase& c = GetParam();
    JournalDb db;
    db.SetPeriods(c.period1, c.period2);
    const int account = db.AddAccount(c.account);
    for (const JournalDb::Row& r : c.rows)
        db.AddRow(account, c.book, r);
    // Rows of another book and another account never show.
    db.AddRow(account, c.book == 1 ? 2 : 1, Debit(c.operating, 77.00));
    // Both foreign rows carry the operating date, so they lie within the month shown and would
    // appear as extra lines if the book or the account were not filtered.
    db.AddRow(account + 100, c.book, Debit(c.operating, 88.00));

    BoaSheet sheet;
    const CChequeTypeList types;
    ASSERT_FALSE(sheet.Load(theDatabase, account, c.book, c.operating, c.period1, c.period2, types));
    // Stops here on a wrong count, since the loop below uses the sheet's row number to index the
    // expected lines.
    ASSERT_EQ(sheet.RowCount() - 1, int(c.expected.size()));
    for (int r = 1; r < sheet.RowCount(); ++r) {
        // Sheet rows start at 1 after the head, the vector at 0.
        const ExpectedRow& e = c.expected[std::size_t(r - 1)];
        const BoaRow& got = sheet.Row(r);
        EXPECT_EQ(got.kind, e.kind) << "row " << r;
        EXPECT_EQ(got.entry.m_date, e.date) << "row " << r;
        EXPECT_EQ(got.entry.m_nDebit, e.debit) << "row " << r;
        EXPECT_EQ(got.entry.m_nCredit, e.credit) << "row " << r;
        EXPECT_EQ(got.balance, e.balance) << "row " << r;
        // Lines that were calculated have no ID of their own.
        EXPECT_EQ(got.entry.m_nID > 0, e.kind == kRowEntry) << "row " << r;
    }
    EXPECT_EQ(sheet.State().monthStart, c.monthStart);
    EXPECT_EQ(sheet.State().monthEnd, c.monthEnd);
    EXPECT_EQ(sheet.State().yearStart, c.yearStart);
    // An account created inside the month shows entries from its creation date on: created on 10
    // March, its entry of 5 March is left out of both the list and the balance.
    EXPECT_EQ(sheet.State().firstShown, std::max(c.monthStart, c.account.createDate));
}

// The case name becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Months, BoaSheetLoadTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(BoaSheetLoad, AnAccountThatIsNotThereLeavesTheSheetEmpty)
{
    JournalDb db;
    BoaSheet sheet;
    const CChequeTypeList types;
    // A missing account is not an error: Load returns no text, unlike the failed statement in the
    // next test.
    EXPECT_FALSE(sheet.Load(theDatabase, 42, 0, QDate(2025, 3, 15), 0, 0, types));
    EXPECT_TRUE(sheet.IsEmpty());
    // Even an empty sheet counts row 0, so loops starting at row 1 simply do nothing.
    EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(BoaSheetLoad, AStatementThatFailsIsReportedAndLeavesTheSheetEmpty)
{
    JournalDb db;
    // The account must exist, or Load would end without an error before the missing table
    // mattered.
    const int account = db.AddAccount({});
    db.Exec(QStringLiteral("DROP TABLE BookOfAccount"));
    BoaSheet sheet;
    const CChequeTypeList types;
    const std::optional<QString> error = sheet.Load(theDatabase, account, 0, QDate(2025, 3, 15), 0, 0, types);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    // After a failure no half-filled sheet may remain that could be taken for the month's figures.
    EXPECT_TRUE(sheet.IsEmpty());
}

// Stored Money and MoneyDirect to the two sides a row shows, and back.
TEST(BoaEntrySides, StoredAmountGivesDebitOrCreditAndBack)
{
    // In each case the stored amount equals debit minus credit: -15050 on the credit side becomes
    // a credit of 15050, and 0 - 15050 gives -15050 again. A stored side wins over the sign, so
    // 10000 on the credit side is a credit of -10000 and not a debit.
    const struct {
        const char* name;
        Fen money;
        // Without a stored side the sign decides: 500 becomes a debit and -500 a credit of 500.
        std::optional<int> direct;
        Fen debit;
        Fen credit;
        // The side to be written back. It has to survive negative amounts: a debit of -3000 must
        // not turn into a credit of 3000, although both give the same Money.
        int storedSide;
    } cases[] = {
        {"credit side, negative money", -15050, kCreditSide, 0, 15050, kCreditSide},
        {"debit side", 8000, kDebitSide, 8000, 0, kDebitSide},
        {"credit side, positive money is a negative credit", 10000, kCreditSide, 0, -10000, kCreditSide},
        {"negative debit stays a debit", -3000, kDebitSide, -3000, 0, kDebitSide},
        {"no side stored, positive", 500, std::nullopt, 500, 0, kDebitSide},
        {"no side stored, negative", -500, std::nullopt, 0, 500, kCreditSide},
    };
    for (const auto& c : cases) {
        CBoaEntry e;
        e.SetMoney(c.money, c.direct);
        EXPECT_EQ(e.m_nDebit, c.debit) << c.name;
        EXPECT_EQ(e.m_nCredit, c.credit) << c.name;
        EXPECT_EQ(e.Money(), c.money) << c.name;
        EXPECT_EQ(e.MoneyDirect(), c.storedSide) << c.name;
    }
}

TEST(BoaEntrySides, ClearKeepsThePresetTextsAndDatesToday)
{
    // Sets the clock to 7 June 2025, the day that Clear must put into the entry.
    JournalDb db(QDate(2025, 6, 7));
    CBoaEntry e;
    // The fields get values other than their cleared ones, so that a field Clear forgets shows up
    // below.
    e.m_nID = 9;
    e.m_strVoucherID = QStringLiteral("8");
    e.m_strSummary = QStringLiteral("摘要");
    e.m_strChequeID = QStringLiteral("123");
    e.m_nDebit = 5;
    e.m_nCredit = 6;
    e.m_nChequeType = 2;
    e.m_bAudited = true;
    e.m_strOppCo = QStringLiteral("对方");
    e.m_strPayee = QStringLiteral("张三");
    e.Clear();
    EXPECT_EQ(e.m_nID, 0);
    EXPECT_EQ(e.m_date, QDate(2025, 6, 7));
    EXPECT_TRUE(e.m_strVoucherID.isEmpty() && e.m_strSummary.isEmpty() && e.m_strChequeID.isEmpty());
    EXPECT_EQ(e.m_nDebit, 0);
    EXPECT_EQ(e.m_nCredit, 0);
    EXPECT_EQ(e.m_nChequeType, 0);
    EXPECT_FALSE(e.m_bAudited);
    // The other company and the payee stay, so they can serve the next entry without being typed
    // again.
    EXPECT_EQ(e.m_strOppCo, QStringLiteral("对方"));
    EXPECT_EQ(e.m_strPayee, QStringLiteral("张三"));
}

} // namespace

namespace {

TEST(BoaSheetLoad, ProgressCountsTheEntriesRead)
{
    JournalDb db;
    const int account = db.AddAccount({});
    // Two entries share 2 March, so progress counted by days instead of entries would give three
    // steps, not four.
    for (int day : {2, 2, 5, 9})
        db.AddRow(account, 0, {QDate(2025, 3, day), 1.00, kDebitSide});
    BoaSheet sheet;
    const CChequeTypeList types;
    QList<int> steps;
    // The last argument is called while entries are read, with the percentage done so far.
    ASSERT_FALSE(sheet.Load(theDatabase, account, 0, QDate(2025, 3, 15), 0, 0, types,
                            [&steps](int percent) { steps << percent; }));
    // One call after each of the four entries, ending at exactly 100; day, month and year lines do
    // not add steps.
    EXPECT_EQ(steps, (QList<int>{25, 50, 75, 100}));
}

} // namespace
