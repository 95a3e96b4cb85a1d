#pragma once
// "日记账登记": completes and writes one new journal entry for the account
// its caller gives. The caller fills Model(), runs DoModal and counts the
// entry as written on IDOK. The account cannot be changed here.

#include "controls/CExtDialog.h"
#include "core/CChequeTypeList.h"
#include "journal/BoaEntryModel.h"
#include "journal/EntryLookups.h"

#include <array>

class CExtButton;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;
class CAccountPicker;

class CBoaEntryDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 369;

    explicit CBoaEntryDlg(QWidget* parent = nullptr);
    ~CBoaEntryDlg() override;

    BoaEntryModel& Model() { return m_model; }
    const BoaEntryModel& Model() const { return m_model; }

    // Shows an entry dialog with these values; true when its entry was written.
    static bool Run(const BoaEntryModel& values);

    int DoModal();
    // Fills the lists and shows the values; false when no account was given
    // (after "没有指定账户"): the dialog is then cancelled.
    bool OnInitDialog();
    void OnOK();

    CAccountPicker& AccountPicker() const { return *m_picker; }
    CExtDateTimeCtrl& DatePicker() const { return *m_date; }
    CExtComboBox& ChequeTypeList() const { return *m_chequeType; }
    CExtEdit& ChequeIdEdit() const { return *m_chequeId; }
    CMoneyEdit& DebitEdit() const { return *m_debit; }
    CMoneyEdit& CreditEdit() const { return *m_credit; }
    CExtComboBox& TextBox(EntryLookups::Field field) const { return *m_texts[field]; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    BoaEntryModel m_model;
    CChequeTypeList m_types;
    bool m_initialised = false;
    bool m_refused = false;
    CAccountPicker* m_picker = nullptr;  // children of the dialog
    CExtDateTimeCtrl* m_date = nullptr;
    CExtComboBox* m_chequeType = nullptr;
    CExtEdit* m_chequeId = nullptr;
    CMoneyEdit* m_debit = nullptr;
    CMoneyEdit* m_credit = nullptr;
    std::array<CExtComboBox*, EntryLookups::FieldCount> m_texts{};
    CExtButton* m_ok = nullptr;
};
