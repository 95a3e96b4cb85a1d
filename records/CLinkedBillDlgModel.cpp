#include "records/CLinkedBillDlgModel.h"

#include "model/CFormDoc.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// The template file keeps its linked bills on one line; a name that does not
// come back from that line as itself would turn into other names on saving.
bool SurvivesTemplateFile(const QString& name)
{
    CFormDoc scratch;
    scratch.m_arrLinkedBills = QStringList{name};
    scratch.BuildProperties();
    scratch.m_arrLinkedBills.clear();
    scratch.ParseProperties();
    return scratch.m_arrLinkedBills == QStringList{name};
}

// Inserts text after every entry that does not sort after it; its row.
int InsertSorted(QStringList& list, const QString& text)
{
    const auto at = std::upper_bound(list.begin(), list.end(), text, CLinkedBillDlgModel::LessThan);
    const int row = int(at - list.begin());
    list.insert(row, text);
    return row;
}

} // namespace

CLinkedBillDlgModel::CLinkedBillDlgModel(QStringList& linkedBills, const QStringList& offered)
    : m_arrLinked(linkedBills)
{
    for (const QString& bill : m_arrLinked)
        InsertSorted(m_entries, bill);
    for (const QString& name : offered)
        InsertSorted(m_offered, name);
    m_nCountAtOpen = int(m_arrLinked.size());
    // The first entry starts selected; an empty list leaves OK disabled.
    if (!m_entries.isEmpty()) {
        m_nSel = 0;
        m_bOkEnabled = true;
    }
}

bool CLinkedBillDlgModel::LessThan(const QString& a, const QString& b)
{
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

void CLinkedBillDlgModel::OnSelChange(int row)
{
    m_nSel = row >= 0 && row < m_entries.size() ? row : -1;
    if (m_nSel >= 0)
        m_bOkEnabled = true;
}

std::optional<QString> CLinkedBillDlgModel::Refusal(const QString& text)
{
    if (text.isEmpty() || SurvivesTemplateFile(text))
        return std::nullopt;
    return QStringLiteral("“%1”不能作为关联票据的名称：票据模板保存时会把它拆成几个名称。").arg(text);
}

int CLinkedBillDlgModel::OnAdd(const QString& text)
{
    if (text.isEmpty() || Refusal(text))
        return -1;
    m_arrLinked.append(text);
    const int row = InsertSorted(m_entries, text);
    // The selection stays on its entry, which may have moved down.
    if (m_nSel >= row)
        ++m_nSel;
    return row;
}

bool CLinkedBillDlgModel::OnOK()
{
    if (m_nSel < 0 || m_nSel >= m_entries.size())
        return false;
    m_strLinked = m_entries[m_nSel];
    return true;
}

void CLinkedBillDlgModel::OnCancel()
{
    while (m_arrLinked.size() > m_nCountAtOpen)
        m_arrLinked.removeLast();
}
