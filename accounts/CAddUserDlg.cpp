#include "accounts/CAddUserDlg.h"

#include "accounts/CUserManageDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CAddUserDlg::CAddUserDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("添加用户"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    const auto addEdit = [&](const QString& label, int id, int maxChars, bool password) {
        auto* edit = new CExtEdit;
        edit->setObjectName(QString::number(id));
        edit->setMaxLength(maxChars);
        if (password)
            edit->setEchoMode(QLineEdit::Password);
        form->addRow(label, edit);
        return edit;
    };
    m_pName = addEdit(QStringLiteral("用户名称："), IDC_USER_NAME, AddUserForm::kNameMaxChars, false);
    m_pPassword = addEdit(QStringLiteral("用户口令："), IDC_PASSWORD, AddUserForm::kPasswordMaxChars, true);
    m_pConfirmation = addEdit(QStringLiteral("确认口令："), IDC_CONFIRMATION, AddUserForm::kPasswordMaxChars, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new CExtButton(QStringLiteral("确定"));
    ok->setObjectName(QString::number(IDC_CONFIRM));
    ok->setDefault(true);
    auto* cancel = new CExtButton(QStringLiteral("取消"));
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CAddUserDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAddUserDlg::~CAddUserDlg() = default;

void CAddUserDlg::OnOK()
{
    m_form.listedNames = m_pManageDlg ? m_pManageDlg->Model().Names() : QStringList();
    m_form.name = m_pName->text();
    m_form.password = m_pPassword->text();
    m_form.confirmation = m_pConfirmation->text();
    if (m_form.Confirm(this))
        accept();
}
