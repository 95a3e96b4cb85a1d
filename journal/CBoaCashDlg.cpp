/*
 * Edits the details of one cash deposit or withdrawal. The caller sets the members, DoModal copies
 * them into the controls, and OnOK copies the editable ones back once the amount can be parsed.
 * Operation and bank account are shown read-only and are not read back. After a cancel the members
 * are unchanged.
 */
#include "journal/CBoaCashDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CMoneyEdit.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QLabel>

const QString CBoaCashDlg::kBadAmount = QStringLiteral("请输入正确的金额");

// The date starts as today and holds unless the caller sets another before DoModal.
CBoaCashDlg::CBoaCashDlg(QWidget* parent) : CExtDialog(parent), m_date(CurrentDateTime().date())
{
    setWindowTitle(QStringLiteral("存取现金"));
    auto* layout = new QGridLayout(this);
    auto* group = new CExtGroupBox(QString(), this);
    auto* fields = new QGridLayout(group);
    m_operation = new CExtEdit(group);
    m_operation->setReadOnly(true);
    m_bankAccount = new CExtEdit(group);
    m_bankAccount->setReadOnly(true);
    m_dateEdit = new CExtDateTimeCtrl(group);
    m_cashVoucher = new CExtEdit(group);
    m_bankVoucher = new CExtEdit(group);
    m_summary = new CExtEdit(group);
    m_cashCheque = new CExtEdit(group);
    m_amount = new CMoneyEdit(group);
    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {
        {"当前操作:", m_operation}, {"银行账户:", m_bankAccount}, {"日期:", m_dateEdit},
        {"现金凭证:", m_cashVoucher}, {"银行凭证:", m_bankVoucher}, {"摘要:", m_summary},
        {"现金支票:", m_cashCheque}, {"金额:", m_amount},
    };
    int row = 0;
    for (const auto& r : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(r.label), group), row, 0);
        fields->addWidget(r.control, row++, 1);
    }
    layout->addWidget(group, 0, 0, 1, 2);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 1, 0);
    layout->addWidget(m_cancel, 1, 1);
    connect(m_ok, &QAbstractButton::clicked, this, &CBoaCashDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

void CBoaCashDlg::OnInitDialog()
{
    m_operation->setText(m_strOperation);
    m_bankAccount->setText(m_strBankAccount);
    m_dateEdit->setDate(m_date);
    m_cashVoucher->setText(m_strCashVoucher);
    m_bankVoucher->setText(m_strBankVoucher);
    m_summary->setText(m_strSummary);
    m_cashCheque->setText(m_strCashCheque);
    // A deposit (存款) has no cash cheque, so its field is disabled; OnOK relies on this state.
    m_cashCheque->setEnabled(m_strOperation != QStringLiteral("存款"));
    m_amount->setText(FenText(m_nAmount));
    m_amount->FormatText();
}

int CBoaCashDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CBoaCashDlg::OnOK()
{
    // Parsed before any member is written, so a bad amount leaves them all as they were and the
    // dialog open with the focus on the field.
    const std::optional<Fen> amount = ParseFen(m_amount->text());
    if (!amount) {
        ShowMessage(kBadAmount, QStringLiteral("提示"), MB_ICONWARNING, this);
        m_amount->setFocus();
        return;
    }
    m_date = m_dateEdit->date();
    m_strCashVoucher = m_cashVoucher->text();
    m_strBankVoucher = m_bankVoucher->text();
    m_strSummary = m_summary->text();
    // A disabled field yields an empty string: for a deposit, a cheque number the caller had set
    // is shown but cleared on OK.
    m_strCashCheque = m_cashCheque->isEnabled() ? m_cashCheque->text() : QString();
    m_nAmount = *amount;
    done(IDOK);
}
