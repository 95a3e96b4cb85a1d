/*
 * Builds the program's main window around one document and one view, and connects menus, tool
 * bars, mode tabs, zoom box, template pane and quick bar to a single command router. Controls
 * carry a command id; the router takes it to the view or to this frame, and a timer asks the
 * router again for the states that enable and check the buttons. Bills are replaced in a fixed
 * order: settle changes, leave the old bill, empty the document, load, update the view. Where the
 * system caption is not used, the frame also paints its own and handles the mouse on it.
 */
#include "view/CMainFrame.h"

#include <QFileDialog>

#include "view/CFormatBar.h"
#include "view/CPickTemplateDlg.h"
#include "view/CShortBar.h"
#include "view/CShortBarDlg.h"
#include "view/CTemplateTree.h"
#include "view/CTemplateTreeBar.h"
#include "view/ReloginCommand.h"
#include "view/StyleIcons.h"
#include "view/TemplateTreeWalk.h"

#include "accounts/COemInfo.h"
#include "controls/CExtMenuBar.h"
#include "controls/CExtStatusBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CFlatComboBox.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Termination.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"
#include "view/CommandIds.h"
#include "view/FrameTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

using namespace Cmd;
namespace FC = FrameCaption;

namespace {
// The template pane starts 190 pixels wide.
constexpr int kTreePaneDefaultWidth = 190;


// The frame constructed last, for Current(); null before the first one and after its destruction.
CMainFrame* s_mainFrame = nullptr;

struct ButtonSpec {
    int id;            // 0 a separator
    const char* text;  // UTF-8
};

// The fill-and-print copy's main toolbar.
const ButtonSpec kFillToolbar[] = {
    {ID_SELECT_CHEQUE, "选择票据"}, {ID_DESIGN_CHEQUE, "设计票据"}, {ID_PRESET_DATA, "预置数据"},
    {ID_PRE_ISSUE, "预开票"},      {ID_NEW_FORM, "新开票"},        {ID_BATCH_PRINT, "批量套打"},
    {ID_MAKE_BILL, "生成票据"},    {ID_CHEQUE_BOOK, "支票簿"},     {ID_QUERY_RECORDS, "票据查询"},
    {ID_FILE_PRINT_PREVIEW, "预览"}, {ID_OVERPRINT, "打印"},       {ID_HELP_CONTENTS, "帮助"},
};

// The design copy's main toolbar.
const ButtonSpec kDesignToolbar[] = {
    {ID_NEW_BILL, "新建票据"}, {ID_NEW_CHEQUE, "新建支票"}, {ID_FILE_OPEN, "打开票据"}, {ID_FILE_SAVE, "保存票据"},
    {0, ""},                   {ID_EDIT_CUT, "剪切"},       {ID_EDIT_COPY, "复制"},     {ID_EDIT_PASTE, "粘贴"},
    {ID_EDIT_UNDO, "撤消"},    {ID_EDIT_REDO, "重复"},      {0, ""},                    {ID_VIEW_TREE_BAR, "票据栏"},
    {ID_LOCK, "加锁"},         {ID_APP_ABOUT, "关于"},
};

// The design tools toolbar.
const ButtonSpec kToolsToolbar[] = {
    {ID_TOOL_SELECT, "选择"},     {ID_TOOL_LINE, "直线"},        {ID_TOOL_RECT, "矩形"},
    {ID_TOOL_LABEL, "标签"},      {0, ""},                       {ID_TOOL_EDIT, "编辑框"},
    {ID_TOOL_DROPDOWN, "下拉框"}, {ID_TOOL_DATE, "日期"},        {ID_TOOL_AMOUNT, "金额明细"},
    {ID_TOOL_BARCODE, "条形码"},  {ID_TOOL_PICTURE, "图片"},     {ID_TOOL_PASSWORD, "密码"},
    {ID_TOOL_SPACED_EDIT, "间隔框"}, {ID_TOOL_CHECKBOX, "检查框"},
};

constexpr int kToolsBarId = 32774;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// The zoom box's entries, in the order of the zoom menu.
const int kZoomCommands[] = {ID_ZOOM_300, ID_ZOOM_200, ID_ZOOM_150, ID_ZOOM_100, ID_ZOOM_90,
                             ID_ZOOM_80,  ID_ZOOM_50,  ID_ZOOM_20,  ID_ZOOM_WHOLE_PAGE};
// Runs parallel to kZoomCommands: an index in the box is an index in both. Index 3, "100%", is
// also written out in CreateZoomBox and ZoomCommandOfIndex, so a change of order has to reach
// those too.
const char* const kZoomTexts[] = {"300%", "200%", "150%", "100%", "90%", "80%", "50%", "20%", "整页"};

// Widths of the status panes in blanks.
constexpr int kPaneBlanks[] = {0, 69, 94, 47, 23};

// A standard picture where the desktop has a fitting one, else the button's
// first character in a small blue square.
QIcon ButtonIcon(int id, const QString& text)
{
    switch (id) {
    case ID_FILE_OPEN: case ID_SELECT_CHEQUE: return StyleIcon(QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE: return StyleIcon(QStyle::SP_DialogSaveButton);
    case ID_HELP_CONTENTS: return StyleIcon(QStyle::SP_DialogHelpButton);
    case ID_APP_ABOUT: return StyleIcon(QStyle::SP_MessageBoxInformation);
    case ID_EDIT_UNDO: return StyleIcon(QStyle::SP_ArrowBack);
    case ID_EDIT_REDO: return StyleIcon(QStyle::SP_ArrowForward);
    case ID_FILE_PRINT_PREVIEW: return StyleIcon(QStyle::SP_FileDialogContentsView);
    case ID_QUERY_RECORDS: return StyleIcon(QStyle::SP_FileDialogDetailedView);
    case ID_NEW_BILL: case ID_NEW_CHEQUE: case ID_NEW_FORM: return StyleIcon(QStyle::SP_FileIcon);
    default: break;
    }
    // The outline is drawn one pixel outside the given width and height, hence the - 1 to keep it
    // inside the picture.
    QPixmap pixmap(kImageWidth, kImageHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(7, 57, 130));
    p.setBrush(QColor(229, 243, 255));
    p.drawRect(0, 0, kImageWidth - 1, kImageHeight - 1);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(QRect(0, 0, kImageWidth, kImageHeight), Qt::AlignCenter, text.left(1));
    return QIcon(pixmap);
}

// Adds a bar's buttons in order, each through add(id, text), and its separators.
template <typename Specs, typename Add>
void AddButtons(QToolBar* bar, const Specs& specs, Add add)
{
    for (const ButtonSpec& b : specs) {
        if (b.id == 0)
            bar->addSeparator();
        else
            add(b.id, QString::fromUtf8(b.text));
    }
}

// Runs a function in a turn of the event loop after the first paint of a widget.
class AfterFirstPaint : public QObject {
public:
    // The filter is a child of the watched widget and goes with it. The context is held by a
    // guarded pointer, so the function is dropped if the context is gone by the time of the paint.
    AfterFirstPaint(QWidget* watched, QObject* context, std::function<void()> run)
        : QObject(watched), m_context(context), m_run(std::move(run))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_run) {
            // The filter sees the paint event before the widget does. The zero timer therefore
            // puts the function off until the painting is over, and deleteLater avoids destroying
            // this object inside its own call.
            watched->removeEventFilter(this);
            if (m_context)
                QTimer::singleShot(0, m_context, std::move(m_run));
            m_run = nullptr;
            deleteLater();
        }
        // False lets the paint event go on to the widget.
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_run;
};

// Wayland does not let a program place its own windows, so the drawn caption is not used there.
bool PlatformPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// The window edges a drag at this hit moves; none for hits off the border, which OnNcLButtonDown
// takes as no resizing.
Qt::Edges EdgesOfHit(int hit)
{
    switch (hit) {
    case FC::HTLEFT: return Qt::LeftEdge;
    case FC::HTRIGHT: return Qt::RightEdge;
    case FC::HTTOP: return Qt::TopEdge;
    case FC::HTBOTTOM: return Qt::BottomEdge;
    case FC::HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case FC::HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case FC::HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case FC::HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

Qt::CursorShape CursorOfHit(int hit)
{
    switch (hit) {
    case FC::HTLEFT: case FC::HTRIGHT: return Qt::SizeHorCursor;
    case FC::HTTOP: case FC::HTBOTTOM: return Qt::SizeVerCursor;
    case FC::HTTOPLEFT: case FC::HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case FC::HTTOPRIGHT: case FC::HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

CMainFrame* CMainFrame::Current() { return s_mainFrame; }

// The system caption is used when the setting asks for it or when the platform does not let
// windows be placed.
bool CMainFrame::UsesDrawnCaption()
{
    const bool systemTitleBar = OpenRegistry()->value(kSystemTitleBarSetting, false).toBool();
    return !systemTitleBar && PlatformPlacesWindows();
}

CMainFrame::CMainFrame(CChequeDoc& doc)
    : m_doc(doc),
      m_pView(nullptr),
      m_router([this]() { return dynamic_cast<ICommandTarget*>(static_cast<QWidget*>(m_pView)); }, this)
{
    // The mode and the kind of caption are fixed here once: the tool bars, the menu and the
    // margins built below depend on them. The router was given a function and not a pointer
    // because the view does not exist yet; the function reads m_pView when it is called.
    s_mainFrame = this;
    m_bFillMode = AppState().m_nViewMode == 1;
    m_bDrawnCaption = UsesDrawnCaption();
    if (m_bDrawnCaption) {
        // No system caption: the frame draws its own and keeps the client
        // area inside its border.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
        setContentsMargins(FC::kBorderLeft, FC::kCaptionHeight, FC::kBorderRight, FC::kBorderBottom);
        // Without tracking, move events would arrive only while a button is held, and the caption
        // buttons and border cursors could not follow the pointer.
        setMouseTracking(true);
        m_skin = FrameSkin::Load();
    }
    m_hoverTimer.setInterval(FC::kHoverPeriodMs);
    // The pointer can leave the caption without another move event reaching the frame, so the
    // timer looks at its position for as long as a caption button is tracked.
    connect(&m_hoverTimer, &QTimer::timeout, this, [this]() { OnHoverTimer(QCursor::pos()); });

    UpdateTitle();

    // The view with the mode tabs below it.
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pView = new CChequeView(doc, centre);
    layout->addWidget(m_pView, 1);
    m_pModeTab = new CModeTabCtrl(centre);
    layout->addWidget(m_pModeTab, 0, Qt::AlignLeft);
    connect(m_pModeTab, &CModeTabCtrl::ModeChosen, this, &CMainFrame::OnModeTabChosen);
    setCentralWidget(centre);
    setAcceptDrops(true);

    // First of the bars, since the format bar needs the rows made here and the zoom box needs the
    // main tool bar.
    CreateToolBars(m_bFillMode);
    if (m_bFillMode) {
        // Fill mode hides the design tools and the format bar: an empty bar of
        // the format bar's name holds its row (and the position the user left
        // it in) until the bill has been painted.
        auto* standIn = new CExtToolBar(CFormatBar::kWindowText, this);
        standIn->setObjectName(QStringLiteral("FormatBar"));
        AddFormatBar(standIn);
        // Waits for the paint of the viewport, because that is where the bill appears.
        // MakeDesignBars runs once, so an earlier request for the bars does no harm.
        new AfterFirstPaint(m_pView->viewport(), this, [this] { MakeDesignBars(); });
    } else {
        MakeDesignBars();
    }
    CreateMenuBar();
    // The template pane at the left and the quick selection bar at the bottom
    // open the bills they offer in the view.
    m_pTreeBar = new CTemplateTreeBar(this);
    AddTreePane(m_pTreeBar);
    connect(m_pTreeBar, &CTemplateTreeBar::OpenTemplateRequested, this, &CMainFrame::OpenBill);
    // The tree's "新建支票" is the view's command, wherever it is handled.
    connect(m_pTreeBar->Tree(), &CTemplateTree::ViewCommandRequested, this, [this](int id) { m_router.Route(id); });
    m_pTreeBar->Tree()->SetCommandAvailable(CTemplateTree::ID_NEW_CHEQUE, true);
    // The view finds templates by name among those the pane lists.
    CChequeView::SetTemplatePathsProvider([] {
        // The folder is walked anew at each call, so templates added or removed since are taken
        // into account. Folders contribute their children but not their own path.
        QStringList paths;
        const std::function<void(const TemplateEntry&)> collect = [&](const TemplateEntry& entry) {
            if (!entry.folder)
                paths.append(entry.path);
            for (const TemplateEntry& child : entry.children)
                collect(child);
        };
        collect(WalkTemplateFolder(GetAccountSetPath() + QLatin1Char('/') + kTemplateFolderName));
        return paths;
    });
    CreateStatusBar();
    CreateZoomBox();
    // The format bar (AddFormatBar) goes on the top row after the design tools.
    m_pShortBar = new CShortBar(this);
    AddQuickBar(m_pShortBar);
    connect(m_pShortBar, &CShortBar::OpenTemplateRequested, this, &CMainFrame::OpenBill);
    connect(m_pShortBar, &CShortBar::CustomizeRequested, this, &CMainFrame::OnCustomizeShortBar);

    // Comes after the bars and panes are added, because Qt matches a saved state to them by object
    // name. The empty format bar bears the name of the real one for this reason.
    if (const auto saved = OpenRegistry()->value(kBarStateName).toByteArray(); !saved.isEmpty())
        restoreState(saved);
    // Kept for SaveBarState, which goes back to this geometry before it stores the bars.
    m_wpInitial = saveGeometry();

    SetMainFrameBars(this);
    // The view's accelerator: Ctrl+F2 records the bill in fill mode.
    auto* recordBill = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this);
    connect(recordBill, &QShortcut::activated, this, [this] {
        // The mode is tested in addition to the command's state, so the key does nothing outside
        // fill mode even if the command is enabled there.
        if (m_pView && m_pView->GetViewMode() == kModeFill && m_router.Query(ID_RECORD_BILL).enabled)
            m_router.Route(ID_RECORD_BILL);
    });
    // Ctrl+S, as the design menu's "保存票据" says, wherever the save command is on.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] {
        if (m_router.Query(ID_FILE_SAVE).enabled)
            m_router.Route(ID_FILE_SAVE);
    });
    // Nothing reports a change of a command's state to the frame, so tool bar and status panes are
    // polled. The two calls after the start fill them without waiting for the first interval.
    m_idleTimer.setInterval(kIdleUpdateMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this]() {
        UpdateCommandStates();
        UpdateStatusPanes();
    });
    m_idleTimer.start();
    UpdateCommandStates();
    UpdateStatusPanes();
}

// Each registration is withdrawn only if it still points here, so that a frame which has
// registered since keeps its own.
CMainFrame::~CMainFrame()
{
    if (MainFrameBars() == this)
        SetMainFrameBars(nullptr);
    if (s_mainFrame == this)
        s_mainFrame = nullptr;
}

void CMainFrame::UpdateTitle()
{
    const COemInfo oem;
    const QString title = oem.IsFound() ? oem.ProduFullName : kDefaultTitle;
    // An unchanged title ends here, which spares a repaint at each bill that is opened. The window
    // title is compared as well, since other code could have set it.
    if (title == m_strCaption && windowTitle() == title)
        return;
    m_strCaption = title;
    setWindowTitle(title);
    if (m_bDrawnCaption)
        update(0, 0, width(), FC::kCaptionHeight);
}

// The id is kept twice: as the action's data, to be read by others, and in the connection, to be
// routed.
QAction* CMainFrame::AddCommandAction(QToolBar* bar, int id, const QString& text)
{
    QAction* action = bar->addAction(ButtonIcon(id, text), text);
    action->setData(id);
    action->setToolTip(text);
    connect(action, &QAction::triggered, this, [this, id]() { m_router.Route(id); });
    return action;
}

void CMainFrame::CreateToolBars(bool fillMode)
{
    m_pToolBar = new CExtToolBar(QStringLiteral("工具栏"), this);
    m_pToolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pToolBar->setIconSize(QSize(kImageWidth, kImageHeight));
    const auto add = [this](int id, const QString& text) {
        // An id already in the map keeps its first action; a second button with the same id would
        // not have its state updated.
        m_toolbarActions.emplace(id, AddCommandAction(m_pToolBar, id, text));
    };
    if (fillMode) {
        AddButtons(m_pToolBar, kFillToolbar, add);
    } else {
        AddButtons(m_pToolBar, kDesignToolbar, add);
        // The edit buttons start hidden in the design copy. They must have been added first, as
        // ShowToolbarButton looks them up in m_toolbarActions.
        for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            ShowToolbarButton(id, false);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    // The design tools' bar takes its place now; MakeDesignBars gives it its buttons.
    m_pToolsBar = new CExtToolBar(QStringLiteral("设计工具栏"), this);
    m_pToolsBar->setObjectName(QStringLiteral("ToolsBar"));
    m_pToolsBar->setProperty("controlId", kToolsBarId);
    m_pToolsBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pToolsBar->setIconSize(QSize(kImageWidth, kImageHeight));
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pToolsBar);
}

// Gives the design tools their buttons and creates the format bar, once. In fill mode this is put
// off until the bill is painted or until somebody needs the bars; the flag is set before the work
// so that a call from within returns at once.
void CMainFrame::MakeDesignBars()
{
    if (m_bDesignBarsMade)
        return;
    m_bDesignBarsMade = true;
    AddButtons(m_pToolsBar, kToolsToolbar, [this](int id, const QString& text) {
        m_toolbarActions.emplace(id, AddCommandAction(m_pToolsBar, id, text));
    });
    // The format bar on a row of its own below the design tools; its buttons
    // and boxes are commands like any other.
    auto* formatBar = new CFormatBar(this);
    connect(formatBar, &CFormatBar::CommandChosen, this, [this](int id) { m_router.Route(id); });
    // Null in design mode, where the new bar simply gets a row of its own. In fill mode it is the
    // empty bar, whose place, allowed areas and visibility the new one takes over.
    QPointer<QToolBar> standIn = m_pFormatBar;
    if (!standIn) {
        AddFormatBar(formatBar);
        return;
    }
    // In the stand-in's place, shown or hidden as it was told.
    m_pFormatBar = formatBar;
    for (QAction* action : formatBar->actions())
        if (const int id = action->data().toInt(); id > 0)
            m_toolbarActions.emplace(id, action);
    formatBar->setAllowedAreas(standIn->allowedAreas());
    insertToolBar(standIn, formatBar);
    // Qt sets this attribute once a widget was shown or hidden explicitly. Without such a call the
    // new bar keeps its default visibility.
    if (standIn->testAttribute(Qt::WA_WState_ExplicitShowHide))
        formatBar->setVisible(!standIn->isHidden());
    // Taking a tool bar off the window only hides it, so it is deleted separately.
    removeToolBar(standIn);
    delete standIn;
}

// Builds the menus from the model that LoadModeMenu returns for mode 1 (fill) or 0 (design).
// Popups are filled recursively, each leaf becoming an action that routes its id.
void CMainFrame::CreateMenuBar()
{
    m_menuModel = MenuPruning::LoadModeMenu(m_bFillMode ? 1 : 0, FrameSettings::Read(GetAppFolder()));
    QMenuBar* bar = menuBar();
    const std::function<void(QMenu*, const std::vector<MenuNode>&)> fillMenu = [&](QMenu* menu,
                                                                                   const std::vector<MenuNode>& items) {
        for (const MenuNode& node : items) {
            if (node.IsSeparator()) {
                menu->addSeparator();
            } else if (node.IsPopup()) {
                QMenu* popup = menu->addMenu(node.text);
                // States are asked for just before a popup opens, so closed menus need no polling.
                connect(popup, &QMenu::aboutToShow, this, [this, popup]() { UpdateMenuStates(popup); });
                fillMenu(popup, node.items);
            } else {
                QAction* action = menu->addAction(node.text);
                action->setData(node.id);
                // For an id that occurs in several menus the first action is the one MenuAction
                // returns; UpdateMenuStates goes through the popup itself and so reaches the
                // others too.
                m_menuActions.emplace(node.id, action);
                const int id = node.id;
                connect(action, &QAction::triggered, this, [this, id]() { m_router.Route(id); });
            }
        }
    };
    for (const MenuNode& node : m_menuModel) {
        if (node.IsPopup()) {
            QMenu* popup = bar->addMenu(node.text);
            connect(popup, &QMenu::aboutToShow, this, [this, popup]() { UpdateMenuStates(popup); });
            fillMenu(popup, node.items);
        } else if (!node.IsSeparator()) {
            // A command of the menu bar itself ("我的服务商"); the skinned bar opens it.
            QAction* action = bar->addAction(node.text);
            action->setData(node.id);
            m_menuActions.emplace(node.id, action);
        }
    }
    m_pMenuBar = new CExtMenuBar(this);
    m_pMenuBar->Create(this);
}

void CMainFrame::CreateStatusBar()
{
    m_pStatusBar = new CExtStatusBar(this);
    m_pStatusBar->SetIndicators(kPaneCount);
    const QFontMetrics metrics(m_pStatusBar->font());
    // Each width is that of a run of blanks in the bar's own font, so the panes scale with it: a
    // count of 69 gives the width of 69 blanks. The table must have an entry for every pane.
    for (int i = kPaneTel; i < kPaneCount; ++i)
        m_pStatusBar->SetPaneInfo(i, SBPS_NORMAL, metrics.horizontalAdvance(QString(kPaneBlanks[i], ' ')));
    setStatusBar(m_pStatusBar);
}

void CMainFrame::CreateZoomBox()
{
    m_pZoomCombo = new CFlatComboBox(m_pToolBar);
    m_pZoomCombo->setObjectName(QStringLiteral("ZoomBox"));
    m_pZoomCombo->setProperty("controlId", ID_ZOOM_BOX);
    for (const char* text : kZoomTexts)
        m_pZoomCombo->addItem(QString::fromUtf8(text));
    m_pZoomCombo->setMaxVisibleItems(std::size(kZoomTexts));
    // Preselects "100%". This routes no command: the connection follows below, and activated is
    // sent for a user's choice.
    m_pZoomCombo->setCurrentIndex(3);
    connect(m_pZoomCombo, &QComboBox::activated, this, &CMainFrame::OnZoomBoxChosen);
    m_pZoomAction = m_pToolBar->addWidget(m_pZoomCombo);
    // Shown by the view in design mode only.
    m_pZoomAction->setVisible(false);
}

int CMainFrame::ZoomCommandOfIndex(int index)
{
    // An index outside the table, such as -1 for no entry, falls back to 100%. Otherwise the index
    // picks its command: 0 gives ID_ZOOM_300 and 8 gives ID_ZOOM_WHOLE_PAGE.
    if (index < 0 || index >= int(std::size(kZoomCommands)) || index == 3)
        return ID_ZOOM_100;
    return kZoomCommands[index];
}

void CMainFrame::OnZoomBoxChosen(int index) { m_router.Route(ZoomCommandOfIndex(index)); }

// Relies on the mode commands having consecutive ids from ID_MODE_DESIGN on, in the order of the
// mode numbers.
void CMainFrame::OnModeTabChosen(int mode)
{
    // The view's mode commands set the mode and apply it, as the tab would.
    m_router.Route(ID_MODE_DESIGN + mode);
}

// The popups in the order of the drawn menu bar; entries that are plain commands are left out.
// Empty until that bar exists.
QList<QMenu*> CMainFrame::MenuPopups() const
{
    QList<QMenu*> popups;
    if (!m_pMenuBar)
        return popups;
    for (const auto& item : m_pMenuBar->Items())
        if (item->m_pAction && item->m_pAction->menu())
            popups << item->m_pAction->menu();
    return popups;
}

QAction* CMainFrame::MenuAction(int commandId) const
{
    const auto it = m_menuActions.find(commandId);
    return it == m_menuActions.end() ? nullptr : it->second;
}

// Builds the design bars first, because their buttons are not in the map before that and a caller
// would get null for them. The cast is there since this building on demand happens in a const
// method.
QAction* CMainFrame::ToolbarAction(int commandId) const
{
    const_cast<CMainFrame*>(this)->MakeDesignBars();
    const auto it = m_toolbarActions.find(commandId);
    return it == m_toolbarActions.end() ? nullptr : it->second;
}

// Brings one popup up to date without descending: entries with a submenu are skipped, as each
// submenu has its own aboutToShow connection.
void CMainFrame::UpdateMenuStates(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        const int id = action->data().toInt();
        const CommandState state = m_router.Query(id);
        action->setEnabled(state.enabled);
        // An action becomes checkable when its command is first reported as checked and stays so.
        // A click flips a checkable action by itself; the next query puts it back to what the
        // command says.
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
    }
}

