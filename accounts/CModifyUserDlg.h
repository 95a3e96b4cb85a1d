#pragma once
// "修改用户": a system user's new password, set by the administrator without
// the old one.

#include "accounts/ModifyUserForm.h"
#include "controls/CExtDialog.h"

class CExtEdit;

class CModifyUserDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 272;
    static constexpr int IDC_USER_NAME = 1198;
    static constexpr int IDC_PASSWORD = 1199;
    static constexpr int IDC_CONFIRMATION = 1200;
    static constexpr int IDC_SAVE = 1194;

    explicit CModifyUserDlg(const QString& userName, QWidget* parent = nullptr);
    ~CModifyUserDlg() override;

    const ModifyUserForm& Form() const { return m_form; }
    void OnSave();

private:
    ModifyUserForm m_form;
    CExtEdit* m_pName = nullptr;
    CExtEdit* m_pPassword = nullptr;
    CExtEdit* m_pConfirmation = nullptr;
};
