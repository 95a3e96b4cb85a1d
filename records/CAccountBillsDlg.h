#pragma once
// "选择要查询其票据的账户": the bank account of an account query and the bills
// whose records belong to it, a thin face over CAccountBillsModel. Only
// "确定" and "取消" end it; Enter and Esc do not.

#include "controls/CExtDialog.h"
#include "records/CAccountBillsModel.h"

#include <QStringList>

class CAccountChooser;
class CExtButton;
class QListWidget;

class CAccountBillsDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CAccountBillsDlg(QWidget* parent = nullptr);

    CAccountBillsModel& Model() { return m_model; }
    // Lists the accounts, selects the account to show and fills its bills.
    void OnInitDialog();
    void OnAccountPicked();
    void OnAdd();
    void OnRemove();
    // "确定": the shown account and its bills become the choice.
    void OnOK();
    void UpdateButtons();

    // nullptr while no account chooser is registered.
    CAccountChooser* Picker() const { return m_picker; }
    QListWidget* List() const { return m_list; }
    CExtButton* AddButton() const { return m_add; }
    CExtButton* RemoveButton() const { return m_remove; }
    CExtButton* OkButton() const { return m_ok; }
    CExtButton* CancelButton() const { return m_cancel; }

    // In: the account to show (0 none). Out after IDOK: the choice.
    int m_nShownAccountId = 0;
    int m_nChosenAccountId = -1;
    QString m_strChosenAccountName;
    QStringList m_arrChosenBills;

    void accept() override {}
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();

    CAccountBillsModel m_model;
    bool m_initialised = false;
    CAccountChooser* m_picker = nullptr;  // children of the dialog
    QListWidget* m_list = nullptr;
    CExtButton* m_add = nullptr;
    CExtButton* m_remove = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
