#include "accounts/UserManageModel.h"

#include "accounts/AccountSetUsers.h"
#include "accounts/ListBoxOrder.h"
#include "accounts/UserStore.h"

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

std::optional<QString> UserManageModel::DeleteRefusal() const
{
    if (!m_names.isEmpty() && m_selection < 0)
        return QStringLiteral("用户信息错误");
    return std::nullopt;
}

QString UserManageModel::DeleteQuestion() const
{
    const QString name = m_selection >= 0 ? m_names[m_selection] : QString();
    return QStringLiteral("您确认删除用户") + name + QStringLiteral("吗？");
}

UserManageModel::Deleted UserManageModel::DeleteSelected()
{
    if (m_names.isEmpty() || DeleteRefusal())
        return {};
    const int index = m_selection;
    const Deleted result = DeleteUser(m_names[index]);
    if (!result.removed)
        return result;
    m_names.removeAt(index);
    m_selection = -1;
    m_strCurName.clear();
    Select(std::min(index, int(m_names.size()) - 1));
    return result;
}

UserManageModel::Deleted UserManageModel::DeleteUser(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (!RemoveUser(name))
        return {false, QStringLiteral("用户信息保存失败")};
    // A user given this name later must not inherit the rights of this one.
    const QStringList failed = RemoveUserFromAccountSets(name);
    if (!failed.isEmpty())
        return {true, QStringLiteral("用户已删除，但以下账套的用户权限保存失败：") + failed.join(QStringLiteral("、"))};
    return {true, QString()};
}
