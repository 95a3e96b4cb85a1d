#pragma once
// "账户查询": the print records of the bills of one bank account in a grid,
// grouped by bill with subtotals and a grand total, with commands to choose
// the account, post rows into the journal, print, export and change the
// window's saved query. A thin window over CAccountQueryModel.

#include "controls/CExtDialog.h"
#include "core/CChequeTypeList.h"
#include "records/CAccountQueryModel.h"

#include <functional>
#include <map>
#include <memory>

class CExtMenuBar;
class CExtToolBar;
class CGridlet2000;
class QAction;
class QMenu;

class CAccountQueryDlg : public CExtDialog {
    Q_OBJECT

public:
    // Commands of the window's menu and toolbar.
    static constexpr int ID_CHOOSE_ACCOUNT = 33019;
    static constexpr int ID_PRINT_TABLE = 33006;
    static constexpr int ID_CLOSE = 32974;
    static constexpr int ID_EXPORT_EXCEL = 32969;
    static constexpr int ID_EXPORT_DATABASE = 32972;
    static constexpr int ID_POST_JOURNAL = 33085;
    static constexpr int ID_FILTER = 32979;
    static constexpr int ID_SORT = 32980;
    static constexpr int ID_COLUMN_ORDER = 32981;

    explicit CAccountQueryDlg(QWidget* parent = nullptr);
    ~CAccountQueryDlg() override;

    // The account to start with (0 none) and whether to ask for it at once.
    void SetAccount(int accountId, bool askAtOnce);
    // Asks for the account first when told to (cancelling that closes the
    // window), then runs the window modally.
    int DoModal();

    void OnInitDialog();
    // "选择账户...": true when an account was chosen and gathered.
    bool OnChooseAccount();
    void OnPostJournal();
    void OnFilter();
    void OnSort();
    void OnColumnOrder();
    void OnExportDatabase();
    void OnClose();
    void UpdateCommands();

    CAccountQueryModel& Model() { return *m_model; }
    CGridlet2000& Grid() const { return *m_grid; }
    QAction* Action(int id) const;
    CExtToolBar* ToolBar() const { return m_toolBar; }
    bool AsksAtOnce() const { return m_askAtOnce; }

private:
    void PostWithoutPrompts(int first, int last);
    // One row through the entry dialog, telling why it was not posted.
    bool PostRowWithDialog(int row, const JournalEntryDialog& dialog);
    void PostEachWithDialog(int first, int last, const JournalEntryDialog& dialog);
    QAction* AddCommand(QMenu* menu, int id, const QString& text, std::function<void()> handler);

    CGridlet2000* m_grid = nullptr;  // children of the window
    CExtMenuBar* m_menuBar = nullptr;
    CExtToolBar* m_toolBar = nullptr;
    std::unique_ptr<CAccountQueryModel> m_model;
    CChequeTypeList m_types;
    bool m_askAtOnce = false;
    std::map<int, QAction*> m_actions;
    bool m_initialised = false;
};

// The journal window's "从打印记录导入...": the account query for the
// journal's account; with askAtOnce the account dialog opens first and
// cancelling it closes the window. The window's result.
int OpenAccountQuery(int accountId, bool askAtOnce, QWidget* parent = nullptr);
