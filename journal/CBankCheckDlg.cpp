/*
 * Puts the journal rows and the bank statement rows of one account side by side and passes the
 * user's matching commands to the model. Choosing an account or a view sets the model's state and
 * calls Reload, which loads the rows and fills both grids. Match and undo commands change the
 * model's rows in place, after which WriteFlags brings just the check and status columns up to
 * date. Grid row r shows model row r - 1, and all steps rely on this. m_bSelecting marks cell
 * changes made by the code, so that they do not reach the model as selections.
 */
#include "journal/CBankCheckDlg.h"

#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridModel.h"
#include "core/CAdoDatabase.h"
#include "journal/CAccountPicker.h"
#include "journal/CBalanceAdjustDlg.h"
#include "journal/CBankCheckCondDlg.h"
#include "journal/DialogBars.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using Grid::Range;

constexpr int kSheet = 0;
constexpr int kBankAccounts = 2;  // the picker's kind mask
constexpr int kLocaleChinese = 2052;
constexpr int kSelectRows = 2;
constexpr int kMarginLeft = 25, kMarginTop = 10, kMarginRight = 25, kMarginBottom = 10;
constexpr COLORREF kSelectionColour = RGB(227, 237, 140);
constexpr COLORREF kHeaderBack = RGB(255, 255, 225);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kAlignCentred = Grid::kAlignCenter | Grid::kAlignVCenter;
constexpr int kAlignLeft = Grid::kAlignLeft | Grid::kAlignVCenter;
constexpr int kAlignRight = Grid::kAlignRight | Grid::kAlignVCenter;
constexpr int kMoneyOption = -1;
constexpr int kCheckStyle = 1;

struct ColumnInfo {
    const char* title;
    int width;  // pixels
};
// Indexed by the Column enum, so order and length must follow it: entry 4 is the debit column, as
// kColDebit is 4. Entry 0 stands for the row labels and is not read by SetupGrid. ID and Status
// have width 0: they hold values without being seen.
const ColumnInfo kColumns[] = {
    {"", 0}, {"日期", 70}, {"结算号", 45}, {"摘要", 80}, {"借方", 80}, {"贷方", 80}, {"已对账", 40}, {"ID", 0}, {"Status", 0},
};

// The wait cursor while the grids are read.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; the destructor provides
    // it on every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Only IDYES counts as consent; any other result of the box is a no to the model.
bool Ask(const BankCheckMessage& question, QWidget* parent)
{
    return ShowMessage(question.text, question.caption, question.flags, parent) == IDYES;
}

} // namespace

