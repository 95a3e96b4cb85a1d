#include "view/CShortBarDlgModel.h"

#include "platform/Messages.h"
#include "view/AccountSetRelativePath.h"

#include <utility>

namespace {

// The name a stored path shows: after its last "\" (the whole path when that
// stands first or is missing), cut before its last "." unless that stands first.
QString BillNameOf(const QString& stored)
{
    const int slash = stored.lastIndexOf(QLatin1Char('\\'));
    QString name = slash > 0 ? stored.mid(slash + 1) : stored;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

} // namespace

int CShortBarDlgModel::IconOfImage(int image)
{
    const int icon = image - 1;
    return icon >= 0 && icon < kIconItems ? icon : kNoIcon;
}

void CShortBarDlgModel::Load()
{
    m_rows = ReadShortBarButtons();
    for (SHORTBARBUTTON& row : m_rows)
        row.nCommand = 0;
    m_nSel = -1;
    DisableRowButtons();
}

void CShortBarDlgModel::OnChoose(const QString& fullPath)
{
    if (fullPath.isEmpty())
        return;
    m_strPath = ToAccountSetRelative(fullPath);
    m_strBillName = BillNameOf(m_strPath);
    if (const QString shortName = DefaultShortName(m_strBillName); !shortName.isEmpty())
        m_strShortName = shortName;
}

bool CShortBarDlgModel::OnAdd(QWidget* parent)
{
    if (m_strBillName.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择票据后再添加。"), QStringLiteral("提示"), MB_OK | MB_ICONINFORMATION, parent);
        return false;
    }
    m_bAdding = true;
    m_rows.push_back({m_strPath, m_strBillName, m_strShortName, ImageOfIcon(m_nIcon), 0});
    // Setting the new row's texts reports it as changed: it becomes the
    // selection, while the edits keep what the user typed.
    OnRowChanged(RowCount() - 1);
    DisableRowButtons();
    m_bAdding = false;
    return true;
}

void CShortBarDlgModel::OnDelete()
{
    if (!HasSelection())
        return;
    m_rows.erase(m_rows.begin() + m_nSel);
    if (m_rows.empty()) {
        m_nSel = -1;
        DisableRowButtons();
        return;
    }
    // Renumbering sets every row's position text, the last row's last.
    OnRowChanged(RowCount() - 1);
}

void CShortBarDlgModel::OnMoveUp()
{
    if (HasSelection() && m_nSel >= 1)
        Move(m_nSel - 1);
}

void CShortBarDlgModel::OnMoveDown()
{
    if (HasSelection() && m_nSel < RowCount() - 1)
        Move(m_nSel + 1);
}

void CShortBarDlgModel::Move(int neighbour)
{
    m_bMoving = true;
    std::swap(m_rows[m_nSel], m_rows[neighbour]);
    m_nSel = neighbour;
    m_bCanMoveUp = m_nSel > 0;
    m_bCanMoveDown = m_nSel != RowCount() - 1;
    m_bCanModify = false;
    m_bMoving = false;
}

void CShortBarDlgModel::OnModify()
{
    if (!HasSelection())
        return;
    SHORTBARBUTTON& row = m_rows[m_nSel];
    row.strDescription = m_strBillName;
    row.strShortName = m_strShortName;
    row.strFile = m_strPath;
    row.nImage = ImageOfIcon(m_nIcon);
    OnRowChanged(m_nSel);
}

void CShortBarDlgModel::OnRowChanged(int row)
{
    if (m_bMoving || row < 0 || row >= RowCount())
        return;
    m_nSel = row;
    m_bCanMoveUp = row != 0;
    m_bCanMoveDown = row != RowCount() - 1;
    m_bCanDelete = true;
    m_bCanModify = true;
    if (m_bAdding)
        return;
    const SHORTBARBUTTON& shown = m_rows[row];
    m_strBillName = shown.strDescription;
    m_strShortName = shown.strShortName;
    m_strPath = shown.strFile;
    m_nIcon = IconOfImage(shown.nImage);
}

bool CShortBarDlgModel::OnOK(QWidget* parent) const
{
    if (WriteShortBarButtons(m_rows))
        return true;
    ShowMessage(QStringLiteral("快速选择栏未能保存：无法写入文件“%1”。请检查该文件及其所在文件夹是否可写，然后再试。")
                    .arg(ShortBarFilePath()),
                QString(), MB_OK | MB_ICONWARNING, parent);
    return false;
}

void CShortBarDlgModel::DisableRowButtons()
{
    m_bCanMoveUp = m_bCanMoveDown = m_bCanDelete = m_bCanModify = false;
}
