// Adding, modifying and deleting system users and changing passwords, driven
// through the dialogs' forms and the management model without windows.
#include "accounts/AddUserForm.h"
#include "accounts/ChangePasswordForm.h"
#include "accounts/CAccountSetInfo.h"
#include "accounts/ModifyUserForm.h"
#include "accounts/UserManageModel.h"
#include "accounts/UserStore.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kPasswordCaption = QStringLiteral("用户口令错误");

// A user as an older installation stored him: the password in plain text
// (and no hashing, which keeps these tests quick).
void StorePlainUser(const QString& name, const QString& password)
{
    ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Name", name));
    ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Password", password));
}

QString StoredPassword(const QString& name) { return Profile::GetString(UsersFilePath(), name, "Password"); }

// Makes the system folder unusable: every write of the users file or the
// administrator's file fails (a file stands where the folder should be).
void BreakSystemFolder(const TempProgram& program)
{
    ASSERT_TRUE(QDir(program.System()).removeRecursively());
    QFile blocker(program.System());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// ---- adding ----

TEST(AddUser, RefusalsKeepTheDialogOpenAndWriteNothing)
{
    TempProgram program;
    StorePlainUser("abc", "");
    StorePlainUser("Ärzte", "");
    const struct {
        const char* what;
        QStringList listed;
        const char* name;
        const char* password;
        const char* confirmation;
        const char* message;
        const char* caption;
    } rows[] = {
        {"empty name", {"abc"}, "", "x", "x", "请输入完整信息！", ""},
        {"blanks only", {"abc"}, "   ", "", "", "请输入完整信息！", ""},
        {"passwords differ", {"abc"}, "新人", "Pw", "pw", "用户口令不一致，请重新输入用户口令！", "用户口令错误"},
        {"ABC beside abc", {"abc"}, "ABC", "", "", "用户名称冲突,请重新输入用户名！", ""},
        // The users file would take these for abc's section and overwrite his password.
        {"blanks around an existing name", {"abc"}, " abc ", "", "", "用户名称冲突,请重新输入用户名！", ""},
        {"other letter cases the file ignores", {"abc", "Ärzte"}, "ärzte", "", "", "用户名称冲突,请重新输入用户名！", ""},
        // Added by another copy of the program after the list was read.
        {"a user not in the dialog's list yet", {}, "ABC", "", "", "用户名称冲突,请重新输入用户名！", ""},
        {"a comma would split the account sets' lists", {"abc"}, "a,b", "", "",
         "用户名称不能包含逗号“,”，请重新输入用户名！", ""},
    };
    const QByteArray before = [] {
        QFile f(UsersFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const auto& row : rows) {
        MessageLog log;
        AddUserForm form;
        form.listedNames = row.listed;
        form.name = QString::fromUtf8(row.name);
        form.password = QString::fromUtf8(row.password);
        form.confirmation = QString::fromUtf8(row.confirmation);
        EXPECT_FALSE(form.Confirm()) << row.what;
        ASSERT_EQ(log.Messages().size(), 1) << row.what;
        EXPECT_EQ(log.Messages()[0].text, QString::fromUtf8(row.message)) << row.what;
        // Without a caption of its own a message carries the program's title.
        const QString caption = *row.caption ? QString::fromUtf8(row.caption) : QCoreApplication::applicationName();
        EXPECT_EQ(log.Messages()[0].caption, caption) << row.what;
    }
    QFile after(UsersFilePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST(AddUser, ANewUserGoesLastWithAVerifier)
{
    TempProgram program;
    StorePlainUser("abc", "");
    MessageLog log;
    AddUserForm form;
    form.listedNames = {"abc"};
    form.name = QStringLiteral("张三");
    form.password = form.confirmation = QStringLiteral("Secret");
    ASSERT_TRUE(form.Confirm());
    EXPECT_TRUE(log.Messages().isEmpty());
    EXPECT_EQ(ListSystemUsers(), (QStringList{"abc", "张三"}));
    EXPECT_EQ(ReadUserEntry("张三").Name, QStringLiteral("张三"));
    const QString stored = StoredPassword("张三");
    EXPECT_TRUE(IsPasswordVerifier(stored));
    EXPECT_FALSE(stored.contains("Secret"));
    EXPECT_TRUE(UserPasswordMatches("sECRET", stored));

    // An empty password is allowed and is what the user logs in with.
    AddUserForm empty;
    empty.name = QStringLiteral("李四");
    ASSERT_TRUE(empty.Confirm());
    EXPECT_TRUE(UserPasswordMatches(QString(), StoredPassword("李四")));
}

TEST(AddUser, TheFieldsTakeNoMoreThanTheEditsDo)
{
    TempProgram program;
    AddUserForm form;
    // 31 characters: the edit keeps 30.
    form.name = QString(31, QChar(u'名'));
    ASSERT_TRUE(form.Confirm());
    EXPECT_EQ(ListSystemUsers(), QStringList{QString(30, QChar(u'名'))});
}

TEST(AddUser, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    TempProgram program;
    BreakSystemFolder(program);
    MessageLog log;
    AddUserForm form;
    form.name = QStringLiteral("张三");
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"用户信息保存失败"});
}

// ---- modifying ----

TEST(ModifyUser, SetsANewPasswordWithoutTheOldOne)
{
    TempProgram program;
    StorePlainUser("abc", "Old");
    {
        MessageLog log;
        ModifyUserForm form("abc");
        form.password = "New";
        form.confirmation = "new";
        EXPECT_FALSE(form.Confirm());
        ASSERT_EQ(log.Messages().size(), 1);
        // No closing exclamation mark here.
        EXPECT_EQ(log.Messages()[0].text, QStringLiteral("用户口令不一致，请重新输入用户口令"));
        EXPECT_EQ(log.Messages()[0].caption, kPasswordCaption);
        EXPECT_EQ(StoredPassword("abc"), "Old");
    }
    {
        MessageLog log;
        ModifyUserForm form{QString()};
        EXPECT_FALSE(form.Confirm());
        EXPECT_EQ(log.Texts(), QStringList{"请输入完整信息！"});
    }
    // The plain value is replaced by a verifier; an empty password is fine.
    ModifyUserForm form("abc");
    ASSERT_TRUE(form.Confirm());
    EXPECT_TRUE(IsPasswordVerifier(StoredPassword("abc")));
    EXPECT_TRUE(UserPasswordMatches(QString(), StoredPassword("abc")));
    EXPECT_FALSE(UserPasswordMatches("Old", StoredPassword("abc")));
    EXPECT_EQ(ListSystemUsers(), QStringList{"abc"});
}

TEST(ModifyUser, AFailedWriteIsReported)
{
    TempProgram program;
    BreakSystemFolder(program);
    MessageLog log;
    ModifyUserForm form("abc");
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"用户信息保存失败"});
}

