#include "accounts/AddUserForm.h"

#include "accounts/AccountSetUsers.h"
#include "accounts/UserStore.h"
#include "platform/Messages.h"

namespace {
const QString kPasswordCaption = QStringLiteral("用户口令错误");
} // namespace

bool AddUserForm::NameTaken(const QString& userName) const
{
    const QString wanted = userName.trimmed();
    // The users file compares section names without any letter case (which
    // takes in the Latin rule) and without blanks around them; a name it
    // cannot tell apart would overwrite that user's password.
    const auto taken = [&](const QStringList& names) {
        for (const QString& listed : names) {
            if (listed.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    // Another copy of the program may have added users since the list was read.
    return taken(listedNames) || taken(ListSystemUsers());
}

int AddUserForm::SaveUser(const QString& userName, const QString& userPassword) const
{
    if (NameTaken(userName))
        return -1;
    return WriteUser(userName, userPassword) ? 0 : -2;
}

bool AddUserForm::Confirm(QWidget* parent)
{
    const QString userName = name.left(kNameMaxChars).trimmed();
    const QString userPassword = password.left(kPasswordMaxChars);
    const QString userConfirmation = confirmation.left(kPasswordMaxChars);
    if (userName.isEmpty()) {
        ShowMessage(QStringLiteral("请输入完整信息！"), QString(), MB_OK, parent);
        return false;
    }
    if (!FitsAccountSetUserList(userName)) {
        ShowMessage(QStringLiteral("用户名称不能包含逗号“,”，请重新输入用户名！"), QString(), MB_OK, parent);
        return false;
    }
    if (userPassword != userConfirmation) {
        ShowMessage(QStringLiteral("用户口令不一致，请重新输入用户口令！"), kPasswordCaption, MB_OK, parent);
        return false;
    }
    switch (SaveUser(userName, userPassword)) {
    case -1:
        ShowMessage(QStringLiteral("用户名称冲突,请重新输入用户名！"), QString(), MB_OK, parent);
        return false;
    case -2:
        ShowMessage(QStringLiteral("用户信息保存失败"), QStringLiteral("错误"), MB_OK | MB_ICONWARNING, parent);
        return false;
    default:
        return true;
    }
}
