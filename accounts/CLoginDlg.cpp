#include "accounts/CLoginDlg.h"

#include "accounts/AccountSetUsers.h"
#include "accounts/CChangePasswordDlg.h"
#include "accounts/CNoAccountSetDlg.h"
#include "accounts/LessonsPage.h"
#include "accounts/UserStore.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QGridLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNoAccountSet = QStringLiteral("系统还没有创建账套，请管理员登录先建立一个账套！");
const QString kNoUserName = QStringLiteral("请输入用户名！");
const QString kNotAuthorised = QStringLiteral("该用户不是账套授权用户，请重新输入或跟管理员联系！");
const QString kWrongPassword = QStringLiteral("输入口令错误，请重新输入口令！");
const QString kWrongPasswordCaption = QStringLiteral("用户口令错误");
const QString kBadRights = QStringLiteral("该用户的权限设置有误，请跟管理员联系！");

LoginDecision Refusal(const QString& message, const QString& caption = QString())
{
    LoginDecision d;
    d.kind = LoginDecision::Refused;
    d.message = message;
    d.caption = caption;
    return d;
}

LoginDecision LoggedIn(std::int16_t rights)
{
    LoginDecision d;
    d.kind = LoginDecision::LoggedIn;
    d.rights = rights;
    return d;
}

QLabel* BlackLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}
} // namespace

LoginDecision CLoginDlg::Decide(const QString& user, const QString& password, const QString& accountSet)
{
    if (user != kAdministratorName) {
        if (accountSet.isEmpty())
            return Refusal(kNoAccountSet);
        if (user.isEmpty())
            return Refusal(kNoUserName);
        std::int16_t rights = 0;
        if (!IsSystemUser(user) || !CheckAccountSetUser(user, accountSet, rights))
            return Refusal(kNotAuthorised);
        if (!UserPasswordMatches(password, ReadUserPassword(user)))
            return Refusal(kWrongPassword, kWrongPasswordCaption);
        // The program refuses negative rights wherever it takes them.
        if (rights < 0)
            return Refusal(kBadRights);
        return LoggedIn(rights);
    }
    if (!AdministratorPasswordMatches(password))
        return Refusal(kWrongPassword, kWrongPasswordCaption);
    if (accountSet.isEmpty()) {
        LoginDecision d;
        d.kind = LoginDecision::NeedAccountSet;
        return d;
    }
    return LoggedIn(std::int16_t(kAdministratorRights));
}

bool CLoginDlg::CheckAccountSetUser(const QString& user, const QString& accountSet, std::int16_t& rights)
{
    for (const AccountSetUser& listed : ReadAccountSetUserList(accountSet, kCheckedUsersChars)) {
        if (SameNameIgnoringLatinCase(listed.name, user)) {
            // Masks are 16 bits wide.
            rights = std::int16_t(listed.rights);
            return true;
        }
    }
    return false;
}

QString CLoginDlg::ReadUserPassword(const QString& user)
{
    return Profile::GetString(UsersFilePath(), user, QStringLiteral("Password"), QString(), kPasswordChars);
}

void CLoginDlg::ListAccountSetUsers(const QString& accountSet, QStringList& users)
{
    users.clear();
    const QStringList systemUsers = ListSystemUsers();
    for (const AccountSetUser& listed : ReadAccountSetUserList(accountSet, kUserListChars)) {
        const bool known = std::any_of(systemUsers.cbegin(), systemUsers.cend(),
                                       [&](const QString& s) { return SameNameIgnoringLatinCase(s, listed.name); });
        if (known)
            users << listed.name;
    }
}

CLoginDlg::CLoginDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("用户登录"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_cboAccountSet = new CExtComboBox(this);
    m_cboUser = new CExtComboBox(this);
    m_cboUser->setEditable(true);
    m_edtPassword = new CExtEdit(this);
    m_edtPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(BlackLabel(QStringLiteral("账  套:"), this), 0, 0);
    grid->addWidget(m_cboAccountSet, 0, 1);
    grid->addWidget(BlackLabel(QStringLiteral("用户名:"), this), 1, 0);
    grid->addWidget(m_cboUser, 1, 1);
    grid->addWidget(BlackLabel(QStringLiteral("口  令:"), this), 2, 0);
    grid->addWidget(m_edtPassword, 2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_btnLessons = new CExtButton(QStringLiteral("入门学习"), this);
    auto* ok = new CExtButton(QStringLiteral("登录"), this);
    ok->setDefault(true);
    auto* cancel = new CExtButton(QStringLiteral("取消"), this);
    buttons->addWidget(m_btnLessons);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &CExtButton::clicked, this, &CLoginDlg::OnOK);
    connect(cancel, &CExtButton::clicked, this, &CLoginDlg::reject);
    connect(m_btnLessons, &CExtButton::clicked, this, &CLoginDlg::OnLessons);

    QStringList sets;
    m_info.ListAccountSets(sets);
    m_cboAccountSet->addItems(sets);
    if (!sets.isEmpty())
        m_cboAccountSet->setCurrentIndex(0);
    OnSelChangeAccountSet();
    if (m_cboAccountSet->count() == 0)
        m_cboAccountSet->setEnabled(false);
    connect(m_cboAccountSet, &CExtComboBox::activated, this, &CLoginDlg::OnSelChangeAccountSet);
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::OnSelChangeAccountSet()
{
    if (m_cboAccountSet->currentIndex() < 0)
        return;
    m_strAccountSet = m_cboAccountSet->currentText();
    QStringList users;
    ListAccountSetUsers(m_strAccountSet, users);
    m_cboUser->clear();
    m_cboUser->addItem(kAdministratorName);
    m_cboUser->addItems(users);
    m_cboUser->setCurrentIndex(0);
}

void CLoginDlg::OnOK()
{
    const QString user = m_cboUser->currentText();
    const QString password = m_edtPassword->text();
    QString accountSet = m_cboAccountSet->currentIndex() < 0 ? QString() : m_cboAccountSet->currentText();
    LoginDecision decision = Decide(user, password, accountSet);
    // The administrator may not work without a password: the first time he
    // logs in he sets one, or stays at the login. A non-empty password that
    // was accepted already says the stored one is not empty, without a second
    // slow verification.
    if (decision.kind != LoginDecision::Refused && user == kAdministratorName && password.isEmpty() &&
        AdministratorPasswordIsEmpty()) {
        CChangePasswordDlg first(this, ChangePasswordForm::Purpose::FirstAdministratorPassword);
        if (RunModal(first) != IDOK)
            return;
    }
    if (decision.kind == LoginDecision::NeedAccountSet) {
        CNoAccountSetDlg prompt(this);
        if (RunModal(prompt) != IDOK || prompt.AccountSetName().isEmpty())
            return;
        accountSet = prompt.AccountSetName();
        m_cboAccountSet->addItem(accountSet);
        m_cboAccountSet->setCurrentIndex(m_cboAccountSet->count() - 1);
        // The administrator's password was checked above.
        decision.kind = LoginDecision::LoggedIn;
        decision.rights = std::int16_t(kAdministratorRights);
    }
    if (decision.kind == LoginDecision::Refused) {
        ShowMessage(decision.message, decision.caption, MB_OK, this);
        return;
    }
    m_strUserName = user;
    m_strAccountSet = accountSet;
    m_nRights = decision.rights;
    done(QDialog::Accepted);
}

void CLoginDlg::OnLessons() { OpenLessonsPage(); }
