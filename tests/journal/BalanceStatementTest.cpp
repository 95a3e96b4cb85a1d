// The balance reconciliation statement on a real account-set database: the
// balances, the listed open rows and the adjusted balances in the grid with
// none, ten and more than ten open rows on a side (expected values worked
// out here from the rule), which rows are listed and which counted, the
// printable copy and its lines, and the dialog's exports.
#include "JournalFixture.h"
#include "PdfText.h"

#include "Interceptors.h"
#include "controls/CGridlet2000.h"
#include "journal/BalanceStatementGrid.h"
#include "journal/BalanceStatementModel.h"
#include "journal/BoaPrint.h"
#include "journal/CAccountPicker.h"
#include "journal/CBalanceAdjustDlg.h"
#include "platform/OleDate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace BalanceStatementGrid;

// The BookType values of the rows in BookOfAccount: one bank account owns rows of both books, and
// the statement sets them against each other.
constexpr int kJournal = 1;
constexpr int kStatement = 2;

// Cells hold yuan as a double, so the amount is rounded, not cut, on the way back to Fen. 0.29 *
// 100.0 gives 28.999999999999996, which a plain cast would turn into 28 instead of 29.
Fen CellFen(const CGridlet2000& grid, int col, int row) { return Fen(std::llround(grid.GetCellNumber(col, row, 0) * 100.0)); }
// A date cell holds the number of days since 1899-12-30. 45747 gives 2025-03-31; a fraction, the
// time of day, is cut off by the cast.
QDate CellDate(const CGridlet2000& grid, int col, int row)
{
    return QDate(1899, 12, 30).addDays(qint64(grid.GetCellNumber(col, row, 0)));
}

// One open row as the test stores it, with the side the rule gives it.
struct Open {
    int id = 0;
    QDate date;
    Fen money = 0;
    // Empty when the row is stored without a side; then Side() decides by the sign of money.
    std::optional<int> direct;
    QString summary;
    // The rule: side 0 the debit is Money, side 1 the credit is -Money, no
    // side the sign of Money.
    Fen Debit() const { return Side() == 0 ? money : 0; }
    // Credits are stored negative and shown positive: money -12346 on side 1 gives a credit of
    // 12346 and a debit of 0.
    Fen Credit() const { return Side() == 1 ? -money : 0; }
    // A stored side wins over the sign. Without one, a negative amount is a credit and zero falls
    // to the debit side.
    int Side() const { return direct ? *direct : (money < 0 ? 1 : 0); }
};

class BalanceStatementTest : public ::testing::Test {
protected:
    JournalDb db;  // today 2025-03-15
    int account = 0;

    // Both books open at 5000.00, which is 500000 Fen. The equal start is what lets the two
    // adjusted balances meet later, once every other difference is an open row.
    void SetUp() override
    {
        JournalDb::Account a;
        a.bookType = 1;
        a.preBalance = 5000.00;
        a.bankPreBalance = 5000.00;
        account = db.AddAccount(a);
    }

    // Takes Fen and stores yuan, as the table does. A credit has to be passed negative together
    // with side 1, as in -4550 and 1; the sign is not derived from the side. checkOff 1 marks a
    // reconciled row, the default 0 an open one.
    int Add(int book, const QDate& date, Fen money, std::optional<int> direct, const QString& summary, int checkOff = 0)
    {
        JournalDb::Row r;
        r.date = date;
        r.money = ToYuan(money);
        r.direct = direct;
        r.summary = summary;
        r.checkOff = checkOff;
        return db.AddRow(account, book, r);
    }
    // n open rows of a book, dated out of order within March, amounts of both
    // signs, some stored without a side.
    std::vector<Open> AddOpen(int book, int n, const QString& prefix)
    {
        std::vector<Open> rows;
        for (int i = 0; i < n; ++i) {
            Open o;
            // The days stay within 1 to 28, so each row falls before the as-of date of 31 March.
            // Adding 7 per row modulo 28 repeats after four rows: for book 1 the days are 2, 9,
            // 16, 23 and then 2 again. Five or more rows therefore share dates, which puts the tie
            // rule of the sort to work.
            o.date = QDate(2025, 3, 1 + (i * 7 + book) % 28);
            // Each third row is negative and no two amounts of a book are equal, so a swapped row
            // shows up. For book 1 the first rows are -12346, 22247, 32148 and -42049.
            o.money = (i % 3 == 0 ? -1 : 1) * (12345 + 9901 * i + book);
            // Each fourth row has no side. Row 0 is negative and row 4 positive, so from five rows
            // on both outcomes of the sign rule are covered.
            o.direct = i % 4 == 0 ? std::nullopt : std::optional<int>(o.money < 0 ? 1 : 0);
            o.summary = QStringLiteral("%1%2").arg(prefix).arg(i);
            o.id = Add(book, o.date, o.money, o.direct, o.summary);
            rows.push_back(o);
        }
        // The order in which the statement lists its rows: by date, then by id for rows of one
        // day. ExpectHalf compares by position, so the tie on id has to be settled here too.
        std::sort(rows.begin(), rows.end(), [](const Open& x, const Open& y) {
            return x.date != y.date ? x.date < y.date : x.id < y.id;
        });
        return rows;
    }
    BalanceStatement Read()
    {
        // 15 March is handed over as today and is used as the as-of date only when the account has
        // no statement rows.
        const StatementRead read = BalanceStatementModel::Read(theDatabase, account, QDate(2025, 3, 15));
        EXPECT_TRUE(read.statement.has_value()) << read.error.toStdString();
        // An expectation does not stop the test, so a failed read goes on with an empty statement
        // instead of dereferencing an empty optional.
        return read.statement.value_or(BalanceStatement{});
    }
};

