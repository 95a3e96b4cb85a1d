// The cash-flow items: the checks before saving, the whole list written in
// one transaction (a failing write leaves the former items), and the items
// dialog that reports a refused or failed save and stays open.
#include "Interceptors.h"
#include "JournalFixture.h"
#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "journal/CCashItemDlg.h"
#include "journal/CashItemsModel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the table in the order of the IDs, that is, the order of insertion, and formats it like
// Describe so that the two lists can be compared directly.
QStringList StoredItems()
{
    QStringList rows;
    for (const QVariantList& r : AccountSetDb::Rows("SELECT 项目名称, 项目分类, 流动方向, 是否统计 FROM CashTable ORDER BY ID"))
        rows << QStringLiteral("%1|%2|%3|%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
    return rows;
}

// Same layout as StoredItems, for example 货款|经营|流入|1, with the counted flag last as a number.
QStringList Describe(const QList<CashItem>& items)
{
    QStringList rows;
    for (const CashItem& i : items)
        rows << QStringLiteral("%1|%2|%3|%4").arg(i.name, i.category, i.direction).arg(i.counted);
    return rows;
}

// Only the first problem is reported. Items are taken from top to bottom, and within an item the
// category comes before the direction: 乙 without a direction is named although 丙 below it has no
// category. An empty name is no obstacle, as the second item of the first case shows.
TEST(CashItems, CheckNamesTheFirstItemWithoutCategoryOrDirection)
{
    const struct {
        const char* name;
        QList<CashItem> items;
        // No value means the items may be saved.
        std::optional<QString> expected;
    } cases[] = {
        {"all complete", {{"货款", "经营", "流入", 1}, {"", "经营", "流出", 0}}, std::nullopt},
        {"no category", {{"货款", "经营", "流入", 1}, {"税费", "", "流出", 1}}, QStringLiteral("项目:税费的分类为空 不能保存")},
        {"no direction", {{"利息", "筹资", "", 1}}, QStringLiteral("项目:利息的流动方向为空 不能保存")},
        {"category first, then direction", {{"甲", "", "", 1}}, QStringLiteral("项目:甲的分类为空 不能保存")},
        {"top to bottom", {{"乙", "筹资", "", 1}, {"丙", "", "流入", 1}}, QStringLiteral("项目:乙的流动方向为空 不能保存")},
        {"no items", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CashItems::Check(c.items), c.expected) << c.name;
}

// The empty category of b is left out and the repeated 经营 of d is dropped. Abc and abc both stay,
// since the comparison minds upper and lower case.
TEST(CashItems, CategoriesOfferedOnceInOrderOfAppearance)
{
    const QList<CashItem> items{{"a", "经营", "流入", 1}, {"b", "", "流入", 1}, {"c", "筹资", "流出", 1},
                                {"d", "经营", "流出", 1}, {"e", "Abc", "流入", 1}, {"f", "abc", "流入", 1}};
    EXPECT_EQ(CashItems::Categories(items), (QStringList{"经营", "筹资", "Abc", "abc"}));
}

// Save writes the list as the complete new content, so the row 旧 disappears. Quotes in the texts
// survive, and the same name may occur twice.
TEST(CashItems, SaveReplacesTheTableAndLoadReadsItBackByName)
{
    JournalDb db;
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO CashTable (项目名称, 项目分类, 流动方向, 是否统计) VALUES ('旧', '旧类', '流入', 1)"));
    const QList<CashItem> items{{"O'Brien \"收款\"", "投资'类", "流入", 1}, {"付款", "经营", "流出", 0},
                                {"付款", "经营", "流出", 1}};
    ASSERT_EQ(CashItems::Save(theDatabase, items), std::nullopt);
    // The rows are stored in the order of the list, not sorted by name.
    EXPECT_EQ(StoredItems(), Describe(items));
    std::optional<QString> error;
    const QList<CashItem> loaded = CashItems::Load(theDatabase, &error);
    EXPECT_EQ(error, std::nullopt);
    QStringList byName = Describe(items);
    std::sort(byName.begin(), byName.end());
    QStringList read = Describe(loaded);
    // Compared as sets, so the test does not depend on the order in which Load returns equal
    // names.
    EXPECT_EQ(QSet<QString>(read.begin(), read.end()), QSet<QString>(byName.begin(), byName.end()));
    // An empty list empties the table.
    ASSERT_EQ(CashItems::Save(theDatabase, {}), std::nullopt);
    EXPECT_TRUE(StoredItems().isEmpty());
}

// Two ways to fail: the check turns the list down before it is written, or the database refuses a
// row halfway through. In both the table must still hold the one former item.
TEST(CashItems, RefusedOrFailingSaveKeepsTheFormerItems)
{
    JournalDb db;
    const QList<CashItem> before{{"货款", "经营", "流入", 1}};
    ASSERT_EQ(CashItems::Save(theDatabase, before), std::nullopt);
    EXPECT_EQ(CashItems::Save(theDatabase, {{"税费", "", "流出", 1}}), QStringLiteral("项目:税费的分类为空 不能保存"));
    EXPECT_EQ(StoredItems(), Describe(before));
    // The second insert fails: the deletion and the first insert are undone.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON CashTable WHEN NEW.项目名称='第二' "
                           "BEGIN SELECT RAISE(ABORT, '项目不能写入'); END"));
    const std::optional<QString> failed =
        CashItems::Save(theDatabase, {{"第一", "经营", "流入", 1}, {"第二", "经营", "流出", 1}});
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->contains(QStringLiteral("项目不能写入"))) << failed->toStdString();
    EXPECT_EQ(StoredItems(), Describe(before));
}

