#pragma once
// "登录提示": tells the administrator that there is no account set yet and
// leads him to create the first one. IDOK once a set was created; its name
// is then AccountSetName().

#include "controls/CExtDialog.h"

class CExtButton;

class CNoAccountSetDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CNoAccountSetDlg(QWidget* parent = nullptr);
    ~CNoAccountSetDlg() override;

    // "确定": runs the new-account-set dialog.
    void OnOK();

    QString AccountSetName() const { return m_strAccountSet; }

private:
    QString m_strAccountSet;
};