// The listed rows of one half of the grid against the expected open rows.
void ExpectHalf(const CGridlet2000& grid, int dateCol, const std::vector<Open>& rows, const char* side)
{
    // Each half is four columns wide from its date column: date, summary, debit, credit. The same
    // check thus serves the left half from kColA and the right half from kColE.
    for (size_t n = 0; n < rows.size(); ++n) {
        const int row = kFirstItemRow + int(n);
        const Open& o = rows[n];
        EXPECT_EQ(CellDate(grid, dateCol, row), o.date) << side << " row " << row;
        EXPECT_EQ(grid.GetCellText(dateCol + 1, row, 0), o.summary) << side << " row " << row;
        EXPECT_EQ(CellFen(grid, dateCol + 2, row), o.Debit()) << side << " row " << row;
        EXPECT_EQ(CellFen(grid, dateCol + 3, row), o.Credit()) << side << " row " << row;
    }
    // Below the listed rows up to the total: nothing.
    for (int row = kFirstItemRow + int(rows.size()); row < TotalRow(grid); ++row)
        EXPECT_EQ(grid.GetCellValueKind(dateCol + 2, row, 0), Grid::kKindEmpty) << side << " row " << row;
}

TEST_F(BalanceStatementTest, CellsWithNoneTenAndMoreThanTenOpenRows)
{
    // 10 and 10 fill the laid-out rows exactly, 11 is the first count past them. 12 with 3 and 3
    // with 12 make each half the longer one in turn. The closing 0 and 0 follows the largest
    // grids, to show that the inserted rows are gone again.
    const struct {
        int journalRows;
        int statementRows;
    } cases[] = {{0, 0}, {10, 10}, {25, 25}, {12, 3}, {3, 12}, {11, 25}, {0, 0}};
    // One grid for all, as the dialog keeps it: each layout starts afresh.
    CGridlet2000 grid;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.journalRows << " journal and " << c.statementRows << " statement rows");
        // Only the rows go; the account with its opening balances stays for the next case.
        db.Exec(QStringLiteral("DELETE FROM BookOfAccount"));
        // One pair both sides booked and reconciled, on the statement's last day.
        Add(kJournal, QDate(2025, 3, 31), 80000, 0, QStringLiteral("货款"), 1);
        // Besides adding to the balance, this row fixes the as-of date: it is the latest statement
        // row, as AddOpen stops at 28 March. Without it the case with no open rows would have no
        // statement at all and fall back to today.
        Add(kStatement, QDate(2025, 3, 31), 80000, 0, QStringLiteral("货款"), 1);
        const std::vector<Open> journal = AddOpen(kJournal, c.journalRows, QStringLiteral("日记"));
        const std::vector<Open> bank = AddOpen(kStatement, c.statementRows, QStringLiteral("银行"));

        // The rule: each balance is its opening balance and every amount of its book up to the as-of date.
        Fen bankBalance = 500000 + 80000, journalBalance = 500000 + 80000;
        Fen journalDebits = 0, journalCredits = 0, bankDebits = 0, bankCredits = 0;
        for (const Open& o : journal) {
            // The signed amount goes into the balance, so a credit lowers it, while debits and
            // credits are also summed apart as positive figures for the cells of the statement.
            journalBalance += o.money;
            journalDebits += o.Debit();
            journalCredits += o.Credit();
        }
        for (const Open& o : bank) {
            bankBalance += o.money;
            bankDebits += o.Debit();
            bankCredits += o.Credit();
        }

        const BalanceStatement s = Read();
        EXPECT_EQ(s.asOf, QDate(2025, 3, 31));
        EXPECT_EQ(s.bankBalance, bankBalance);
        EXPECT_EQ(s.journalBalance, journalBalance);
        // Fatal, because the checks by position below make sense only when both lists have the
        // expected length.
        ASSERT_EQ(s.journalItems.size(), journal.size());
        ASSERT_EQ(s.bankItems.size(), bank.size());

        // Layout has to come before Fill: it brings the grid back to its basic size and empties
        // it, and Fill then inserts rows as needed. Filling again without it would build on the
        // rows of the case before.
        Layout(grid);
        Fill(grid, s);
        // The longer half decides. Up to the laid-out capacity the total stays where Layout put
        // it; beyond that it moves down to just below the last item. With 12 and 3 rows the right
        // half keeps at least nine empty rows above the total.
        const int total = std::max(kLaidOutTotalRow, kFirstItemRow + std::max(c.journalRows, c.statementRows));
        ASSERT_EQ(TotalRow(grid), total);
        EXPECT_EQ(grid.GetCellText(kColA, total, 0), QStringLiteral("合计"));
        EXPECT_EQ(grid.GetCellText(kColE, total, 0), QStringLiteral("合计"));
        ExpectHalf(grid, kColA, journal, "left");
        ExpectHalf(grid, kColE, bank, "right");

        EXPECT_EQ(CellDate(grid, kColC, kRowDate), QDate(2025, 3, 31));
        EXPECT_EQ(CellDate(grid, kColG, kRowDate), QDate(2025, 3, 31));
        // The open rows cross over: the left half starts from the bank balance and adds the
        // journal's open debits less its credits, the right half does the same the other way
        // round. The total row at the foot sums the listed rows of its own half.
        const struct {
            int col, row;
            Fen expected;
        } cells[] = {
            {kColC, kRowBalance, bankBalance},
            {kColC, kRowAdd, journalDebits},
            {kColC, kRowSubtract, journalCredits},
            {kColC, kRowAdjusted, bankBalance + journalDebits - journalCredits},
            {kColG, kRowBalance, journalBalance},
            {kColG, kRowAdd, bankDebits},
            {kColG, kRowSubtract, bankCredits},
            {kColG, kRowAdjusted, journalBalance + bankDebits - bankCredits},
            {kColC, total, journalDebits},
            {kColD, total, journalCredits},
            {kColG, total, bankDebits},
            {kColH, total, bankCredits},
        };
        for (const auto& cell : cells)
            EXPECT_EQ(CellFen(grid, cell.col, cell.row), cell.expected) << grid.GetCellName(cell.col, cell.row).toStdString();
        // Every difference is an open row and both opening balances agree: the two adjusted balances meet.
        EXPECT_EQ(CellFen(grid, kColC, kRowAdjusted), CellFen(grid, kColG, kRowAdjusted));
        // The model works out the adjusted balances on its own, apart from the grid, so both ways
        // of reaching them are held against each other.
        EXPECT_EQ(s.AdjustedBank(), CellFen(grid, kColC, kRowAdjusted));
        EXPECT_EQ(s.AdjustedJournal(), CellFen(grid, kColG, kRowAdjusted));
    }
}

