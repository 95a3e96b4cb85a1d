#pragma once
// "变更基本户": shows the present basic account and offers every bank account
// by name; after OK m_nChosenId is the chosen one (0 when the list is empty).

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;
class QComboBox;

class CChangeBasicAccountDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CChangeBasicAccountDlg(const QString& currentName, QWidget* parent = nullptr);

    QComboBox* AccountBox() const { return m_accounts; }
    CExtButton* OkButton() const { return m_ok; }
    void OnOK();

    int m_nChosenId = 0;

private:
    CExtEdit* m_current = nullptr;  // children of the dialog
    QComboBox* m_accounts = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
