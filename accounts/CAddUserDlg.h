#pragma once
// "添加用户": a new system user's name and password.

#include "accounts/AddUserForm.h"
#include "controls/CExtDialog.h"

class CExtEdit;
class CUserManageDlg;

class CAddUserDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 270;
    static constexpr int IDC_USER_NAME = 1242;
    static constexpr int IDC_PASSWORD = 1002;
    static constexpr int IDC_CONFIRMATION = 1001;
    static constexpr int IDC_CONFIRM = 3;  // "确定"

    explicit CAddUserDlg(QWidget* parent = nullptr);
    ~CAddUserDlg() override;

    // The management dialog whose list a new name is checked against; the
    // opener sets it before showing the dialog.
    CUserManageDlg* m_pManageDlg = nullptr;

    const AddUserForm& Form() const { return m_form; }
    void OnOK();

private:
    AddUserForm m_form;
    CExtEdit* m_pName = nullptr;
    CExtEdit* m_pPassword = nullptr;
    CExtEdit* m_pConfirmation = nullptr;
};