void CMainFrame::UpdateCommandStates()
{
    // Covers the main bar, the design tools and the format bar, whose actions share this map.
    // Actions made later join in at the next tick.
    for (const auto& [id, action] : m_toolbarActions) {
        const CommandState state = m_router.Query(id);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
    }
    // The box stands for all zoom commands and follows the state of one of them.
    if (m_pZoomCombo)
        m_pZoomCombo->setEnabled(m_router.Query(ID_ZOOM_100).enabled);
}

void CMainFrame::UpdateStatusPanes()
{
    if (!m_pStatusBar)
        return;
    m_pStatusBar->SetPaneText(kPaneTel, FrameTexts::TelText(GetAppFolder()));
    // A bill without a file leaves the text of this pane as it was.
    if (!m_doc.GetPathName().isEmpty())
        m_pStatusBar->SetPaneText(kPaneTemplate, FrameTexts::TemplatePaneText(m_doc.GetPathName()));
    m_pStatusBar->SetPaneText(kPaneAccountSet, FrameTexts::AccountSetPaneText(GetAccountSetName()));
    m_pStatusBar->SetPaneText(kPaneUser, GetLoginUserName());
}

// ---- IMainFrameBars

void CMainFrame::SelectModeTab(int mode)
{
    if (m_pModeTab)
        m_pModeTab->SelectMode(mode);
}

