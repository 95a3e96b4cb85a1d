#include "accounts/CChangePasswordDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent, ChangePasswordForm::Purpose purpose)
    : CExtDialog(parent), m_form(purpose)
{
    setWindowTitle(QStringLiteral("更改口令"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    const auto addEdit = [&](const QString& label, int id, bool password) {
        auto* edit = new CExtEdit;
        edit->setObjectName(QString::number(id));
        if (password)
            edit->setEchoMode(QLineEdit::Password);
        form->addRow(label, edit);
        return edit;
    };
    m_pName = addEdit(QStringLiteral("用户名称："), IDC_USER_NAME, false);
    m_pName->setText(m_form.userName);
    m_pName->setReadOnly(true);
    m_pOld = addEdit(QStringLiteral("旧口令："), IDC_OLD_PASSWORD, true);
    m_pOld->setEnabled(m_form.OldPasswordNeeded());
    m_pNew = addEdit(QStringLiteral("新口令："), IDC_NEW_PASSWORD, true);
    m_pConfirmation = addEdit(QStringLiteral("确认新口令："), IDC_CONFIRMATION, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new CExtButton(QStringLiteral("确定"));
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new CExtButton(QStringLiteral("取消"));
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    if (!m_form.OldPasswordNeeded())
        m_pNew->setFocus();

    connect(ok, &QPushButton::clicked, this, &CChangePasswordDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CChangePasswordDlg::~CChangePasswordDlg() = default;

void CChangePasswordDlg::OnOK()
{
    m_form.oldPassword = m_pOld->text();
    m_form.newPassword = m_pNew->text();
    m_form.confirmation = m_pConfirmation->text();
    if (m_form.Confirm(this))
        accept();
}
