// The daily funds report and the cash-flow statement read from a real
// account-set database: the figures per currency worked out here from the
// rows written, the report's edge cases, and the statement's grouping.
#include "JournalFixture.h"
#include "journal/CashFlowStatement.h"
#include "journal/DailyFundsReport.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Stored in MoneyType and handed to the daily report as its currency, so the values must match the
// database.
constexpr int kYuan = 0;    // 人民币
constexpr int kDollar = 1;  // 美元

// An account as stored: the fields the reports read.
struct AccountRow {
    QString name;
    // 1 is a bank account and 0 a cash box; the daily report lists cash before bank.
    int bookType = 1;
    int currency = kYuan;
    // In yuan, as stored, while the reports give whole fen: 1000.00 here is 100000 there.
    double preBalance = 0;
    // Early enough to lie before every period tested, so that only the cases about start dates
    // need to set it.
    QDate createDate{2026, 1, 1};
    bool used = true;
};

// A journal row as stored.
struct EntryRow {
    int account = 0;  // index into the test's accounts
    // The same two kinds as for accounts, plus 2 for a bank statement row, which the reports must
    // leave out.
    int book = 1;
    // ISO text, so comparing two dates as strings also orders them in time.
    QString date;
    QString summary;
    // Signed yuan: zero or more is a debit, less than zero a credit.
    double money = 0;
    QString cfItem;
};

class ReportsDb : public JournalDb {
public:
    ReportsDb() : JournalDb(QDate(2026, 3, 10)) {}

    // The IDs come back in the order of the rows, so a test can name an account by its index and
    // look up the ID here.
    QList<int> AddAccounts(const QList<AccountRow>& rows) const
    {
        QList<int> ids;
        for (const AccountRow& a : rows) {
            EXPECT_TRUE(Run("INSERT INTO AccountBookInfo (BookName, BookType, MoneyType, PreBalance, CreateDate, "
                            "CloseOffDate, UsedFlag, IsBasic) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                            {a.name, a.bookType, a.currency, a.preBalance, a.createDate.toString(Qt::ISODate),
                             a.createDate.toString(Qt::ISODate), a.used ? 1 : 0}));
            // The highest ID belongs to the row just inserted, as each case adds its accounts one
            // after another and deletes none.
            ids << Value("SELECT MAX(ID) FROM AccountBookInfo").toInt();
        }
        return ids;
    }
    void AddEntries(const QList<int>& accounts, const QList<EntryRow>& rows) const
    {
        // MoneyDirect is worked out from the sign, so the two columns cannot disagree; a zero
        // amount counts as a debit. An item left out of the braces is a null QString and is stored
        // as NULL.
        for (const EntryRow& e : rows)
            EXPECT_TRUE(Run("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Summary, Money, MoneyDirect, "
                            "Audited, CFItem) VALUES (?, ?, ?, ?, ?, ?, 0, ?)",
                            {accounts[e.account], e.book, e.date, e.summary, e.money, e.money >= 0 ? 0 : 1,
                             e.cfItem.isNull() ? QVariant() : QVariant(e.cfItem)}));
    }
    // Items as (name, category, direction, counted).
    void AddItems(const QList<QStringList>& items) const
    {
        for (const QStringList& i : items)
            EXPECT_TRUE(Run("INSERT INTO CashTable (项目名称, 项目分类, 流动方向, 是否统计) VALUES (?, ?, ?, ?)",
                            {i[0], i[1], i[2], i[3].toInt()}));
    }
};

// Each amount is turned into fen before it is added, so the expected sums are whole numbers and
// carry no floating-point error.
Fen F(double yuan) { return ToFen(yuan); }

