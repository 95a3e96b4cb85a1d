/*
 * Lets the user pick a bank account and edit the list of bills kept for it. Each pick goes to the
 * model, which reads the stored list, and FillList then copies that list to the screen. Additions
 * and removals are stored at once through the model, so cancelling does not undo them; "确定" only
 * copies the shown account and its bills into the public result fields.
 */
#include "records/CAccountBillsDlg.h"

#include "controls/CExtButton.h"
#include "platform/Messages.h"
#include "records/CAccountChooser.h"
#include "view/CPickTemplateDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace {
// The book type SelectAccount expects for a bank account. It is not the kBankAccounts bit (2) that
// Init takes.
constexpr int kBankBook = 1;
}

CAccountBillsDlg::CAccountBillsDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("选择要查询其票据的账户"));
    auto* layout = new QGridLayout(this);
    m_picker = MakeAccountChooser(this);
    m_list = new QListWidget(this);
    m_add = new CExtButton(QStringLiteral("添加"), this);
    m_remove = new CExtButton(QStringLiteral("删除"), this);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    layout->addWidget(new QLabel(QStringLiteral("账户:"), this), 0, 0);
    // With no maker registered there is no chooser; the window still works but its list stays
    // empty and locked.
    if (m_picker)
        layout->addWidget(m_picker, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("该账户需要查询的票据:"), this), 1, 0, 1, 3);
    layout->addWidget(m_list, 2, 0, 4, 2);
    layout->addWidget(m_add, 2, 2);
    layout->addWidget(m_remove, 3, 2);
    layout->addWidget(m_ok, 6, 1);
    layout->addWidget(m_cancel, 6, 2);
    if (m_picker)
        connect(m_picker, &CAccountChooser::accountChosen, this, &CAccountBillsDlg::OnAccountPicked);
    connect(m_list, &QListWidget::currentRowChanged, this, &CAccountBillsDlg::UpdateButtons);
    connect(m_add, &QAbstractButton::clicked, this, &CAccountBillsDlg::OnAdd);
    connect(m_remove, &QAbstractButton::clicked, this, &CAccountBillsDlg::OnRemove);
    connect(m_ok, &QAbstractButton::clicked, this, &CAccountBillsDlg::OnOK);
    // Calls done() directly because reject() is overridden to do nothing.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

void CAccountBillsDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CAccountBillsDlg::OnInitDialog()
{
    // Set first, so that an explicit call before the window is shown keeps showEvent from
    // initialising again.
    m_initialised = true;
    if (m_picker) {
        m_picker->Init(CAccountChooser::kBankAccounts);
        m_picker->SetShowGroup(false);
    }
    // An account that the chooser does not offer is dropped to 0, so the list never shows bills
    // for an account the chooser does not show.
    if (m_nShownAccountId != 0 && (!m_picker || !m_picker->SelectAccount(kBankBook, m_nShownAccountId)))
        m_nShownAccountId = 0;
    // Needed here because SelectAccount does not emit accountChosen, so OnAccountPicked has not
    // run.
    m_model.ShowAccount(m_nShownAccountId);
    FillList();
}

void CAccountBillsDlg::FillList()
{
    m_list->clear();
    m_list->addItems(m_model.Bills());
    // Run after the refill, as the removal button depends on the new row count and current row.
    UpdateButtons();
}

void CAccountBillsDlg::UpdateButtons()
{
    m_add->setEnabled(m_model.CanEdit());
    m_remove->setEnabled(m_model.CanEdit() && m_list->count() > 0 && m_list->currentRow() >= 0);
}

void CAccountBillsDlg::OnAccountPicked()
{
    m_nShownAccountId = m_picker->ChosenAccountId();
    m_model.ShowAccount(m_nShownAccountId);
    FillList();
}

void CAccountBillsDlg::OnAdd()
{
    CPickTemplateDlg pick(this);
    if (RunModal(pick) != IDOK || pick.m_strPath.isEmpty())
        return;
    // An engaged optional means the bill was not added; an empty text in it means there is nothing
    // to tell.
    if (const std::optional<QString> problem = m_model.AddBill(pick.m_strPath)) {
        if (!problem->isEmpty())
            ShowMessage(*problem, QStringLiteral("提示"), MB_ICONINFORMATION);
        return;
    }
    FillList();
}

void CAccountBillsDlg::OnRemove()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    if (m_model.RemoveBill(item->text()))
        FillList();
}

void CAccountBillsDlg::OnOK()
{
    // Becomes 0 when no account is shown, whereas the initial -1 remains if the window is
    // cancelled.
    m_nChosenAccountId = m_model.ShownAccountId();
    if (m_nChosenAccountId > 0) {
        m_strChosenAccountName = m_model.ShownAccountName();
        m_arrChosenBills = m_model.Bills();
    } else {
        m_strChosenAccountName.clear();
        m_arrChosenBills.clear();
    }
    done(IDOK);
}
