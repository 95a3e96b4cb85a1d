#include "accounts/CAccountSetManageModel.h"

#include "accounts/AccountSetCreation.h"
#include "core/Paths.h"

#include <algorithm>

const QString CAccountSetManageModel::kErrorCaption = QStringLiteral("错误");

namespace {
const QString kCurrentSetCannotGo = QStringLiteral("当前账套不能删除！");
constexpr int kMovedToRecycleFolder = 1;
} // namespace

void CAccountSetManageModel::ReadNames()
{
    m_info.ListAccountSets(m_names);
    // The list box keeps its entries sorted, letter case aside.
    std::sort(m_names.begin(), m_names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

void CAccountSetManageModel::SelectIndex(int index)
{
    if (index < 0 || index >= m_names.size()) {
        m_nSelection = -1;
        m_strSelected.clear();
        m_fields = CAccountSetFields();
        return;
    }
    m_nSelection = index;
    m_strSelected = m_names.at(index);
    m_fields = CAccountSetFields();
    m_info.ReadInfo(m_strSelected, m_fields);
}

void CAccountSetManageModel::Open()
{
    ReadNames();
    SelectIndex(m_names.isEmpty() ? -1 : 0);
}

void CAccountSetManageModel::Select(int index) { SelectIndex(index); }

void CAccountSetManageModel::AfterNew(const QString& newName)
{
    // The new set, wherever the file system lists it.
    ReadNames();
    int index = int(m_names.indexOf(newName));
    if (index < 0) {
        const auto found = std::find_if(m_names.cbegin(), m_names.cend(),
                                        [&](const QString& n) { return SameNameIgnoringLatinCase(n, newName); });
        index = found == m_names.cend() ? int(m_names.size()) - 1 : int(found - m_names.cbegin());
    }
    SelectIndex(index);
}

std::optional<QString> CAccountSetManageModel::SaveChanges(const CAccountSetFields& fields)
{
    // The name shown comes from the description file: it must not lead elsewhere.
    const QString problem = AccountSetNameProblem(fields.Name);
    if (!problem.isEmpty())
        return problem;
    QString error;
    if (!CreateAccountSetFolders(fields.Name, &error))
        return error;
    if (!m_info.WriteInfo(fields))
        return kAccountSetSaveFailed;
    m_fields = fields;
    return std::nullopt;
}

std::optional<QString> CAccountSetManageModel::DeleteRefusal() const
{
    if (!m_names.isEmpty() && m_nSelection >= 0 && SameNameIgnoringLatinCase(m_strSelected, GetAccountSetName()))
        return kCurrentSetCannotGo;
    return std::nullopt;
}

bool CAccountSetManageModel::Delete()
{
    if (m_names.isEmpty() || m_nSelection < 0 || DeleteRefusal())
        return false;
    // Only a set that really went to the recycle folder leaves the list.
    if (m_info.DeleteAccountSet(m_names.at(m_nSelection)) != kMovedToRecycleFolder)
        return false;
    const int index = m_nSelection;
    m_names.removeAt(index);
    SelectIndex(std::min(index, int(m_names.size()) - 1));
    return true;
}
