// The account dialogs' wiring on a real account set's database: the editor's
// defaults and its cash/bank switching, the management's commands on the
// chosen account with their questions, the opening items with nothing
// selected, and the picker creating a first account through the management.
#include "journal/CAccountManageDlg.h"
#include "ClockAt.h"

#include "AccountTestDatabase.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "journal/AccountTreeModel.h"
#include "journal/CAccountEditDlg.h"
#include "journal/CAccountListCtrl.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "journal/COpeningItemsDlg.h"
#include "platform/Clock.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the account dialogs through their own widgets and actions, on a database that holds only
// the accounts a test creates. Accounts come straight from the model or, in the picker test, from
// the editor itself; clicks, keys and triggered actions then run the dialogs' handlers, and the
// outcome is read back from the widgets or by SQL. The dialogs a test builds itself are not
// executed modally, so it calls OnInitDialog before it looks at them. MessageLog answers and
// records the questions, and ModalLog does the same for dialogs opened from other dialogs.
const QDate kToday(2024, 3, 15);

class AccountDialogsTest : public ::testing::Test {
protected:
    // Book type 0 is a cash book and 1 a bank book. The start date lies before kToday, so the
    // account has already reached the date from which it may be enabled.
    static int Create(const QString& name, int bookType, bool basic = false)
    {
        AccountFields f;
        f.name = name;
        f.bookType = bookType;
        f.isBasic = basic;
        f.startDate = QDate(2024, 3, 1);
        // A failed creation gives 0, the same value CurrentAccountId() has when no account is
        // chosen.
        return AccountManageModel::CreateAccount(f).value_or(0);
    }
    // Clicks the account's row in the management's list.
    static void ClickAccount(CAccountManageDlg& dlg, int id)
    {
        // The row is found by account id, so a test does not depend on the order of the list.
        QTreeWidgetItem* item = dlg.List()->ItemOfAccount(id);
        ASSERT_NE(item, nullptr);
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list widget. The dialog must be shown first, or the rows may have no layout to
        // click on.
        QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, dlg.List()->visualItemRect(item).center());
        // An ASSERT here leaves only this helper; the calling test runs on after the failure.
        ASSERT_EQ(dlg.CurrentAccountId(), id);
    }

    AccountTestDatabase db;
    ClockAt clock{kToday, QTime(10, 0)};
};

