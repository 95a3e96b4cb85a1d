// The real dialogs, off screen: their controls drive the models as the user would.
#include "accounts/CAccountSetInfo.h"
#include "accounts/CAccountSetUsersDlg.h"
#include "accounts/CAddUserDlg.h"
#include "accounts/CChangePasswordDlg.h"
#include "accounts/CModifyUserDlg.h"
#include "accounts/CUserManageDlg.h"
#include "accounts/UserStore.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("甲公司");

QPushButton* Button(QWidget& dialog, int id)
{
    auto* button = dialog.findChild<QPushButton*>(QString::number(id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

QLineEdit* Edit(QWidget& dialog, int id)
{
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    EXPECT_NE(edit, nullptr) << id;
    return edit;
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void AddSystemUsers(const QStringList& names)
{
    for (const QString& name : names)
        ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Name", name));
}

TEST(AccountSetUsersDialog, GridButtonsAndConfirmWorkTogether)
{
    TempProgram program;
    program.MakeAccountSet(kSet);
    AddSystemUsers({"amy", "bob", "carl"});
    const QString file = CAccountSetInfo().GetInfoPath(kSet);
    ASSERT_TRUE(Profile::WriteString(file, kSet, "Users", "amy,bob"));
    ASSERT_TRUE(Profile::WriteString(file, kSet, "Levels", "9,32"));

    CAccountSetUsersDlg dialog(nullptr, kSet);
    CGridlet2000& grid = *dialog.Grid();
    using D = CAccountSetUsersDlg;
    EXPECT_EQ(grid.GetCols(0), 7);
    EXPECT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetSheetName(0), QStringLiteral("用户权限"));
    EXPECT_EQ(grid.GetCellText(D::kColName, 0, 0), QStringLiteral("用户名"));
    EXPECT_EQ(grid.GetCellText(D::kColBookkeeping, 0, 0), QStringLiteral("账务处理"));
    // amy (9): 模板设计 ticked, 票据查询 普通; bob (32): 账务处理 高级.
    EXPECT_EQ(grid.GetCellNumber(D::kColDesign, 1, 0), 1);
    EXPECT_EQ(grid.GetCellNumber(D::kColPrint, 1, 0), 0);
    EXPECT_EQ(grid.GetCellText(D::kColQuery, 1, 0), QStringLiteral("普通"));
    EXPECT_EQ(grid.GetCellText(D::kColBookkeeping, 1, 0), QStringLiteral("无"));
    EXPECT_EQ(grid.GetCellText(D::kColBookkeeping, 2, 0), QStringLiteral("高级"));
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    EXPECT_EQ(Items(dialog.UserList()), QStringList{"carl"});
    EXPECT_EQ(dialog.UserList()->currentRow(), 0);
    for (int id : {D::IDC_ADD, D::IDC_REMOVE, D::IDC_ADD_ALL, D::IDC_REMOVE_ALL})
        EXPECT_TRUE(Button(dialog, id)->isEnabled()) << id;

    // ">" brings carl in as a new row with empty lists.
    Button(dialog, D::IDC_ADD)->click();
    EXPECT_EQ(grid.GetRows(0), 4);
    EXPECT_EQ(grid.GetCellText(D::kColName, 3, 0), "carl");
    EXPECT_EQ(grid.GetCellText(D::kColQuery, 3, 0), QString());
    EXPECT_EQ(grid.GetCurrentRow(), 3);
    EXPECT_EQ(dialog.UserList()->count(), 0);
    EXPECT_FALSE(Button(dialog, D::IDC_ADD)->isEnabled());
    EXPECT_FALSE(Button(dialog, D::IDC_ADD_ALL)->isEnabled());

    // The user ticks 支票管理 and picks 普通 for carl's 账务处理, and 高级 for amy's queries.
    ASSERT_TRUE(grid.View()->ToggleCheck(D::kColChequeBooks, 3));
    grid.SetCellText(D::kColBookkeeping, 3, 0, QStringLiteral("普通"));
    grid.SetCellText(D::kColQuery, 1, 0, QStringLiteral("高级"));

    // "<" on bob's row puts him back into the list, selected.
    grid.MoveToCell(D::kColName, 2);
    Button(dialog, D::IDC_REMOVE)->click();
    EXPECT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetCellText(D::kColName, 2, 0), "carl");
    EXPECT_EQ(Items(dialog.UserList()), QStringList{"bob"});
    EXPECT_EQ(dialog.UserList()->currentRow(), 0);
    EXPECT_TRUE(Button(dialog, D::IDC_ADD)->isEnabled());

    MessageLog log;
    Button(dialog, IDOK)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Profile::GetString(file, kSet, "Users"), "amy,carl");
    // amy: 1 + 72; carl: 4 + 16.
    EXPECT_EQ(Profile::GetString(file, kSet, "Levels"), QString("%1,%2").arg(1 + 72).arg(4 + 16));
}

TEST(AccountSetUsersDialog, MovingEveryoneBackAndForth)
{
    TempProgram program;
    program.MakeAccountSet(kSet);
    AddSystemUsers({"bob", "amy"});
    CAccountSetUsersDlg dialog(nullptr, kSet);
    CGridlet2000& grid = *dialog.Grid();
    using D = CAccountSetUsersDlg;
    EXPECT_EQ(grid.GetRows(0), 1);
    EXPECT_FALSE(Button(dialog, D::IDC_REMOVE)->isEnabled());
    EXPECT_FALSE(Button(dialog, D::IDC_REMOVE_ALL)->isEnabled());

    Button(dialog, D::IDC_ADD_ALL)->click();
    EXPECT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetCellText(D::kColName, 1, 0), "amy");
    EXPECT_EQ(grid.GetCellText(D::kColName, 2, 0), "bob");
    EXPECT_EQ(grid.GetCurrentRow(), 1);

    Button(dialog, D::IDC_REMOVE_ALL)->click();
    EXPECT_EQ(grid.GetRows(0), 1);
    EXPECT_EQ(Items(dialog.UserList()), (QStringList{"amy", "bob"}));
    EXPECT_EQ(dialog.UserList()->currentRow(), 0);

    // Esc leaves without saving.
    dialog.reject();
    EXPECT_FALSE(Profile::HasKey(CAccountSetInfo().GetInfoPath(kSet), kSet, "Users"));
}

