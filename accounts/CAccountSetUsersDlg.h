#pragma once
// "设置账套用户": which system users may open an account set, with one grid
// row per user and one column per right. "确认" saves; Esc or the caption's
// close button leave without saving.

#include "accounts/AccountSetUsersModel.h"
#include "controls/CExtDialog.h"

class CExtButton;
class CGridlet2000;
class QListWidget;

class CAccountSetUsersDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 274;
    static constexpr int IDC_USER_LIST = 1207;
    static constexpr int IDC_GRID = 1344;
    static constexpr int IDC_ADD = 1022;         // ">"
    static constexpr int IDC_REMOVE = 1023;      // "<"
    static constexpr int IDC_ADD_ALL = 1024;     // ">>"
    static constexpr int IDC_REMOVE_ALL = 1025;  // "<<"

    // Grid columns (column 0 is the row labels).
    static constexpr int kColName = 1;
    static constexpr int kColDesign = 2;
    static constexpr int kColPrint = 3;
    static constexpr int kColChequeBooks = 4;
    static constexpr int kColQuery = 5;
    static constexpr int kColBookkeeping = 6;
    static constexpr int kColumnCount = 7;

    CAccountSetUsersDlg(QWidget* parent, const QString& accountSet);
    ~CAccountSetUsersDlg() override;

    AccountSetUsersModel& Model() { return m_model; }
    QListWidget* UserList() const { return m_pList; }
    CGridlet2000* Grid() const { return m_pGrid; }

    void OnAdd();
    void OnRemove();
    void OnAddAll();
    void OnRemoveAll();
    void OnListSelChange();
    void OnListDblClk();
    void OnOK();

    // A data row's columns as its cells hold them: a check box counts when
    // its number is above zero, a level only as the exact text 普通 or 高级.
    RightsColumns ReadRow(int row) const;

private:
    void PrepareGrid();
    // Appends a grid row for the model's row (its stored rights, or empty
    // lists for a user just moved in).
    void AppendGridRow(int row, bool showStoredRights);
    // Check boxes in columns 2 to 4 and drop-down lists in 5 and 6 for every data row.
    void ApplyCellKinds();
    void ShowCurrentRow();
    void RefillList();
    void UpdateButtons();

    AccountSetUsersModel m_model;
    QListWidget* m_pList = nullptr;
    CGridlet2000* m_pGrid = nullptr;
    CExtButton* m_pAdd = nullptr;
    CExtButton* m_pRemove = nullptr;
    CExtButton* m_pAddAll = nullptr;
    CExtButton* m_pRemoveAll = nullptr;
};
