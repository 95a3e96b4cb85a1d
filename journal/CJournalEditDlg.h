#pragma once
// "日记账编辑": adds or shows one journal row. The caller fills Model(), runs
// DoModal and after IDOK reads Model() back; the dialog never writes the
// database. Only the date cannot be changed.

#include "controls/CExtDialog.h"
#include "core/CChequeTypeList.h"
#include "journal/EntryLookups.h"
#include "journal/JournalEditModel.h"

#include <array>

class CExtButton;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;

class CJournalEditDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 466;

    explicit CJournalEditDlg(QWidget* parent = nullptr);
    ~CJournalEditDlg() override;

    JournalEditModel& Model() { return m_model; }
    const JournalEditModel& Model() const { return m_model; }

    int DoModal();
    // Fills the lists and shows the values; run before the dialog is shown.
    void OnInitDialog();
    void OnOK();

    CExtDateTimeCtrl& DatePicker() const { return *m_date; }
    CExtEdit& VoucherEdit() const { return *m_voucher; }
    CExtComboBox& ChequeTypeBox() const { return *m_chequeType; }
    CExtEdit& ChequeIdEdit() const { return *m_chequeId; }
    CMoneyEdit& DebitEdit() const { return *m_debit; }
    CMoneyEdit& CreditEdit() const { return *m_credit; }
    CExtComboBox& TextBox(EntryLookups::Field field) const { return *m_texts[field]; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    JournalEditModel m_model;
    CChequeTypeList m_types;
    bool m_initialised = false;
    CExtDateTimeCtrl* m_date = nullptr;  // children of the dialog
    CExtEdit* m_voucher = nullptr;
    CExtComboBox* m_chequeType = nullptr;
    CExtEdit* m_chequeId = nullptr;
    CMoneyEdit* m_debit = nullptr;
    CMoneyEdit* m_credit = nullptr;
    std::array<CExtComboBox*, EntryLookups::FieldCount> m_texts{};
    CExtButton* m_ok = nullptr;
};
