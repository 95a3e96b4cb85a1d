#pragma once
// "支票管理": the cheque book kept in grid documents. The bank accounts of
// the folder 支票簿 on the left, the cheques of the current account on the
// right; every change of the table is saved to that account's document at
// once. Printing a cheque fills the bill view's template with it and closes
// the window; the bill view then keeps what was filled instead of preparing
// the next cheque.

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <memory>

class CGridlet2000;
class CMenuButton;
class QListWidget;
class QPushButton;

class CChequeManageDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 265;
    // Control ids of the buttons.
    static constexpr int IDC_ACCOUNTS = 1004;
    static constexpr int IDC_ADD_ACCOUNT = 1024;
    static constexpr int IDC_MODIFY_ACCOUNT = 1033;
    static constexpr int IDC_DELETE_ACCOUNT = 1034;
    static constexpr int IDC_GRID = 1183;
    static constexpr int IDC_ADD_CHEQUES = 1042;
    static constexpr int IDC_MODIFY_CHEQUE = 1043;
    static constexpr int IDC_DELETE_CHEQUES = 1044;
    static constexpr int IDC_DRAW = 1040;
    static constexpr int IDC_WRITE_OFF = 1035;
    static constexpr int IDC_VOID = 1038;
    static constexpr int IDC_CANCEL_VOID = 1037;
    static constexpr int IDC_PRINT_CHEQUE = 1045;
    static constexpr int IDC_PRINT_TABLE = 1022;
    static constexpr int IDC_IMPORT = 1023;
    static constexpr int IDC_EXPORT = 1027;
    static constexpr int IDC_CLOSE = 1039;

    explicit CChequeManageDlg(QWidget* parent = nullptr);
    ~CChequeManageDlg() override;

    int DoModal();
    void OnInitDialog();

    // Accounts.
    void OnSelectAccount();
    void OnAddAccount();
    void OnModifyAccount();
    void OnDeleteAccount();
    // Cheques.
    void OnAddCheques();
    void OnModifyCheque();
    void OnDeleteCheques();
    void OnDrawCheques();
    void OnWriteOffCheques();
    void OnVoidCheques();
    void OnCancelVoid();
    void OnPrintCheque();
    void OnPrintTable();
    // The menu buttons, and the command chosen in their menus.
    void OnImport();
    void OnExport();
    void RunImport(int command);
    void RunExport(int command);

    // Enables or disables the cheque buttons together.
    void EnableChequeButtons(bool enable);

    // Cleared when the window filled the bill with a cheque.
    bool m_bPrepareNextCheque = true;

    const QStringList& AccountNumbers() const { return m_accounts; }
    const QString& CurrentAccount() const { return m_strAccount; }
    CGridlet2000& Grid() const { return *m_grid; }
    QListWidget& AccountList() const { return *m_list; }
    QPushButton* Button(int id) const { return m_buttons.value(id); }

private:
    void ReadAccounts();
    // Fills the list and selects the entry of account (or the entry at
    // index when account is not listed); the selected account becomes current.
    void FillList(const QString& account, int index);
    void MakeCurrent(const QString& account);
    void LoadDocument();
    // The cheque buttons follow the table.
    void FollowTable();
    // Saves the table to the current account's document; false (told) when
    // it could not be written or no document is loaded.
    bool Save();
    // The selected cheques, or the message that none is selected; false when none.
    bool HaveSelection();

    QStringList m_accounts;
    QString m_strAccount;
    // True while the grid shows the current account's document as read; a
    // damaged or unusable document is never written over.
    bool m_bDocumentLoaded = false;
    bool m_bFilling = false;
    bool m_initialised = false;
    CGridlet2000* m_grid = nullptr;  // children of the dialog
    QListWidget* m_list = nullptr;
    CMenuButton* m_import = nullptr;
    CMenuButton* m_export = nullptr;
    QMap<int, QPushButton*> m_buttons;
};
