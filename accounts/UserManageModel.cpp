#include "accounts/UserManageModel.h"

#include "accounts/AccountSetUsers.h"
#include "accounts/ListBoxOrder.h"
#include "accounts/UserStore.h"
#include "platform/Messages.h"

#include <algorithm>

void UserManageModel::Load()
{
    m_names = SortedForListBox(ListSystemUsers());
    m_selection = -1;
    m_strCurName.clear();
    if (!m_names.isEmpty())
        Select(0);
}

void UserManageModel::Select(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    m_selection = index;
    m_strCurName = m_names[index];
}

void UserManageModel::SelectName(const QString& name)
{
    const int index = int(m_names.indexOf(name));
    if (index >= 0)
        Select(index);
}

void UserManageModel::ReloadAfterAdd()
{
    const QStringList users = ListSystemUsers();
    m_names = SortedForListBox(users);
    m_selection = -1;
    if (!users.isEmpty())
        SelectName(users.last());
}

void UserManageModel::ReloadAfterModify()
{
    const QString remembered = m_strCurName;
    m_names = SortedForListBox(ListSystemUsers());
    m_selection = -1;
    SelectName(remembered);
}

int UserManageModel::DeleteSelected(QWidget* owner)
{
    if (m_names.isEmpty())
        return -1;
    const int index = m_selection;
    const QString name = index >= 0 ? m_names[index] : QString();
    const int result = DeleteUser(owner, name);
    if (result != 0)
        return result;
    m_names.removeAt(index);
    m_selection = -1;
    m_strCurName.clear();
    Select(std::min(index, int(m_names.size()) - 1));
    return result;
}

int UserManageModel::DeleteUser(QWidget* owner, const QString& name)
{
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("用户信息错误"), QString(), MB_OK, owner);
        return -1;
    }
    const QString question = QStringLiteral("您确认删除用户") + name + QStringLiteral("吗？");
    if (ShowMessage(question, QStringLiteral("删除用户"), MB_OKCANCEL | MB_ICONWARNING, owner) != IDOK)
        return -1;
    if (!RemoveUser(name)) {
        ShowMessage(QStringLiteral("用户信息保存失败"), QStringLiteral("错误"), MB_OK | MB_ICONWARNING, owner);
        return -1;
    }
    // A user given this name later must not inherit the rights of this one.
    const QStringList failed = RemoveUserFromAccountSets(name);
    if (!failed.isEmpty()) {
        ShowMessage(QStringLiteral("用户已删除，但以下账套的用户权限保存失败：") + failed.join(QStringLiteral("、")),
                    QStringLiteral("错误"), MB_OK | MB_ICONWARNING, owner);
    }
    return 0;
}
