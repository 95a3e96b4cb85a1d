#include "view/CPickTemplateDlg.h"

#include "controls/CExtButton.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "view/AccountSetRelativePath.h"
#include "view/CTemplateTree.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("SelectCheque");
const QString kKey = QStringLiteral("LastCheque");

QString SettingsFile() { return GetAccountSetPath() + '/' + kAccountSetSettingsFile; }

} // namespace

QString ReadLastCheque() { return FromAccountSetRelative(Profile::GetString(SettingsFile(), kSection, kKey)); }

bool WriteLastCheque(const QString& fullPath)
{
    return Profile::WriteString(SettingsFile(), kSection, kKey, ToAccountSetRelative(fullPath));
}

CPickTemplateDlg::CPickTemplateDlg(QWidget* parent)
    : CExtDialog(parent),
      m_tree(new CTemplateTree(this)),
      m_btnOK(new CExtButton(QStringLiteral("确定"), this)),
      m_btnCancel(new CExtButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("请选择票据"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    m_btnOK->setDefault(true);
    resize(333, 405);  // 222 x 249 dialog units of the 9-point font

    connect(m_btnOK, &CExtButton::clicked, this, &CPickTemplateDlg::OnOK);
    connect(m_btnCancel, &CExtButton::clicked, this, &CPickTemplateDlg::OnCancel);
    connect(m_tree, &CTemplateTree::TemplateChosen, this, &CPickTemplateDlg::OnOK);

    FillTree();
    const QString last = ReadLastCheque();
    if (!last.isEmpty())
        m_tree->SelectItem(m_tree->FindItemByPath(last));
}

CPickTemplateDlg::~CPickTemplateDlg() = default;

void CPickTemplateDlg::FillTree()
{
    m_tree->m_bOpenInView = false;
    m_tree->ReloadTree();
}

void CPickTemplateDlg::OnOK()
{
    QTreeWidgetItem* item = m_tree->SelectedItem();
    if (item && m_tree->IsFolder(item)) {
        m_strPath.clear();
        done(IDCANCEL);
        return;
    }
    m_strPath = m_tree->GetItemPath(item);
    if (!m_strPath.isEmpty())
        WriteLastCheque(m_strPath);
    done(IDOK);
}

void CPickTemplateDlg::OnCancel() { done(IDCANCEL); }

void CPickTemplateDlg::reject() {}