// ---- changing one's password ----

struct LoggedIn {
    explicit LoggedIn(const QString& name) { state.m_strUserName = name; }
    CAppState state;
};

TEST(ChangePassword, ASystemUserChangesHisPlainPasswordToAVerifier)
{
    TempProgram program;
    StorePlainUser("abc", "Old");
    StorePlainUser("bob", "keep");
    LoggedIn login("ABC");
    const struct {
        const char* what;
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* message;
    } refusals[] = {
        {"wrong old password", "Olde", "n", "n", "输入旧口令错误，请重新输入旧口令！"},
        {"new and confirmation differ", "old", "New", "new", "新口令不一致，请重新输入新口令！"},
    };
    for (const auto& row : refusals) {
        MessageLog log;
        ChangePasswordForm form;
        form.oldPassword = row.oldPassword;
        form.newPassword = row.newPassword;
        form.confirmation = row.confirmation;
        EXPECT_FALSE(form.Confirm()) << row.what;
        ASSERT_EQ(log.Messages().size(), 1) << row.what;
        EXPECT_EQ(log.Messages()[0].text, QString::fromUtf8(row.message)) << row.what;
        EXPECT_EQ(log.Messages()[0].caption, kPasswordCaption) << row.what;
    }
    EXPECT_EQ(StoredPassword("abc"), "Old");

    ChangePasswordForm form;
    EXPECT_EQ(form.userName, "ABC");
    EXPECT_TRUE(form.OldPasswordNeeded());
    // The plain value matches without the case of Latin letters.
    form.oldPassword = "oLD";
    form.newPassword = form.confirmation = "Fresh";
    ASSERT_TRUE(form.Confirm());
    const QString stored = StoredPassword("abc");
    EXPECT_TRUE(IsPasswordVerifier(stored));
    EXPECT_TRUE(UserPasswordMatches("FRESH", stored));
    EXPECT_EQ(ReadUserEntry("abc").Name, "abc");
    EXPECT_EQ(StoredPassword("bob"), "keep");
}

TEST(ChangePassword, ADeletedUserIsNotWrittenBackIntoTheUsersFile)
{
    TempProgram program;
    StorePlainUser("abc", "");
    LoggedIn login("gone");
    MessageLog log;
    ChangePasswordForm form;
    form.newPassword = form.confirmation = "x";
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"用户gone已被删除，不能更改口令！"});
    EXPECT_EQ(ListSystemUsers(), QStringList{"abc"});
}

