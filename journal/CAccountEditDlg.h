/*
 * Declares the dialog that edits one account through child controls and hands the result back in
 * the model it was given. The caller runs it modally and reads Model() only after an OK result, as
 * CAccountManageDlg does for both new and existing accounts. Saving, and any message about a
 * failed save, is the caller's job.
 */
#pragma once
// "账户编辑": one cash or bank account's fields over an AccountEditModel. It
// never writes the database; after OK the model holds what was entered.

#include "controls/CExtDialog.h"
#include "journal/AccountEditModel.h"

class CExtButton;
class CExtCheckBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;
class QComboBox;

class CAccountEditDlg : public CExtDialog {
    Q_OBJECT

public:
    // The model comes in by value, so the dialog works on its own copy and the caller's data
    // changes only if the caller copies the result back.
    explicit CAccountEditDlg(AccountEditModel model, QWidget* parent = nullptr);

    // Returns a reference into the dialog, so it must not outlive it; callers read it while the
    // dialog object is still on their stack.
    const AccountEditModel& Model() const { return m_model; }

    void OnInitDialog();
    void UpdateTypeControls();
    void OnNameChanged();
    // Reads the fields; an amount that is no number keeps the dialog open.
    void OnOK();

    // The getters lend pointers to controls that the dialog owns as children; callers must not
    // delete them.
    CExtEdit* NameEdit() const { return m_name; }
    CExtEdit* DescriptionEdit() const { return m_description; }
    QComboBox* BookTypeBox() const { return m_bookType; }
    CExtDateTimeCtrl* StartDate() const { return m_start; }
    CExtCheckBox* BasicBox() const { return m_basic; }
    CMoneyEdit* PreBalanceEdit() const { return m_preBalance; }
    CMoneyEdit* PreDebitEdit() const { return m_preDebit; }
    CMoneyEdit* PreCreditEdit() const { return m_preCredit; }
    CMoneyEdit* BankPreBalanceEdit() const { return m_bankPreBalance; }
    CExtEdit* BankAccountEdit() const { return m_bankAccount; }
    QComboBox* CurrencyBox() const { return m_currency; }
    CExtEdit* BankNameEdit() const { return m_bankName; }
    CExtEdit* CompanyEdit() const { return m_company; }
    CExtButton* OkButton() const { return m_ok; }
    CExtButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AccountEditModel m_model;
    bool m_initialised = false;
    CExtEdit* m_name = nullptr;  // children of the dialog
    CExtEdit* m_description = nullptr;
    QComboBox* m_bookType = nullptr;
    CExtDateTimeCtrl* m_start = nullptr;
    CExtCheckBox* m_basic = nullptr;
    CMoneyEdit* m_preBalance = nullptr;
    CMoneyEdit* m_preDebit = nullptr;
    CMoneyEdit* m_preCredit = nullptr;
    CMoneyEdit* m_bankPreBalance = nullptr;
    CExtEdit* m_bankAccount = nullptr;
    QComboBox* m_currency = nullptr;
    CExtEdit* m_bankName = nullptr;
    CExtEdit* m_company = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
