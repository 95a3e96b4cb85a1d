#pragma once
// "存取现金": the date, vouchers, summary, cash cheque number and amount of a
// deposit or withdrawal. The caller sets the operation, the bank account's
// name and the date, runs it and reads the members back after OK.

#include "controls/CExtDialog.h"
#include "journal/JournalMoney.h"

#include <QDate>

class CExtButton;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;

class CBoaCashDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 367;
    static const QString kBadAmount;   // "请输入正确的金额"

    explicit CBoaCashDlg(QWidget* parent = nullptr);

    // Fills the controls from the members; runs modally.
    void OnInitDialog();
    int DoModal();
    // Reads the controls into the members; refuses an amount that is no number.
    void OnOK();

    QString m_strOperation;
    QString m_strBankAccount;
    QDate m_date;
    QString m_strCashVoucher;
    QString m_strBankVoucher;
    QString m_strSummary;
    QString m_strCashCheque;
    Fen m_nAmount = 0;

    CExtDateTimeCtrl* DateEdit() const { return m_dateEdit; }
    CExtEdit* CashVoucherEdit() const { return m_cashVoucher; }
    CExtEdit* BankVoucherEdit() const { return m_bankVoucher; }
    CExtEdit* SummaryEdit() const { return m_summary; }
    CExtEdit* CashChequeEdit() const { return m_cashCheque; }
    CMoneyEdit* AmountEdit() const { return m_amount; }
    CExtButton* OkButton() const { return m_ok; }

private:
    CExtEdit* m_operation = nullptr;
    CExtEdit* m_bankAccount = nullptr;
    CExtDateTimeCtrl* m_dateEdit = nullptr;
    CExtEdit* m_cashVoucher = nullptr;
    CExtEdit* m_bankVoucher = nullptr;
    CExtEdit* m_summary = nullptr;
    CExtEdit* m_cashCheque = nullptr;
    CMoneyEdit* m_amount = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