// Two currencies: each report keeps its figures in one currency.
class TwoCurrencies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order must match opening, because EntryRow's account indexes both lists.
        accounts = db.AddAccounts({
            {"人民币基本户", 1, kYuan, 1000.00},
            {"现金", 0, kYuan, 200.50},
            {"美元户", 1, kDollar, 300.00},
        });
        db.AddEntries(accounts, entries);
        db.AddItems({{"销售收款", "经营活动", "流入", "1"}, {"采购付款", "经营活动", "流出", "1"}});
    }

    ReportsDb db;
    QList<int> accounts;
    const QList<EntryRow> entries{
        {0, 1, "2026-03-02", "货款", 500.25, "销售收款"},
        {0, 1, "2026-03-09", "付材料款", -120.10, "采购付款"},
        {0, 1, "2026-03-10", "收货款", 80.00, "销售收款"},
        {0, 1, "2026-03-10", "付运费", -30.30, "采购付款"},
        {1, 0, "2026-03-10", "备用金", 50.00, ""},
        {2, 1, "2026-03-05", "美元货款", 1000.00, "销售收款"},
        {2, 1, "2026-03-10", "美元付款", -99.99, "采购付款"},
        // A statement row counts in neither report.
        {0, 2, "2026-03-10", "对账单", 777.77, "销售收款"},
    };
    // Repeats the accounts of SetUp for the expected figures; a change to one list has to be made
    // in the other.
    const QList<AccountRow> opening{{"人民币基本户", 1, kYuan, 1000.00}, {"现金", 0, kYuan, 200.50},
                                    {"美元户", 1, kDollar, 300.00}};

    // Yesterday's balance, the day's debits and credits of an account, from the rows above.
    struct Expected {
        Fen yesterday = 0, debit = 0, credit = 0;
    };
    // Starts from the opening balance and adds earlier rows. For account 0 on 2026-03-10: 100000 +
    // 50025 - 12010 = 138015 yesterday, 8000 debit, 3030 credit, so 142985 today. Start dates are
    // not checked, since all three accounts begin in January.
    Expected For(int account, const QString& day) const
    {
        Expected e{F(opening[account].preBalance), 0, 0};
        for (const EntryRow& row : entries) {
            // The statement row of 777.77 lies on the report day and carries an item, so a report
            // that counted it would fail at once.
            if (row.account != account || row.book == 2)
                continue;
            if (row.date < day)
                e.yesterday += F(row.money);
            else if (row.date == day)
                (row.money >= 0 ? e.debit : e.credit) += F(std::abs(row.money));
        }
        return e;
    }
    // An item's sum in a currency over the period, from the rows above.
    Fen ItemSum(const QString& item, int currency, const QString& from, const QString& to,
                std::optional<int> account = std::nullopt) const
    {
        // The sign is kept: from 2026-03-01 to 2026-03-10 销售收款 in yuan gives 50025 + 8000 = 58025,
        // while 采购付款 gives -12010 - 3030 = -15040.
        Fen sum = 0;
        for (const EntryRow& row : entries)
            if (row.cfItem == item && row.book != 2 && opening[row.account].currency == currency && row.date >= from &&
                row.date <= to && (!account || *account == row.account))
                sum += F(row.money);
        return sum;
    }
};

TEST_F(TwoCurrencies, DailyReportIsPerCurrencyWithItsOwnTotal)
{
    const struct {
        int currency;
        // The yuan list is 1, 0 although the bank account was added first, which proves that the
        // report sorts by kind and not by ID.
        QList<int> accounts;  // indexes, in report order: cash before bank
    } cases[] = {{kYuan, {1, 0}}, {kDollar, {2}}};
    for (const auto& c : cases) {
        const DailyFundsReport report = ReadDailyFundsReport(theDatabase, c.currency, QDate(2026, 3, 10));
        // The streamed text is evaluated only on failure, when the error is known to hold a value.
        ASSERT_FALSE(report.error.has_value()) << report.error->toStdString();
        // ASSERT, as the loop indexes the blocks by the expected count.
        ASSERT_EQ(report.blocks.size(), c.accounts.size()) << c.currency;
        Expected total;
        for (int i = 0; i < c.accounts.size(); ++i) {
            const DailyFundsBlock& block = report.blocks[i];
            const Expected e = For(c.accounts[i], "2026-03-10");
            EXPECT_EQ(block.accountId, accounts[c.accounts[i]]);
            EXPECT_EQ(block.yesterday, e.yesterday) << block.name.toStdString();
            EXPECT_EQ(block.debit, e.debit) << block.name.toStdString();
            EXPECT_EQ(block.credit, e.credit) << block.name.toStdString();
            EXPECT_EQ(block.today, e.yesterday + e.debit - e.credit) << block.name.toStdString();
            // Needed before last() below; the fixture gives each account an entry on this day.
            ASSERT_FALSE(block.entries.isEmpty());
            // Entries carry a running balance, so the last one has to end at the day's closing
            // figure.
            EXPECT_EQ(block.entries.last().balance, block.today);
            total.yesterday += e.yesterday;
            total.debit += e.debit;
            total.credit += e.credit;
        }
        // For yuan: 138015 + 20050 = 158065 yesterday, 13000 debit and 3030 credit, so 168035
        // today. The dollar amounts must not leak in.
        EXPECT_EQ(report.yesterday, total.yesterday) << c.currency;
        EXPECT_EQ(report.debit, total.debit) << c.currency;
        EXPECT_EQ(report.credit, total.credit) << c.currency;
        EXPECT_EQ(report.today, total.yesterday + total.debit - total.credit) << c.currency;
    }
}

