// The login: its decision table and messages, the account set's user list
// and its reading limits, and the dialog's wiring (the first account set made
// by the administrator, the lessons page).

#include "accounts/CChangePasswordDlg.h"
#include "accounts/CLoginDlg.h"

#include "accounts/CNewAccountSetDlg.h"
#include "accounts/CNoAccountSetDlg.h"
#include "accounts/CProvinceDlg.h"
#include "accounts/LessonsPage.h"
#include "accounts/UserStore.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "UrlCatcher.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QString kNoAccountSet = QStringLiteral("系统还没有创建账套，请管理员登录先建立一个账套！");
const QString kNoUserName = QStringLiteral("请输入用户名！");
const QString kNotAuthorised = QStringLiteral("该用户不是账套授权用户，请重新输入或跟管理员联系！");
const QString kWrongPassword = QStringLiteral("输入口令错误，请重新输入口令！");
const QString kWrongPasswordCaption = QStringLiteral("用户口令错误");

// A system user with a plain stored password, as older installations hold
// them (matched without hashing, which keeps the tests quick).
void AddPlainUser(const QString& name, const QString& password)
{
    ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Name", name));
    ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Password", password));
}

void SetUsers(TempProgram& program, const QString& set, const QString& users, const QString& levels)
{
    program.MakeAccountSet(set);
    const QString file = CAccountSetInfo().GetInfoPath(set);
    ASSERT_TRUE(Profile::WriteString(file, set, "Users", users));
    ASSERT_TRUE(Profile::WriteString(file, set, "Levels", levels));
}

// No administrator's password anywhere.
void ClearAdministratorPassword() { OpenRegistry()->remove("Init"); }

class Login : public testing::Test {
protected:
    void SetUp() override
    {
        ClearAdministratorPassword();
        AddPlainUser(QStringLiteral("张三"), QStringLiteral("Pw1"));
        AddPlainUser(QStringLiteral("ABC"), QStringLiteral("x"));
        AddPlainUser(QStringLiteral("李四"), QString());
        AddPlainUser(QStringLiteral("王五"), QString());
        AddPlainUser(QStringLiteral("负"), QString());
        // 40000 does not fit a signed 16-bit mask: it reads as 40000 - 65536.
        SetUsers(m_program, QStringLiteral("甲"), QStringLiteral("张三,abc,ghost,李四,负"),
                 QStringLiteral("15,3,7,x2,40000"));
        // Levels shorter than Users.
        SetUsers(m_program, QStringLiteral("乙"), QStringLiteral("张三,李四"), QStringLiteral("9"));
    }

    TempProgram m_program;
};

TEST_F(Login, DecisionTable)
{
    const struct {
        const char* what;
        const char* user;
        const char* password;
        const char* set;
        LoginDecision::Kind kind;
        QString message;
        QString caption;
        int rights;
    } rows[] = {
        {"a user before any set exists", "张三", "Pw1", "", LoginDecision::Refused, kNoAccountSet, {}, 0},
        {"no user name", "", "", "甲", LoginDecision::Refused, kNoUserName, {}, 0},
        {"system user not listed in the set", "王五", "", "甲", LoginDecision::Refused, kNotAuthorised, {}, 0},
        {"listed but no longer a system user", "ghost", "", "甲", LoginDecision::Refused, kNotAuthorised, {}, 0},
        {"not the administrator's exact name", " 管理员", "", "甲", LoginDecision::Refused, kNotAuthorised, {}, 0},
        {"wrong password", "张三", "Pw2", "甲", LoginDecision::Refused, kWrongPassword, kWrongPasswordCaption, 0},
        {"password without Latin case", "张三", "pW1", "甲", LoginDecision::LoggedIn, {}, {}, 15},
        {"name without Latin case", "Abc", "X", "甲", LoginDecision::LoggedIn, {}, {}, 3},
        {"level that is no number", "李四", "", "甲", LoginDecision::LoggedIn, {}, {}, 0},
        {"Levels shorter than Users", "李四", "", "乙", LoginDecision::LoggedIn, {}, {}, 0},
        {"negative mask", "负", "", "甲", LoginDecision::Refused,
         QStringLiteral("该用户的权限设置有误，请跟管理员联系！"), {}, 0},
        {"administrator without a set", "管理员", "", "", LoginDecision::NeedAccountSet, {}, {}, 0},
        {"administrator, no stored password", "管理员", "", "甲", LoginDecision::LoggedIn, {}, {}, 4095},
        {"administrator, wrong password", "管理员", "x", "甲", LoginDecision::Refused, kWrongPassword,
         kWrongPasswordCaption, 0},
    };
    for (const auto& row : rows) {
        const LoginDecision d = CLoginDlg::Decide(QString::fromUtf8(row.user), QString::fromUtf8(row.password),
                                                  QString::fromUtf8(row.set));
        EXPECT_EQ(d.kind, row.kind) << row.what;
        EXPECT_EQ(d.message, row.message) << row.what;
        EXPECT_EQ(d.caption, row.caption) << row.what;
        if (row.kind == LoginDecision::LoggedIn) {
            EXPECT_EQ(d.rights, row.rights) << row.what;
        }
    }
}

