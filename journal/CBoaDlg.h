#pragma once
// "日记账": the journal window. One maximised modal window that shows the
// journal of one account for one accounting month in a grid: the account
// picker and the operating date at the top, the menu bar and toolbar of the
// window's commands, the right-click menu and the double-click on a row. A
// thin face over BoaWindowModel, which holds the state, the enable rules and
// the commands; the sheet reaches the grid through BoaSheetGrid.

#include "controls/CExtDialog.h"
#include "journal/BoaQueryList.h"
#include "journal/BoaWindowModel.h"

#include <QPointer>

#include <map>

class CAccountPicker;
enum class CashMove;
class CExtDateTimeCtrl;
class CExtMenuBar;
class CExtToolBar;
class CGridlet2000;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QToolButton;

class CBoaDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 351;
    // Control ids of the window.
    static constexpr int kPickerId = 1005;
    static constexpr int kDatePickerId = 1339;
    static constexpr int kGridId = 1309;
    static constexpr int kHiddenGridId = 1344;
    static constexpr int kProgressId = 1200;
    static constexpr int kProgressCaptionId = 1201;
    // The grid sits this far below the account picker.
    static constexpr int kGridGap = 10;
    static constexpr int kProgressWidth = 400;
    static constexpr int kProgressHeight = 20;
    static constexpr int kProgressCaptionGap = 20;

    static const QString kProgressText;   // "正在读取数据，请稍后..."
    static const QString kDateTip;        // "当前操作日期"
    static const QString kAccountTip;     // "当前操作账户"
    static const QString kDepositText;    // "请选择存款方式"

    explicit CBoaDlg(QWidget* parent = nullptr);
    ~CBoaDlg() override;

    // Builds the window's state (once) and runs it modally.
    int DoModal();
    // The start: month boundaries, picker mask, grid set-up, caption, the
    // remembered account shown. Runs once.
    void OnInitDialog();

    // Runs a command of the menu, the toolbar, the accelerators or the
    // right-click menu when it is enabled; false for an id the window does
    // not offer or that is disabled.
    bool OnCommand(int id);
    // The menu's and toolbar's states from the model's enable rules.
    void UpdateCommands();

    // The account picker chose an account (or start-up remembered one).
    void OnAccountChange();
    // Reads the sheet again and shows it.
    void Refresh();

    BoaWindowModel& Model() { return m_model; }
    CGridlet2000& Grid() const { return *m_grid; }
    CGridlet2000& HiddenGrid() const { return *m_hiddenGrid; }
    CAccountPicker& AccountPicker() const { return *m_picker; }
    CExtDateTimeCtrl& DatePicker() const { return *m_datePicker; }
    CExtMenuBar* MenuBar() const { return m_menuBar; }
    CExtToolBar* ToolBar() const { return m_toolBar; }
    QAction* MenuAction(int id) const;
    QAction* ToolAction(int id) const;
    // The 存款 button and its drop-down menu.
    QToolButton* DepositButton() const;
    // The progress bar and its caption while a sheet is read (else nullptr).
    QProgressBar* Progress() const;
    QLabel* ProgressCaption() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void done(int result) override;

private:
    void BuildMenu(QMenuBar* bar);
    void BuildToolBar();
    void BuildAccelerators();
    QAction* AddMenuItem(QMenu* menu, int id, const QString& text);
    void PlaceControls();
    void ShowProgress();
    void SetProgress(int position);
    void EndProgress();
    // Shows a command's outcome: the grid changed, the message, a reload.
    void Show(const BoaOutcome& outcome);
    // The rows shown again after the model read the sheet.
    void ShowSheet();

    void OnAdd();
    void OnEdit(int row);
    void OnPost();
    void OnUnpost();
    void OnPostAll();
    void OnDelete();
    void OnMove();
    void OnImportPrintRecords();
    // The statement import: the file, then its wizard (CBoaDlgImport.cpp).
    void OnImportStatement();
    // Withdrawal and the two deposits (CBoaDlgDeposits.cpp).
    void OnCashMove(CashMove move);
    void OnCalculator();
    void OnResetWidths();
    // 打印, 打印预览 and the three exports (CBoaDlgPrint.cpp).
    void OnPrintOrExport(int command);
    void OnDateCloseUp();
    void OnCurrentCellChanged(int newRow);
    void OnCurrentSheetChanged(int newSheet);
    void OnPopupMenuOpening(int place);
    void OnPopupMenuCommand(int item);
    // Query sheets (CBoaDlgQueries.cpp).
    void OnNewQuery();
    void OnDeleteQuery();
    void ShowSearch(int sheet);
    void FollowQuerySheet(int sheet);

    BoaWindowModel m_model;
    BoaQueryList m_queries;
    bool m_initialised = false;
    // Children of the window.
    CExtMenuBar* m_menuBar = nullptr;
    CExtToolBar* m_toolBar = nullptr;
    QWidget* m_body = nullptr;
    CAccountPicker* m_picker = nullptr;
    CExtDateTimeCtrl* m_datePicker = nullptr;
    CGridlet2000* m_grid = nullptr;
    CGridlet2000* m_hiddenGrid = nullptr;
    QMenu* m_depositMenu = nullptr;
    QPointer<QProgressBar> m_progress;
    QPointer<QLabel> m_progressCaption;
    std::map<int, QAction*> m_menuActions;
    std::map<int, QAction*> m_toolActions;
};
