#include "accounts/ChangePasswordForm.h"

#include "accounts/UserStore.h"
#include "core/Paths.h"
#include "platform/Messages.h"

namespace {
const QString kPasswordCaption = QStringLiteral("用户口令错误");
} // namespace

ChangePasswordForm::ChangePasswordForm(Purpose purpose)
    : m_firstAdministratorPassword(purpose == Purpose::FirstAdministratorPassword)
{
    userName = m_firstAdministratorPassword ? kAdministratorName : GetLoginUserName();
    if (!IsAdministrator())
        m_strStoredPassword = ReadUserEntry(userName).Password;
}

bool ChangePasswordForm::IsAdministrator() const { return userName == kAdministratorName; }

bool ChangePasswordForm::OldPasswordNeeded() const { return !m_firstAdministratorPassword; }

// Without the old password only while none is stored: once one is (another
// copy of the program may have set it), the old one is asked for as always.
bool ChangePasswordForm::FirstPasswordNow() const
{
    return m_firstAdministratorPassword && AdministratorPasswordIsEmpty();
}

int ChangePasswordForm::SavePassword(const QString& name, const QString& password) const
{
    if (!IsSystemUser(name))
        return -1;
    return WriteUserPassword(name, password) ? 0 : -2;
}

bool ChangePasswordForm::Confirm(QWidget* parent)
{
    const auto refuse = [parent](const QString& text, const QString& caption = kPasswordCaption) {
        ShowMessage(text, caption, MB_OK, parent);
        return false;
    };
    const QString wrongOld = QStringLiteral("输入旧口令错误，请重新输入旧口令！");
    const QString newDiffers = QStringLiteral("新口令不一致，请重新输入新口令！");
    const QString saveFailed = QStringLiteral("用户信息保存失败");

    if (IsAdministrator()) {
        if (FirstPasswordNow()) {
            if (newPassword.isEmpty())
                return refuse(QStringLiteral("管理员口令不能为空，请输入新口令！"));
        } else if (!AdministratorPasswordMatches(oldPassword)) {
            return refuse(wrongOld);
        }
        if (newPassword != confirmation)
            return refuse(newDiffers);
        if (!WriteAdministratorPassword(newPassword)) {
            ShowMessage(saveFailed, QStringLiteral("错误"), MB_OK | MB_ICONWARNING, parent);
            return false;
        }
        return true;
    }

    if (!UserPasswordMatches(oldPassword, m_strStoredPassword))
        return refuse(wrongOld);
    if (newPassword != confirmation)
        return refuse(newDiffers);
    switch (SavePassword(userName, newPassword)) {
    case -1:
        ShowMessage(QStringLiteral("用户") + userName + QStringLiteral("已被删除，不能更改口令！"), QString(), MB_OK, parent);
        return false;
    case -2:
        ShowMessage(saveFailed, QStringLiteral("错误"), MB_OK | MB_ICONWARNING, parent);
        return false;
    default:
        return true;
    }
}