TEST(UserManageDialog, AddModifyAndDeleteThroughTheButtons)
{
    TempProgram program;
    CUserManageDlg dialog;
    QListWidget* list = dialog.UserList();
    EXPECT_EQ(list->count(), 0);
    // With an empty list "修改" and "删除" do nothing (no dialog, no message).
    Button(dialog, CUserManageDlg::IDC_MODIFY)->click();
    Button(dialog, CUserManageDlg::IDC_DELETE)->click();

    const auto addUser = [&](const QString& name, const QString& password) {
        ModalLog modal([&](QDialog& d) {
            Edit(d, CAddUserDlg::IDC_USER_NAME)->setText(name);
            Edit(d, CAddUserDlg::IDC_PASSWORD)->setText(password);
            Edit(d, CAddUserDlg::IDC_CONFIRMATION)->setText(password);
            Button(d, CAddUserDlg::IDC_CONFIRM)->click();
            return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
        Button(dialog, CUserManageDlg::IDC_ADD)->click();
        EXPECT_EQ(modal.Dialogs(), QStringList{"CAddUserDlg"});
    };
    addUser("bob", "pw");
    addUser("Amy", "");
    EXPECT_EQ(Items(list), (QStringList{"Amy", "bob"}));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog.Model().CurrentName(), "Amy");
    EXPECT_TRUE(UserPasswordMatches("PW", ReadUserEntry("bob").Password));

    // A name the list already holds is refused by the add dialog, which stays open.
    {
        MessageLog log;
        ModalLog modal([&](QDialog& d) {
            Edit(d, CAddUserDlg::IDC_USER_NAME)->setText("BOB");
            Button(d, CAddUserDlg::IDC_CONFIRM)->click();
            EXPECT_NE(d.result(), QDialog::Accepted);
            return int(IDCANCEL);
        });
        Button(dialog, CUserManageDlg::IDC_ADD)->click();
        EXPECT_EQ(log.Texts(), QStringList{"用户名称冲突,请重新输入用户名！"});
    }

    // Selecting bob and double-clicking opens the modify dialog for him.
    list->setCurrentRow(1);
    QString modifiedName;
    {
        ModalLog modal([&](QDialog& d) {
            modifiedName = Edit(d, CModifyUserDlg::IDC_USER_NAME)->text();
            EXPECT_TRUE(Edit(d, CModifyUserDlg::IDC_USER_NAME)->isReadOnly());
            return int(IDCANCEL);
        });
        Q_EMIT list->itemDoubleClicked(list->item(1));
        EXPECT_EQ(modal.Dialogs(), QStringList{"CModifyUserDlg"});
    }
    EXPECT_EQ(modifiedName, "bob");

    // "删除" asks, then the entry leaves and the new last one is selected.
    {
        // Declined: nothing changes.
        MessageLog declined(IDCANCEL);
        Button(dialog, CUserManageDlg::IDC_DELETE)->click();
        ASSERT_EQ(declined.Messages().size(), 1);
        EXPECT_EQ(declined.Messages()[0].caption, QStringLiteral("删除用户"));
        EXPECT_EQ(declined.Messages()[0].flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
        EXPECT_EQ(Items(list), (QStringList{"Amy", "bob"}));
    }
    MessageLog log;
    Button(dialog, CUserManageDlg::IDC_DELETE)->click();
    EXPECT_EQ(log.Texts(), QStringList{"您确认删除用户bob吗？"});
    EXPECT_EQ(Items(list), QStringList{"Amy"});
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(ListSystemUsers(), QStringList{"Amy"});
}

TEST(ChangePasswordDialog, TheFirstAdministratorPasswordHasNoOldField)
{
    TempProgram program;
    OpenRegistry()->remove("Init");
    CChangePasswordDlg dialog(nullptr, ChangePasswordForm::Purpose::FirstAdministratorPassword);
    EXPECT_EQ(Edit(dialog, CChangePasswordDlg::IDC_USER_NAME)->text(), kAdministratorName);
    EXPECT_FALSE(Edit(dialog, CChangePasswordDlg::IDC_OLD_PASSWORD)->isEnabled());
    Edit(dialog, CChangePasswordDlg::IDC_NEW_PASSWORD)->setText("Boss");
    Edit(dialog, CChangePasswordDlg::IDC_CONFIRMATION)->setText("Boss");
    Button(dialog, IDOK)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(AdministratorPasswordMatches("Boss"));
}

} // namespace
