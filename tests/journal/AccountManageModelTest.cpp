// The account management without a window, on a real account set's database:
// the enable check in whole fen, the list texts, creating an account with its
// start date, and disabling, deleting and changing the basic account each as
// one transaction that a failure leaves undone.
#include "journal/AccountManageModel.h"
#include "ClockAt.h"

#include "AccountTestDatabase.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {

// Calls the account management model directly and checks its answers against the tables by SQL.
// Tests make accounts with Bank() and Create(), and AddRow() puts opening items beside them.
// Commands return an empty optional on success and an error otherwise, so ASSERT_FALSE around a
// command means that it worked. Amounts are whole fen in the model but yuan in the database
// columns, and ToFen() takes them back. A model is refreshed before its rows or its enable check
// are read.
const QDate kToday(2024, 3, 15);

class AccountManageModelTest : public ::testing::Test {
protected:
    // Amounts are in fen: 10000 is 100.00 yuan. The result is a yuan bank account unless the
    // caller changes bookType or moneyType.
    static AccountFields Bank(const QString& name, Fen pre, Fen bankPre, QDate start = QDate(2024, 3, 1))
    {
        AccountFields f;
        f.name = name;
        f.bookType = 1;
        f.startDate = start;
        f.preBalance = pre;
        f.bankPreBalance = bankPre;
        return f;
    }
    static int Create(const AccountFields& f)
    {
        QString error;
        const std::optional<int> id = AccountManageModel::CreateAccount(f, &error);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so work
        // only in void functions.
        EXPECT_TRUE(id.has_value()) << error.toStdString();
        return id.value_or(0);
    }
    // Here money is in yuan and signed, a credit being negative: -20.0 is stored as Money -20.0
    // with MoneyDirect 1. The fixed date falls before the usual start date of 1 March, as an
    // opening item's does.
    static void AddRow(int account, int bookType, double money)
    {
        // Execute returns 0 on success.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Money, MoneyDirect) "
                                           "VALUES (?, ?, '2024-02-20', ?, ?)",
                                           {account, bookType, money, money < 0 ? 1 : 0})),
                  0);
    }
    static int Count(const QString& sql, const QVariantList& params = {})
    {
        return AccountTestDatabase::Value(sql, params).toInt();
    }

    AccountTestDatabase db;
    ClockAt clock{kToday, QTime(9, 30)};
};

// The account's balance plus the enterprise-side items must equal the bank's balance plus the
// bank-side items. With 100.00 against 80.00, a bank-side debit of 20.00 gives 80 + 20 = 100, and
// an enterprise-side credit gives 100 - 20 = 80; either one reconciles the account.
TEST_F(AccountManageModelTest, EnablingNeedsReconciledOpeningBalancesToTheFenAndAReachedStartDate)
{
    const QString unbalanced = QStringLiteral("期初余额调节不平,不能启用账户。\n请使用初始化未达账功能添加银行或企业未达账。");
    struct Item {
        // Stored as the row's BookType: 1 is the bank side, 2 the enterprise side.
        int side;
        double money;
    };
    // With 19.99 the bank side reaches 99.99 and is refused. Three items of 0.1 on 99.70 must give
    // exactly 100.00, although 0.1 + 0.1 + 0.1 in doubles is slightly more than 0.3; hence the
    // comparison in fen. The start date itself already counts as reached.
    const struct {
        const char* name;
        int bookType;
        Fen pre, bankPre;
        std::vector<Item> items;
        QDate start;
        QString refusal;  // empty: may be enabled
    } cases[] = {
        {"cash account skips the balance test", 0, 10000, 8000, {}, QDate(2024, 3, 1), {}},
        {"bank 100 against 80 without items", 1, 10000, 8000, {}, QDate(2024, 3, 1), unbalanced},
        {"bank-side debit of 20", 1, 10000, 8000, {{1, 20.0}}, QDate(2024, 3, 1), {}},
        {"enterprise-side credit of 20", 1, 10000, 8000, {{2, -20.0}}, QDate(2024, 3, 1), {}},
        {"one fen short", 1, 10000, 8000, {{1, 19.99}}, QDate(2024, 3, 1), unbalanced},
        {"many small items add up exactly", 1, 10000, 9970, {{1, 0.1}, {1, 0.1}, {1, 0.1}}, QDate(2024, 3, 1), {}},
        {"start date today", 1, 5000, 5000, {}, kToday, {}},
        {"start date tomorrow", 1, 5000, 5000, {}, kToday.addDays(1), QStringLiteral("未到启用时间 不能启用账户")},
    };
    // The accounts and items of earlier cases stay in the database, so each check must count only
    // its own account's items.
    for (const auto& c : cases) {
        AccountFields f = Bank(QString::fromUtf8(c.name), c.pre, c.bankPre, c.start);
        f.bookType = c.bookType;
        const int id = Create(f);
        for (const Item& item : c.items)
            AddRow(id, item.side, item.money);
        AccountManageModel model;
        // Comes after the items are stored, so the check works on current data.
        ASSERT_FALSE(model.Refresh());
        const std::optional<AccountMessage> refusal = model.EnableRefusal(id);
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal) << c.name;
        if (refusal)
            EXPECT_EQ(refusal->flags, unsigned(MB_ICONWARNING)) << c.name;
    }
}

