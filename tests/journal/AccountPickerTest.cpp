// The account picker: its tree for each kind mask, choosing by SelectAccount,
// by the mouse and by the keys, its face, and the offer to create an account
// when none exists, on a real account set's database.
#include "journal/CAccountPicker.h"

#include "AccountTestDatabase.h"
#include "journal/AccountTreeModel.h"
#include "journal/CAccountTree.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

// Groups and children as "group:child,child|group:" text, for one-line comparison.
QString TreeText(const CAccountTree& tree)
{
    // Only two levels are walked, which is the whole depth the tests expect: groups and their
    // accounts. A group without children still gives its name and colon, so an empty cash group
    // reads "现金账户:" and differs from a missing one.
    QStringList groups;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree.topLevelItem(i);
        QStringList children;
        for (int j = 0; j < group->childCount(); ++j)
            children << group->child(j)->text(0);
        groups << group->text(0) + QLatin1Char(':') + children.join(QLatin1Char(','));
    }
    return groups.join(QLatin1Char('|'));
}

class AccountPickerTest : public ::testing::Test {
protected:
    // Adds enabled and disabled accounts of both kinds, so that each mask has something to leave
    // out. The insertion order matters: the expected trees list 基本户 before 一般户. The id of 旧现金 is
    // not kept because no test asks for it.
    void AddTheAccounts()
    {
        cash = AccountTestDatabase::AddAccount(QStringLiteral("现金"), kCashBook, true);
        AccountTestDatabase::AddAccount(QStringLiteral("旧现金"), kCashBook, false);
        basic = AccountTestDatabase::AddAccount(QStringLiteral("基本户"), kBankBook, true);
        stopped = AccountTestDatabase::AddAccount(QStringLiteral("停用户"), kBankBook, false);
        general = AccountTestDatabase::AddAccount(QStringLiteral("一般户"), kBankBook, true);
    }
    // Clicks the item's row in the open tree.
    static void ClickItem(CAccountTree& tree, QTreeWidgetItem* item)
    {
        // A fatal assertion leaves only this helper, not the calling test, so after a null item
        // the test runs on without a click having been sent.
        ASSERT_NE(item, nullptr);
        // visualItemRect answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the tree itself. The row must be laid out in an expanded group to
        // have a rectangle to hit.
        const QRect rect = tree.visualItemRect(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    }

public:
    AccountTestDatabase db;
    // Public because the table in the SelectAccount test takes pointers to these members through
    // the name AccountPickerTest, which protected access would not allow from the derived class
    // TEST_F makes. They stay 0 until AddTheAccounts has run.
    int cash = 0, basic = 0, stopped = 0, general = 0;
};

TEST_F(AccountPickerTest, TreeHoldsTheGroupsOfTheMaskWithTheEnabledAccounts)
{
    AddTheAccounts();
    // The mask is a sum of bits: 1 offers the statement group, 2 the bank group, 4 the cash group.
    // The groups stand as cash, bank, statement whatever the bit values, so 3 = 1 + 2 puts 银行账户
    // first. Bank accounts fill both the bank and the statement group.
    const struct {
        int mask;
        const char* tree;
    } cases[] = {
        {1, "银行对账单:基本户,一般户"},
        {2, "银行账户:基本户,一般户"},
        {3, "银行账户:基本户,一般户|银行对账单:基本户,一般户"},
        {4, "现金账户:现金"},
        {7, "现金账户:现金|银行账户:基本户,一般户|银行对账单:基本户,一般户"},
    };
    for (const auto& c : cases) {
        CAccountPicker picker;
        picker.Init(c.mask);
        EXPECT_EQ(TreeText(*picker.Tree()), QString::fromUtf8(c.tree)) << c.mask;
        EXPECT_TRUE(picker.Tree()->m_bHasAccounts) << c.mask;
        EXPECT_EQ(picker.m_nKindMask, c.mask);
        for (int i = 0; i < picker.Tree()->topLevelItemCount(); ++i) {
            EXPECT_TRUE(picker.Tree()->topLevelItem(i)->isExpanded()) << c.mask;
            // A group row carries account id 0, the same value that stands for no choice in
            // m_nAccountId, so a group can never pass for an account.
            EXPECT_EQ(CAccountTree::AccountIdOf(picker.Tree()->topLevelItem(i)), 0);
        }
        EXPECT_EQ(picker.m_nAccountId, 0);
        EXPECT_EQ(picker.FaceText(), QStringLiteral("请选择一个账户"));
    }
}

TEST_F(AccountPickerTest, SelectAccountFindsOnlyOfferedEnabledAccounts)
{
    AddTheAccounts();
    // Each row asks for a book type and an account together. The same id can succeed or fail by
    // mask: basic is found as a statement under mask 3 but not under mask 2, which has no
    // statement group. A null member pointer asks for an id that does not exist.
    const struct {
        const char* name;
        int mask;
        int bookType;
        int AccountPickerTest::*account;
        bool found;
    } cases[] = {
        {"bank under mask 2", 2, kBankBook, &AccountPickerTest::general, true},
        {"statement copy under mask 3", 3, kStatementBook, &AccountPickerTest::basic, true},
        {"cash under mask 7", 7, kCashBook, &AccountPickerTest::cash, true},
        {"disabled bank account", 2, kBankBook, &AccountPickerTest::stopped, false},
        {"cash account asked as bank", 2, kBankBook, &AccountPickerTest::cash, false},
        {"statement absent from mask 2", 2, kStatementBook, &AccountPickerTest::basic, false},
        {"cash absent from mask 3", 3, kCashBook, &AccountPickerTest::cash, false},
        {"no such account", 7, kBankBook, nullptr, false},
    };
    for (const auto& c : cases) {
        CAccountPicker picker;
        picker.Init(c.mask);
        // A choice made before is dropped by a failed selection.
        ASSERT_TRUE(picker.SelectAccount(kBankBook, general) || !(c.mask & 2)) << c.name;
        // The spy starts after the first selection and must stay at 0: choosing by code does not
        // emit accountChosen, whether it succeeds or fails. The signal is for choices made by the
        // user.
        QSignalSpy chosen(&picker, &CAccountChooser::accountChosen);
        // The table holds member pointers, not ids, and the id is read here from the running
        // fixture, after the accounts were inserted.
        const int id = c.account ? this->*c.account : 9999;
        EXPECT_EQ(picker.SelectAccount(c.bookType, id), c.found) << c.name;
        EXPECT_EQ(picker.m_nAccountId, c.found ? id : 0) << c.name;
        if (c.found) {
            EXPECT_EQ(picker.m_nBookType, c.bookType) << c.name;
            EXPECT_EQ(picker.ChosenBookType(), c.bookType) << c.name;
            EXPECT_FALSE(picker.m_strAccountName.isEmpty()) << c.name;
        } else {
            // A failed selection leaves no half state: id, name and the chosen tree item are all
            // cleared, although general had been chosen just before.
            EXPECT_TRUE(picker.m_strAccountName.isEmpty()) << c.name;
            EXPECT_EQ(picker.Tree()->ChosenItem(), nullptr) << c.name;
        }
        EXPECT_EQ(chosen.count(), 0) << c.name;
    }
}

TEST_F(AccountPickerTest, FaceShowsTheGroupOnlyWhenAsked)
{
    AddTheAccounts();
    CAccountPicker picker;
    picker.Init(7);
    ASSERT_TRUE(picker.SelectAccount(kBankBook, basic));
    // The group in brackets tells the two copies of a bank account apart, since both have the same
    // name and id. Without it the bank and the statement choice would look alike.
    EXPECT_EQ(picker.FaceText(), QStringLiteral("基本户(银行账户)"));
    picker.SetShowGroup(false);
    EXPECT_EQ(picker.FaceText(), QStringLiteral("基本户"));
    picker.SetShowGroup(true);
    ASSERT_TRUE(picker.SelectAccount(kStatementBook, basic));
    EXPECT_EQ(picker.FaceText(), QStringLiteral("基本户(银行对账单)"));
    // Refilling rebuilds the offer and drops the choice, even though the chosen account is still
    // enabled. A caller that wants to keep it has to select it again.
    picker.Refill();
    EXPECT_EQ(picker.m_nAccountId, 0);
    EXPECT_EQ(picker.FaceText(), QStringLiteral("请选择一个账户"));
}

TEST_F(AccountPickerTest, MouseChoiceOfTheSecondCopyGivesTheStatementAndTellsTheOwner)
{
    AddTheAccounts();
    QWidget owner;
    // The owner deletes the picker as its parent. It is made before owner.show(), because a child
    // added to a window already shown stays hidden until it is shown itself.
    auto* picker = new CAccountPicker(&owner);
    picker->setGeometry(10, 10, 200, 24);
    owner.show();
    picker->Init(3);
    QSignalSpy chosen(picker, &CAccountChooser::accountChosen);

    QTest::mouseClick(picker, Qt::LeftButton);
    CAccountTree& tree = *picker->Tree();
    ASSERT_TRUE(tree.isVisible());
    // A click on a group does nothing at all: the tree stays open and expanded.
    ClickItem(tree, tree.topLevelItem(1));
    EXPECT_TRUE(tree.isVisible());
    EXPECT_TRUE(tree.topLevelItem(1)->isExpanded());
    EXPECT_EQ(chosen.count(), 0);

    // Under mask 3 group 1 is 银行对账单 and its child 1 is 一般户. The id equals that of the copy in the
    // bank group, so only m_nBookType proves which copy was clicked.
    ClickItem(tree, tree.topLevelItem(1)->child(1));
    EXPECT_FALSE(tree.isVisible());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(picker->m_nAccountId, general);
    EXPECT_EQ(picker->m_nBookType, kStatementBook);
    EXPECT_EQ(picker->m_strAccountName, QStringLiteral("一般户"));

    // Clicking the face while the tree is open closes it and keeps the choice.
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(tree.isVisible());
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_FALSE(tree.isVisible());
    EXPECT_EQ(picker->m_nAccountId, general);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(AccountPickerTest, KeysOpenTheTreeAndChooseAnAccount)
{
    AddTheAccounts();
    QWidget owner;
    auto* picker = new CAccountPicker(&owner);
    picker->setGeometry(10, 10, 200, 24);
    owner.show();
    picker->Init(7);
    QSignalSpy chosen(picker, &CAccountChooser::accountChosen);

    QTest::keyClick(picker, Qt::Key_Down);
    CAccountTree& tree = *picker->Tree();
    ASSERT_TRUE(tree.isVisible());
    // The first account is current: 现金. Two rows down passes the bank group to 基本户.
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("现金"));
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_FALSE(tree.isVisible());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(picker->m_nAccountId, basic);
    EXPECT_EQ(picker->m_nBookType, kBankBook);

    // Escape closes the tree without a choice.
    QTest::keyClick(picker, Qt::Key_F4);
    ASSERT_TRUE(tree.isVisible());
    // Moves the current row first, so that Escape has a changed row to ignore; the id and the
    // signal count below must not follow it.
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Escape);
    EXPECT_FALSE(tree.isVisible());
    EXPECT_EQ(picker->m_nAccountId, basic);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(AccountPickerTest, AnEmptyCashGroupOpensWhenABankAccountExists)
{
    // The offer to create an account depends on any enabled account in the set, not on the groups
    // of the mask. Mask 4 shows cash only and there is none, yet the enabled bank account is
    // enough for the tree to open, empty.
    AccountTestDatabase::AddAccount(QStringLiteral("基本户"), kBankBook, true);
    MessageLog messages;
    QWidget owner;
    auto* picker = new CAccountPicker(&owner);
    owner.show();
    picker->Init(4);
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_TRUE(picker->Tree()->isVisible());
    EXPECT_EQ(TreeText(*picker->Tree()), QStringLiteral("现金账户:"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(AccountPickerTest, WithoutAnyEnabledAccountAClickOffersToCreateOne)
{
    // The set does hold an account, but a disabled one counts as none. The question is answered
    // with IDNO, so the click must end with the tree closed and nothing chosen.
    AccountTestDatabase::AddAccount(QStringLiteral("停用户"), kBankBook, false);
    MessageLog messages(IDNO);
    QWidget owner;
    auto* picker = new CAccountPicker(&owner);
    owner.show();
    picker->Init(7);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("当前没有可用的账户。\n是否需要创建账户?"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_YESNO | MB_ICONWARNING));
    EXPECT_FALSE(picker->Tree()->isVisible());
    EXPECT_EQ(picker->m_nAccountId, 0);
}

TEST_F(AccountPickerTest, RegisteredPickerIsTheChooserOfTheLowerWindows)
{
    QWidget owner;
    // The registration is shared by the whole program, so this holds only if no earlier test has
    // left a picker registered.
    EXPECT_EQ(MakeAccountChooser(&owner), nullptr);
    RegisterAccountPicker();
    CAccountChooser* chooser = MakeAccountChooser(&owner);
    // Taken back before the checks, so later tests start unregistered; the chooser already made is
    // unaffected, and the next request gives null again.
    UnregisterAccountPicker();
    EXPECT_NE(dynamic_cast<CAccountPicker*>(chooser), nullptr);
    EXPECT_EQ(MakeAccountChooser(&owner), nullptr);
}

} // namespace
