// The demo set's accounts: a bank and a cash account made through the account
// management's own functions, both enabled from the first of the month, so
// that the picker offers them at once.
#include "journal/DemoAccounts.h"

#include "AccountTestDatabase.h"
#include "journal/AccountTreeModel.h"

TEST(DemoAccounts, ABankAndACashAccountAreEnabledFromTheFirstOfTheMonth)
{
    AccountTestDatabase db;
    ASSERT_FALSE(AddDemoAccounts(QDate(2025, 7, 19), QStringLiteral("演示有限公司")));
    const std::vector<QVariantList> rows = AccountTestDatabase::Rows(
        "SELECT BookName, BookType, UsedFlag, CreateDate, CloseOffDate, IsBasic, PreBalance = BankPreBalance, CompanyName "
        "FROM AccountBookInfo ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    const QStringList expected[] = {
        {"基本账户", "1", "1", "2025-07-01", "2025-07-01", "1", "1", "演示有限公司"},
        {"现金", "0", "1", "2025-07-01", "2025-07-01", "0", "1", "演示有限公司"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList got;
        for (const QVariant& v : rows[i])
            got << v.toString();
        EXPECT_EQ(got, expected[i]) << i;
    }
    const AccountTreeContents tree = ReadAccountTree(7);
    ASSERT_EQ(tree.groups.size(), 3u);
    EXPECT_EQ(tree.groups[0].children.size(), 1u);
    EXPECT_EQ(tree.groups[1].children.size(), 1u);
}