// The last three steps check that OK follows each change of the name: empty, one character, empty
// again.
TEST_F(AccountDialogsTest, ANewAccountOpensAsABankAccountAndOkFollowsTheName)
{
    CAccountEditDlg editor(AccountEditModel::ForNew(QStringLiteral("甲公司"), kToday));
    editor.OnInitDialog();
    EXPECT_EQ(editor.BookTypeBox()->currentText(), QStringLiteral("银行账簿"));
    EXPECT_EQ(editor.StartDate()->date(), kToday);
    EXPECT_EQ(editor.PreBalanceEdit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(editor.BankPreBalanceEdit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(editor.CompanyEdit()->text(), QStringLiteral("甲公司"));
    EXPECT_EQ(editor.CurrencyBox()->currentText(), QStringLiteral("人民币"));
    EXPECT_FALSE(editor.OkButton()->isEnabled());
    QTest::keyClicks(editor.NameEdit(), "A");
    EXPECT_TRUE(editor.OkButton()->isEnabled());
    QTest::keyClick(editor.NameEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(editor.OkButton()->isEnabled());
}

// The basic box is open for a bank account unless the basic account is a different one. In the
// third case a basic account exists but is this one, so its tick can still be taken away.
TEST_F(AccountDialogsTest, SwitchingToCashDisablesTheBankFieldsAndUnticksBasic)
{
    const struct {
        const char* name;
        bool basicExists;    // another account is basic
        bool thisIsBasic;
        bool bankBasicEnabled;
    } cases[] = {
        {"no basic account in the set", false, false, true},
        {"another account is basic", true, false, false},
        {"this account is the basic one", true, true, true},
    };
    for (const auto& c : cases) {
        // The model is filled by hand, so the cases need no accounts in the database.
        AccountEditModel model = AccountEditModel::ForNew(QString(), kToday);
        model.m_bBasicExists = c.basicExists;
        model.m_fields.isBasic = c.thisIsBasic;
        model.m_fields.bankAccount = QStringLiteral("6222");
        CAccountEditDlg editor(model);
        editor.OnInitDialog();
        EXPECT_EQ(editor.BasicBox()->isEnabled(), c.bankBasicEnabled) << c.name;
        EXPECT_EQ(editor.BasicBox()->GetCheck(), c.thisIsBasic ? 1 : 0) << c.name;
        // Index 0 is the cash book, index 1 the bank book.
        editor.BookTypeBox()->setCurrentIndex(0);
        // The list's type is spelled out because the widgets are of different classes, from which
        // a bare brace list could not deduce a common pointer type.
        for (QWidget* w : std::initializer_list<QWidget*>{editor.BankPreBalanceEdit(), editor.BankAccountEdit(),
                                                          editor.BankNameEdit(), editor.CompanyEdit(), editor.BasicBox()})
            EXPECT_FALSE(w->isEnabled()) << c.name;
        EXPECT_EQ(editor.BasicBox()->GetCheck(), 0) << c.name;
        // Switching disables the bank account number but keeps its text, so a switch made by
        // mistake loses nothing typed.
        EXPECT_EQ(editor.BankAccountEdit()->text(), QStringLiteral("6222")) << c.name;
        editor.BookTypeBox()->setCurrentIndex(1);
        EXPECT_TRUE(editor.BankAccountEdit()->isEnabled()) << c.name;
        EXPECT_EQ(editor.BasicBox()->isEnabled(), c.bankBasicEnabled) << c.name;
    }
}

TEST_F(AccountDialogsTest, AnEnabledAccountOpensReadOnly)
{
    const int id = Create(QStringLiteral("基本户"), 1);
    AccountManageModel model;
    // An empty result means success; a value would be the error.
    ASSERT_FALSE(model.Enable(id));
    std::optional<AccountEditModel> edit = AccountEditModel::ForAccount(id);
    ASSERT_TRUE(edit);
    CAccountEditDlg editor(*edit);
    editor.OnInitDialog();
    EXPECT_EQ(editor.NameEdit()->text(), QStringLiteral("基本户"));
    // OK stays disabled although the name is filled in, so the non-empty name rule does not reopen
    // an enabled account.
    for (QWidget* w : std::initializer_list<QWidget*>{editor.NameEdit(), editor.PreBalanceEdit(), editor.StartDate(),
                                                      editor.BookTypeBox(), editor.CurrencyBox(), editor.OkButton()})
        EXPECT_FALSE(w->isEnabled());
}

// The cash account is enabled and then refuses deletion, while the bank account is never enabled
// and is deleted after one question.
TEST_F(AccountDialogsTest, CommandsFollowTheChosenAccountAndAskFirst)
{
    const int cash = Create(QStringLiteral("现金"), 0);
    const int bank = Create(QStringLiteral("银行"), 1);
    CAccountManageDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
    EXPECT_FALSE(dlg.Action(CAccountManageDlg::ID_MODIFY_ACCOUNT)->isEnabled());
    EXPECT_FALSE(dlg.Action(CAccountManageDlg::ID_ENABLE_ACCOUNT)->isEnabled());

    ClickAccount(dlg, cash);
    EXPECT_TRUE(dlg.Action(CAccountManageDlg::ID_ENABLE_ACCOUNT)->isEnabled());
    EXPECT_FALSE(dlg.Action(CAccountManageDlg::ID_BANK_OUTSTANDING)->isEnabled());
    EXPECT_FALSE(dlg.Action(CAccountManageDlg::ID_DISABLE_ACCOUNT)->isEnabled());
    {
        // The question answered No changes nothing; Yes enables.
        MessageLog messages(IDNO);
        // trigger() does nothing on a disabled action, so the recorded question also shows that
        // the command was available.
        dlg.Action(CAccountManageDlg::ID_ENABLE_ACCOUNT)->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("账户一经启用将不能修改，请确认是否要启用该账户?")});
        EXPECT_EQ(AccountTestDatabase::Value("SELECT UsedFlag FROM AccountBookInfo WHERE ID = ?", {cash}), "0");
        // The queued answer replaces the log's standing IDNO for the next question.
        messages.QueueAnswer(IDYES);
        dlg.Action(CAccountManageDlg::ID_ENABLE_ACCOUNT)->trigger();
        EXPECT_EQ(AccountTestDatabase::Value("SELECT UsedFlag FROM AccountBookInfo WHERE ID = ?", {cash}), "1");
    }
    // The refresh leaves no account current.
    EXPECT_EQ(dlg.CurrentAccountId(), 0);
    EXPECT_EQ(dlg.List()->ItemOfAccount(cash)->text(CAccountListCtrl::kEnabled), QStringLiteral("已启用"));

    ClickAccount(dlg, bank);
    EXPECT_TRUE(dlg.Action(CAccountManageDlg::ID_BANK_OUTSTANDING)->isEnabled());
    {
        MessageLog messages(IDYES);
        dlg.Action(CAccountManageDlg::ID_DELETE_ACCOUNT)->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("确认要删除账户吗?")});
    }
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 1);
    ClickAccount(dlg, cash);
    {
        MessageLog messages(IDOK);
        dlg.Action(CAccountManageDlg::ID_DELETE_ACCOUNT)->trigger();
        // The refusal is the only message: an enabled account is turned away before the delete
        // question is asked.
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("该账户已经启用不能删除。要删除启用的账户请先停用账户。")});
    }
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 1);
}

