// The one-value look-ups in AccountBookInfo and the per-account bill lists,
// on a real account-set database.
#include "records/AccountBookLookups.h"

#include "RecordFixtures.h"
#include "records/RecordTables.h"

namespace {

// QVariant parameters let a caller pass QVariant() to store NULL in a column. The helper returns
// void because ASSERT_EQ leaves the function with a plain return; that return ends the helper, not
// the test that called it.
void AddAccount(int id, const QVariant& bankAccount, const QVariant& bookName, const QVariant& bankName,
                const QVariant& company)
{
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO AccountBookInfo (ID, BankAccount, BookName, "
                                                      "BankName, CompanyName) VALUES (?, ?, ?, ?, ?)"),
                                       {id, bankAccount, bookName, bankName, company})),
              0);
}

}  // namespace

TEST(AccountBookLookups, EachLookupReadsItsColumnOfTheMatchingAccountOrNothing)
{
    RecordDatabase db;
    AddAccount(1, "6222001", "基本户", "工商银行北京分行", "甲公司");
    // The quote in the number would end a string literal if a look-up pasted it into its SQL, so
    // finding this row shows that the value is bound. The NULL bank name must come back as an
    // empty string.
    AddAccount(2, "6222'002", "一般户", QVariant(), "乙公司");
    AddAccount(3, QVariant(), "现金", "无", "丙公司");

    // The look-ups run while this array is being initialised, so the accounts have to be inserted
    // above it.
    const struct {
        const char* what;
        QString got;
        QString expected;
    } cases[] = {
        {"bank name of an account", GetBankNameByAccount("6222001"), "工商银行北京分行"},
        {"book name of an account", GetBookNameByAccount("6222001"), "基本户"},
        {"company of an account", GetCompanyNameByAccount("6222001"), "甲公司"},
        {"number with a quote is bound", GetBookNameByAccount("6222'002"), "一般户"},
        {"no bank name gives empty", GetBankNameByAccount("6222'002"), QString()},
        {"injection text matches nothing", GetBankNameByAccount("' OR '1'='1"), QString()},
        {"unknown number", GetBookNameByAccount("999"), QString()},
        {"account of an id", GetBankAccountById(1), "6222001"},
        {"account of another id", GetBankAccountById(2), "6222'002"},
        {"null account", GetBankAccountById(3), QString()},
        {"unknown id", GetBankAccountById(42), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(AccountBookLookups, TheTableNamesOfTheAccountQuery)
{
    EXPECT_EQ(GetAccountBillsTableName("基本户"), "AcctChe_基本户");
    EXPECT_EQ(GetAccountQueryTableName(), "AcctChe");
}

TEST(AccountBookLookups, EachAccountNameHasItsOwnBillListWithEveryTemplateOnce)
{
    RecordDatabase db;
    MessageLog messages;
    const QString basic = QStringLiteral("基本户");
    // A quote, a space and an opening bracket are all allowed in a list's name; a closing bracket
    // is what the last test finds refused.
    const QString other = QStringLiteral("一般'户 [2");
    EXPECT_EQ(CreateAccountBillsTable(basic), 0);
    EXPECT_EQ(CreateAccountBillsTable(other), 0);
    EXPECT_TRUE(TableExists(GetAccountBillsTableName(basic)));
    EXPECT_TRUE(TableExists(GetAccountBillsTableName(other)));
    EXPECT_TRUE(messages.Messages().isEmpty());

    // Gives Execute's result, 0 when stored and -1 when refused. The table name cannot be bound,
    // so it goes through QuoteName, and the ID is left for the table to assign.
    const auto add = [](const QString& account, const QString& bill) {
        return theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (ChequeName) VALUES (?)")
                                            .arg(CAdoDatabase::QuoteName(GetAccountBillsTableName(account))),
                                        {bill}));
    };
    EXPECT_EQ(add(basic, "转账支票"), 0);
    EXPECT_EQ(add(basic, "现金支票"), 0);
    EXPECT_EQ(add(other, "转账支票"), 0);
    // The same template twice in one list is refused by the unique column.
    EXPECT_EQ(add(basic, "转账支票"), -1);

    // The list starts with an entry to show that LoadAccountBills appends to what the caller holds
    // and does not clear it first.
    QStringList list{"已有"};
    LoadAccountBills(basic, list);
    EXPECT_EQ(list, QStringList({"已有", "转账支票", "现金支票"}));
    QStringList otherList;
    LoadAccountBills(other, otherList);
    EXPECT_EQ(otherList, QStringList({"转账支票"}));
    // The list counts from 10.
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT ID FROM %1 ORDER BY ID")
                                         .arg(CAdoDatabase::QuoteName(GetAccountBillsTableName(basic)))),
              QStringList({"10", "11"}));

    // Creating it again shows the database's error and changes nothing.
    EXPECT_EQ(CreateAccountBillsTable(basic), 0);
    // CreateAccountBillsTable returned 0 here as well as on success, so the message is the sign
    // that the second creation failed.
    EXPECT_EQ(messages.Messages().size(), 1);
    QStringList again;
    LoadAccountBills(basic, again);
    EXPECT_EQ(again.size(), 2);
}

TEST(AccountBookLookups, AMissingListOrANameWithAClosingBracketGivesNothing)
{
    RecordDatabase db;
    MessageLog messages;
    QStringList list;
    LoadAccountBills("无此户", list);
    EXPECT_TRUE(list.isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_FALSE(messages.Messages()[0].text.isEmpty());

    messages.Clear();
    // A missing list reports one message, while a name with a closing bracket is passed over
    // silently: creating returns 0, yet no table exists and loading leaves the list empty.
    const QString bracket = QStringLiteral("坏]名");
    EXPECT_EQ(CreateAccountBillsTable(bracket), 0);
    EXPECT_FALSE(TableExists(GetAccountBillsTableName(bracket)));
    LoadAccountBills(bracket, list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(messages.Messages().isEmpty());
}
