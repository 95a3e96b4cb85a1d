#pragma once
// "支票簿": the cheque-book register of one bank account in a grid, with its
// commands: add a run of cheques, modify, delete, receive, write off, void,
// cancel the void, send a cheque to the bill, print the table, import,
// export and filter. Every step writes its rows at once. A thin window over
// CChequeBookModel; the bill view runs it and reads the bookkeeping options
// and whether to prepare the next cheque when it ends.

#include "chequebook/CChequeBookModel.h"
#include "controls/CExtDialog.h"

#include <QMap>

class CAccountChooser;
class CExtButton;
class CExtCheckBox;
class CGridlet2000;
class QLabel;

class CChequeBookDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 332;
    enum Control : int {
        IDC_ACCOUNT = 1364,
        IDC_POST_JOURNAL = 1366,
        IDC_POP_JOURNAL = 1365,
        IDC_GRID = 1309,
        IDC_FILTER = 1100,
        IDC_ADD = 1042,
        IDC_MODIFY = 1043,
        IDC_DELETE = 1044,
        IDC_RECEIVE = 1040,
        IDC_VERIFY = 1035,
        IDC_VOID = 1038,
        IDC_CANCEL_VOID = 1037,
        IDC_PRINT_CHEQUE = 1045,
        IDC_PRINT_TABLE = 1022,
        IDC_IMPORT = 1023,
        IDC_EXPORT = 1027,
        IDC_CLOSE = 1039,
    };
    // Entries of the import and export menus.
    enum MenuCommand : int {
        ID_IMPORT_EXCEL = 32833,
        ID_IMPORT_DATABASE = 32834,
        ID_IMPORT_3X = 33101,
        ID_EXPORT_TEXT = 32832,
        ID_EXPORT_EXCEL = 32833,
        ID_EXPORT_GDL = 32901,
        ID_EXPORT_DATABASE = 32834,
    };

    explicit CChequeBookDlg(QWidget* parent = nullptr);
    ~CChequeBookDlg() override;

    int DoModal();
    void OnInitDialog();

    void LoadGrid();
    void OnAccountChanged();
    void UpdateButtons();
    void OnFilter();
    void OnAddCheque();
    void OnModifyCheque();
    void OnDeleteCheque();
    void OnReceiveCheque();
    void OnVerifyCheque();
    void OnVoidCheque();
    void OnCancelVoid();
    void OnPrintCheque();
    void OnPrintTable();
    void OnImport();
    void OnExport();
    void RunImport(int command);
    void RunExport(int command);
    void OnCloseButton();
    void OnGridDblClick(int col, int row);
    // Sends the cheque of a grid row to the bill view; true when the window ended.
    bool PrintChequeRow(int row);

    // What the bill view reads after the window ended.
    int PostJournal() const { return m_postJournal; }
    int PopJournalWindow() const { return m_popJournal; }
    bool PrepareNextCheque() const { return m_prepareNext; }

    CChequeBookModel& Model() { return m_model; }
    CGridlet2000& Grid() const { return *m_grid; }
    // nullptr while no account chooser is registered.
    CAccountChooser* AccountBox() const { return m_account; }
    CExtButton* Button(int id) const { return m_buttons.value(id); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CExtButton* AddButton(int id, const QString& text);
    void OnCellEditEnd(QString& text, int& reject);
    // After a step: the rows as the register now holds them, and the step's
    // message when it did not go through.
    void AfterStep(const QList<int>& ids, const QString& refusal);
    QString SettingsPath() const;
    // The account's rows under its saved filter, made first when it has none.
    void ReloadAccount(int accountId);

    CGridlet2000* m_grid = nullptr;  // children of the window
    CAccountChooser* m_account = nullptr;
    CExtCheckBox* m_postJournalBox = nullptr;
    CExtCheckBox* m_popJournalBox = nullptr;
    QMap<int, CExtButton*> m_buttons;
    CChequeBookModel m_model;
    int m_postJournal = 0;
    int m_popJournal = 1;
    bool m_prepareNext = true;
    bool m_initialised = false;
};
