#pragma once
// "更改口令": the logged-in user changes his own password. Run with
// FirstAdministratorPassword it sets the administrator's first password,
// without an old one and never empty.

#include "accounts/ChangePasswordForm.h"
#include "controls/CExtDialog.h"

class CExtEdit;

class CChangePasswordDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 224;
    static constexpr int IDC_USER_NAME = 1013;
    static constexpr int IDC_OLD_PASSWORD = 1000;
    static constexpr int IDC_NEW_PASSWORD = 1001;
    static constexpr int IDC_CONFIRMATION = 1002;

    explicit CChangePasswordDlg(QWidget* parent = nullptr,
                                ChangePasswordForm::Purpose purpose = ChangePasswordForm::Purpose::Change);
    ~CChangePasswordDlg() override;

    const ChangePasswordForm& Form() const { return m_form; }
    void OnOK();

private:
    ChangePasswordForm m_form;
    CExtEdit* m_pName = nullptr;
    CExtEdit* m_pOld = nullptr;
    CExtEdit* m_pNew = nullptr;
    CExtEdit* m_pConfirmation = nullptr;
};