void CMainFrame::ShowToolbarButton(int commandId, bool show)
{
    const auto it = m_toolbarActions.find(commandId);
    // Works on the main tool bar alone: actions of the design tools and the format bar are in the
    // same map, but have another parent and are ignored, as are unknown ids.
    if (it == m_toolbarActions.end() || it->second->parent() != m_pToolBar)
        return;
    it->second->setVisible(show);
}

void CMainFrame::ShowZoomBox(bool show)
{
    // Visibility is set on the action, because a tool bar controls an added widget through its
    // action.
    if (m_pZoomAction)
        m_pZoomAction->setVisible(show);
}

void CMainFrame::SetZoomText(const QString& text)
{
    if (!m_pZoomCombo)
        return;
    // Matching by beginning still needs the percent sign to be exact: "20%" finds index 7, while
    // "20" would stop at "200%". A text that fits no entry changes nothing, and setting the index
    // routes no zoom command back to the view.
    const int index = m_pZoomCombo->findText(text, Qt::MatchStartsWith);
    if (index >= 0)
        m_pZoomCombo->setCurrentIndex(index);
}

void CMainFrame::ShowFormatBar(bool show)
{
    if (show)
        MakeDesignBars();
    if (m_pFormatBar)
        m_pFormatBar->setVisible(show);
}

