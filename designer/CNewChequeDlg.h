#pragma once
// The dialog "新建支票": the new cheque's name, currency and switches. It
// checks the name on OK; the command builds the cheque from the choice.

#include "controls/CExtDialog.h"
#include "designer/NewTemplateModels.h"

class CExtCheckBox;
class CExtComboBox;
class CExtEdit;

class CNewChequeDlg : public CExtDialog {
    Q_OBJECT

public:
    // The controls start from choice; OK writes them back into it.
    explicit CNewChequeDlg(NewTemplate::NewChequeChoice& choice, QWidget* parent = nullptr);

    // The name check; when it passes the controls go into the choice and the
    // dialog ends with IDOK.
    void OnOK();
    // "新版支票" clicked.
    void OnNewStyle();

    CExtEdit* NameEdit() const { return m_editName; }
    CExtComboBox* CurrencyCombo() const { return m_comboCurrency; }
    CExtCheckBox* PasswordCheck() const { return m_checkPassword; }
    CExtCheckBox* StubCheck() const { return m_checkStub; }
    CExtCheckBox* CompleteCheck() const { return m_checkComplete; }
    CExtCheckBox* NewStyleCheck() const { return m_checkNewStyle; }

private:
    NewTemplate::NewChequeChoice& m_choice;
    CExtEdit* m_editName;
    CExtComboBox* m_comboCurrency;
    CExtCheckBox* m_checkPassword;
    CExtCheckBox* m_checkStub;
    CExtCheckBox* m_checkComplete;
    CExtCheckBox* m_checkNewStyle;
};