// Builds the bars, the controls and the connections. Columns, start date and button states wait
// for OnInitDialog, and rows are read once an account is chosen.
CBankCheckDlg::CBankCheckDlg(QWidget* parent) : CExtDialog(parent), m_model(theDatabase)
{
    setObjectName(QStringLiteral("CBankCheckDlg"));
    setWindowTitle(QStringLiteral("银行对账"));
    auto* layout = new QVBoxLayout(this);
    m_bars = std::make_unique<DialogBars>(this, layout);
    QMenu* check = m_bars->AddMenu(QStringLiteral("对账"));
    QMenu* statement = m_bars->AddMenu(QStringLiteral("余额调节表"));
    m_bars->AddCommand(check, ID_MANUAL_MATCH, QStringLiteral("手工对账"), [this] { OnManualMatch(); });
    m_bars->AddCommand(check, ID_AUTO_MATCH, QStringLiteral("自动对账..."), [this] { OnAutoMatch(); });
    m_bars->AddCommand(check, ID_UNDO_MATCH, QStringLiteral("撤消对账"), [this] { OnUndoMatch(); });
    check->addSeparator();
    // Refresh has no handler method of its own, so the enable rule that the other commands test in
    // their handlers is tested here.
    m_bars->AddCommand(check, ID_REFRESH, QStringLiteral("刷新"), [this] {
        if (m_model.CanRefresh())
            Reload();
    });
    check->addSeparator();
    m_bars->AddCommand(check, ID_CLOSE, QStringLiteral("关闭"), [this] { done(IDOK); });
    m_bars->AddCommand(statement, ID_BALANCE_STATEMENT, QStringLiteral("生成调节表..."), [this] { OnBalanceStatement(); });
    // States are also brought up to date as a menu opens, so its items are right at the moment the
    // user sees them.
    for (QMenu* menu : {check, statement})
        connect(menu, &QMenu::aboutToShow, this, &CBankCheckDlg::UpdateCommands);
    m_bars->CreateBars();
    m_bars->AddButton(ID_MANUAL_MATCH, QStringLiteral("手动对账"));
    m_bars->AddButton(ID_AUTO_MATCH, QStringLiteral("自动对账"));
    m_bars->AddButton(ID_UNDO_MATCH, QStringLiteral("撤消对账"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_REFRESH, QStringLiteral("刷新"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_BALANCE_STATEMENT, QStringLiteral("调节表"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_CLOSE, QStringLiteral("关闭"));

    auto* top = new QHBoxLayout();
    m_picker = new CAccountPicker(this);
    m_picker->setObjectName(QString::number(kPickerId));
    m_picker->setMinimumWidth(210);
    m_unchecked = new CExtRadioButton(QStringLiteral("未对账"), this);
    m_unchecked->setObjectName(QString::number(kUncheckedId));
    m_unchecked->setToolTip(QStringLiteral("只显示未对账"));
    m_checked = new CExtRadioButton(QStringLiteral("已对账"), this);
    m_checked->setObjectName(QString::number(kCheckedId));
    m_checked->setToolTip(QStringLiteral("只显示已对账"));
    m_datePicker = new CExtDateTimeCtrl(this);
    m_datePicker->setObjectName(QString::number(kDatePickerId));
    m_datePicker->setToolTip(QStringLiteral("筛选起始日期"));
    top->addWidget(m_picker);
    top->addWidget(m_unchecked);
    top->addWidget(m_checked);
    top->addWidget(m_datePicker);
    top->addStretch(1);
    layout->addLayout(top);

    auto* grids = new QHBoxLayout();
    const struct {
        const char* label;
        int id;
        BankCheckSide side;
    } sides[] = {{"银行日记账", kJournalGridId, BankCheckSide::Journal},
                 {"银行对账单", kStatementGridId, BankCheckSide::Statement}};
    for (const auto& s : sides) {
        auto* column = new QVBoxLayout();
        column->addWidget(new QLabel(QString::fromUtf8(s.label), this));
        auto* grid = new CGridlet2000(this);
        grid->Create(QString::fromUtf8(s.label), true, CRect(0, 0, 0, 0), this, s.id);
        grid->setObjectName(QString::number(s.id));
        // The side's value is the array index here and in Grid(), so the two enumerators have to
        // be 0 and 1.
        m_grids[int(s.side)] = grid;
        column->addWidget(grid, 1);
        grids->addLayout(column, 1);
        // Copied so that the lambda holds the value itself; s refers to a local array that is gone
        // when the constructor returns.
        const BankCheckSide side = s.side;
        connect(grid, &CGridlet2000::CurrentCellChanged, this,
                [this, side](int, int, int, int newRow) { OnCellChanged(side, newRow); });
    }
    layout->addLayout(grids, 1);

    connect(m_picker, &CAccountChooser::accountChosen, this, &CBankCheckDlg::OnAccountChosen);
    // Connected to clicked and not to toggled: a toggle would also fire for the button that loses
    // its check, and each view change would load twice.
    connect(m_unchecked, &QAbstractButton::clicked, this, &CBankCheckDlg::OnShowUnchecked);
    connect(m_checked, &QAbstractButton::clicked, this, &CBankCheckDlg::OnShowChecked);
    // Menu items and toolbar buttons follow the state whenever the window is idle.
    UpdateWhenIdle(this, [this] { UpdateCommands(); });
    resize(960, 560);
}

CBankCheckDlg::~CBankCheckDlg() = default;

CGridlet2000& CBankCheckDlg::Grid(BankCheckSide side) const { return *m_grids[int(side)]; }

int CBankCheckDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CBankCheckDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CBankCheckDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Set first, so the show event that follows DoModal, or a nested call, does not set the grids
    // up again.
    m_initialised = true;
    m_datePicker->setDate(BankCheckModel::DefaultStartDate(CurrentDateTime().date()));
    // Disabled because the dialog starts in the unchecked view; OnShowChecked enables it.
    m_datePicker->setEnabled(false);
    m_picker->Init(kBankAccounts);
    m_picker->SetShowGroup(false);
    for (CGridlet2000* grid : m_grids)
        SetupGrid(*grid);
    m_unchecked->SetCheck(1);
    m_checked->SetCheck(0);
    // Both view buttons stay disabled until OnAccountChosen, since there are no rows to switch
    // between without an account.
    m_unchecked->setEnabled(false);
    m_checked->setEnabled(false);
    UpdateCommands();
}

void CBankCheckDlg::SetupGrid(CGridlet2000& grid)
{
    grid.SetLocaleId(kLocaleChinese);
    grid.SetSheetFlag232(0, kSheet);
    grid.SetSheetFlag234(1, kSheet);
    grid.SetSheetFlag236(0, kSheet);
    grid.SetSheetFlag240(0, kSheet);
    grid.SetCols(kColumnCount, kSheet);
    // Just the header row; FillGrid adds the body rows.
    grid.SetRows(1, kSheet);
    grid.SetPrintMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
    grid.SetSelectionMode(kSheet, kSelectRows);
    grid.SetColorProp11(kSelectionColour);
    grid.SetColorProp10(kWhite);
    const int headerBack = grid.FindColorIndex(kHeaderBack, 1);
    // Starts at 1 because column 0 holds the row labels. Titles go to row 0.
    for (int c = 1; c < kColumnCount; ++c) {
        grid.SetCellText(c, 0, kSheet, QString::fromUtf8(kColumns[c].title));
        grid.SetColWidth(Grid::kUnitPixels, kColumns[c].width, c, kSheet);
        grid.SetCellBackColor(c, 0, kSheet, headerBack);
    }
    grid.SetFlagProp31(false);
}

// Rebuilds the body of one grid in three steps: row count, column styles, then values. Styles come
// before values, and the check and status columns are left to WriteFlags at the end.
void CBankCheckDlg::FillGrid(BankCheckSide side)
{
    CGridlet2000& grid = Grid(side);
    const std::vector<BankCheckRow>& rows = m_model.Rows(side);
    const int last = int(rows.size());
    // Changing the row count can move the current cell. With the flag set, OnCellChanged ignores
    // that and the model keeps its selection.
    m_bSelecting = true;
    // Shrinks to the header before growing, so old body rows are dropped and not reused. Otherwise
    // a cell that is skipped below, such as a date that is not valid, could still show the value
    // of an earlier row.
    grid.SetRows(1, kSheet);
    // One more than the number of entries, for the header: 3 entries give 4 rows, with the entries
    // in rows 1 to 3.
    grid.SetRows(last + 1, kSheet);
    // With no entries the range would run from row 1 to row 0, so styling is skipped.
    if (last > 0) {
        GridModel& model = grid.Model();
        const int white = model.FindColorIndex(kWhite, true);
        const int black = model.FindColorIndex(kBlack, true);
        // Styles rows 1 to last of one column. The style is reset and given the common colours and
        // read-only input first, then look adds what is special to the column; a look that
        // replaced the whole style would lose the read-only mode.
        const auto column = [&](int c, const std::function<void(Grid::CellStyle&)>& look) {
            model.ChangeRangeStyle(Range{c, 1, c, last}, kSheet, [&](Grid::CellStyle& s) {
                s = Grid::CellStyle();
                s.backColor = white;
                s.textColor = black;
                s.inputMode = Grid::kInputReadOnly;
                look(s);
            });
        };
        column(kColDate, [](Grid::CellStyle& s) {
            s.numType = Grid::kTypeDate;
            s.dateStyle = Grid::kDateShort;
            s.align = kAlignCentred;
        });
        column(kColNumber, [](Grid::CellStyle& s) { s.numType = Grid::kTypeNumber; });
        column(kColSummary, [](Grid::CellStyle& s) {
            s.numType = Grid::kTypeText;
            s.align = kAlignLeft;
        });
        for (int c : {int(kColDebit), int(kColCredit)})
            column(c, [](Grid::CellStyle& s) {
                s.numType = Grid::kTypeMoney;
                s.moneyDigits = Grid::kDefaultMoneyDigits;
                s.moneyStyle = Grid::kMoneyGrouped;
                s.moneyOption = kMoneyOption;
                s.align = kAlignRight;
            });
        column(kColChecked, [](Grid::CellStyle& s) {
            s.checkStyle = kCheckStyle;
            s.align = kAlignCentred;
        });
    }
    for (int r = 1; r <= last; ++r) {
        const BankCheckRow& row = rows[std::size_t(r - 1)];
        // An entry without a valid date keeps an empty cell.
        if (row.date.isValid())
            grid.SetCellNumber(kColDate, r, kSheet, ToOleDate(QDateTime(row.date, QTime(0, 0))));
        grid.SetCellText(kColNumber, r, kSheet, row.chequeId);
        grid.SetCellText(kColSummary, r, kSheet, row.summary);
        // Where amounts are not to be shown both cells stay empty, which differs from showing a
        // zero.
        if (row.amountsShown) {
            grid.SetCellNumber(kColDebit, r, kSheet, ToYuan(row.debit));
            grid.SetCellNumber(kColCredit, r, kSheet, ToYuan(row.credit));
        }
        grid.SetCellNumber(kColId, r, kSheet, row.id);
    }
    // Still under m_bSelecting, which is released only when the grid is complete.
    WriteFlags(side);
    m_bSelecting = false;
}

// Compares each cell with the model and writes only the differences. After one match in 500 rows,
// just the matched rows are written. The grid must still have the rows of the model's last fill,
// as cells are found by position alone.
void CBankCheckDlg::WriteFlags(BankCheckSide side)
{
    CGridlet2000& grid = Grid(side);
    const std::vector<BankCheckRow>& rows = m_model.Rows(side);
    for (int r = 1; r <= int(rows.size()); ++r) {
        const BankCheckRow& row = rows[std::size_t(r - 1)];
        // The second test makes sure an empty cell gets its value even if it compares equal, so
        // that a checkOff of 0 is stored as a real 0 in a newly filled row.
        if (grid.GetCellNumber(kColChecked, r, kSheet) != row.checkOff ||
            grid.GetCellValueKind(kColChecked, r, kSheet) == Grid::kKindEmpty)
            grid.SetCellNumber(kColChecked, r, kSheet, row.checkOff);
        if (grid.GetCellNumber(kColStatus, r, kSheet) != row.checkOffId ||
            grid.GetCellValueKind(kColStatus, r, kSheet) == Grid::kKindEmpty)
            grid.SetCellNumber(kColStatus, r, kSheet, row.checkOffId);
    }
    grid.InvokeOp265();
}

// An empty optional means the model has nothing to tell, and no box appears.
void CBankCheckDlg::Show(const std::optional<BankCheckMessage>& message)
{
    if (message)
        ShowMessage(message->text, message->caption, message->flags, this);
}

void CBankCheckDlg::Reload()
{
    // Passed on at every load, also in the unchecked view where the date control is disabled.
    m_model.SetStartDate(m_datePicker->date());
    std::optional<BankCheckMessage> message;
    {
        // The inner scope ends before Show, so the message box appears with the normal cursor.
        WaitCursor wait;
        message = m_model.Load();
        // Without a statement the grids keep what they showed.
        if (!message || message->text != BankCheckModel::kNoStatement) {
            // Any other message still lets both grids be filled from the model's rows; the case is
            // told apart by the message text.
            FillGrid(BankCheckSide::Journal);
            FillGrid(BankCheckSide::Statement);
        }
    }
    Show(message);
    UpdateCommands();
}

// Uses the same Can tests that guard the handlers, so a command's look and its effect agree. It
// runs at each idle update too, so it should stay cheap.
void CBankCheckDlg::UpdateCommands()
{
    m_bars->SetEnabled(ID_MANUAL_MATCH, m_model.CanManualMatch());
    m_bars->SetEnabled(ID_AUTO_MATCH, m_model.CanAutoMatch());
    m_bars->SetEnabled(ID_UNDO_MATCH, m_model.CanUndo());
    m_bars->SetEnabled(ID_REFRESH, m_model.CanRefresh());
    m_bars->SetEnabled(ID_BALANCE_STATEMENT, m_model.CanOpenStatement());
    m_bars->SetEnabled(ID_CLOSE, true);
}

void CBankCheckDlg::OnAccountChosen()
{
    // Ids of zero or below are no account: the model keeps the earlier one and the grids stay as
    // they are.
    if (m_picker->m_nAccountId <= 0)
        return;
    // Must come before Reload, which loads for the account the model holds.
    m_model.SetAccount(m_picker->m_nAccountId);
    m_unchecked->setEnabled(true);
    m_checked->setEnabled(true);
    Reload();
}

void CBankCheckDlg::OnShowUnchecked()
{
    // The view is set in the model before Reload, as Load takes no arguments. The start date can
    // be edited only in the checked view.
    m_model.SetShowChecked(false);
    m_datePicker->setEnabled(false);
    Reload();
}

void CBankCheckDlg::OnShowChecked()
{
    m_model.SetShowChecked(true);
    m_datePicker->setEnabled(true);
    Reload();
}

// Passes the new row to the model and moves the other grid to the counterpart the model names. If
// journal row 3 belongs to statement row 5, Select returns 5 and the statement grid moves there.
void CBankCheckDlg::OnCellChanged(BankCheckSide side, int row)
{
    if (m_bSelecting)
        return;
    const int counterpart = m_model.Select(side, row);
    if (counterpart > 0) {
        // MoveToCell makes the other grid report a cell change as well. Without the flag that
        // would come back here as a selection by the user and could move the first grid in turn.
        m_bSelecting = true;
        Grid(side == BankCheckSide::Journal ? BankCheckSide::Statement : BankCheckSide::Journal)
            .MoveToCell(kColDate, counterpart);
        m_bSelecting = false;
    }
    UpdateCommands();
}

void CBankCheckDlg::OnManualMatch()
{
    // Tested again here because the method is public and may be called while the command is
    // disabled.
    if (!m_model.CanManualMatch())
        return;
    // The model does the matching and calls back through Ask if it needs a decision. Both grids
    // are then updated whatever the outcome, and before the message is shown.
    const std::optional<BankCheckMessage> message = m_model.ManualMatch([this](const BankCheckMessage& q) { return Ask(q, this); });
    WriteFlags(BankCheckSide::Journal);
    WriteFlags(BankCheckSide::Statement);
    Show(message);
    UpdateCommands();
}

void CBankCheckDlg::OnAutoMatch()
{
    if (!m_model.CanAutoMatch())
        return;
    // Opened before the conditions are asked for, so that a failed connection shows up before the
    // user has made any choice.
    if (!theDatabase.Open()) {
        ShowMessage(BankCheckModel::kConnectError, QString(), MB_OK, this);
        return;
    }
    CBankCheckCondDlg conditions(this);
    conditions.m_nCheckMode = 0;
    // A cancel leaves the model and both grids unchanged.
    if (conditions.DoModal() != IDOK)
        return;
    const BankCheckModel::AutoOutcome outcome =
        m_model.AutoMatch(conditions.m_nCheckMode == 1 ? BankCheckMode::ByAmount : BankCheckMode::ByNumber,
                          conditions.m_bConfirmEach, [this](const BankCheckMessage& q) { return Ask(q, this); });
    WriteFlags(BankCheckSide::Journal);
    WriteFlags(BankCheckSide::Statement);
    Show(outcome.message);
    UpdateCommands();
}

void CBankCheckDlg::OnUndoMatch()
{
    if (!m_model.CanUndo())
        return;
    // Takes no question callback, unlike the two match commands: the undo runs without asking
    // here.
    const std::optional<BankCheckMessage> message = m_model.Undo();
    WriteFlags(BankCheckSide::Journal);
    WriteFlags(BankCheckSide::Statement);
    Show(message);
    UpdateCommands();
}

void CBankCheckDlg::OnBalanceStatement()
{
    if (!m_model.CanOpenStatement())
        return;
    // Takes the account from the model, the one the grids were loaded for, and not from the
    // picker. As a preset it is shown at once with the picker disabled.
    CBalanceAdjustDlg statement(m_model.AccountId(), this);
    statement.DoModal();
}
