#include "accounts/ModifyUserForm.h"

#include "accounts/UserStore.h"
#include "platform/Messages.h"

bool ModifyUserForm::SaveUser(const QString& userName, const QString& userPassword) const
{
    return WriteUser(userName, userPassword);
}

bool ModifyUserForm::Confirm(QWidget* parent)
{
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("请输入完整信息！"), QString(), MB_OK, parent);
        return false;
    }
    if (password != confirmation) {
        ShowMessage(QStringLiteral("用户口令不一致，请重新输入用户口令"), QStringLiteral("用户口令错误"), MB_OK, parent);
        return false;
    }
    if (!SaveUser(name, password)) {
        ShowMessage(QStringLiteral("用户信息保存失败"), QStringLiteral("错误"), MB_OK | MB_ICONWARNING, parent);
        return false;
    }
    return true;
}
