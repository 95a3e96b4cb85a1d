#pragma once
// "核销提醒": names a drawn cheque that is not written off yet and asks when
// to be reminded again. The caller sets m_strMessage before each run; after
// IDOK m_nChoice holds the reminder choice (a typed text that names none is
// 0, no further reminder). Writes nothing; one dialog serves several runs.

#include "chequebook/ChequeDialogModels.h"
#include "controls/CExtDialog.h"

class CExtButton;
class CExtComboBox;
class QLabel;

class CVerifyRemindDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 434;

    explicit CVerifyRemindDlg(QWidget* parent = nullptr);

    QString m_strMessage;
    int m_nChoice = 0;

    int DoModal();
    // The reminder choices as of now, "不提醒" selected; the message shown.
    void OnInitDialog();
    void OnOK();

    CExtComboBox& ChoiceBox() const { return *m_choiceBox; }
    QLabel& MessageLabel() const { return *m_message; }
    CExtButton& OkButton() const { return *m_ok; }

private:
    QList<ChequeDialogs::ReminderChoice> m_choices;
    QLabel* m_message = nullptr;  // children of the dialog
    CExtComboBox* m_choiceBox = nullptr;
    CExtButton* m_ok = nullptr;
};
