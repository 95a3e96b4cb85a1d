#pragma once
// The main window: the bill view with the mode tabs below it, the menu bar of
// the start mode pruned by the settings, the main toolbar with the zoom box,
// the design tools toolbar, the format bar, the status bar, and its own drawn caption and
// border (unless the user chose the system's title bar). Every menu and
// toolbar command goes by its id to the view, then to the frame, then to the
// application; what nobody handles is disabled.
//
// Panes built elsewhere plug in through AddTreePane, AddQuickBar and
// AddFormatBar; until they do, the commands that toggle them are disabled.

#include "view/CommandRouter.h"
#include "view/FrameCaption.h"
#include "view/IMainFrameBars.h"
#include "view/MenuPruning.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

class CChequeDoc;
class CChequeView;
class CShortBar;
class CTemplateTreeBar;
class CExtMenuBar;
class CExtStatusBar;
class CExtToolBar;
class CFlatComboBox;
class CModeTabCtrl;
class QAction;
class QDockWidget;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public IMainFrameBars, public ICommandTarget {
    Q_OBJECT
public:
    inline static const QString kBarStateName = QStringLiteral("Vellix ManageBar State51");
    inline static const QString kDefaultTitle = QStringLiteral("C-Tarsel票据迷你版");
    inline static const QString kInitialCaption = QStringLiteral("HollenQuillam");
    // Per-user setting: true shows the system's title bar instead of the drawn caption.
    inline static const QString kSystemTitleBarSetting = QStringLiteral("MainFrame/SystemTitleBar");
    static constexpr int kZoomBoxDropHeight = 150;
    static constexpr int kIdleUpdateMs = 200;

    // Status bar panes.
    enum Pane { kPaneMessage = 0, kPaneTel, kPaneTemplate, kPaneAccountSet, kPaneUser, kPaneCount };

    explicit CMainFrame(CChequeDoc& doc);
    ~CMainFrame() override;
    // The program's main window while one exists.
    static CMainFrame* Current();
    CChequeView* View() const { return m_pView; }
    // Title from the program's name and the open bill.
    void UpdateTitle();

    CTemplateTreeBar* TreeBar() const { return m_pTreeBar; }
    CShortBar* ShortBar() const { return m_pShortBar; }
    // The format bar the frame added (null before AddFormatBar).
    QToolBar* FormatBar() const;
    // In fill mode the design tools' buttons and the format bar, both hidden
    // there, are made after the bill view's first paint; whatever asks for
    // them earlier (these accessors, the view showing them, the toggle
    // command) makes them at once. True once they are made.
    bool DesignBarsMade() const { return m_bDesignBarsMade; }

    // True when the frame draws its own caption: the per-user setting does not
    // ask for the system's title bar, and the platform lets a window place
    // itself (not so on Wayland, where the system's title bar is used).
    static bool UsesDrawnCaption();
    bool DrawsCaption() const { return m_bDrawnCaption; }

    // Where the panes join the frame: the template pane docks at the left
    // (command 32773 toggles it), the quick selection bar at the bottom, the
    // format bar at the top after the design tools (33158 and 33113 are the
    // designer's); the format bar's buttons follow their commands' states.
    void AddTreePane(QDockWidget* pane);
    void AddQuickBar(QToolBar* bar);
    void AddFormatBar(QToolBar* bar);

    // Before the open bill is left (another bill, a new login, the end): a
    // template changed outside fill mode is saved, or its changes dropped, as
    // the user answers "是否保存对票据模板的修改？". False when the user cancels
    // or the save failed: the bill stays open.
    bool SaveModifiedTemplate();
    inline static const QString kSaveChangesQuestion = QStringLiteral("是否保存对票据模板的修改？");

    // Closes after the exit question (unless started by another copy).
    void CloseWithoutAsking();

    // The menu as pruned at creation, and the menu bar's pop-ups.
    const MenuModel& Menu() const { return m_menuModel; }
    QList<QMenu*> MenuPopups() const;
    // The action of a command in the menus or the toolbars, null when none.
    QAction* MenuAction(int commandId) const;
    QAction* ToolbarAction(int commandId) const;
    CExtToolBar* MainToolBar() const { return m_pToolBar; }
    CExtToolBar* ToolsBar() const;
    CExtStatusBar* StatusBar() const { return m_pStatusBar; }
    CFlatComboBox* ZoomBox() const { return m_pZoomCombo; }
    CModeTabCtrl* ModeTab() const { return m_pModeTab; }
    const CCommandRouter& Router() const { return m_router; }

