#include "accounts/CAccountSetManageDlg.h"

#include "accounts/AccountSetCreation.h"
#include "accounts/AccountSetUsersLauncher.h"
#include "accounts/CNewAccountSetDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

CAccountSetManageDlg::CAccountSetManageDlg(QWidget* parent) : CExtDialog(parent), m_edits(this)
{
    setWindowTitle(QStringLiteral("账套管理"));
    auto* layout = new QHBoxLayout(this);
    auto* listFrame = new CExtGroupBox(QStringLiteral("账套列表"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    m_list = new QListWidget(listFrame);
    listLayout->addWidget(m_list);
    layout->addWidget(listFrame);

    auto* right = new QVBoxLayout;
    m_edits.Edit(AccountSetFieldEdits::Name)->setReadOnly(true);
    right->addWidget(m_edits.Frame());
    auto* buttons = new QHBoxLayout;
    m_btnNew = new CExtButton(QStringLiteral("新建"), this);
    m_btnSave = new CExtButton(QStringLiteral("保存修改"), this);
    m_btnDelete = new CExtButton(QStringLiteral("删除"), this);
    m_btnUsers = new CExtButton(QStringLiteral("用户权限"), this);
    auto* close = new CExtButton(QStringLiteral("关闭"), this);
    for (CExtButton* button : {m_btnNew, m_btnSave, m_btnDelete, m_btnUsers, close})
        buttons->addWidget(button);
    right->addLayout(buttons);
    layout->addLayout(right);

    connect(m_list, &QListWidget::currentRowChanged, this, &CAccountSetManageDlg::OnSelChange);
    connect(m_btnNew, &CExtButton::clicked, this, &CAccountSetManageDlg::OnNew);
    connect(m_btnSave, &CExtButton::clicked, this, &CAccountSetManageDlg::OnSave);
    connect(m_btnDelete, &CExtButton::clicked, this, &CAccountSetManageDlg::OnDelete);
    connect(m_btnUsers, &CExtButton::clicked, this, &CAccountSetManageDlg::OnUsers);
    connect(close, &CExtButton::clicked, this, &CAccountSetManageDlg::reject);

    m_model.Open();
    ShowModel();
}

CAccountSetManageDlg::~CAccountSetManageDlg() = default;

void CAccountSetManageDlg::ShowModel()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItems(m_model.Names());
    m_list->setCurrentRow(m_model.Selection());
    m_edits.SetFields(m_model.Fields());
}

void CAccountSetManageDlg::OnSelChange(int row)
{
    m_model.Select(row);
    m_edits.SetFields(m_model.Fields());
}

void CAccountSetManageDlg::OnNew()
{
    CNewAccountSetDlg dialog(this);
    if (RunModal(dialog) != IDOK || dialog.AccountSetName().isEmpty())
        return;
    m_model.AfterNew(dialog.AccountSetName());
    ShowModel();
}

void CAccountSetManageDlg::OnSave()
{
    const CAccountSetFields fields = m_edits.Fields();
    const std::optional<QString> problem = m_model.SaveChanges(fields);
    if (!problem)
        return;
    // An unsafe name is told plainly; a folder or file that failed as an error.
    if (*problem == AccountSetNameProblem(fields.Name))
        ShowMessage(*problem);
    else
        ShowMessage(*problem, CAccountSetManageModel::kErrorCaption, MB_OK | MB_ICONWARNING);
}

void CAccountSetManageDlg::OnDelete()
{
    if (const std::optional<QString> refusal = m_model.DeleteRefusal()) {
        ShowMessage(*refusal);
        return;
    }
    if (m_model.Delete())
        ShowModel();
}

void CAccountSetManageDlg::OnUsers()
{
    RunAccountSetUsersDialog(this, m_model.SelectedName());
}
