#pragma once
// "用户管理": the system users in a sorted list, with adding, modifying and
// deleting them. The administrator's dialog.

#include "accounts/UserManageModel.h"
#include "controls/CExtDialog.h"

class CExtButton;
class QListWidget;

class CUserManageDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 269;
    static constexpr int IDC_USER_LIST = 1196;
    static constexpr int IDC_ADD = 3;
    static constexpr int IDC_MODIFY = 1194;
    static constexpr int IDC_DELETE = 4;

    explicit CUserManageDlg(QWidget* parent = nullptr);
    ~CUserManageDlg() override;

    UserManageModel& Model() { return m_model; }
    const UserManageModel& Model() const { return m_model; }
    QListWidget* UserList() const { return m_pList; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnSelChange();
    void OnDblClk();

private:
    // The list box shows the model's names and selection.
    void Refill();

    UserManageModel m_model;
    QListWidget* m_pList = nullptr;
};
