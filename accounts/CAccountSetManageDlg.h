#pragma once
// "账套管理": the list of account sets with the selected set's description;
// new, save, delete, the set's users, close. The work is the model's; the
// dialog shows it.

#include "accounts/AccountSetFieldEdits.h"
#include "accounts/CAccountSetManageModel.h"
#include "controls/CExtDialog.h"

class CExtButton;
class QListWidget;

class CAccountSetManageDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CAccountSetManageDlg(QWidget* parent = nullptr);
    ~CAccountSetManageDlg() override;

    void OnSelChange(int row);
    void OnNew();
    void OnSave();
    void OnDelete();
    void OnUsers();

    const CAccountSetManageModel& Model() const { return m_model; }
    QListWidget* List() const { return m_list; }
    const AccountSetFieldEdits& Edits() const { return m_edits; }
    CExtButton* NewButton() const { return m_btnNew; }
    CExtButton* SaveButton() const { return m_btnSave; }
    CExtButton* DeleteButton() const { return m_btnDelete; }
    CExtButton* UsersButton() const { return m_btnUsers; }

private:
    // Puts the model's list, selection and description into the controls.
    void ShowModel();

    CAccountSetManageModel m_model;
    AccountSetFieldEdits m_edits;
    QListWidget* m_list = nullptr;  // children of the dialog
    CExtButton* m_btnNew = nullptr;
    CExtButton* m_btnSave = nullptr;
    CExtButton* m_btnDelete = nullptr;
    CExtButton* m_btnUsers = nullptr;
};