TEST_F(BalanceStatementTest, WhichRowsAreListedAndWhichCounted)
{
    // Listed and counted are separate questions. A reconciled row is counted but not listed, a
    // journal row after the as-of date is neither, and a row already outstanding at the opening is
    // listed but not counted. The expected balances are 500000 + 1000 + 2500 = 503500 for the bank
    // and 500000 + 2500 - 300 = 502200 for the journal.
    const struct {
        const char* summary;
        int book;
        // Kept as text so that one row can carry a time. Compared as plain text, "2025-03-31
        // 16:45:00" sorts after "2025-03-31", yet the row belongs to the as-of day and has to be
        // included.
        QString date;  // as stored
        Fen money;
        int checkOff;
        bool listed;
        bool counted;  // in its book's balance
    } rows[] = {
        {"对账单末日", kStatement, "2025-03-31", 1000, 0, true, true},
        {"已对账的对账单行", kStatement, "2025-03-20", 2500, 1, false, true},
        {"已对账的日记账行", kJournal, "2025-03-20", 2500, 1, false, true},
        {"对账日之后的日记账", kJournal, "2025-04-01", 7000, 0, false, false},
        {"对账日当天带时刻", kJournal, "2025-03-31 16:45:00", -300, 0, true, true},
        {"期初未达的日记账", kJournal, "2024-12-28", 450, 0, true, false},
        {"期初未达的对账单", kStatement, "2024-12-30", -120, 0, true, false},
    };
    // Inserted by a direct statement, since Add takes a QDate and could not store the time of day.
    // The side follows the sign, so -300 and -120 become credits.
    for (const auto& r : rows)
        ASSERT_TRUE(AccountSetDb::Run(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], "
                                                     "Money, MoneyDirect, Summary, CheckOffFlag) VALUES (?,?,?,?,?,?,?)"),
                                      {account, r.book, r.date, ToYuan(r.money), r.money < 0 ? 1 : 0,
                                       QString::fromUtf8(r.summary), r.checkOff}));
    Fen bank = 500000, journal = 500000;
    // Filled in the order of the table, not by date, so further down only their sizes are
    // compared; order and content are checked against the literals.
    QStringList listedJournal, listedBank;
    for (const auto& r : rows) {
        if (r.counted)
            (r.book == kStatement ? bank : journal) += r.money;
        if (r.listed)
            (r.book == kStatement ? listedBank : listedJournal) << QString::fromUtf8(r.summary);
    }
    const BalanceStatement s = Read();
    EXPECT_EQ(s.asOf, QDate(2025, 3, 31));
    EXPECT_EQ(s.bankBalance, bank);
    EXPECT_EQ(s.journalBalance, journal);
    QStringList journalSummaries, bankSummaries;
    for (const StatementItem& item : s.journalItems)
        journalSummaries << item.summary;
    for (const StatementItem& item : s.bankItems)
        bankSummaries << item.summary;
    // Listed in date order.
    EXPECT_EQ(journalSummaries, (QStringList{"期初未达的日记账", "对账日当天带时刻"}));
    // 30 December comes before 31 March although the table has them the other way round.
    EXPECT_EQ(bankSummaries, (QStringList{"期初未达的对账单", "对账单末日"}));
    EXPECT_EQ(journalSummaries.size(), listedJournal.size());
    EXPECT_EQ(bankSummaries.size(), listedBank.size());
}

