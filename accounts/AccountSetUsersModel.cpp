#include "accounts/AccountSetUsersModel.h"

#include "accounts/CAccountSetInfo.h"
#include "accounts/ListBoxOrder.h"
#include "accounts/UserStore.h"

#include <algorithm>

namespace {
bool ContainsName(const QStringList& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& listed) { return SameNameIgnoringLatinCase(listed, name); });
}
} // namespace

AccountSetUsersModel::AccountSetUsersModel(QString accountSet) : m_strAccountSet(std::move(accountSet)) {}

QList<AccountSetUser> AccountSetUsersModel::ReadAccountSetUsers() const
{
    QList<AccountSetUser> kept;
    for (const AccountSetUser& user : ReadAccountSetUserList(m_strAccountSet, kRightsDialogUserListChars)) {
        if (ContainsName(m_systemUsers, user.name))
            kept.append(user);
    }
    return kept;
}

void AccountSetUsersModel::Load()
{
    m_systemUsers = ListSystemUsers();
    m_rows.clear();
    QStringList setUsers;
    for (const AccountSetUser& user : ReadAccountSetUsers()) {
        m_rows.append({user.name, ColumnsFromMask(user.rights)});
        setUsers.append(user.name);
    }
    m_listEntries.clear();
    for (const QString& name : m_systemUsers) {
        // A name with "," would read back as other users; it cannot be granted.
        if (!ContainsName(setUsers, name) && FitsAccountSetUserList(name))
            m_listEntries.append(name);
    }
    m_listEntries = SortedForListBox(m_listEntries);
    m_listSelection = m_listEntries.isEmpty() ? -1 : 0;
    m_currentRow = m_rows.isEmpty() ? 0 : 1;
}

void AccountSetUsersModel::SetListSelection(int index)
{
    m_listSelection = index >= 0 && index < m_listEntries.size() ? index : -1;
}

void AccountSetUsersModel::SetColumns(int row, const RightsColumns& columns)
{
    if (row >= 1 && row <= m_rows.size())
        m_rows[row - 1].columns = columns;
}

bool AccountSetUsersModel::Add()
{
    if (m_listSelection < 0)
        return false;
    m_rows.append({m_listEntries.takeAt(m_listSelection), RightsColumns{}});
    if (m_listSelection >= m_listEntries.size())
        m_listSelection = int(m_listEntries.size()) - 1;
    m_currentRow = int(m_rows.size());
    return true;
}

bool AccountSetUsersModel::Remove()
{
    if (m_currentRow < 1 || m_currentRow > m_rows.size())
        return false;
    const Row row = m_rows.takeAt(m_currentRow - 1);
    m_listSelection = InsertSortedForListBox(m_listEntries, row.name);
    m_currentRow = std::min(m_currentRow, int(m_rows.size()));
    return true;
}

void AccountSetUsersModel::AddAll()
{
    if (m_listEntries.isEmpty())
        return;
    for (const QString& name : std::as_const(m_listEntries))
        m_rows.append({name, RightsColumns{}});
    m_listEntries.clear();
    m_listSelection = -1;
    m_currentRow = 1;
}

void AccountSetUsersModel::RemoveAll()
{
    for (const Row& row : std::as_const(m_rows))
        InsertSortedForListBox(m_listEntries, row.name);
    m_rows.clear();
    m_listSelection = m_listEntries.isEmpty() ? -1 : 0;
    m_currentRow = 0;
}

std::optional<QString> AccountSetUsersModel::Save()
{
    QList<AccountSetUser> users;
    for (const Row& row : std::as_const(m_rows))
        users.append({row.name, MaskFromColumns(row.columns)});
    if (!WriteAccountSetUserList(m_strAccountSet, users))
        return QStringLiteral("账套用户信息保存失败");
    return std::nullopt;
}
