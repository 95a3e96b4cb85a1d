/*
 * Runs the journal window by passing user actions to the model and drawing what comes back. Menu
 * items, toolbar buttons and shortcut keys meet in OnCommand, which checks the enable state before
 * it calls a handler. A handler that changes entries gets a BoaOutcome from the model and gives it
 * to Show, which updates the grid, reports the message and reloads if asked. Account changes and
 * refreshes of the journal sheet take a longer path through the progress bar and ShowSheet. The
 * current row lives in both grid and model, so it is copied to the model whenever the grid may
 * have moved.
 */
#include "journal/CBoaDlg.h"

#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CBoaMoveDlg.h"
#include "journal/CJournalEditDlg.h"
#include "journal/CashMoveModel.h"
#include "journal/DesktopCalculator.h"
#include "journal/DialogBars.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/CAccountQueryDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace BoaCommand;

const QString CBoaDlg::kProgressText = QStringLiteral("正在读取数据，请稍后...");
const QString CBoaDlg::kDateTip = QStringLiteral("当前操作日期");
const QString CBoaDlg::kAccountTip = QStringLiteral("当前操作账户");
const QString CBoaDlg::kDepositText = QStringLiteral("请选择存款方式");

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kError = QStringLiteral("错误");
constexpr int kJournalSheet = 0;
constexpr int kLocaleChinese = 2052;
constexpr int kGridOption288 = 32;
// Print margins of the journal sheet (left, top, right, bottom).
constexpr int kMarginLeft = 100, kMarginTop = 100, kMarginRight = 200, kMarginBottom = 100;
constexpr QSize kButtonImage(16, 15);
// The account picker is 140 x 17 dialog units; at the window's 9-point font a
// dialog unit is 1.5 pixels across and 1.5 pixels down.
constexpr int kPickerWidth = 210;
// 17 x 1.5 is 25.5, rounded up to 26; the width is 140 x 1.5 = 210.
constexpr int kPickerHeight = 26;
constexpr int kControlMargin = 5;
constexpr int kDatePickerWidth = 150;

// The wait cursor while a sheet is read.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set here needs exactly one restore. A
    // copied object would restore twice, which is why copying is deleted.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The right-click menu's items and their texts.
struct PopupText {
    int item;
    const char* text;
};
constexpr PopupText kPopupTexts[] = {
    {kPopupPost, "过账"},
    {kPopupUnpost, "取消过账"},
    {kPopupDelete, "删除"},
    {kPopupMove, "移动"},
    {kPopupNewQuery, "新建查询"},
    {kPopupDeleteQuery, "删除查询"},
};

// An item without an entry in the table gives an empty string, and OnPopupMenuOpening leaves such
// items out.
QString PopupItemText(int item)
{
    for (const PopupText& p : kPopupTexts)
        if (p.item == item)
            return QString::fromUtf8(p.text);
    return QString();
}

// The entry the row editor's values describe.
CBoaEntry EntryFrom(const JournalEditModel& editor, CBoaEntry entry = {})
{
    // Only the fields the editor knows are overwritten. Whatever else the passed entry carries
    // survives, which matters when an existing row is edited.
    entry.m_date = editor.m_date;
    entry.m_strVoucherID = editor.m_strVoucherId;
    entry.m_nChequeType = editor.m_nChequeType;
    entry.m_strChequeID = editor.m_strChequeId;
    entry.m_strSummary = editor.m_strSummary;
    entry.SetMoney(editor.m_nMoney, editor.m_nMoneyDirect);
    entry.m_strOppCo = editor.m_strOppCo;
    entry.m_strDept = editor.m_strDept;
    entry.m_strPayee = editor.m_strPayee;
    entry.m_strItem = editor.m_strItem;
    entry.m_strCFItem = editor.m_strCFItem;
    return entry;
}

// The row editor opened on an entry.
void FillEditor(JournalEditModel& editor, const CBoaEntry& entry)
{
    editor.m_date = entry.m_date;
    editor.m_strVoucherId = entry.m_strVoucherID;
    editor.m_nChequeType = entry.m_nChequeType;
    editor.m_strChequeId = entry.m_strChequeID;
    editor.m_strSummary = entry.m_strSummary;
    editor.m_nMoney = entry.Money();
    editor.m_nMoneyDirect = entry.MoneyDirect();
    editor.m_strOppCo = entry.m_strOppCo;
    editor.m_strDept = entry.m_strDept;
    editor.m_strPayee = entry.m_strPayee;
    editor.m_strItem = entry.m_strItem;
    editor.m_strCFItem = entry.m_strCFItem;
}

} // namespace

