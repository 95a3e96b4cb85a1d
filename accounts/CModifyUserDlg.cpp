#include "accounts/CModifyUserDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CModifyUserDlg::CModifyUserDlg(const QString& userName, QWidget* parent) : CExtDialog(parent), m_form(userName)
{
    setWindowTitle(QStringLiteral("修改用户"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    const auto addEdit = [&](const QString& label, int id) {
        auto* edit = new CExtEdit;
        edit->setObjectName(QString::number(id));
        form->addRow(label, edit);
        return edit;
    };
    m_pName = addEdit(QStringLiteral("用户名称："), IDC_USER_NAME);
    m_pName->setText(userName);
    m_pName->setReadOnly(true);
    m_pPassword = addEdit(QStringLiteral("用户口令："), IDC_PASSWORD);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pConfirmation = addEdit(QStringLiteral("确认口令："), IDC_CONFIRMATION);
    m_pConfirmation->setEchoMode(QLineEdit::Password);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new CExtButton(QStringLiteral("保存"));
    save->setObjectName(QString::number(IDC_SAVE));
    save->setDefault(true);
    auto* close = new CExtButton(QStringLiteral("关闭"));
    close->setObjectName(QString::number(IDCANCEL));
    close->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &CModifyUserDlg::OnSave);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CModifyUserDlg::~CModifyUserDlg() = default;

void CModifyUserDlg::OnSave()
{
    m_form.password = m_pPassword->text();
    m_form.confirmation = m_pConfirmation->text();
    if (m_form.Confirm(this))
        accept();
}