TEST_F(Login, RightsAreTheLevelAtTheUsersPositionInSixteenBits)
{
    const struct {
        const char* user;
        bool listed;
        int rights;
    } rows[] = {{"张三", true, 15}, {"ABC", true, 3}, {"ghost", true, 7}, {"李四", true, 0},
                {"负", true, 40000 - 65536}, {"王五", false, 0}};
    for (const auto& row : rows) {
        std::int16_t rights = 0;
        EXPECT_EQ(CLoginDlg::CheckAccountSetUser(QString::fromUtf8(row.user), QStringLiteral("甲"), rights), row.listed)
            << row.user;
        if (row.listed) {
            EXPECT_EQ(rights, row.rights) << row.user;
        }
    }
}

TEST_F(Login, AdministratorsStoredPasswordMatchesExactly)
{
    ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("Adm1n")));
    EXPECT_EQ(CLoginDlg::Decide(kAdministratorName, QStringLiteral("adm1n"), QStringLiteral("甲")).message,
              kWrongPassword);
    const LoginDecision d = CLoginDlg::Decide(kAdministratorName, QStringLiteral("Adm1n"), QStringLiteral("甲"));
    EXPECT_EQ(d.kind, LoginDecision::LoggedIn);
    EXPECT_EQ(d.rights, kAdministratorRights);
}

TEST_F(Login, UserListOffersListedSystemUsersAsWrittenInTheSet)
{
    QStringList users;
    CLoginDlg::ListAccountSetUsers(QStringLiteral("甲"), users);
    // ghost has left the users file; abc keeps the set's spelling.
    EXPECT_EQ(users, (QStringList{QStringLiteral("张三"), QStringLiteral("abc"), QStringLiteral("李四"),
                                  QStringLiteral("负")}));
    CLoginDlg::ListAccountSetUsers(QStringLiteral("无此账套"), users);
    EXPECT_TRUE(users.isEmpty());
}

TEST_F(Login, NamesBeyondTheCheckedLengthAreOfferedButRefused)
{
    // 150 names of five characters with their commas fill 750 characters:
    // the last name starts past the 599 that the check reads but within the
    // 1023 that the user list reads.
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
    names << QStringLiteral("末位");
    AddPlainUser(QStringLiteral("末位"), QString());
    SetUsers(m_program, QStringLiteral("丙"), names.join(','), QString());
    ASSERT_GT(names.join(',').indexOf(QStringLiteral("末位")), CLoginDlg::kCheckedUsersChars);

    QStringList users;
    CLoginDlg::ListAccountSetUsers(QStringLiteral("丙"), users);
    EXPECT_EQ(users, QStringList{QStringLiteral("末位")});
    std::int16_t rights = 0;
    EXPECT_FALSE(CLoginDlg::CheckAccountSetUser(QStringLiteral("末位"), QStringLiteral("丙"), rights));
    EXPECT_EQ(CLoginDlg::Decide(QStringLiteral("末位"), QString(), QStringLiteral("丙")).message, kNotAuthorised);
}

TEST_F(Login, DialogListsSetsAndTheChosenSetsUsers)
{
    CLoginDlg dialog;
    CExtComboBox* sets = dialog.AccountSetCombo();
    ASSERT_EQ(sets->count(), 2);
    EXPECT_TRUE(sets->isEnabled());
    EXPECT_EQ(sets->currentIndex(), 0);
    const int index = sets->findText(QStringLiteral("乙"));
    ASSERT_GE(index, 0);
    sets->setCurrentIndex(index);
    dialog.OnSelChangeAccountSet();
    CExtComboBox* users = dialog.UserCombo();
    ASSERT_EQ(users->count(), 3);
    EXPECT_EQ(users->itemText(0), kAdministratorName);
    EXPECT_EQ(users->currentText(), kAdministratorName);
    EXPECT_EQ(users->itemText(1), QStringLiteral("张三"));
    EXPECT_EQ(users->itemText(2), QStringLiteral("李四"));
}