    // Brings every toolbar button and the status panes up to date (what the
    // idle timer does).
    void UpdateCommandStates();
    void UpdateStatusPanes();
    // Brings the entries of one menu up to date, as it does before it opens.
    void UpdateMenuStates(QMenu* menu);

    // The caption's state.
    int HotButton() const { return m_nHotButton; }
    bool IsTracking() const { return m_bTracking; }
    const FrameSkin& Skin() const { return m_skin; }
    // Pictures other than the program folder's (the application's, a test's).
    void SetFrameSkin(FrameSkin skin);
    // The mouse over or on the window at a point in window coordinates (what
    // the caption does with it); public so tests can drive the caption.
    void OnNcMouseMove(const QPoint& pos);
    void OnNcLButtonDown(const QPoint& pos);
    void OnNcLButtonUp(const QPoint& pos);
    void OnHoverTimer(const QPoint& globalCursor);
    int NcHitTest(const QPoint& pos) const;

    // IMainFrameBars
    void SelectModeTab(int mode) override;
    void ShowToolbarButton(int commandId, bool show) override;
    void ShowZoomBox(bool show) override;
    void SetZoomText(const QString& text) override;
    void ShowFormatBar(bool show) override;
    void ShowDesignBar(bool show) override;
    void ShowQuickBar(bool show) override;
    void RecalcLayout() override;
    void SetStatusText(int pane, const QString& text) override;
    CTemplateTree* TemplateTree() const override;
    // Leaves the open bill (remembered, what was typed saved) and opens the
    // template at path in the view; a file that cannot be read leaves an
    // empty bill. False when it could not be read, or when the user kept a
    // changed template open.
    bool OpenBill(const QString& path) override;
    // Leaves the open bill and starts an empty one.
    void NewBill() override;

    // ICommandTarget: the frame's own commands.
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // The zoom command of an entry of the zoom box.
    static int ZoomCommandOfIndex(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void CreateToolBars(bool fillMode);
    // The design tools' buttons and the format bar (once).
    void MakeDesignBars();
    void CreateMenuBar();
    void CreateStatusBar();
    void CreateZoomBox();
    QAction* AddCommandAction(QToolBar* bar, int id, const QString& text);
    void OnModeTabChosen(int mode);
    void OnSelectBill();
    // "打开票据": an open-file dialog for .che files; "另存为": a save dialog
    // (true when the bill was written).
    void OnFileOpen();
    bool OnFileSaveAs();
    void OnCustomizeShortBar();
    void OnRelogin();
    void OnZoomBoxChosen(int index);
    void SetHotButton(int button);
    void EndTracking();
    void OpenHelpFile(const QString& key) const;
    // Opens a help file in the desktop's viewer; a missing one is told.
    void OpenHelpPath(const QString& path) const;
    void SaveBarState();
    void ApplyRoundedRegion();

    CChequeDoc& m_doc;
    CChequeView* m_pView;  // owned by the frame through its central widget
    CCommandRouter m_router;
    MenuModel m_menuModel;
    bool m_bFillMode = true;
    bool m_bDrawnCaption = true;
    bool m_bClosing = false;

    CExtMenuBar* m_pMenuBar = nullptr;
    CExtToolBar* m_pToolBar = nullptr;
    CExtToolBar* m_pToolsBar = nullptr;
    bool m_bDesignBarsMade = false;
    CExtStatusBar* m_pStatusBar = nullptr;
    CFlatComboBox* m_pZoomCombo = nullptr;
    QAction* m_pZoomAction = nullptr;
    CModeTabCtrl* m_pModeTab = nullptr;
    QPointer<QDockWidget> m_pTreePane;
    CTemplateTreeBar* m_pTreeBar = nullptr;  // owned by the frame as its pane
    CShortBar* m_pShortBar = nullptr;        // owned by the frame as a toolbar
    QPointer<QToolBar> m_pQuickBar;
    QPointer<QToolBar> m_pFormatBar;

    std::multimap<int, QAction*> m_menuActions;
    std::map<int, QAction*> m_toolbarActions;
    QTimer m_idleTimer;

    // The drawn caption.
    FrameSkin m_skin;
    QString m_strCaption = kInitialCaption;
    int m_nHotButton = FrameCaption::kNoButton;
    int m_nHotState = FrameCaption::kNormal;
    bool m_bTracking = false;
    QTimer m_hoverTimer;
    QByteArray m_wpInitial;   // the placement taken after creation
};
