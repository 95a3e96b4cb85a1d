#pragma once
// "未达账编辑": one opening outstanding item: date (before the account's start
// date), settlement type, number, summary, debit and credit.

#include "controls/CExtDialog.h"
#include "journal/OpeningItemsModel.h"

class CExtButton;
class CExtDateTimeCtrl;
class CExtEdit;
class CMoneyEdit;
class QComboBox;

class COpeningItemEditDlg : public CExtDialog {
    Q_OBJECT

public:
    // item in; startDate the first day the item may not have.
    COpeningItemEditDlg(const OpeningItem& item, const QDate& startDate, const CChequeTypeList& types, QWidget* parent = nullptr);

    // Out after OK.
    const OpeningItem& Item() const { return m_item; }
    void OnOK();

    CExtDateTimeCtrl* DateEdit() const { return m_date; }
    QComboBox* TypeBox() const { return m_type; }
    CExtEdit* NumberEdit() const { return m_number; }
    CExtEdit* SummaryEdit() const { return m_summary; }
    CMoneyEdit* DebitEdit() const { return m_debit; }
    CMoneyEdit* CreditEdit() const { return m_credit; }
    CExtButton* OkButton() const { return m_ok; }

private:
    OpeningItem m_item;
    const CChequeTypeList& m_types;
    CExtDateTimeCtrl* m_date = nullptr;  // children of the dialog
    QComboBox* m_type = nullptr;
    CExtEdit* m_number = nullptr;
    CExtEdit* m_summary = nullptr;
    CMoneyEdit* m_debit = nullptr;
    CMoneyEdit* m_credit = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
