#pragma once
// "领用支票": who draws the selected cheques, for what, for whom, up to which
// limit, and when to be reminded of the write-off. Writes nothing; the caller
// reads Answers() after IDOK.

#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeDialogModels.h"
#include "controls/CExtDialog.h"

class CExtButton;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;

class CReceiveChequeDlg : public CExtDialog {
    Q_OBJECT
public:
    explicit CReceiveChequeDlg(QWidget* parent = nullptr);

    int DoModal();
    // Fills the lists; run before the dialog is shown.
    void OnInitDialog();
    // Refuses an empty receiver (the dialog stays open), else ends with IDOK.
    void OnOK();

    const ChequeBook::ReceiveAnswers& Answers() const { return m_answers; }

    CExtComboBox& PurposeBox() const { return *m_purpose; }
    CExtComboBox& PayeeBox() const { return *m_payee; }
    CExtComboBox& LimitBox() const { return *m_limit; }
    CExtEdit& ApproverEdit() const { return *m_approver; }
    CExtComboBox& ReceiverBox() const { return *m_receiver; }
    CExtDateTimeCtrl& DatePicker() const { return *m_date; }
    CExtComboBox& ReminderBox() const { return *m_reminder; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ChequeBook::ReceiveAnswers m_answers;
    QList<ChequeDialogs::ReminderChoice> m_choices;
    QDateTime m_opened;
    bool m_initialised = false;
    CExtComboBox* m_purpose = nullptr;  // children of the dialog
    CExtComboBox* m_payee = nullptr;
    CExtComboBox* m_limit = nullptr;
    CExtEdit* m_approver = nullptr;
    CExtComboBox* m_receiver = nullptr;
    CExtDateTimeCtrl* m_date = nullptr;
    CExtComboBox* m_reminder = nullptr;
    CExtButton* m_ok = nullptr;
};