TEST(ChangePassword, TheAdministratorsFirstChangeWithoutInitNeedsAnEmptyOldPassword)
{
    TempProgram program;
    OpenRegistry()->remove("Init");
    LoggedIn login(kAdministratorName);
    {
        MessageLog log;
        ChangePasswordForm form;
        form.oldPassword = "anything";
        form.newPassword = form.confirmation = "Boss";
        EXPECT_FALSE(form.Confirm());
        EXPECT_EQ(log.Texts(), QStringList{"输入旧口令错误，请重新输入旧口令！"});
    }
    ChangePasswordForm form;
    form.newPassword = form.confirmation = "Boss";
    ASSERT_TRUE(form.Confirm());
    EXPECT_TRUE(IsPasswordVerifier(ReadAdministratorPassword()));
    EXPECT_TRUE(AdministratorPasswordMatches("Boss"));
    // The administrator's password matches exactly.
    MessageLog log;
    ChangePasswordForm next;
    next.oldPassword = "boss";
    EXPECT_FALSE(next.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"输入旧口令错误，请重新输入旧口令！"});
    EXPECT_FALSE(QFile::exists(UsersFilePath()));
}

TEST(ChangePassword, TheAdministratorsPlainValueIsReplacedByAVerifier)
{
    TempProgram program;
    OpenRegistry()->setValue("Init", QByteArray("Old\0", 4));
    LoggedIn login(kAdministratorName);
    ChangePasswordForm form;
    form.oldPassword = "Old";
    form.newPassword = form.confirmation = "New";
    ASSERT_TRUE(form.Confirm());
    OpenRegistry()->remove("Init");
    EXPECT_TRUE(IsPasswordVerifier(ReadAdministratorPassword()));
    EXPECT_TRUE(AdministratorPasswordMatches("New"));
}

TEST(ChangePassword, AFailedWriteOfTheAdministratorsPasswordIsReported)
{
    TempProgram program;
    OpenRegistry()->setValue("Init", QByteArray("Old\0", 4));
    BreakSystemFolder(program);
    LoggedIn login(kAdministratorName);
    MessageLog log;
    ChangePasswordForm form;
    form.oldPassword = "Old";
    form.newPassword = form.confirmation = "New";
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"用户信息保存失败"});
    OpenRegistry()->remove("Init");
}

TEST(ChangePassword, TheAdministratorsFirstPasswordNeedsNoOldOneAndCannotBeEmpty)
{
    TempProgram program;
    OpenRegistry()->remove("Init");
    LoggedIn login{QString()};  // before the login has named anyone
    {
        MessageLog log;
        ChangePasswordForm form(ChangePasswordForm::Purpose::FirstAdministratorPassword);
        EXPECT_EQ(form.userName, kAdministratorName);
        EXPECT_FALSE(form.OldPasswordNeeded());
        EXPECT_FALSE(form.Confirm());
        EXPECT_EQ(log.Texts(), QStringList{"管理员口令不能为空，请输入新口令！"});
        form.newPassword = "Boss";
        form.confirmation = "boss";
        EXPECT_FALSE(form.Confirm());
        EXPECT_EQ(log.Texts().last(), "新口令不一致，请重新输入新口令！");
        EXPECT_TRUE(AdministratorPasswordIsEmpty());
        form.confirmation = "Boss";
        ASSERT_TRUE(form.Confirm());
        EXPECT_TRUE(AdministratorPasswordMatches("Boss"));
    }
    // Once he has one, the old one is asked for again.
    MessageLog log;
    ChangePasswordForm again(ChangePasswordForm::Purpose::FirstAdministratorPassword);
    again.newPassword = again.confirmation = "Other";
    EXPECT_FALSE(again.Confirm());
    EXPECT_EQ(log.Texts(), QStringList{"输入旧口令错误，请重新输入旧口令！"});
    EXPECT_TRUE(AdministratorPasswordMatches("Boss"));
}

// ---- managing ----