TEST_F(TwoCurrencies, CashFlowStatementHasOneBlockPerCurrency)
{
    const QString from = "2026-03-01", to = "2026-03-10";
    // nullopt asks for all accounts, which is what brings both currencies into one statement.
    const CashFlowStatement all = ReadCashFlowStatement(theDatabase, QDate(2026, 3, 1), QDate(2026, 3, 10), std::nullopt);
    ASSERT_FALSE(all.error.has_value()) << all.error->toStdString();
    ASSERT_EQ(all.blocks.size(), 2);
    const struct {
        int currency;
        const char* name;
    } blocks[] = {{kYuan, "人民币"}, {kDollar, "美元"}};
    // The order is checked too: yuan comes before dollar.
    for (int b = 0; b < 2; ++b) {
        const CashFlowBlock& block = all.blocks[b];
        EXPECT_EQ(block.currencyId, blocks[b].currency);
        EXPECT_EQ(block.currencyName, QString::fromUtf8(blocks[b].name));
        ASSERT_EQ(block.categories.size(), 1);
        const CashFlowCategory& c = block.categories.first();
        const Fen in = ItemSum("销售收款", blocks[b].currency, from, to);
        // Negative, as stored. The statement shows outflows as positive figures, hence -out below,
        // and the net is in + out: 58025 - 15040 = 42985 for yuan and 100000 - 9999 = 90001 for
        // dollar.
        const Fen out = ItemSum("采购付款", blocks[b].currency, from, to);
        ASSERT_EQ(c.inflows.size(), 1);
        ASSERT_EQ(c.outflows.size(), 1);
        EXPECT_EQ(c.inflows.first().amount, in) << blocks[b].name;
        EXPECT_EQ(c.outflows.first().amount, -out) << blocks[b].name;
        EXPECT_EQ(c.inflowTotal, in);
        EXPECT_EQ(c.outflowTotal, -out);
        EXPECT_EQ(c.net, in + out);
    }
}

TEST_F(TwoCurrencies, AccountFilterGoesByTheAccountsId)
{
    // A second account with the dollar account's name: the name alone picks the wrong one.
    const QList<int> twin = db.AddAccounts({{"美元户", 1, kYuan, 0}});
    // The index 0 refers to the short list passed here, not to the fixture's accounts.
    db.AddEntries({twin.first()}, {{0, 1, "2026-03-06", "同名户", 5.00, "销售收款"}});
    const struct {
        int account;  // the account's ID
        int currency;
        Fen inflow;
    } cases[] = {
        {accounts[2], kDollar, ItemSum("销售收款", kDollar, "2026-03-01", "2026-03-31", 2)},
        {twin.first(), kYuan, F(5.00)},
        {accounts[0], kYuan, ItemSum("销售收款", kYuan, "2026-03-01", "2026-03-31", 0)},
    };
    for (const auto& c : cases) {
        const CashFlowStatement s = ReadCashFlowStatement(theDatabase, QDate(2026, 3, 1), QDate(2026, 3, 31), c.account);
        // One account has one currency, so a second block would mean that the filter let other
        // accounts in.
        ASSERT_EQ(s.blocks.size(), 1) << c.account;
        EXPECT_EQ(s.blocks.first().currencyId, c.currency) << c.account;
        EXPECT_EQ(s.blocks.first().categories.first().inflowTotal, c.inflow) << c.account;
    }
}