// The label on the left of a field, in the dialog's grid of fields.
QString LabelBeside(QWidget* field)
{
    auto* grid = field->parentWidget()->findChild<QGridLayout*>();
    if (!grid)
        return QString();
    const int index = grid->indexOf(field);
    if (index < 0)
        return QString();
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QLayoutItem* item = grid->itemAtPosition(row, column - 1);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

TEST_F(Login, EveryFieldsLabelEndsWithAColon)
{
    CLoginDlg dialog;
    const struct {
        QWidget* field;
        QString label;
    } rows[] = {
        {dialog.AccountSetCombo(), QStringLiteral("账  套:")},
        {dialog.UserCombo(), QStringLiteral("用户名:")},
        {dialog.PasswordEdit(), QStringLiteral("口  令:")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LabelBeside(row.field), row.label);
}

TEST_F(Login, DialogLogsInWithTheNameAsTypedAndStaysOpenOnRefusal)
{
    CLoginDlg dialog;
    dialog.AccountSetCombo()->setCurrentIndex(dialog.AccountSetCombo()->findText(QStringLiteral("甲")));
    dialog.OnSelChangeAccountSet();
    dialog.UserCombo()->setEditText(QStringLiteral("张三"));
    dialog.PasswordEdit()->setText(QStringLiteral("bad"));
    {
        MessageLog log;
        dialog.OnOK();
        ASSERT_EQ(log.Messages().size(), 1);
        EXPECT_EQ(log.Messages().front().text, kWrongPassword);
        EXPECT_EQ(log.Messages().front().caption, kWrongPasswordCaption);
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.UserCombo()->currentText(), QStringLiteral("张三"));
    dialog.UserCombo()->setEditText(QStringLiteral("abC"));
    dialog.PasswordEdit()->setText(QStringLiteral("X"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strUserName, QStringLiteral("abC"));
    EXPECT_EQ(dialog.m_nRights, 3);
    EXPECT_EQ(dialog.m_strAccountSet, QStringLiteral("甲"));
}

// The prompt runs the new-account-set dialog, which runs the province picker:
// each is answered by pressing its "确定".
int PressOk(QDialog& d)
{
    if (auto* prompt = qobject_cast<CNoAccountSetDlg*>(&d))
        prompt->OnOK();
    else if (auto* create = qobject_cast<CNewAccountSetDlg*>(&d)) {
        create->Edits().Edit(AccountSetFieldEdits::Name)->setText(QStringLiteral("首个账套"));
        create->OnOK();
    } else if (auto* provinces = qobject_cast<CProvinceDlg*>(&d))
        provinces->OnOK();
    else if (auto* first = qobject_cast<CChangePasswordDlg*>(&d)) {
        for (const char* id : {"1001", "1002"})
            first->findChild<QLineEdit*>(QString::fromLatin1(id))->setText(QStringLiteral("新口令"));
        first->OnOK();
    }
    return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
}

TEST(LoginWithoutAccountSets, UserIsToldToWaitForTheAdministrator)
{
    TempProgram program;
    AddPlainUser(QStringLiteral("张三"), QString());
    CLoginDlg dialog;
    EXPECT_FALSE(dialog.AccountSetCombo()->isEnabled());
    dialog.UserCombo()->setEditText(QStringLiteral("张三"));
    MessageLog log;
    dialog.OnOK();
    EXPECT_EQ(log.Texts(), QStringList{kNoAccountSet});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(LoginWithoutAccountSets, AdministratorCreatesTheFirstSetAndIsLoggedIn)
{
    TempProgram program;
    ClearAdministratorPassword();
    CLoginDlg dialog;
    // Without a set there is no user list: the administrator types his name.
    EXPECT_EQ(dialog.UserCombo()->count(), 0);
    dialog.UserCombo()->setEditText(kAdministratorName);
    {
        // Giving up at the first password leaves the login open and makes nothing.
        ModalLog modals;
        dialog.OnOK();
        EXPECT_EQ(modals.Dialogs(), QStringList{"CChangePasswordDlg"});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.AccountSetCombo()->count(), 0);
    }
    ModalLog modals(PressOk);
    dialog.OnOK();
    EXPECT_EQ(modals.Dialogs(),
              (QStringList{"CChangePasswordDlg", "CNoAccountSetDlg", "CNewAccountSetDlg", "CProvinceDlg"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The administrator had no password: he has set one on the way in.
    EXPECT_FALSE(AdministratorPasswordIsEmpty());
    EXPECT_TRUE(AdministratorPasswordMatches(QStringLiteral("新口令")));
    EXPECT_EQ(dialog.m_strUserName, kAdministratorName);
    EXPECT_EQ(dialog.m_nRights, 4095);
    EXPECT_EQ(dialog.m_strAccountSet, QStringLiteral("首个账套"));
    EXPECT_EQ(dialog.AccountSetCombo()->currentText(), QStringLiteral("首个账套"));
    EXPECT_TRUE(QFileInfo(program.Home() + "/帐套/首个账套/记录").isDir());
}

TEST(LoginLessons, ButtonOpensTheLessonsPageOfTheSetSite)
{
    TempProgram program;
    OpenRegistry()->remove(kLessonsSiteSetting);
    CLoginDlg dialog;
    UrlCatcher catcher;
    dialog.LessonsButton()->click();
    OpenRegistry()->setValue(kLessonsSiteSetting, QStringLiteral("http://lessons.example.org/"));
    dialog.LessonsButton()->click();
    OpenRegistry()->remove(kLessonsSiteSetting);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(kDefaultLessonsSite + QStringLiteral("/lesson_download.asp")));
    EXPECT_EQ(catcher.opened[1], QUrl(QStringLiteral("http://lessons.example.org/lesson_download.asp")));
}

} // namespace