TEST_F(AccountDialogsTest, DeleteAndModifyOfOpeningItemsWithNothingSelectedDoNothing)
{
    const int bank = Create(QStringLiteral("银行"), 1);
    COpeningItemsDlg dlg(bank, OpeningItemsModel::kBankSide);
    OpeningItem item;
    item.date = QDate(2024, 2, 1);
    item.debit = 100;
    // Added before OnInitDialog, which fills the list from the stored items.
    ASSERT_FALSE(dlg.Model().Add(item));
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("期初未达账--银行(银行未达)"));
    MessageLog messages(IDYES);
    // Given no handler, the log is here to show that Modify opens no editor.
    ModalLog modals;
    dlg.Action(COpeningItemsDlg::ID_DELETE_ITEM)->trigger();
    dlg.Action(COpeningItemsDlg::ID_MODIFY_ITEM)->trigger();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    EXPECT_EQ(AccountTestDatabase::Value("SELECT COUNT(*) FROM BookOfAccount"), "1");

    dlg.List()->setCurrentItem(dlg.List()->topLevelItem(0));
    dlg.Action(COpeningItemsDlg::ID_DELETE_ITEM)->trigger();
    // The same log has run since before the first two commands, so a single entry proves that they
    // asked nothing.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("删除确认")});
    EXPECT_EQ(AccountTestDatabase::Value("SELECT COUNT(*) FROM BookOfAccount"), "0");
}

TEST_F(AccountDialogsTest, ThePickerCreatesAFirstAccountThroughTheManagement)
{
    MessageLog messages(IDYES);
    bool newOnOpen = false;
    // Called for each dialog as it opens. The management comes first, and its OnInitDialog opens
    // the editor, so this handler is entered again before the first call has returned.
    ModalLog modals([&](QDialog& d) {
        if (auto* manage = qobject_cast<CAccountManageDlg*>(&d)) {
            newOnOpen = manage->m_bNewOnOpen;
            manage->OnInitDialog();  // starts the new account at once
            // Enable what was created so that the picker can offer it.
            manage->show();
            // With no row in the list the id is 0, so a failed creation does not pass a null item
            // to AccountIdOf.
            ClickAccount(*manage, manage->List()->topLevelItemCount() > 0
                                      ? CAccountListCtrl::AccountIdOf(manage->List()->topLevelItem(0))
                                      : 0);
            manage->Action(CAccountManageDlg::ID_ENABLE_ACCOUNT)->trigger();
            // Closing with Cancel does not take back the account; it is already stored and
            // enabled, and the picker offers it.
            return int(IDCANCEL);
        }
        auto* editor = qobject_cast<CAccountEditDlg*>(&d);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(IDCANCEL);
        editor->OnInitDialog();
        QTest::keyClicks(editor->NameEdit(), "Main");
        editor->StartDate()->setDate(QDate(2024, 3, 1));
        QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
        return editor->result();
    });
    QWidget owner;
    auto* picker = new CAccountPicker(&owner);
    owner.show();
    picker->Init(2);
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_TRUE(newOnOpen);
    // The management is logged before the editor nested inside it, so the order is that of
    // opening.
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CAccountManageDlg", "CAccountEditDlg"}));
    // value(0) gives an empty string if nothing was asked. The enable question follows this one in
    // the log.
    EXPECT_EQ(messages.Texts().value(0), QStringLiteral("当前没有可用的账户。\n是否需要创建账户?"));
    ASSERT_EQ(picker->Tree()->topLevelItemCount(), 1);
    ASSERT_EQ(picker->Tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(picker->Tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Main"));
    EXPECT_EQ(AccountTestDatabase::Value("SELECT CreateDate FROM AccountBookInfo"), QStringLiteral("2024-03-01"));
}

} // namespace