CBoaDlg::CBoaDlg(QWidget* parent) : CExtDialog(parent), m_model(theDatabase)
{
    setObjectName(QStringLiteral("CBoaDlg"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle(BoaWindowModel::kWindowCaption);
    setFont(QFont(QStringLiteral("宋体"), 9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    BuildMenu(menu);
    m_menuBar = new CExtMenuBar(this);
    m_menuBar->Create(this);
    BuildToolBar();
    layout->addWidget(m_toolBar);
    m_body = new QWidget(this);
    layout->addWidget(m_body, 1);
    // The layout can resize the body at a different moment than the dialog itself, so its resize
    // events are watched as well.
    m_body->installEventFilter(this);

    m_picker = new CAccountPicker(m_body);
    m_picker->setObjectName(QString::number(kPickerId));
    m_picker->setToolTip(kAccountTip);
    m_datePicker = new CExtDateTimeCtrl(m_body);
    m_datePicker->setObjectName(QString::number(kDatePickerId));
    m_datePicker->setToolTip(kDateTip);
    m_grid = new CGridlet2000(m_body);
    // Both grids are created with an empty rectangle. PlaceControls later sizes this one; the
    // hidden grid is not part of that layout.
    m_grid->Create(BoaWindowModel::kWindowCaption, true, CRect(0, 0, 0, 0), m_body, kGridId);
    m_hiddenGrid = new CGridlet2000(m_body);
    m_hiddenGrid->Create(QStringLiteral("hidden"), false, CRect(0, 0, 0, 0), m_body, kHiddenGridId);

    connect(m_picker, &CAccountChooser::accountChosen, this, &CBoaDlg::OnAccountChange);
    connect(m_datePicker, &CExtDateTimeCtrl::CloseUp, this, &CBoaDlg::OnDateCloseUp);
    connect(m_grid, &CGridlet2000::CurrentCellChanged, this,
            [this](int, int, int, int newRow) { OnCurrentCellChanged(newRow); });
    connect(m_grid, &CGridlet2000::CurrentSheetChanged, this,
            [this](int, int newSheet) { OnCurrentSheetChanged(newSheet); });
    connect(m_grid, &CGridlet2000::PopupMenuOpening, this, [this](int, int, int place) { OnPopupMenuOpening(place); });
    connect(m_grid, &CGridlet2000::PopupMenuCommand, this, [this](int, int, int item) { OnPopupMenuCommand(item); });
    connect(m_grid, &CGridlet2000::GridDblClick, this, [this](int, int row) { OnEdit(row); });

    BuildAccelerators();
    // Menu items and toolbar buttons follow the state whenever the window is idle.
    UpdateWhenIdle(this, [this] { UpdateCommands(); });
    resize(800, 600);
}

CBoaDlg::~CBoaDlg() = default;

// The map entry made here is what lets OnCommand accept the id and UpdateCommands enable the item.
// An id added a second time would replace the first action in the map.
QAction* CBoaDlg::AddMenuItem(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_menuActions[id] = action;
    return action;
}

void CBoaDlg::BuildMenu(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu(QStringLiteral("编辑&E"));
    // The key names in these texts are only part of the label. The keys themselves are bound in
    // BuildAccelerators, so a change has to be made in both places.
    AddMenuItem(edit, kAdd, QStringLiteral("添加&A  F2..."));
    AddMenuItem(edit, kDelete, QStringLiteral("删除&D"));
    AddMenuItem(edit, kMove, QStringLiteral("移动&M"));
    edit->addSeparator();
    AddMenuItem(edit, kRefresh, QStringLiteral("刷新&R  F5"));
    AddMenuItem(edit, kSetDate, QStringLiteral("设定日期&S F3"));
    edit->addSeparator();
    AddMenuItem(edit, kPrintPreview, QStringLiteral("打印预览"));
    AddMenuItem(edit, kPrint, QStringLiteral("打印..."));
    QMenu* imports = edit->addMenu(QStringLiteral("导入"));
    AddMenuItem(imports, kImportStatement, QStringLiteral("对账单"));
    // A submenu opens on its own, so it refreshes the states itself, as the top-level menus do
    // below.
    connect(imports, &QMenu::aboutToShow, this, &CBoaDlg::UpdateCommands);
    QMenu* exports = edit->addMenu(QStringLiteral("导出"));
    AddMenuItem(exports, kExportGdl, QStringLiteral("到gdl格式..."));
    AddMenuItem(exports, kExportExcel, QStringLiteral("到Excel格式..."));
    AddMenuItem(exports, kExportHtml, QStringLiteral("到Html格式..."));
    connect(exports, &QMenu::aboutToShow, this, &CBoaDlg::UpdateCommands);
    edit->addSeparator();
    AddMenuItem(edit, kClose, QStringLiteral("关闭&X"));
    QMenu* operate = bar->addMenu(QStringLiteral("操作&O"));
    AddMenuItem(operate, kPost, QStringLiteral("过账&A"));
    AddMenuItem(operate, kPostAll, QStringLiteral("全部过账&L"));
    AddMenuItem(operate, kUnpost, QStringLiteral("取消过账&U"));
    operate->addSeparator();
    AddMenuItem(operate, kImportPrintRecords, QStringLiteral("从打印记录导入..."));
    operate->addSeparator();
    AddMenuItem(operate, kDeposit, QStringLiteral("存款&C"));
    AddMenuItem(operate, kWithdraw, QStringLiteral("取款&Q"));
    operate->addSeparator();
    AddMenuItem(operate, kCalculator, QStringLiteral("计算器"));
    AddMenuItem(operate, kResetWidths, QStringLiteral("初始化列宽"));
    QMenu* query = bar->addMenu(QStringLiteral("查询&S"));
    AddMenuItem(query, kNewQuery, QStringLiteral("新建查询..."));
    AddMenuItem(query, kDeleteQuery, QStringLiteral("删除查询"));
    for (QMenu* popup : {edit, operate, query})
        connect(popup, &QMenu::aboutToShow, this, &CBoaDlg::UpdateCommands);
}

void CBoaDlg::BuildToolBar()
{
    m_toolBar = new CExtToolBar(BoaWindowModel::kWindowCaption, this);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(kButtonImage);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An entry with a null text stands for a separator; its id of 0 is not used.
    const struct {
        int id;
        const char* text;
    } buttons[] = {
        {kAdd, "添加"},     {kPost, "过账"},       {0, nullptr}, {kRefresh, "刷新"}, {0, nullptr},
        {kDeposit, "存款"}, {kWithdraw, "取款"}, {0, nullptr},       {kNewQuery, "新建"}, {kDeleteQuery, "删除"},
        {0, nullptr},       {kCalculator, "计算器"}, {0, nullptr},       {kPrint, "打印"},    {kPrintPreview, "预览"},
        {0, nullptr},       {kClose, "关闭"},
    };
    for (const auto& b : buttons) {
        if (!b.text) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(QString::fromUtf8(b.text));
        action->setToolTip(action->text());
        action->setData(b.id);
        // The lambda outlives this function while the button table does not, so it captures a copy
        // of the id and not the loop reference.
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_toolActions[id] = action;
    }
    // The 存款 button's drop-down arrow opens the deposit menu.
    m_depositMenu = new QMenu(this);
    AddMenuItem(m_depositMenu, kDepositToBasic, QStringLiteral("存款到基本户"));
    AddMenuItem(m_depositMenu, kDepositToCurrent, QStringLiteral("存款到当前银行账户"));
    connect(m_depositMenu, &QMenu::aboutToShow, this, &CBoaDlg::UpdateCommands);
    // This has to follow the loop above, because the button exists only once its action is on the
    // toolbar. MenuButtonPopup splits it in two: the arrow opens the menu, while the main part
    // still triggers kDeposit, which only asks the user to choose a kind of deposit.
    if (QToolButton* deposit = DepositButton()) {
        deposit->setMenu(m_depositMenu);
        deposit->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void CBoaDlg::BuildAccelerators()
{
    const struct {
        Qt::Key key;
        int id;
    } keys[] = {{Qt::Key_F2, kAdd}, {Qt::Key_F3, kSetDate}, {Qt::Key_F5, kRefresh}};
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        // With this context the keys work whichever control of the window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        const int id = k.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

QAction* CBoaDlg::MenuAction(int id) const
{
    const auto it = m_menuActions.find(id);
    return it == m_menuActions.end() ? nullptr : it->second;
}

// A lookup with find adds nothing to the map, so asking for an unknown id cannot make OnCommand
// accept it later.
QAction* CBoaDlg::ToolAction(int id) const
{
    const auto it = m_toolActions.find(id);
    return it == m_toolActions.end() ? nullptr : it->second;
}

QToolButton* CBoaDlg::DepositButton() const
{
    QAction* deposit = ToolAction(kDeposit);
    return deposit ? qobject_cast<QToolButton*>(m_toolBar->widgetForAction(deposit)) : nullptr;
}

QProgressBar* CBoaDlg::Progress() const { return m_progress; }

QLabel* CBoaDlg::ProgressCaption() const { return m_progressCaption; }

int CBoaDlg::DoModal()
{
    // The show event calls OnInitDialog again when the window appears; m_initialised turns that
    // second call into a no-op.
    OnInitDialog();
    return RunModal(*this);
}

void CBoaDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    OnInitDialog();
}

void CBoaDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Set before the work starts, because the steps below can show a message and let events run. A
    // show event arriving then must not begin the set-up again.
    m_initialised = true;
    // The model starts first: the picker's mask, the caption and the last account are all read
    // from it further down.
    m_model.Start();
    m_picker->Init(m_model.BookMask());

    m_grid->SetFlagProp31(false);
    m_grid->SetOption288(kGridOption288);
    m_grid->InvokeSheetOp244(0);
    m_grid->SetPrintMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
    m_grid->SetSheetName(kJournalSheet, BoaWindowModel::kWindowCaption);
    BoaSheetGrid(*m_grid, kJournalSheet).SetupColumns();
    m_grid->SetColorProp10(RGB(255, 255, 255));
    m_grid->SetLocaleId(kLocaleChinese);
    m_hiddenGrid->SetLocaleId(kLocaleChinese);

    setWindowTitle(m_model.Caption());
    setWindowState(windowState() | Qt::WindowMaximized);

    const auto [book, accountId] = m_model.LastAccount();
    if (accountId > 0) {
        // OnAccountChange takes the account from the picker, so the picker has to hold the
        // remembered one before the call.
        m_picker->SelectAccount(book, accountId);
        OnAccountChange();
    } else {
        // No account yet: the operating date is today.
        m_model.SetOperatingDate(CurrentDateTime().date());
        m_datePicker->setDate(m_model.OperatingDate());
    }
    m_grid->setFocus();
    UpdateCommands();
}

void CBoaDlg::resizeEvent(QResizeEvent* event)
{
    CExtDialog::resizeEvent(event);
    PlaceControls();
}

bool CBoaDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        PlaceControls();
    return CExtDialog::eventFilter(watched, event);
}

void CBoaDlg::PlaceControls()
{
    // The body is null until the constructor has made it; a resize before that has nothing to
    // place.
    if (!m_body)
        return;
    const QRect pickerRect(kControlMargin, kControlMargin, kPickerWidth, kPickerHeight);
    m_picker->setGeometry(pickerRect);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. The picker starts at
    // 5 and is 210 wide, so right() is 214 and the date picker begins at 214 + 1 + 5 = 220.
    m_datePicker->setGeometry(pickerRect.right() + 1 + kControlMargin, kControlMargin, kDatePickerWidth,
                              kPickerHeight);
    // The grid: 10 pixels below the picker, the rest of the client area.
    const int top = pickerRect.bottom() + 1 + kGridGap;
    m_grid->setGeometry(0, top, m_body->width(), std::max(0, m_body->height() - top));
    if (m_progress) {
        // The bar is centred in the body: at 800 x 600 it lies at (200, 290). Its caption has the
        // same size and sits 20 + 20 = 40 pixels higher, at y = 250, which leaves a gap of 20
        // between them.
        const QRect bar((m_body->width() - kProgressWidth) / 2, (m_body->height() - kProgressHeight) / 2,
                        kProgressWidth, kProgressHeight);
        m_progress->setGeometry(bar);
        if (m_progressCaption)
            m_progressCaption->setGeometry(bar.translated(0, -(kProgressHeight + kProgressCaptionGap)));
    }
}

// Creates the bar and its caption when they do not exist, and otherwise resets those already
// there. PlaceControls must come after the creation, since it skips a bar that is null. Both are
// raised because the grid covers the same area.
void CBoaDlg::ShowProgress()
{
    if (!m_progressCaption) {
        m_progressCaption = new QLabel(kProgressText, m_body);
        m_progressCaption->setObjectName(QString::number(kProgressCaptionId));
        m_progressCaption->setAlignment(Qt::AlignCenter);
    }
    if (!m_progress) {
        m_progress = new QProgressBar(m_body);
        m_progress->setObjectName(QString::number(kProgressId));
        m_progress->setRange(0, 100);
    }
    m_progress->setValue(0);
    PlaceControls();
    m_progressCaption->show();
    m_progressCaption->raise();
    m_progress->show();
    m_progress->raise();
    // The read that follows keeps the event loop busy, so the bar is painted at once and not left
    // to a later paint event.
    if (isVisible())
        m_progress->repaint();
}

void CBoaDlg::SetProgress(int position)
{
    if (!m_progress)
        return;
    m_progress->setValue(position);
    if (isVisible())
        m_progress->repaint();
}

// Both members are QPointers and turn null when their widget is deleted. SetProgress and
// PlaceControls then skip them, and the next ShowProgress builds new ones. Deleting a null pointer
// does nothing, so a call without a bar is harmless.
void CBoaDlg::EndProgress()
{
    delete m_progress.data();
    delete m_progressCaption.data();
}

// Saving comes before the base class ends the dialog, and happens for every result code, OK or
// not.
void CBoaDlg::done(int result)
{
    // The widths of the shown sheet are kept for the next time.
    BoaSheetGrid(*m_grid, m_grid->GetCurrentSheet()).SaveWidths();
    CExtDialog::done(result);
}

// --- State ---

void CBoaDlg::UpdateCommands()
{
    // The enable rules are asked below, so the model first gets the grid's row. On a query sheet
    // the grid's row belongs to other data and the model keeps its journal row.
    if (m_grid->GetCurrentSheet() == kJournalSheet && m_grid->GetCurrentRow() != m_model.CurrentRow())
        m_model.SetCurrentRow(m_grid->GetCurrentRow());
    // A command found in both menu and toolbar is updated in both, so the two cannot show
    // different states.
    for (const auto& actions : {&m_menuActions, &m_toolActions})
        for (const auto& [id, action] : *actions)
            action->setEnabled(m_model.IsEnabled(id));
}

void CBoaDlg::OnAccountChange()
{
    // The optional lets the wait cursor end before the function does. It is built in place because
    // WaitCursor cannot be copied.
    std::optional<WaitCursor> wait(std::in_place);
    ShowProgress();
    const std::optional<QString> error = m_model.ChangeAccount(m_picker->ChosenAccountId(), m_picker->ChosenBookType(),
                                                               [this](int position) { SetProgress(position); });
    // The sheet is shown even when an error came back, so grid and date picker match what the
    // model now holds. The bar and the wait cursor are removed before the message, which waits for
    // the user.
    ShowSheet();
    EndProgress();
    wait.reset();
    if (error)
        ShowMessage(*error, kError, MB_ICONERROR, this);
    UpdateCommands();
}

void CBoaDlg::Refresh()
{
    // On a query sheet, refreshing means running that sheet's search again; the journal sheet and
    // the operating date stay as they are.
    if (const int sheet = m_grid->GetCurrentSheet(); sheet > kJournalSheet) {
        ShowSearch(sheet);
        return;
    }
    // The model takes the picker's date before it reads, and ShowSheet later writes the model's
    // date back into the picker.
    m_model.SetOperatingDate(m_datePicker->date());
    std::optional<WaitCursor> wait(std::in_place);
    ShowProgress();
    const std::optional<QString> error = m_model.Refresh([this](int position) { SetProgress(position); });
    ShowSheet();
    EndProgress();
    wait.reset();
    if (error)
        ShowMessage(*error, kError, MB_ICONERROR, this);
    UpdateCommands();
}

void CBoaDlg::ShowSheet()
{
    {
        // Setting the range and date from code must not look like a choice by the user, so the
        // picker's signals are blocked. The inner block ends the blocking before the grid is
        // filled.
        const QSignalBlocker quiet(m_datePicker);
        // The range is set before the date, so the date is measured against the limits of the
        // sheet just read and not the previous ones. If either limit is invalid, the old range
        // stays.
        if (m_model.MinDate().isValid() && m_model.MaxDate().isValid())
            m_datePicker->setDateRange(m_model.MinDate(), m_model.MaxDate());
        m_datePicker->setDate(m_model.OperatingDate());
    }
    BoaSheetGrid sheet(*m_grid, kJournalSheet);
    sheet.SetupColumns();
    sheet.Fill(m_model.Sheet());
    // Filling the grid may leave its cursor on another row, so the model takes the row from the
    // grid afterwards.
    m_model.SetCurrentRow(m_grid->GetCurrentRow());
}

// Carries out the parts of an outcome in a fixed order: the grid first, so the user sees the
// change behind the message, then the message, and the reload only after it is dismissed. An
// outcome with none of these just updates the commands.
void CBoaDlg::Show(const BoaOutcome& outcome)
{
    if (outcome.changed) {
        // The adapter also moves the cursor to the row the change names.
        BoaSheetGrid(*m_grid, kJournalSheet).Apply(m_model.Sheet(), outcome.change);
        // A negative row means that the change names no row, and the focus then stays where it is.
        if (outcome.change.currentRow >= 0)
            m_grid->setFocus();
        m_model.SetCurrentRow(m_grid->GetCurrentRow());
    }
    if (outcome.HasMessage())
        ShowMessage(outcome.text, outcome.caption, outcome.flags, this);
    if (outcome.reload)
        Refresh();
    UpdateCommands();
}

// --- Commands ---

bool CBoaDlg::OnCommand(int id)
{
    // Accepts only ids that some menu or button has registered. The deposit choices pass because
    // their drop-down menu is filled through AddMenuItem too.
    if (m_menuActions.count(id) == 0 && m_toolActions.count(id) == 0)
        return false;
    // A shortcut key can arrive without any menu having been opened, so the states are brought up
    // to date before the test.
    UpdateCommands();
    if (!m_model.IsEnabled(id))
        return false;
    switch (id) {
    case kAdd: OnAdd(); break;
    case kDelete: OnDelete(); break;
    case kMove: OnMove(); break;
    case kRefresh: Refresh(); break;
    // This only moves the focus to the date picker. The date takes effect when its calendar
    // closes, in OnDateCloseUp, or at the next refresh or added entry.
    case kSetDate: m_datePicker->setFocus(); break;
    // Returns at once, since the window is ending and its commands need no further update.
    case kClose: done(IDOK); return true;
    case kPost: OnPost(); break;
    case kPostAll: OnPostAll(); break;
    case kUnpost: OnUnpost(); break;
    case kImportPrintRecords: OnImportPrintRecords(); break;
    case kImportStatement: OnImportStatement(); break;
    case kDeposit: ShowMessage(kDepositText, kPrompt, MB_ICONINFORMATION, this); break;
    case kWithdraw: OnCashMove(CashMove::Withdraw); break;
    case kDepositToBasic: OnCashMove(CashMove::DepositToBasic); break;
    case kDepositToCurrent: OnCashMove(CashMove::DepositToCurrent); break;
    case kCalculator: OnCalculator(); break;
    case kResetWidths: OnResetWidths(); break;
    case kPrint:
    case kPrintPreview:
    case kExportGdl:
    case kExportExcel:
    case kExportHtml: OnPrintOrExport(id); break;
    case kNewQuery: OnNewQuery(); break;
    case kDeleteQuery: OnDeleteQuery(); break;
    default: return false;
    }
    UpdateCommands();
    return true;
}

void CBoaDlg::OnAdd()
{
    m_model.SetOperatingDate(m_datePicker->date());
    // The date is checked before the editor opens, so the user does not fill in an entry that
    // would be refused for its date.
    if (const std::optional<BoaOutcome> refused = m_model.CheckAddDate()) {
        Show(*refused);
        return;
    }
    CJournalEditDlg editor(this);
    editor.Model().m_date = m_model.OperatingDate();
    editor.Model().m_bNew = true;
    if (editor.DoModal() != IDOK)
        return;
    Show(m_model.Add(EntryFrom(editor.Model())));
}

void CBoaDlg::OnEdit(int row)
{
    // Works on the row that was double-clicked, which is passed in, and not on the model's current
    // row. No value means there is nothing to open for that row.
    const std::optional<BoaEditorValues> values = m_model.EditorFor(row);
    if (!values)
        return;
    CJournalEditDlg editor(this);
    FillEditor(editor.Model(), values->entry);
    editor.Model().m_bNew = false;
    editor.Model().m_bReadOnly = values->readOnly;
    if (editor.DoModal() != IDOK)
        return;
    // The edited values are laid over the original entry, so fields the editor does not hold reach
    // the model unchanged.
    Show(m_model.Edit(row, EntryFrom(editor.Model(), values->entry)));
    m_grid->InvokeOp164();
}

void CBoaDlg::OnPost() { Show(m_model.Post()); }

void CBoaDlg::OnUnpost() { Show(m_model.Unpost()); }

void CBoaDlg::OnPostAll()
{
    if (ShowMessage(BoaWindowModel::kPostAllQuestion, kPrompt, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    Show(m_model.PostAll());
}

void CBoaDlg::OnDelete()
{
    // The row is read once and used for the check, the question and the deletion, so all three
    // concern the same entry even if the cursor moves while a message is open. Checking first also
    // avoids asking about a row that cannot be deleted.
    const int row = m_model.CurrentRow();
    if (const std::optional<BoaOutcome> refused = m_model.CheckDelete(row)) {
        Show(*refused);
        return;
    }
    if (ShowMessage(BoaWindowModel::kDeleteQuestion, kPrompt, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    Show(m_model.Delete(row));
}

void CBoaDlg::OnMove()
{
    const int row = m_model.CurrentRow();
    if (const std::optional<BoaOutcome> refused = m_model.CheckMove(row)) {
        Show(*refused);
        return;
    }
    const BoaMoveLimits limits = m_model.MoveLimits(row);
    CBoaMoveDlg move(this);
    move.m_date = limits.date;
    move.m_dateMin = limits.min;
    move.m_dateMax = limits.max;
    // Confirming the dialog with the date unchanged counts as no move: an entry of the 5th left on
    // the 5th never reaches the model.
    if (move.DoModal() != IDOK || move.m_date == limits.date)
        return;
    Show(m_model.Move(row, move.m_date));
}

void CBoaDlg::OnImportPrintRecords()
{
    // The account query asks for the bills of the journal's account at once.
    OpenAccountQuery(m_model.AccountId(), true, this);
}

void CBoaDlg::OnCalculator()
{
    // An empty string means the calculator was started; otherwise it holds the text to show.
    const QString problem = StartDesktopCalculator();
    if (!problem.isEmpty())
        ShowMessage(problem, kPrompt, MB_ICONWARNING, this);
}

void CBoaDlg::OnResetWidths()
{
    // The file has to be gone before Refresh, which on the journal sheet sets up the columns again
    // through ShowSheet.
    QFile::remove(BoaSheetGrid::BoaIniPath());
    Refresh();
}

// --- Controls ---

void CBoaDlg::OnDateCloseUp()
{
    // The picked date has three possible results: the sheet is read again, the cursor moves to a
    // row already shown, or nothing happens when the row is negative.
    const BoaWindowModel::DatePick pick = m_model.PickDate(m_datePicker->date());
    if (pick.reload)
        Refresh();
    else if (pick.row >= 0)
        m_grid->MoveToCell(kColVoucher, pick.row);
}

void CBoaDlg::OnCurrentCellChanged(int newRow)
{
    // A row number from a query sheet means nothing for the journal, so it is not passed on.
    if (m_grid->GetCurrentSheet() == kJournalSheet)
        m_model.SetCurrentRow(newRow);
}

void CBoaDlg::OnCurrentSheetChanged(int newSheet)
{
    // The model learns of the new sheet first.
    m_model.SetCurrentSheet(newSheet);
    FollowQuerySheet(newSheet);
    // The pickers choose what sheet 0 shows; query sheets keep their own.
    m_picker->setEnabled(newSheet == kJournalSheet);
    m_datePicker->setEnabled(newSheet == kJournalSheet);
}

void CBoaDlg::OnPopupMenuOpening(int place)
{
    // The popup's items are chosen by the model, so its current row is updated before they are
    // asked for.
    UpdateCommands();
    for (int item : m_model.PopupItems(place)) {
        const QString text = PopupItemText(item);
        if (!text.isEmpty())
            m_grid->AddPopupMenuItem(item, text, 0);
    }
}

void CBoaDlg::OnPopupMenuCommand(int item)
{
    switch (item) {
    case kPopupPost: OnPost(); break;
    case kPopupUnpost: OnUnpost(); break;
    case kPopupDelete: OnDelete(); break;
    case kPopupMove: OnMove(); break;
    // The popup has item ids of its own. The two query items are translated to menu commands and
    // so pass through the enable test in OnCommand.
    case kPopupNewQuery: OnCommand(kNewQuery); break;
    case kPopupDeleteQuery: OnCommand(kDeleteQuery); break;
    default: return;
    }
    UpdateCommands();
}
