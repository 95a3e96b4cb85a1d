#include "accounts/CNoAccountSetDlg.h"

#include "accounts/CNewAccountSetDlg.h"
#include "controls/CExtButton.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CNoAccountSetDlg::CNoAccountSetDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("登录提示"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("当前系统没有账套！请创建一个新账套。"), this));
    auto* buttons = new QHBoxLayout;
    auto* ok = new CExtButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* cancel = new CExtButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &CExtButton::clicked, this, &CNoAccountSetDlg::OnOK);
    connect(cancel, &CExtButton::clicked, this, &CNoAccountSetDlg::reject);
}

CNoAccountSetDlg::~CNoAccountSetDlg() = default;

void CNoAccountSetDlg::OnOK()
{
    CNewAccountSetDlg dialog(this);
    if (RunModal(dialog) == IDOK && !dialog.AccountSetName().isEmpty()) {
        m_strAccountSet = dialog.AccountSetName();
        done(QDialog::Accepted);
    } else {
        done(QDialog::Rejected);
    }
}