TEST_F(BalanceStatementTest, WithoutStatementRowsTheDateIsTodayAndTheRightHalfEmpty)
{
    // With no statement row to set the date, today, 15 March, becomes the as-of date. The row of
    // 10 March is inside it; the one of 16 March must be missing from both the list and the
    // balance.
    Add(kJournal, QDate(2025, 3, 10), 15000, 0, QStringLiteral("今天之前"));
    Add(kJournal, QDate(2025, 3, 16), 99900, 0, QStringLiteral("明天"));
    const BalanceStatement s = Read();
    EXPECT_EQ(s.asOf, QDate(2025, 3, 15));
    EXPECT_EQ(s.bankBalance, 500000);
    EXPECT_EQ(s.journalBalance, 500000 + 15000);
    ASSERT_EQ(s.journalItems.size(), 1u);
    EXPECT_EQ(s.journalItems[0].summary, QStringLiteral("今天之前"));
    EXPECT_TRUE(s.bankItems.empty());

    CGridlet2000 grid;
    Layout(grid);
    Fill(grid, s);
    EXPECT_EQ(CellDate(grid, kColC, kRowDate), QDate(2025, 3, 15));
    EXPECT_EQ(CellFen(grid, kColC, kRowBalance), 500000);
    // The bank has booked nothing, so 500000 + 15000 from the open journal row brings it to the
    // journal's 515000. The journal side has nothing to add and stays as it is.
    EXPECT_EQ(CellFen(grid, kColC, kRowAdjusted), 515000);
    EXPECT_EQ(CellFen(grid, kColG, kRowAdjusted), 515000);
    for (int row = kFirstItemRow; row < TotalRow(grid); ++row)
        EXPECT_TRUE(grid.GetCellText(kColF, row, 0).isEmpty()) << row;
}

TEST_F(BalanceStatementTest, AMissingAccountGivesNothingAndSaysNothing)
{
    // An account that does not exist is not a failed read: there is no statement, but no error
    // text either. A caller has to look at both to tell this from a database error.
    const StatementRead read = BalanceStatementModel::Read(theDatabase, account + 100, QDate(2025, 3, 15));
    EXPECT_FALSE(read.statement.has_value());
    EXPECT_TRUE(read.error.isEmpty());
}