TEST(UserManage, AnEmptyUsersFileGivesAnEmptyListAndDeleteDoesNothing)
{
    TempProgram program;
    MessageLog log;
    UserManageModel model;
    model.Load();
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(model.Selection(), -1);
    EXPECT_TRUE(model.CurrentName().isEmpty());
    EXPECT_EQ(model.DeleteRefusal(), std::nullopt);
    const UserManageModel::Deleted deleted = model.DeleteSelected();
    EXPECT_FALSE(deleted.removed);
    EXPECT_TRUE(deleted.message.isEmpty());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST(UserManage, TheListIsSortedWithTheFirstSelected)
{
    TempProgram program;
    for (const char* name : {"carl", "Amy", "bob"})
        StorePlainUser(name, "");
    UserManageModel model;
    model.Load();
    EXPECT_EQ(model.Names(), (QStringList{"Amy", "bob", "carl"}));
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_EQ(model.CurrentName(), "Amy");
    model.Select(2);
    EXPECT_EQ(model.CurrentName(), "carl");

    // After an add the user just added (the file's last section) is selected.
    StorePlainUser("alf", "");
    model.ReloadAfterAdd();
    EXPECT_EQ(model.Names(), (QStringList{"alf", "Amy", "bob", "carl"}));
    EXPECT_EQ(model.CurrentName(), "alf");
    EXPECT_EQ(model.Selection(), 0);
    // After a modify the remembered name stays selected.
    model.Select(2);
    model.ReloadAfterModify();
    EXPECT_EQ(model.Selection(), 2);
    EXPECT_EQ(model.CurrentName(), "bob");
}

TEST(UserManage, DeletingMovesTheSelectionAsTheListBoxDoes)
{
    TempProgram program;
    for (const char* name : {"amy", "bob", "carl"})
        StorePlainUser(name, "");
    UserManageModel model;
    model.Load();

    // The window asks this; the model deletes only once agreed.
    model.Select(1);
    EXPECT_EQ(model.DeleteQuestion(), QStringLiteral("您确认删除用户bob吗？"));
    EXPECT_EQ(ListSystemUsers().size(), 3);

    const struct {
        const char* what;
        int select;
        QStringList left;
        int selection;
        const char* current;
    } rows[] = {
        {"a middle entry: the next one takes its index", 1, {"amy", "carl"}, 1, "carl"},
        {"the last entry: the new last one", 1, {"amy"}, 0, "amy"},
        {"the only entry: no selection", 0, {}, -1, ""},
    };
    for (const auto& row : rows) {
        model.Select(row.select);
        const UserManageModel::Deleted deleted = model.DeleteSelected();
        EXPECT_TRUE(deleted.removed) << row.what;
        EXPECT_EQ(deleted.message, QString()) << row.what;
        EXPECT_EQ(model.Names(), row.left) << row.what;
        EXPECT_EQ(ListSystemUsers(), row.left) << row.what;
        EXPECT_EQ(model.Selection(), row.selection) << row.what;
        EXPECT_EQ(model.CurrentName(), QString::fromUtf8(row.current)) << row.what;
    }
}

TEST(UserManage, DeletingWithoutASelectedEntryIsAnError)
{
    TempProgram program;
    StorePlainUser("amy", "");
    StorePlainUser("bob", "");
    UserManageModel model;
    model.Load();
    model.Select(1);
    // The remembered user went elsewhere: after the list is read again no entry is selected.
    ASSERT_TRUE(RemoveUser("bob"));
    model.ReloadAfterModify();
    ASSERT_EQ(model.Selection(), -1);
    EXPECT_EQ(model.DeleteRefusal(), std::optional<QString>("用户信息错误"));
    EXPECT_FALSE(model.DeleteSelected().removed);
    EXPECT_FALSE(UserManageModel::DeleteUser(QString()).removed);
    EXPECT_EQ(ListSystemUsers(), QStringList{"amy"});
}

TEST(UserManage, ADeletedUserLeavesEveryAccountSet)
{
    TempProgram program;
    StorePlainUser("amy", "");
    StorePlainUser("bob", "");
    CAccountSetInfo info;
    for (const QString& set : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        program.MakeAccountSet(set);
        ASSERT_TRUE(Profile::WriteString(info.GetInfoPath(set), set, "Users", "BOB,amy"));
        ASSERT_TRUE(Profile::WriteString(info.GetInfoPath(set), set, "Levels", "127,9"));
    }
    MessageLog log;
    const UserManageModel::Deleted deleted = UserManageModel::DeleteUser("bob");
    EXPECT_TRUE(deleted.removed);
    EXPECT_EQ(deleted.message, QString());
    EXPECT_EQ(ListSystemUsers(), QStringList{"amy"});
    for (const QString& set : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        EXPECT_EQ(Profile::GetString(info.GetInfoPath(set), set, "Users"), "amy") << set.toStdString();
        EXPECT_EQ(Profile::GetString(info.GetInfoPath(set), set, "Levels"), "9") << set.toStdString();
    }
}

} // namespace
