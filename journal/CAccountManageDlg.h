#pragma once
// "账户管理": the accounts of the account set in a list, with the commands that
// create, change, enable, disable and delete them, choose the basic account
// and enter a bank account's opening outstanding items. A thin face over
// AccountManageModel: every command writes the database at once.

#include "controls/CExtDialog.h"
#include "journal/AccountManageModel.h"
#include "journal/DialogBars.h"

#include <memory>

class CAccountListCtrl;

class CAccountManageDlg : public CExtDialog {
    Q_OBJECT

public:
    enum Command {
        ID_NEW_ACCOUNT = 32984,
        ID_MODIFY_ACCOUNT = 32985,
        ID_DELETE_ACCOUNT = 32986,
        ID_DISABLE_ACCOUNT = 32987,
        ID_ENABLE_ACCOUNT = 32988,
        ID_CLOSE = 32989,
        ID_CHANGE_BASIC = 33015,
        ID_BANK_OUTSTANDING = 33061,
        ID_ENTERPRISE_OUTSTANDING = 33062,
    };

    explicit CAccountManageDlg(QWidget* parent = nullptr);
    ~CAccountManageDlg() override;

    void OnInitDialog();
    void ReFreshList();
    void UpdateCommands();

    void OnNewAccount();
    void OnModifyAccount();
    void OnEnableAccount();
    void OnDisableAccount();
    void OnDeleteAccount();
    void OnChangeBasicAccount();
    void OnBankOutstanding();
    void OnEnterpriseOutstanding();

    AccountManageModel& Model() { return m_model; }
    CAccountListCtrl* List() const { return m_list; }
    QAction* Action(int id) const { return m_bars->Action(id); }
    QWidget* ToolButton(int id) const { return m_bars->Button(id); }
    // The ID of the current account; 0 when none.
    int CurrentAccountId() const { return m_bSelectionValid ? m_nCurrentId : 0; }

    bool m_bNewOnOpen = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCurrentChanged();
    void OpenOpeningItems(int side);
    const AccountListRow* Current() const;

    AccountManageModel m_model;
    std::unique_ptr<DialogBars> m_bars;
    CAccountListCtrl* m_list = nullptr;  // child of the dialog
    QString m_strCompanyName;
    int m_nCurrentId = 0;
    bool m_bSelectionValid = false;
    bool m_bRefilling = false;
    bool m_initialised = false;
};

// Runs the account management modally over parent.
void OpenAccountManagement(QWidget* parent, bool newOnOpen);