TEST(BalanceStatementItems, SideOfARow)
{
    // A stored side fixes the column and the sign of money does not move the row to the other one;
    // a credit is the negated amount, so 700 on side 1 gives -700. The sign decides only when no
    // side is stored.
    const struct {
        Fen money;
        std::optional<int> direct;
        // An empty optional means the row has no figure for that column, which is not the same as
        // 0. Side 2 leaves both empty, while a known side leaves 0 in the opposite column.
        std::optional<Fen> debit, credit;
    } cases[] = {
        {12345, 0, 12345, 0},
        {-12345, 1, 0, 12345},
        {-500, 0, -500, 0},            // a negative debit stays a debit
        {700, 1, 0, -700},             // a negative credit stays a credit
        {2000, std::nullopt, 2000, 0}, // no side: the sign of Money
        {-3000, std::nullopt, 0, 3000},
        {0, std::nullopt, 0, 0},
        {4200, 2, std::nullopt, std::nullopt},  // an unknown side: neither
    };
    for (const auto& c : cases) {
        const StatementItem item = ItemOf(1, QDate(2025, 3, 1), QString(), c.money, c.direct);
        EXPECT_EQ(item.debit, c.debit) << c.money;
        EXPECT_EQ(item.credit, c.credit) << c.money;
    }
}

