/*
 * Lets the user pick one bank account and hands its ID back in m_nChosenId, to be read after the
 * dialog ends with IDOK; the change of basic account itself is left to the caller.
 */
#include "journal/CChangeBasicAccountDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "journal/AccountManageModel.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

CChangeBasicAccountDlg::CChangeBasicAccountDlg(const QString& currentName, QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("变更基本户"));
    auto* layout = new QGridLayout(this);
    m_current = new CExtEdit(this);
    m_current->setText(currentName);
    m_current->setReadOnly(true);
    m_accounts = new QComboBox(this);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    layout->addWidget(new QLabel(QStringLiteral("当前:"), this), 0, 0);
    layout->addWidget(m_current, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("变更为:"), this), 1, 0);
    layout->addWidget(m_accounts, 1, 1, 1, 2);
    layout->addWidget(m_ok, 2, 1);
    layout->addWidget(m_cancel, 2, 2);
    // The ID travels as item data beside the name, so OnOK needs no search by name and two
    // accounts of the same name stay distinct.
    for (const auto& [id, name] : AccountManageModel::BankAccountsByName())
        m_accounts->addItem(name, id);
    // With an empty list nothing is selected, which OnOK turns into ID 0.
    m_accounts->setCurrentIndex(m_accounts->count() > 0 ? 0 : -1);
    connect(m_ok, &QAbstractButton::clicked, this, &CChangeBasicAccountDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

void CChangeBasicAccountDlg::OnOK()
{
    m_nChosenId = m_accounts->currentIndex() < 0 ? 0 : m_accounts->currentData().toInt();
    done(IDOK);
}