// The dialog on a real database, shown, its buttons clicked.
class CashItemDlgTest : public ::testing::Test {
protected:
    // The items are saved before OnInitDialog, which loads them into the grid. A failed ASSERT
    // here keeps the test body from running with a dialog that is not ready.
    void SetUp() override
    {
        ASSERT_EQ(CashItems::Save(theDatabase, {{"货款", "经营", "流入", 1}, {"税费", "经营", "流出", 1}}), std::nullopt);
        dialog = std::make_unique<CCashItemDlg>();
        dialog->OnInitDialog();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before the dialog so that it is destroyed after it; the database stays open as long
    // as the dialog lives.
    JournalDb db;
    std::unique_ptr<CCashItemDlg> dialog;
};

// The grid lists the items by name, so 税费 is in row 1 although 货款 was saved first. Adding appends
// row 3, and the save writes the rows that remain in grid order.
TEST_F(CashItemDlgTest, LoadsItemsAndSavesEdits)
{
    CGridlet2000& grid = dialog->Grid();
    // Two items plus the header in row 0.
    ASSERT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(Describe(dialog->Items()), (QStringList{"税费|经营|流出|1", "货款|经营|流入|1"}));
    Click(dialog->AddButton());
    ASSERT_EQ(grid.GetRows(0), 4);
    // The cell address is column, row, sheet. Row 3 is filled before row 1 is deleted, because the
    // deletion moves the rows below it up.
    grid.SetCellText(CCashItemDlg::kName, 3, 0, QStringLiteral("利息"));
    grid.SetCellText(CCashItemDlg::kCategory, 3, 0, QStringLiteral("筹资"));
    grid.SetCellText(CCashItemDlg::kDirection, 3, 0, QStringLiteral("流入"));
    // Delete 税费: the current row.
    grid.MoveToCell(CCashItemDlg::kName, 1);
    Click(dialog->DeleteButton());
    MessageLog messages;
    Click(dialog->SaveButton());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(StoredItems(), (QStringList{"货款|经营|流入|1", "利息|筹资|流入|1"}));
}

// The choices come from the grid as it stands, including the unsaved row 3. Rows 1 and 2 share 经营,
// which is offered once, and each choice ends with a line break.
TEST_F(CashItemDlgTest, CategoryCellOffersTheCategoriesOfTheGrid)
{
    CGridlet2000& grid = dialog->Grid();
    Click(dialog->AddButton());
    grid.SetCellText(CCashItemDlg::kCategory, 3, 0, QStringLiteral("筹资"));
    grid.MoveToCell(CCashItemDlg::kCategory, 1);
    EXPECT_EQ(grid.Model().CellStyleAt(CCashItemDlg::kCategory, 1, 0).comboItems, QStringLiteral("经营\n筹资\n"));
}

// The cases run one after the other on the same grid, so their order matters: each arrange step
// first repairs what the case before it broke and then causes its own failure.
TEST_F(CashItemDlgTest, RefusedOrFailedSaveIsShownAndTheDialogStaysOpen)
{
    CGridlet2000& grid = dialog->Grid();
    // Taken once, since no case may change the table and it therefore serves for the whole loop.
    const QStringList before = StoredItems();
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
        unsigned icon;
    } cases[] = {
        {"no category",
         [&] { grid.SetCellText(CCashItemDlg::kCategory, 2, 0, QString()); },
         QStringLiteral("项目:货款的分类为空 不能保存"), MB_ICONWARNING},
        {"no direction",
         [&] {
             grid.SetCellText(CCashItemDlg::kCategory, 2, 0, QStringLiteral("经营"));
             grid.SetCellText(CCashItemDlg::kDirection, 2, 0, QString());
         },
         QStringLiteral("项目:货款的流动方向为空 不能保存"), MB_ICONWARNING},
        {"the write fails",
         [&] {
             grid.SetCellText(CCashItemDlg::kDirection, 2, 0, QStringLiteral("流入"));
             // Set up only now, because the fixture's own save and the earlier cases must not meet
             // it. The grid is complete at this point, so the check passes and the insert is what
             // fails.
             db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CashTable BEGIN SELECT RAISE(ABORT, "
                                    "'项目不能写入'); END"));
         },
         QStringLiteral("保存失败：项目不能写入"), MB_ICONERROR},
    };
    for (const auto& c : cases) {
        c.arrange();
        // A log per case, so exactly one message is expected each time.
        MessageLog messages;
        Click(dialog->SaveButton());
        ASSERT_EQ(messages.Messages().size(), 1) << c.name;
        // Only the beginning is compared, as the driver may add its own words after the trigger's
        // text.
        EXPECT_TRUE(messages.Messages().first().text.startsWith(c.message)) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(messages.Messages().first().caption, QStringLiteral("提示")) << c.name;
        EXPECT_TRUE(messages.Messages().first().flags & c.icon) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        // 0 means the dialog was neither accepted nor closed with another code.
        EXPECT_EQ(dialog->result(), 0) << c.name;
        EXPECT_EQ(StoredItems(), before) << c.name;
    }
}

} // namespace