TEST_F(BalanceStatementTest, PrintLinesAndTheCopy)
{
    // The expected currency name is read from the database, so the test does not depend on which
    // currencies a new set holds. Ordering by ID with a limit of one picks the same row as the
    // MIN(ID) given to the account below.
    const QString currency = db.Value(QStringLiteral("SELECT Name FROM CurrencyType ORDER BY ID LIMIT 1")).toString();
    ASSERT_TRUE(AccountSetDb::Run(QStringLiteral("UPDATE AccountBookInfo SET BookName=?, MoneyType="
                                                 "(SELECT MIN(ID) FROM CurrencyType) WHERE ID=?"),
                                  {QStringLiteral("基本户"), account}));
    // An account without a bank number keeps the 账号 label with nothing behind it; the line is not
    // shortened.
    const struct {
        QString number;
        QString line;
    } cases[] = {
        {"6222 0001", "账户:基本户      账号:6222 0001"},
        {"", "账户:基本户      账号:"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(AccountSetDb::Run(QStringLiteral("UPDATE AccountBookInfo SET BankAccount=? WHERE ID=?"),
                                      {c.number, account}));
        QString error;
        const std::optional<StatementPrintLines> lines =
            BalanceStatementModel::ReadPrintLines(theDatabase, account, QDate(2025, 3, 31), JournalDb::kUser, &error);
        ASSERT_TRUE(lines.has_value()) << error.toStdString();
        EXPECT_EQ(lines->title, QStringLiteral("余额调节表"));
        EXPECT_EQ(lines->date, QStringLiteral("2025年03月31日"));
        EXPECT_EQ(lines->account, c.line);
        EXPECT_EQ(lines->currency, QStringLiteral("币种:") + currency);
        EXPECT_EQ(lines->maker, QStringLiteral("制表人:") + JournalDb::kUser);
    }
    // Unlike Read, which stays silent about a missing account, ReadPrintLines reports one in its
    // error text.
    QString error;
    EXPECT_FALSE(BalanceStatementModel::ReadPrintLines(theDatabase, account + 100, QDate(2025, 3, 31), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // Twelve open journal rows: the copy carries the inserted rows and its sums still cover them.
    Add(kStatement, QDate(2025, 3, 31), 1000, 0, QStringLiteral("利息"));
    // All twelve fall on or before the 31 March set by the interest row, so none of them is left
    // out of the statement.
    AddOpen(kJournal, 12, QStringLiteral("日记"));
    CGridlet2000 main, hidden;
    Layout(main);
    Fill(main, Read());
    const std::optional<StatementPrintLines> lines =
        BalanceStatementModel::ReadPrintLines(theDatabase, account, QDate(2025, 3, 31), JournalDb::kUser, &error);
    ASSERT_TRUE(lines.has_value());
    BuildCopy(main, hidden, *lines, BoaPrint::HeadText(false, QString()));
    // Taken after Fill, so the inserted rows are included. The copy has six rows more: the title,
    // date, account and currency lines in rows 1 to 4 and the maker in the last row, rows + 5, are
    // among them.
    const int rows = main.GetRows(0);
    ASSERT_EQ(hidden.GetRows(0), rows + 6);
    EXPECT_EQ(hidden.GetCols(0), kCols);
    EXPECT_EQ(hidden.GetCellText(kColA, 1, 0), lines->title);
    EXPECT_EQ(hidden.GetCellText(kColA, 2, 0), lines->date);
    EXPECT_EQ(hidden.GetCellText(kColA, 3, 0), lines->account);
    EXPECT_EQ(hidden.GetCellText(kColA, 4, 0), lines->currency);
    EXPECT_EQ(hidden.GetCellText(kColA, rows + 5, 0), lines->maker);
    // Each cell is compared by its displayed text, so number and date formats must have been
    // carried over as well as the values.
    for (int row = 0; row < rows; ++row)
        for (int col = kColA; col <= kColH; ++col)
            EXPECT_EQ(hidden.GetCellDisplayText(col, row + kCopyFirstRow, 0), main.GetCellDisplayText(col, row, 0))
                << main.GetCellName(col, row).toStdString();
    // The rows have shifted by kCopyFirstRow, so the sums of the copy have to refer to their new
    // places to give the same figures.
    EXPECT_EQ(CellFen(hidden, kColC, kRowAdjusted + kCopyFirstRow), CellFen(main, kColC, kRowAdjusted));
    EXPECT_EQ(CellFen(hidden, kColG, kRowAdjusted + kCopyFirstRow), CellFen(main, kColG, kRowAdjusted));
    EXPECT_EQ(hidden.PrintSettings().title, QStringLiteral("余额调节表"));
    EXPECT_EQ(hidden.PrintSettings().leftText, QStringLiteral("【HollenQuillam】"));
}

// The dialog over a bank account with a statement: opened with the account preset.
class BalanceAdjustDlgTest : public BalanceStatementTest {
protected:
    void SetUp() override
    {
        // Must run first: it creates the account that the statements below update and the dialog
        // is opened with.
        BalanceStatementTest::SetUp();
        ASSERT_TRUE(AccountSetDb::Run(QStringLiteral("UPDATE AccountBookInfo SET BookName=?, BankAccount=?, MoneyType="
                                                     "(SELECT MIN(ID) FROM CurrencyType) WHERE ID=?"),
                                      {QStringLiteral("基本户"), QStringLiteral("110200300"), account}));
        Add(kStatement, QDate(2025, 3, 31), 12001, 0, QStringLiteral("利息"));
        Add(kJournal, QDate(2025, 3, 28), -4550, 1, QStringLiteral("支付货款"));
        // Made only after the rows are stored, because OnInitDialog reads the statement. It is
        // called directly, without showing the dialog.
        dialog = std::make_unique<CBalanceAdjustDlg>(account);
        dialog->OnInitDialog();
    }
    // An export item of the menu with the file dialog answered with path.
    QStringList Export(int command, const QString& path)
    {
        // Has to exist while the action is triggered, since it answers the dialogs opened in that
        // time. The value returned is the dialog's result; a dialog other than a file dialog is
        // rejected, so an unexpected one cannot block the run.
        ModalLog dialogs([&](QDialog& d) {
            if (auto* files = qobject_cast<QFileDialog*>(&d)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QAction* item = dialog->MenuAction(command);
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
        // The class names of the dialogs that came up, so a caller can check that the file dialog
        // was the only one.
        return dialogs.Dialogs();
    }
    // As a member of the derived fixture it is destroyed before the base's db, so the database
    // outlives the dialog.
    std::unique_ptr<CBalanceAdjustDlg> dialog;
};

TEST_F(BalanceAdjustDlgTest, APresetAccountIsShownAndCannotBeChanged)
{
    EXPECT_FALSE(dialog->AccountPicker().isEnabled());
    EXPECT_EQ(dialog->AccountPicker().m_nAccountId, account);
    const CGridlet2000& grid = dialog->Grid();
    // The interest of 120.01 is only in the bank's book and the payment of 45.50 only in the
    // journal, so the balances differ, 512001 against 495450 Fen. Crossing the open rows over
    // brings both to 507451.
    EXPECT_EQ(CellFen(grid, kColC, kRowBalance), 500000 + 12001);
    EXPECT_EQ(CellFen(grid, kColG, kRowBalance), 500000 - 4550);
    EXPECT_EQ(CellFen(grid, kColC, kRowAdjusted), 500000 + 12001 - 4550);
    EXPECT_EQ(CellFen(grid, kColG, kRowAdjusted), 500000 - 4550 + 12001);
    // Only the summaries of the item rows can be edited.
    EXPECT_EQ(grid.GetCellInputMode(kColB, kFirstItemRow, 0), Grid::kInputEditable);
    EXPECT_EQ(grid.GetCellInputMode(kColF, kFirstItemRow, 0), Grid::kInputEditable);
    EXPECT_EQ(grid.GetCellInputMode(kColC, kFirstItemRow, 0), Grid::kInputReadOnly);
    EXPECT_EQ(grid.GetCellInputMode(kColC, kRowAdjusted, 0), Grid::kInputReadOnly);

    // Without a preset account the picker can be used and the grid shows the bare layout: the
    // total row is in place but there are no figures.
    CBalanceAdjustDlg open;
    open.OnInitDialog();
    EXPECT_TRUE(open.AccountPicker().isEnabled());
    EXPECT_EQ(open.Grid().GetCellValueKind(kColC, kRowBalance, 0), Grid::kKindEmpty);
    EXPECT_EQ(TotalRow(open.Grid()), kLaidOutTotalRow);
}

TEST_F(BalanceAdjustDlgTest, AFailingReadIsShownAndLeavesTheEmptyLayout)
{
    // With the table renamed, the read of the rows fails while the account itself can still be
    // found. The fixture's dialog has already read its data, so a second one is opened to meet the
    // failure.
    db.Exec(QStringLiteral("ALTER TABLE BookOfAccount RENAME TO BookOfAccountGone"));
    MessageLog messages;
    CBalanceAdjustDlg failing(account);
    failing.OnInitDialog();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().constFirst().contains(QStringLiteral("BookOfAccount"))) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(failing.Grid().GetCellValueKind(kColC, kRowBalance, 0), Grid::kKindEmpty);
    EXPECT_EQ(TotalRow(failing.Grid()), kLaidOutTotalRow);
    db.Exec(QStringLiteral("ALTER TABLE BookOfAccountGone RENAME TO BookOfAccount"));
}

TEST_F(BalanceAdjustDlgTest, ExportsWrittenByTheExtensionRuleAndReadBack)
{
    QTemporaryDir dir;
    MessageLog messages;
    // A name without an extension gets the one of the format, here report.GDL. The returned list
    // shows that one file dialog and nothing else came up.
    EXPECT_EQ(Export(CBalanceAdjustDlg::ID_EXPORT_GDL, dir.filePath("report")), QStringList{"QFileDialog"});
    CGridlet2000 reread;
    // Read back into a fresh grid, so the figures come from the file and not from the dialog's own
    // grid.
    ASSERT_EQ(reread.OpenFile(dir.filePath("report.GDL"), QString()), 1) << reread.LastFileError().toStdString();
    EXPECT_EQ(reread.GetCellText(kColA, 1, 0), QStringLiteral("余额调节表"));
    EXPECT_EQ(reread.GetCellText(kColA, 3, 0), QStringLiteral("账户:基本户      账号:110200300"));
    EXPECT_EQ(CellFen(reread, kColC, kRowAdjusted + kCopyFirstRow), 500000 + 12001 - 4550);

    Export(CBalanceAdjustDlg::ID_EXPORT_GDL, dir.filePath("named.gdl"));
    EXPECT_TRUE(QFile::exists(dir.filePath("named.gdl")));
    // An extension already typed is recognised in lower case too and not added a second time.
    EXPECT_FALSE(QFile::exists(dir.filePath("named.gdl.GDL")));

    Export(CBalanceAdjustDlg::ID_EXPORT_HTML, dir.filePath("report"));
    QFile html(dir.filePath("report.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    for (const QString& text : {QStringLiteral("余额调节表"), QStringLiteral("2025年03月31日"),
                                QStringLiteral("支付货款"), QStringLiteral("制表人:") + JournalDb::kUser})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();

    // The bare name becomes report.xls; the name ending in .xlsx further down is kept as it is
    // given.
    Export(CBalanceAdjustDlg::ID_EXPORT_EXCEL, dir.filePath("report"));
    EXPECT_TRUE(QFile::exists(dir.filePath("report.xls")));
    // The workbook read back by another reader: the title and both adjusted balances.
    Export(CBalanceAdjustDlg::ID_EXPORT_EXCEL, dir.filePath("report.xlsx"));
    QProcess reader;
    // Needs python3 with openpyxl on the machine. data_only=True gives the stored results of
    // formulas, which openpyxl does not calculate itself, so the export must have saved them. The
    // title is at row 1 in grid and workbook alike, so workbook row 10 is the adjusted row of the
    // copy, and columns 3 and 7 are C and G.
    reader.start("/usr/bin/python3", {"-c",
                                      "import sys, openpyxl\n"
                                      "ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
                                      "print(ws.cell(1, 1).value)\n"
                                      "print('%.2f %.2f' % (ws.cell(10, 3).value, ws.cell(10, 7).value))\n",
                                      dir.filePath("report.xlsx")});
    // Waits without a time limit. If python3 cannot be started this gives false and the test stops
    // here.
    ASSERT_TRUE(reader.waitForFinished(-1));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Both adjusted balances must print as 5074.51, hence the same argument used twice. Skipping
    // empty parts drops what follows the last line break.
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"余额调节表", QStringLiteral("%1 %1").arg(FenText(500000 + 12001 - 4550))}));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(BalanceAdjustDlgTest, FailedExportsAreReportedAndCancelledOnesWriteNothing)
{
    QTemporaryDir dir;
    // Each format is pointed at a folder that does not exist, and a new MessageLog per round makes
    // sure that each failure gives exactly one message.
    for (int command :
         {CBalanceAdjustDlg::ID_EXPORT_GDL, CBalanceAdjustDlg::ID_EXPORT_EXCEL, CBalanceAdjustDlg::ID_EXPORT_HTML}) {
        MessageLog messages;
        Export(command, dir.filePath("没有的文件夹/report"));
        ASSERT_EQ(messages.Texts().size(), 1) << command;
        EXPECT_TRUE(messages.Texts().constFirst().startsWith(QStringLiteral("导出失败："))) << command;
    }
    MessageLog messages;
    // Selects a name and then cancels, so an export that looked at the selected name instead of
    // the dialog's result would write a file.
    ModalLog dialogs([&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d))
            files->selectFile(dir.filePath("report"));
        return int(QDialog::Rejected);
    });
    for (int command :
         {CBalanceAdjustDlg::ID_EXPORT_GDL, CBalanceAdjustDlg::ID_EXPORT_EXCEL, CBalanceAdjustDlg::ID_EXPORT_HTML})
        dialog->MenuAction(command)->trigger();
    // Three dialogs prove that each command got as far as asking; otherwise the empty folder would
    // prove nothing.
    EXPECT_EQ(dialogs.Dialogs().size(), 3);
    // Folders are listed too, so this also shows that the failed exports above did not create the
    // missing one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(BalanceAdjustDlgTest, ThePrintedCopyShowsTheTitleLinesAndAdjustedBalances)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("statement.pdf");
    QString error;
    const std::optional<StatementPrintLines> lines =
        BalanceStatementModel::ReadPrintLines(theDatabase, account, QDate(2025, 3, 31), JournalDb::kUser, &error);
    ASSERT_TRUE(lines.has_value()) << error.toStdString();
    // The dialog's own hidden grid is used, so the test prints through the grid and printer object
    // that belong to the dialog.
    CGridlet2000& hidden = dialog->HiddenGrid();
    BuildCopy(dialog->Grid(), hidden, *lines, BoaPrint::HeadText(false, QString()));
    // Output is turned to a PDF file before PrintSheet runs, so no printer is needed and the
    // result can be read back as text.
    hidden.Printer().setOutputFormat(QPrinter::PdfFormat);
    hidden.Printer().setOutputFileName(pdf);
    ASSERT_EQ(hidden.PrintSheet(0, 0), 1) << hidden.LastFileError().toStdString();

    const QString text = ReadablePdfText(pdf);
    // Both adjusted balances: 5000.00 + 120.01 - 45.50.
    const QString adjusted = hidden.GetCellDisplayText(kColC, kRowAdjusted + kCopyFirstRow, 0);
    EXPECT_TRUE(adjusted.contains(QStringLiteral("5,074.51"))) << adjusted.toStdString();
    // Account name and number are looked for separately, so the width of the gap between them in
    // the extracted text does not matter. The balance is expected as displayed, with the thousands
    // separator, unlike the plain 5074.51 of the workbook check.
    for (const QString& expected : {QStringLiteral("余额调节表"), QStringLiteral("2025年03月31日"),
                                    QStringLiteral("账户:基本户"), QStringLiteral("账号:110200300"),
                                    QStringLiteral("制表人:"),
                                    QStringLiteral("调整后余额"), QStringLiteral("5,074.51")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

} // namespace