TEST_F(AccountManageModelTest, AnEnabledAccountIsNotEnabledAgain)
{
    const int id = Create(Bank("基本户", 0, 0));
    AccountManageModel model;
    ASSERT_FALSE(model.Enable(id));
    ASSERT_FALSE(model.Refresh());
    ASSERT_TRUE(model.EnableRefusal(id));
    EXPECT_EQ(model.EnableRefusal(id)->text, QStringLiteral("该账户已经启用"));
    // Only one account exists, so 9999 is an unknown id. value_or turns a missing refusal into a
    // failed comparison instead of an access to an empty optional.
    EXPECT_EQ(model.EnableRefusal(9999).value_or(AccountMessage{}).text, QStringLiteral("账户不存在"));
}

TEST_F(AccountManageModelTest, ANewAccountStartsOnItsChosenDateDisabledWithTextsAsTyped)
{
    // The quotes in the texts would end an SQL string literal early if they were pasted into the
    // statement, so they must come back exactly as typed.
    AccountFields f = Bank(QStringLiteral("O'Brien 户"), -123450, 100);
    f.startDate = QDate(2024, 1, 15);
    f.description = QStringLiteral("it's \"ours\"");
    f.bankAccount = QStringLiteral("6222'01");
    // One fen is the smallest amount and shows that the way through a REAL column and back loses
    // nothing.
    f.preDebit = 1;
    f.preCredit = 250;
    f.moneyType = 1;
    const int id = Create(f);
    const std::vector<QVariantList> rows = AccountTestDatabase::Rows(
        "SELECT BookName, Description, BankAccount, CreateDate, CloseOffDate, UsedFlag, PreBalance, BankPreBalance, PreDebit, "
        "PreCredit, MoneyType FROM AccountBookInfo WHERE ID = ?",
        {id});
    ASSERT_EQ(rows.size(), 1u);
    const QVariantList& r = rows[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("O'Brien 户"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("it's \"ours\""));
    EXPECT_EQ(r[2].toString(), QStringLiteral("6222'01"));
    EXPECT_EQ(r[3].toString(), QStringLiteral("2024-01-15"));
    // The close-off date is the first day of the start month: 2024-01-15 gives 2024-01-01.
    EXPECT_EQ(r[4].toString(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(r[5].toInt(), 0);
    EXPECT_EQ(ToFen(r[6].toDouble()), -123450);
    EXPECT_EQ(ToFen(r[7].toDouble()), 100);
    EXPECT_EQ(ToFen(r[8].toDouble()), 1);
    EXPECT_EQ(ToFen(r[9].toDouble()), 250);
    EXPECT_EQ(r[10].toInt(), 1);

    // Read back for the editor, and changed: the start date moves both dates.
    std::optional<AccountFields> read = AccountManageModel::ReadAccount(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startDate, QDate(2024, 1, 15));
    EXPECT_EQ(read->preBalance, -123450);
    // A month's last day in another year: both dates must move, to 2023-12-31 and 2023-12-01.
    read->startDate = QDate(2023, 12, 31);
    ASSERT_FALSE(AccountManageModel::UpdateAccount(id, *read));
    EXPECT_EQ(AccountTestDatabase::Value("SELECT CreateDate || '|' || CloseOffDate FROM AccountBookInfo WHERE ID = ?", {id}),
              QStringLiteral("2023-12-31|2023-12-01"));
}

TEST_F(AccountManageModelTest, ListRowsShowTheColumnTexts)
{
    AccountFields f = Bank("基本户", -123450, 0);
    f.moneyType = 1;
    const int basic = Create(f);
    // The basic account's name gets the suffix "(基本户)" in the list. This account has the same word
    // as its name, so the expected text shows it twice.
    ASSERT_FALSE(AccountManageModel().ChangeBasic(basic));
    AccountFields cash = Bank("现金", 5, 0);
    cash.bookType = 0;
    cash.description = QStringLiteral("备用金");
    Create(cash);
    AccountManageModel model;
    ASSERT_FALSE(model.Refresh());
    ASSERT_EQ(model.Rows().size(), 2u);
    // In the order of creation. The balance column is the opening balance in yuan, with grouping,
    // two decimals and a leading zero: -123450 fen is "-1,234.50" and 5 fen is "0.05".
    const struct {
        QString name, description, currency, balance, start, enabled;
        int bookType;
    } expected[] = {
        {"基本户(基本户)", "", "美元", "-1,234.50", "2024年03月01日", "未启用", 1},
        {"现金", "备用金", "人民币", "0.05", "2024年03月01日", "未启用", 0},
    };
    for (int i = 0; i < 2; ++i) {
        const AccountListRow& row = model.Rows()[i];
        EXPECT_EQ(row.NameText(), expected[i].name);
        EXPECT_EQ(row.description, expected[i].description);
        EXPECT_EQ(row.currency, expected[i].currency);
        EXPECT_EQ(row.balance, expected[i].balance);
        EXPECT_EQ(row.startDate, expected[i].start);
        EXPECT_EQ(row.EnabledText(), expected[i].enabled);
        EXPECT_EQ(row.bookType, expected[i].bookType);
    }
    EXPECT_EQ(GroupedAmountText(123456789), QStringLiteral("1,234,567.89"));
}

// Two yuan accounts get identical rows, so whatever a command on one of them wrongly takes from
// the other shows in the counts. The dollar account is basic from the start, to show that each
// currency has a basic account of its own.
TEST_F(AccountManageModelTest, DisableDeleteAndBasicChangeTouchOnlyTheirAccountAndCurrency)
{
    const int a = Create(Bank("甲", 0, 0));
    const int b = Create(Bank("乙", 0, 0));
    AccountFields dollars = Bank("美元户", 0, 0);
    dollars.moneyType = 1;
    dollars.isBasic = true;
    ASSERT_GT(Create(dollars), 0);
    for (int id : {a, b}) {
        AddRow(id, 1, 10.0);
        AddRow(id, 2, -5.0);
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo) VALUES (?, '001')", {id})), 0);
    }
    AccountManageModel model;
    // Enable() does not repeat the balance check: the items here give 0 - 5 against 0 + 10, yet it
    // succeeds. Callers ask EnableRefusal() first.
    ASSERT_FALSE(model.Enable(a));
    // Disabling clears the flag and removes the account's book rows but leaves its cheques; only
    // Delete() below takes those too.
    ASSERT_FALSE(model.Disable(a));
    EXPECT_EQ(Count("SELECT UsedFlag FROM AccountBookInfo WHERE ID = ?", {a}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {a}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChequeBook WHERE AcctID = ?", {a}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {b}), 2);

    ASSERT_FALSE(model.Delete(a));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AccountBookInfo WHERE ID = ?", {a}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChequeBook WHERE AcctID = ?", {a}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChequeBook WHERE AcctID = ?", {b}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {b}), 2);

    // The yuan accounts get their basic account; the dollar one keeps its own.
    ASSERT_FALSE(model.ChangeBasic(b));
    // Repeated on purpose: choosing the account that is already basic must not leave the currency
    // without one.
    ASSERT_FALSE(model.ChangeBasic(b));
    // The inner query sorts by ID so that the joined names come in a known order.
    EXPECT_EQ(AccountTestDatabase::Value("SELECT group_concat(BookName) FROM (SELECT BookName FROM AccountBookInfo "
                                         "WHERE IsBasic = 1 ORDER BY ID)"),
              QStringLiteral("乙,美元户"));
    // Two accounts are basic now, and the name returned is that of the yuan one.
    EXPECT_EQ(AccountManageModel::BasicAccountName(), QStringLiteral("乙"));
    // 乙 and the dollar account; 甲 has been deleted.
    EXPECT_EQ(AccountManageModel::BankAccountsByName().size(), 2u);
}

TEST_F(AccountManageModelTest, AFailingStatementLeavesDisableDeleteAndBasicChangeUndone)
{
    const int a = Create(Bank("甲", 0, 0));
    AccountFields basic = Bank("乙", 0, 0);
    basic.isBasic = true;
    const int b = Create(basic);
    // The triggers below fire once per deleted row, so this account needs a book row and a cheque
    // for the deletes to fail at all.
    AddRow(a, 1, 10.0);
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo) VALUES (?, '001')", {a})), 0);
    AccountManageModel model;
    ASSERT_FALSE(model.Enable(a));

    // The last statement of each command fails; the earlier ones must be undone.
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER refuse_rows BEFORE DELETE ON BookOfAccount "
                                       "BEGIN SELECT RAISE(ABORT, 'rows refused'); END")),
              0);
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. The
    // cleared UsedFlag therefore comes back only if the model rolls back.
    const std::optional<QString> disable = model.Disable(a);
    ASSERT_TRUE(disable);
    EXPECT_TRUE(disable->contains(QStringLiteral("rows refused"))) << disable->toStdString();
    EXPECT_EQ(Count("SELECT UsedFlag FROM AccountBookInfo WHERE ID = ?", {a}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {a}), 1);
    // Dropped so that Delete() gets past the book rows and fails later, at the cheques.
    ASSERT_EQ(theDatabase.Execute(CSql("DROP TRIGGER refuse_rows")), 0);

    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER refuse_cheques BEFORE DELETE ON ChequeBook "
                                       "BEGIN SELECT RAISE(ABORT, 'cheques refused'); END")),
              0);
    ASSERT_TRUE(model.Delete(a));
    // Account, book row and cheque must all still be there, whatever was deleted before the
    // failure.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AccountBookInfo WHERE ID = ?", {a}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {a}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChequeBook WHERE AcctID = ?", {a}), 1);

    // The condition lets the old basic account be cleared and refuses only the setting of the new
    // one, so the failure comes halfway through the change. Without a rollback no yuan account
    // would be basic.
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER refuse_basic BEFORE UPDATE OF IsBasic ON AccountBookInfo "
                                       "WHEN NEW.IsBasic = 1 BEGIN SELECT RAISE(ABORT, 'basic refused'); END")),
              0);
    ASSERT_TRUE(model.ChangeBasic(a));
    EXPECT_EQ(Count("SELECT IsBasic FROM AccountBookInfo WHERE ID = ?", {b}), 1);
    EXPECT_EQ(Count("SELECT IsBasic FROM AccountBookInfo WHERE ID = ?", {a}), 0);
}

} // namespace