// The daily report's edge cases, each on its own database.
TEST(DailyFundsReport, EdgeCases)
{
    struct Case {
        const char* name;
        QList<AccountRow> accounts;
        QList<EntryRow> entries;
        QDate day;
        // Each listed block: name, yesterday, the entries as (summary, debit, credit), today.
        QStringList expected;
    };
    // Worked figures: an entry of 5 before the start date is ignored, so 新户 stays at 10000 and
    // closes at 10100. The day without entries has 5000 + 750 = 5750 and ignores tomorrow's 3. The
    // negative case ends at -1234 + 1 = -1233.
    const Case cases[] = {
        {"an account starting after the day is missing",
         {{"新户", 1, kYuan, 100, {2026, 3, 11}}, {"老户", 1, kYuan, 10, {2026, 1, 1}}},
         {},
         {2026, 3, 10},
         {"老户|1000||1000"}},
        {"on its start date the opening balance is yesterday's",
         {{"新户", 1, kYuan, 100, {2026, 3, 10}}},
         {{0, 1, "2026-03-09", "期初前", 5, ""}, {0, 1, "2026-03-10", "当日", 1, ""}},
         {2026, 3, 10},
         {"新户|10000|当日:100:0|10100"}},
        {"a day without entries: yesterday's balance is today's",
         {{"户", 0, kYuan, 50, {2026, 1, 1}}},
         {{0, 0, "2026-03-09", "昨天", 7.5, ""}, {0, 0, "2026-03-11", "明天", 3, ""}},
         {2026, 3, 10},
         {"户|5750||5750"}},
        {"a negative amount is shown under credit; entries by date then ID",
         {{"户", 1, kYuan, 0, {2026, 1, 1}}},
         {{0, 1, "2026-03-10", "付款", -12.34, ""}, {0, 1, "2026-03-10", "收款", 0.01, ""}},
         {2026, 3, 10},
         {"户|0|付款:0:1234,收款:1:0|-1233"}},
        {"disabled accounts and other currencies are left out",
         {{"停用", 1, kYuan, 9, {2026, 1, 1}, false}, {"美元", 1, kDollar, 9, {2026, 1, 1}}},
         {},
         {2026, 3, 10},
         {}},
    };
    for (const Case& c : cases) {
        // Built inside the loop so that no account or entry of one case reaches the next.
        ReportsDb db;
        const QList<int> ids = db.AddAccounts(c.accounts);
        db.AddEntries(ids, c.entries);
        const DailyFundsReport report = ReadDailyFundsReport(theDatabase, kYuan, c.day);
        ASSERT_FALSE(report.error.has_value()) << c.name;
        QStringList blocks;
        // Added up from the blocks the report returned, so this checks that the total agrees with
        // its own blocks; the blocks themselves are checked against the expected text.
        Fen yesterday = 0, debit = 0, credit = 0;
        for (const DailyFundsBlock& b : report.blocks) {
            QStringList rows;
            for (const DailyFundsEntry& e : b.entries)
                rows << QStringLiteral("%1:%2:%3").arg(e.summary).arg(e.debit).arg(e.credit);
            blocks << QStringLiteral("%1|%2|%3|%4").arg(b.name).arg(b.yesterday).arg(rows.join(',')).arg(b.today);
            yesterday += b.yesterday;
            debit += b.debit;
            credit += b.credit;
        }
        EXPECT_EQ(blocks, c.expected) << c.name;
        // The total adds the blocks; with none it is zeros.
        EXPECT_EQ(report.yesterday, yesterday) << c.name;
        EXPECT_EQ(report.debit, debit) << c.name;
        EXPECT_EQ(report.credit, credit) << c.name;
        // Also holds for the case with no blocks, where all four figures must be 0.
        EXPECT_EQ(report.today, yesterday + debit - credit) << c.name;
    }
}

// A null amount stops the reading with its reason; the rows read so far stay.
TEST(DailyFundsReport, NullAmountStopsTheReading)
{
    ReportsDb db;
    const QList<int> ids = db.AddAccounts({{"户", 1, kYuan, 10, {2026, 1, 1}}});
    db.AddEntries(ids, {{0, 1, "2026-03-10", "先", 1, ""}, {0, 1, "2026-03-10", "空", 0, ""}});
    // Done by an update because EntryRow holds a double, which cannot be null. The row is second
    // by ID, so 先 is read before the reading stops.
    db.Exec(QStringLiteral("UPDATE BookOfAccount SET Money=NULL WHERE Summary='空'"));
    const DailyFundsReport report = ReadDailyFundsReport(theDatabase, kYuan, QDate(2026, 3, 10));
    ASSERT_TRUE(report.error.has_value());
    // The block being read when the error came up must be in the result as well, with the one
    // entry already taken.
    ASSERT_EQ(report.blocks.size(), 1);
    ASSERT_EQ(report.blocks.first().entries.size(), 1);
    EXPECT_EQ(report.blocks.first().entries.first().summary, QStringLiteral("先"));
}

