#include "accounts/CUserManageDlg.h"

#include "accounts/CAddUserDlg.h"
#include "accounts/CModifyUserDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

CUserManageDlg::CUserManageDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("用户管理"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 10);

    auto* frame = new CExtGroupBox(QStringLiteral("系统用户列表"));
    auto* frameLayout = new QVBoxLayout(frame);
    m_pList = new QListWidget;
    m_pList->setObjectName(QString::number(IDC_USER_LIST));
    m_pList->setMinimumSize(180, 200);
    frameLayout->addWidget(m_pList);
    outer->addWidget(frame, 1);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const QString& text, int id) {
        auto* button = new CExtButton(text);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    auto* add = addButton(QStringLiteral("添加"), IDC_ADD);
    auto* modify = addButton(QStringLiteral("修改"), IDC_MODIFY);
    auto* remove = addButton(QStringLiteral("删除"), IDC_DELETE);
    buttons->addStretch();
    auto* close = addButton(QStringLiteral("关闭"), IDCANCEL);
    outer->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CUserManageDlg::OnAdd);
    connect(modify, &QPushButton::clicked, this, &CUserManageDlg::OnModify);
    connect(remove, &QPushButton::clicked, this, &CUserManageDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CUserManageDlg::OnSelChange);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CUserManageDlg::OnDblClk);

    m_model.Load();
    Refill();
}

CUserManageDlg::~CUserManageDlg() = default;

void CUserManageDlg::Refill()
{
    const QSignalBlocker blocker(m_pList);
    m_pList->clear();
    m_pList->addItems(m_model.Names());
    m_pList->setCurrentRow(m_model.Selection());
}

void CUserManageDlg::OnSelChange() { m_model.Select(m_pList->currentRow()); }

void CUserManageDlg::OnAdd()
{
    CAddUserDlg dialog(this);
    dialog.m_pManageDlg = this;
    if (RunModal(dialog) != IDOK)
        return;
    m_model.ReloadAfterAdd();
    Refill();
}

void CUserManageDlg::OnModify()
{
    if (m_model.IsEmpty())
        return;
    CModifyUserDlg dialog(m_model.CurrentName(), this);
    if (RunModal(dialog) != IDOK)
        return;
    m_model.ReloadAfterModify();
    Refill();
}

void CUserManageDlg::OnDblClk()
{
    if (m_pList->currentRow() < 0)
        return;
    m_model.Select(m_pList->currentRow());
    CModifyUserDlg dialog(m_model.CurrentName(), this);
    RunModal(dialog);
}

void CUserManageDlg::OnDelete()
{
    if (m_model.IsEmpty())
        return;
    if (const std::optional<QString> refusal = m_model.DeleteRefusal()) {
        ShowMessage(*refusal, QString(), MB_OK, this);
        return;
    }
    if (ShowMessage(m_model.DeleteQuestion(), QStringLiteral("删除用户"), MB_OKCANCEL | MB_ICONWARNING, this) != IDOK)
        return;
    const UserManageModel::Deleted deleted = m_model.DeleteSelected();
    if (!deleted.message.isEmpty())
        ShowMessage(deleted.message, QStringLiteral("错误"), MB_OK | MB_ICONWARNING, this);
    if (deleted.removed)
        Refill();
}
