// The opening outstanding items of a bank account without a window: amounts
// stored as debit minus credit with their side, the list's texts, only the
// items before the start date, and changing and deleting them.
#include "journal/OpeningItemsModel.h"

#include "AccountTestDatabase.h"
#include "journal/AccountManageModel.h"

namespace {

class OpeningItemsModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both tests need an account with a name for the caption and a start date that divides
        // opening items from journal rows.
        AccountFields f;
        f.name = QStringLiteral("基本账户");
        f.bookType = 1;
        f.startDate = QDate(2024, 3, 1);
        // A failed creation becomes 0, which the assertion rejects. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no test runs with an account that does not exist.
        account = AccountManageModel::CreateAccount(f).value_or(0);
        ASSERT_GT(account, 0);
    }
    // As a member it is constructed before SetUp runs and lives until the test is over, so the
    // account is created while the test database exists.
    AccountTestDatabase db;
    int account = 0;
};

TEST_F(OpeningItemsModelTest, ItemsAreStoredWithTheirSideAndListedWithTheirAmounts)
{
    OpeningItemsModel model(account, OpeningItemsModel::kBankSide);
    EXPECT_EQ(model.Caption(), QStringLiteral("期初未达账--基本账户(银行未达)"));
    EXPECT_EQ(OpeningItemsModel(account, OpeningItemsModel::kEnterpriseSide).Caption(),
              QStringLiteral("期初未达账--基本账户(企业未达)"));
    // For an unknown account the caption falls back to the bare title, without a name and without
    // the side.
    EXPECT_EQ(OpeningItemsModel(9999, 1).Caption(), QStringLiteral("期初未达账"));
    // Money is debit minus credit in yuan: 0 - 123450 fen gives -1234.5. The side cannot be told
    // from the sign: 1000 against 3000 fen gives -20.0 but stays on the debit side, and a credit
    // of -10000 gives +100.0 on the credit side. A non-zero debit makes side 0, otherwise it is 1.
    // The list shows the net amount in the column of that side.
    const struct {
        Fen debit, credit;
        double money;
        int direct;
        const char* debitText;
        const char* creditText;
    } cases[] = {
        {5000, 0, 50.0, 0, "￥50.00", ""},
        {0, 123450, -1234.5, 1, "", "￥1,234.50"},
        {0, 0, 0.0, 1, "", "￥0.00"},
        {0, -10000, 100.0, 1, "", "￥-100.00"},
        {1000, 3000, -20.0, 0, "￥-20.00", ""},
    };
    int day = 1;
    for (const auto& c : cases) {
        OpeningItem item;
        // The day is raised here, before the cheque number uses it, so the first item is dated 1
        // February and numbered No'2. The dates stay in February, before the start date of 1
        // March, or the items would not be listed.
        item.date = QDate(2024, 2, day++);
        item.chequeType = 2;
        item.chequeId = QStringLiteral("No'%1").arg(day);
        item.summary = QStringLiteral("货款");
        item.debit = c.debit;
        item.credit = c.credit;
        ASSERT_FALSE(model.Add(item));
    }
    ASSERT_FALSE(model.Refresh());
    ASSERT_EQ(model.Rows().size(), std::size(cases));
    const std::vector<QVariantList> stored =
        AccountTestDatabase::Rows("SELECT Money, MoneyDirect, BookType, ChequeID FROM BookOfAccount ORDER BY ID");
    // The stored rows are read in ID order and the dates rise with the IDs, so index i means the
    // same item in the cases, the table and the list.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Both sides are turned into fen first, so a rounding difference in the stored double does
        // not matter.
        EXPECT_EQ(ToFen(stored[i][0].toDouble()), ToFen(cases[i].money)) << i;
        EXPECT_EQ(stored[i][1].toInt(), cases[i].direct) << i;
        EXPECT_EQ(stored[i][2].toInt(), OpeningItemsModel::kBankSide) << i;
        EXPECT_EQ(model.Rows()[i].debit, QString::fromUtf8(cases[i].debitText)) << i;
        EXPECT_EQ(model.Rows()[i].credit, QString::fromUtf8(cases[i].creditText)) << i;
        // The cheque type was given as the number 2 and is listed as its name.
        EXPECT_EQ(model.Rows()[i].chequeType, QStringLiteral("转账支票")) << i;
    }
    EXPECT_EQ(stored[0][3].toString(), QStringLiteral("No'2"));
}

TEST_F(OpeningItemsModelTest, OnlyItemsOfTheSideBeforeTheStartDateAreListedAndTheyCanBeChangedAndDeleted)
{
    OpeningItemsModel bank(account, OpeningItemsModel::kBankSide);
    OpeningItemsModel enterprise(account, OpeningItemsModel::kEnterpriseSide);
    OpeningItem item;
    // The last day before the start date, here a leap day, still counts as an opening item.
    item.date = QDate(2024, 2, 29);
    item.debit = 2000;
    ASSERT_FALSE(bank.Add(item));
    ASSERT_FALSE(enterprise.Add(item));
    item.date = QDate(2024, 3, 1);  // the start date itself: a journal row, not an item
    ASSERT_FALSE(bank.Add(item));
    // Add accepted the third item although it is dated on the start date; it is Refresh that
    // leaves it out, along with the item of the enterprise side.
    ASSERT_FALSE(bank.Refresh());
    ASSERT_EQ(bank.Rows().size(), 1u);
    const int id = bank.Rows()[0].id;

    // A row written elsewhere with null texts reads back as empty fields.
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE BookOfAccount SET ChequeID = NULL, Summary = NULL WHERE ID = ?", {id})), 0);
    std::optional<OpeningItem> read = OpeningItemsModel::Read(id);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->chequeId.isEmpty());
    EXPECT_EQ(read->debit, 2000);
    EXPECT_EQ(read->credit, 0);
    // The item moves from the debit to the credit side, so both amounts are set: 0 - 123450 fen
    // must read back as a credit of 123450, not as a negative debit.
    read->debit = 0;
    read->credit = 123450;
    read->summary = QStringLiteral("改");
    // The list is not expected to follow a change by itself; Refresh is called after each change
    // before Rows is looked at.
    ASSERT_FALSE(bank.Modify(id, *read));
    ASSERT_FALSE(bank.Refresh());
    EXPECT_EQ(bank.Rows()[0].credit, QStringLiteral("￥1,234.50"));
    EXPECT_EQ(bank.Rows()[0].summary, QStringLiteral("改"));
    EXPECT_EQ(OpeningItemsModel::Read(id)->credit, 123450);

    ASSERT_FALSE(bank.Delete(id));
    ASSERT_FALSE(bank.Refresh());
    EXPECT_TRUE(bank.Rows().empty());
    // The item of the other side has the same account, date and amount, so it shows that Delete
    // goes by the ID.
    ASSERT_FALSE(enterprise.Refresh());
    EXPECT_EQ(enterprise.Rows().size(), 1u);
}

} // namespace