// The statement's grouping: categories, directions, counted items, names matched exactly.
TEST(CashFlowStatement, Grouping)
{
    ReportsDb db;
    const QList<int> ids = db.AddAccounts({{"户", 1, kYuan, 0}});
    // Listed out of category order and with the two 经营 items reversed, so the grouping cannot pass
    // by following the order of insertion.
    db.AddItems({
        {"利息", "筹资", "流入", "1"},
        {"O'Brien 收款", "投资", "流入", "1"},
        {"股利", "投资", "流入", "1"},
        {"杂项", "投资", "流出", "0"},
        {"全不统计", "其他", "流入", "0"},
        {"税费", "经营", "流出", "1"},
        {"货款", "经营", "流入", "1"},
    });
    // The two rows of 1000 lie one day outside each end of the period, so 利息 is 1000 + 50 = 1050
    // fen. O''Brien is a different name with no item of its own; its 99 would show up if quotes
    // were doubled or undoubled on the way. The row without an item counts nowhere.
    db.AddEntries(ids, {
                           {0, 1, "2026-02-28", "期前", 1000, "利息"},
                           {0, 1, "2026-03-01", "首日", 10, "利息"},
                           {0, 1, "2026-03-31", "末日", 0.5, "利息"},
                           {0, 1, "2026-04-01", "期后", 1000, "利息"},
                           {0, 1, "2026-03-05", "引号", 20, "O'Brien 收款"},
                           {0, 1, "2026-03-05", "双引号", 99, "O''Brien 收款"},
                           {0, 1, "2026-03-06", "股利", 3, "股利"},
                           {0, 1, "2026-03-06", "杂项", -4, "杂项"},
                           {0, 1, "2026-03-07", "税", -7.25, "税费"},
                           {0, 1, "2026-03-07", "货", 100, "货款"},
                           {0, 1, "2026-03-07", "无项目", 55, ""},
                       });
    const CashFlowStatement s = ReadCashFlowStatement(theDatabase, QDate(2026, 3, 1), QDate(2026, 3, 31), std::nullopt);
    ASSERT_FALSE(s.error.has_value()) << s.error->toStdString();
    ASSERT_EQ(s.blocks.size(), 1);
    // Each category is flattened to one line of text, so a single comparison covers names, order,
    // amounts and totals.
    QStringList lines;
    for (const CashFlowCategory& c : s.blocks.first().categories) {
        QStringList in, out;
        for (const CashFlowItem& i : c.inflows)
            in << QStringLiteral("%1=%2").arg(i.name).arg(i.amount);
        for (const CashFlowItem& i : c.outflows)
            out << QStringLiteral("%1=%2").arg(i.name).arg(i.amount);
        // The first call fills %1 and %2 together; each later one fills the lowest number left, so
        // the calls must stay in the order of the placeholders.
        lines << QStringLiteral("%1 [%2] %3 [%4] %5 net %6")
                     .arg(c.name, in.join(','))
                     .arg(c.inflowTotal)
                     .arg(out.join(','))
                     .arg(c.outflowTotal)
                     .arg(c.net);
    }
    // Ascending categories; "其他" has no counted item; "杂项" is not counted;
    // the quoted name takes its own row only; the period includes both ends.
    QStringList categories{"投资", "筹资", "经营"};
    // QString compares by character code and not by locale, so the expected order is the same on
    // every machine.
    std::sort(categories.begin(), categories.end());
    // In fen, with outflows positive: 经营 has 10000 in and 725 out, so its net is 9275. 投资 keeps
    // its 2300 without the 4 yuan of 杂项.
    QMap<QString, QString> expected{
        {"投资", "投资 [O'Brien 收款=2000,股利=300] 2300 [] 0 net 2300"},
        {"筹资", "筹资 [利息=1050] 1050 [] 0 net 1050"},
        {"经营", "经营 [货款=10000] 10000 [税费=725] 725 net 9275"},
    };
    QStringList expectedLines;
    for (const QString& c : categories)
        expectedLines << expected[c];
    // Comparing whole lists also proves that 其他, whose one item is not counted, gets no empty
    // category.
    EXPECT_EQ(lines, expectedLines);
}

} // namespace
