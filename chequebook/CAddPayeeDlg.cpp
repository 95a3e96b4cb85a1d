/*
 * Passes three texts through a small form: DoModal copies the members into the edits and OnOK
 * copies them back, so a cancelled run leaves the members as the caller set them.
 */
#include "chequebook/CAddPayeeDlg.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAddPayeeDlg::CAddPayeeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("添加收款人"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_bank = new QLineEdit(this);
    m_bank->setObjectName(QStringLiteral("bank"));
    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("account"));
    fields->addRow(QStringLiteral("收款人名称"), m_name);
    fields->addRow(QStringLiteral("收款人开户银行"), m_bank);
    fields->addRow(QStringLiteral("收款人账号"), m_account);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(this);
    // The button's click is connected straight to OnOK; the accepted signal of the button box is
    // not connected.
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CAddPayeeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CAddPayeeDlg::DoModal()
{
    // Done on each run, so one object can serve several rows. Opening the dialog by show instead
    // would leave the presets out of the edits.
    m_name->setText(m_strName);
    m_bank->setText(m_strBank);
    m_account->setText(m_strAccount);
    return RunModal(*this);
}

void CAddPayeeDlg::OnOK()
{
    // The texts are taken exactly as typed, including spaces at either end.
    m_strName = m_name->text();
    m_strBank = m_bank->text();
    m_strAccount = m_account->text();
    done(IDOK);
}