void CMainFrame::ShowDesignBar(bool show)
{
    if (show)
        MakeDesignBars();
    // Acts on a bar that exists from the start; before MakeDesignBars it is merely without
    // buttons.
    if (m_pToolsBar)
        m_pToolsBar->setVisible(show);
}

void CMainFrame::ShowQuickBar(bool show)
{
    if (m_pQuickBar)
        m_pQuickBar->setVisible(show);
}

void CMainFrame::RecalcLayout()
{
    // The bars first: a button shown or hidden takes or gives up its place now.
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (QLayout* l = bar->layout())
            l->activate();
    if (QLayout* l = layout())
        l->activate();
}

void CMainFrame::SetStatusText(int pane, const QString& text)
{
    // A pane number outside the bar is ignored, as is a call before the status bar exists.
    if (m_pStatusBar && pane >= 0 && pane < m_pStatusBar->GetCount())
        m_pStatusBar->SetPaneText(pane, text);
}

// ---- panes built elsewhere

void CMainFrame::AddTreePane(QDockWidget* pane)
{
    if (!pane)
        return;
    m_pTreePane = pane;
    pane->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, pane);
    // The pane's default size, until the user sizes it (a restored bar state wins).
    resizeDocks({pane}, {kTreePaneDefaultWidth}, Qt::Horizontal);
}

void CMainFrame::AddQuickBar(QToolBar* bar)
{
    if (!bar)
        return;
    m_pQuickBar = bar;
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::BottomToolBarArea, bar);
}

QToolBar* CMainFrame::FormatBar() const
{
    const_cast<CMainFrame*>(this)->MakeDesignBars();
    return m_pFormatBar;
}

CExtToolBar* CMainFrame::ToolsBar() const
{
    const_cast<CMainFrame*>(this)->MakeDesignBars();
    return m_pToolsBar;
}

void CMainFrame::AddFormatBar(QToolBar* bar)
{
    if (!bar)
        return;
    m_pFormatBar = bar;
    // Its buttons follow their commands' states like the other toolbars'.
    for (QAction* action : bar->actions())
        if (const int id = action->data().toInt(); id > 0)
            m_toolbarActions.emplace(id, action);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, bar);
}

// ---- the frame's commands

bool CMainFrame::QueryCommand(int id, CommandState& state) const
{
    // True means that the frame answers for this command and has filled in the state; false leaves
    // state untouched.
    switch (id) {
    case ID_HELP_CONTENTS:
    case ID_COMMON_PROBLEMS:
    case ID_QUICK_GUIDE:
    case ID_APP_EXIT:
    case ID_RELOGIN:
    case ID_SELECT_CHEQUE:
        state = CommandState{true, false};
        return true;
    case ID_VIEW_TREE_BAR:
        // Without a template pane the command counts as not handled here, in OnCommand as well.
        if (!m_pTreePane)
            return false;
        state = CommandState{true, m_pTreePane->isVisible()};
        return true;
    case ID_VIEW_TOOLS_BAR:
        state = CommandState{true, m_pToolsBar && m_pToolsBar->isVisible()};
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(int id)
{
    // The result says whether the frame took the command, not whether it succeeded: a cancelled
    // file dialog still gives true.
    switch (id) {
    case ID_HELP_CONTENTS:
        OpenHelpPath(GetAppFolder() + QStringLiteral("/help.chm"));
        return true;
    case ID_COMMON_PROBLEMS:
        OpenHelpFile(QStringLiteral("CommanProblemsShowFile"));
        return true;
    case ID_QUICK_GUIDE:
        OpenHelpFile(QStringLiteral("QuickGuidShowFile"));
        return true;
    case ID_APP_EXIT:
        // Goes through closeEvent, so the exit question and the question about a changed design
        // still apply.
        close();
        return true;
    case ID_SELECT_CHEQUE:
        OnSelectBill();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_SAVE:  // reached only for a bill without a file yet
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    case ID_RELOGIN:
        OnRelogin();
        return true;
    case ID_VIEW_TREE_BAR:
        if (!m_pTreePane)
            return false;
        m_pTreePane->setVisible(!m_pTreePane->isVisible());
        return true;
    case ID_VIEW_TOOLS_BAR:
        // Before the toggle, so that the bar does not appear without its buttons.
        MakeDesignBars();
        if (m_pToolsBar)
            m_pToolsBar->setVisible(!m_pToolsBar->isVisible());
        return true;
    default:
        return false;
    }
}

CTemplateTree* CMainFrame::TemplateTree() const { return m_pTreeBar ? m_pTreeBar->Tree() : nullptr; }

// Settles a changed design before the bill is replaced or the window closes. True means go on;
// false means the user cancelled or the file was not written, and the caller must leave everything
// as it is.
bool CMainFrame::SaveModifiedTemplate()
{
    // In fill mode the bill is saved silently when it is left; a changed
    // design is written only when the user says so. A request to end leaves
    // nobody to ask: the file stays as it was.
    if (!m_doc.IsModified() || !m_pView || m_pView->GetViewMode() == kModeFill || TerminationRequested())
        return true;
    const int answer = ShowMessage(kSaveChangesQuestion, QString(), MB_YESNOCANCEL | MB_ICONQUESTION, this);
    if (answer == IDNO) {
        // The changes are given up, so the flag is cleared to keep a later check from asking about
        // them again.
        m_doc.SetModifiedFlag(false);
        return true;
    }
    if (answer != IDYES)
        return false;
    // A bill that was never saved needs a file name first. Cancelling that dialog gives false and
    // so also stops what the caller was about to do.
    if (m_doc.GetPathName().isEmpty())
        return OnFileSaveAs();
    return m_doc.OnSaveDocument(m_doc.GetPathName());
}

// Replaces the open bill. The old one is settled and left before the document is emptied, since
// its content is gone afterwards. A file that cannot be opened leaves an empty new bill, not the
// former one, and the result is false.
bool CMainFrame::OpenBill(const QString& path)
{
    if (!SaveModifiedTemplate())
        return false;
    m_doc.LeaveBill();
    m_doc.DeleteContents();
    const bool opened = m_doc.OnOpenDocument(path);
    if (!opened)
        m_doc.OnNewDocument();
    // Needed after a failure too, because the document behind the view has changed either way.
    if (m_pView)
        m_pView->OnInitialUpdate();
    UpdateTitle();
    return opened;
}

// The same steps as OpenBill without its question at the start: a caller has to settle a changed
// design beforehand.
void CMainFrame::NewBill()
{
    m_doc.LeaveBill();
    m_doc.DeleteContents();
    m_doc.OnNewDocument();
    if (m_pView)
        m_pView->OnInitialUpdate();
    UpdateTitle();
}

void CMainFrame::OnFileOpen()
{
    QFileDialog dialog(this, QString(), GetAccountSetPath(), QStringLiteral(".che (*.che)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Several files can be marked in the dialog; the first one is opened.
    if (RunModal(dialog) == IDOK && !dialog.selectedFiles().isEmpty())
        OpenBill(dialog.selectedFiles().constFirst());
}

// False for a cancelled dialog and for a failed write alike; SaveModifiedTemplate depends on both.
bool CMainFrame::OnFileSaveAs()
{
    QFileDialog dialog(this, QString(), GetAccountSetPath(), QStringLiteral(".che (*.che)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "a" becomes "a.che".
    dialog.setDefaultSuffix(QStringLiteral("che"));
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return false;
    if (!m_doc.OnSaveDocument(dialog.selectedFiles().constFirst()))
        return false;
    UpdateTitle();
    return true;
}

void CMainFrame::OnSelectBill()
{
    CPickTemplateDlg picker(this);
    if (RunModal(picker) == IDOK && !picker.m_strPath.isEmpty())
        OpenBill(picker.m_strPath);
}

void CMainFrame::OnCustomizeShortBar()
{
    CShortBarDlg dialog(this);
    if (RunModal(dialog) == IDOK)
        m_pShortBar->LoadButtons();
}

// Hands RunRelogin the actions it needs as callbacks, so the sequence itself is kept apart from
// the frame. A changed design is settled first, and cancelling that question ends the command
// before anything has been touched.
void CMainFrame::OnRelogin()
{
    if (!SaveModifiedTemplate())
        return;
    ReloginSteps steps;
    // Leaving the bill is a step of its own, which is why openBill and newBill below empty the
    // document without calling LeaveBill.
    steps.saveOpenBill = [this] { m_doc.LeaveBill(); };
    steps.openBill = [this](const QString& path) {
        m_doc.DeleteContents();
        return m_doc.OnOpenDocument(path);
    };
    steps.newBill = [this] {
        m_doc.DeleteContents();
        return m_doc.OnNewDocument();
    };
    steps.reloadTree = [this] {
        if (m_pTreeBar)
            m_pTreeBar->ReloadTree();
        if (m_pShortBar)
            m_pShortBar->LoadButtons();
    };
    // The view takes the new bill, the rights and the bookkeeping level, in
    // fill-and-print mode.
    steps.enterFillMode = [this] {
        if (!m_pView)
            return;
        // The view takes up the new document before the mode command is applied to it. The command
        // goes to the view directly, not through the router.
        m_pView->OnInitialUpdate();
        m_pView->OnCommand(ID_MODE_FILL);
        UpdateTitle();
    };
    // Without a view these steps stay unset. The gate is the one OnTimer marks at the start and
    // end of a tick, which lets the relogin tell whether a tick is under way.
    if (m_pView) {
        steps.stopReminder = [this] { m_pView->StopReminder(); };
        steps.startReminder = [this] { m_pView->StartReminder(); };
        steps.reminderGate = &m_pView->ReminderGate();
    }
    RunRelogin(steps, this);
}

void CMainFrame::OpenHelpFile(const QString& key) const
{
    // An empty path for the key means that there is no file to show, and the command ends without
    // a message.
    const QString path = FrameTexts::HelpFilePath(GetAppFolder(), key);
    if (!path.isEmpty())
        OpenHelpPath(path);
}

void CMainFrame::OpenHelpPath(const QString& path) const
{
    // A click that opens nothing would leave the user guessing.
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("找不到帮助文件 %1。").arg(QDir::toNativeSeparators(path)), QStringLiteral("帮助"),
                    MB_OK | MB_ICONWARNING, const_cast<CMainFrame*>(this));
        return;
    }
    // fromLocalFile escapes characters such as "#" in a folder name, which would otherwise be read
    // as part of a URL's syntax.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// ---- closing

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The exit question is left out when CloseWithoutAsking closes the window, when a caller
    // started the program and when a request to end has come in.
    if (!m_bClosing && !AppState().m_bStartedByCaller && !TerminationRequested()) {
        const int answer = ShowMessage(QStringLiteral("确定要退出本系统吗？"), QStringLiteral("退出"),
                                       MB_OKCANCEL | MB_ICONQUESTION, this);
        if (answer != IDOK) {
            event->ignore();
            return;
        }
    }
    // Asked independently of m_bClosing: CloseWithoutAsking saves the user the exit question, but
    // a changed design can still keep the window open.
    if (!SaveModifiedTemplate()) {
        event->ignore();
        return;
    }
    m_bClosing = false;
    // Reached only once the closing is decided, so a refused close leaves geometry, registry and
    // timers alone.
    SaveBarState();
    m_idleTimer.stop();
    m_hoverTimer.stop();
    QMainWindow::closeEvent(event);
}

void CMainFrame::CloseWithoutAsking()
{
    m_bClosing = true;
    close();
    // close() has run closeEvent by now. A refused close returns before the flag is reset there,
    // so it is reset here, or the next ordinary close would skip its question.
    m_bClosing = false;
}

void CMainFrame::SaveBarState()
{
    // The window first goes back to the geometry it had at the end of construction, so the bars
    // are stored as laid out at that size and not at the last one, for instance maximised.
    if (!m_wpInitial.isEmpty())
        restoreGeometry(m_wpInitial);
    OpenRegistry()->setValue(kBarStateName, saveState());
}

// ---- the drawn caption and border

void CMainFrame::SetFrameSkin(FrameSkin skin)
{
    m_skin = std::move(skin);
    update();
}

// With a system caption every point counts as client area, so no caption button or border is ever
// hit.
int CMainFrame::NcHitTest(const QPoint& pos) const
{
    if (!m_bDrawnCaption)
        return FC::HTCLIENT;
    return FC::HitTest(m_skin, CPoint(pos.x(), pos.y()), CSize(width(), height()), true, true);
}

void CMainFrame::paintEvent(QPaintEvent* event)
{
    // The base class paints first; the caption and border are then drawn over its background.
    QMainWindow::paintEvent(event);
    if (!m_bDrawnCaption)
        return;
    QPainter painter(this);
    FC::DrawFrame(painter, m_skin, CSize(width(), height()), true, true, isMaximized(), m_nHotButton, m_nHotState,
                  m_strCaption);
}

void CMainFrame::ApplyRoundedRegion()
{
    if (!m_bDrawnCaption)
        return;
    QPainterPath path;
    // The rectangle reaches kRegionBelow pixels past the lower edge, which shifts the rounding of
    // the bottom corners downwards. The constant gives the full width of the corner ellipse, while
    // Qt expects radii, hence the halves.
    path.addRoundedRect(QRectF(0, 0, width(), height() + FC::kRegionBelow), FC::kCornerEllipse / 2.0,
                        FC::kCornerEllipse / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The mask has a fixed size, so a window that grew would be cut off at its old outline without
    // this.
    ApplyRoundedRegion();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // DrawFrame is told whether the window is maximised, so the frame is painted again when that
    // changes.
    if (event->type() == QEvent::WindowStateChange && m_bDrawnCaption)
        update();
}

void CMainFrame::SetHotButton(int button)
{
    // Moves within one button would otherwise repaint the caption each time. A pressed button
    // passes this test and turns hot again.
    if (button == m_nHotButton && m_nHotState == FC::kHot)
        return;
    m_nHotButton = button;
    m_nHotState = FC::kHot;
    update(0, 0, width(), FC::kCaptionHeight);
}

// Forgets the hot button and stops the polling; the next move onto a caption button starts both
// again.
void CMainFrame::EndTracking()
{
    m_hoverTimer.stop();
    m_bTracking = false;
    m_nHotButton = FC::kNoButton;
    m_nHotState = FC::kNormal;
    update(0, 0, width(), FC::kCaptionHeight);
}

void CMainFrame::OnNcMouseMove(const QPoint& pos)
{
    const int hit = NcHitTest(pos);
    const int button = FC::ButtonOfHit(hit);
    // The timer is started once per visit to the buttons; m_bTracking keeps later moves from
    // starting its interval over.
    if (!m_bTracking && button != FC::kNoButton) {
        m_hoverTimer.start();
        m_bTracking = true;
    }
    // Moving off a button resets nothing here. The button stays hot until OnHoverTimer finds the
    // pointer outside the strip or another button takes over.
    if (button != FC::kNoButton)
        SetHotButton(button);
    setCursor(CursorOfHit(hit));
}

void CMainFrame::OnHoverTimer(const QPoint& globalCursor)
{
    // The strip depends on the present width, so it is computed at each tick. The pointer comes in
    // screen coordinates and is mapped to the frame before the test.
    const CRect strip = FC::HoverStrip(m_skin, width());
    const QPoint local = mapFromGlobal(globalCursor);
    if (strip.PtInRect(CPoint(local.x(), local.y())))
        return;
    EndTracking();
}

void CMainFrame::OnNcLButtonDown(const QPoint& pos)
{
    const int hit = NcHitTest(pos);
    const int button = FC::ButtonOfHit(hit);
    // A press only shows the button as pressed; its action waits for the release in OnNcLButtonUp.
    if (button != FC::kNoButton) {
        m_nHotButton = button;
        m_nHotState = FC::kPressed;
        update(0, 0, width(), FC::kCaptionHeight);
        return;
    }
    QWindow* window = windowHandle();
    if (hit == FC::HTCAPTION) {
        // A maximised window stays where it is.
        if (!isMaximized() && window)
            window->startSystemMove();
        return;
    }
    // A maximised window cannot be resized by its border, just as it cannot be moved.
    if (const Qt::Edges edges = EdgesOfHit(hit); edges && !isMaximized() && window)
        window->startSystemResize(edges);
}

void CMainFrame::OnNcLButtonUp(const QPoint& pos)
{
    // The caption is reset before the action, because close() may stop at a question and the
    // button would look pressed behind it.
    m_nHotButton = FC::kNoButton;
    m_nHotState = FC::kNormal;
    update(0, 0, width(), FC::kCaptionHeight);
    // The place of the release decides: letting go away from the buttons does nothing.
    const int button = FC::ButtonOfHit(NcHitTest(pos));
    if (button == FC::kNoButton)
        return;
    switch (button) {
    case FC::kClose: close(); break;   // the exit question is still asked
    case FC::kMaximize: isMaximized() ? showNormal() : showMaximized(); break;
    case FC::kMinimize: showMinimized(); break;
    default: break;
    }
}

void CMainFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with the left button held are left out, so a pressed button keeps its pressed look
    // until the release.
    if (m_bDrawnCaption && !(event->buttons() & Qt::LeftButton))
        OnNcMouseMove(event->position().toPoint());
    QMainWindow::mouseMoveEvent(event);
}

void CMainFrame::mousePressEvent(QMouseEvent* event)
{
    // With a drawn caption a left press is used up here, wherever in the frame's own area it
    // falls; other buttons go to the base class.
    if (m_bDrawnCaption && event->button() == Qt::LeftButton) {
        OnNcLButtonDown(event->position().toPoint());
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void CMainFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDrawnCaption && event->button() == Qt::LeftButton) {
        OnNcLButtonUp(event->position().toPoint());
        return;
    }
    QMainWindow::mouseReleaseEvent(event);
}

void CMainFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the caption maximises or restores, as on any window.
    if (m_bDrawnCaption && event->button() == Qt::LeftButton &&
        NcHitTest(event->position().toPoint()) == FC::HTCAPTION) {
        isMaximized() ? showNormal() : showMaximized();
        return;
    }
    QMainWindow::mouseDoubleClickEvent(event);
}
