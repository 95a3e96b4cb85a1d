/*
 * Shows one account's print records in a grid and posts selected rows to the journal. Choosing an
 * account passes its ID, name and bills to the model, which gathers the records into the grid;
 * posting then reads the entries back by grid row. Menu actions own the handlers, and the toolbar
 * buttons merely trigger them. Filter, sort and column order all work on the one saved query named
 * by the working table.
 */
#include "records/CAccountQueryDlg.h"

#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "records/AccountBookLookups.h"
#include "records/CAccountBillsDlg.h"
#include "records/CColumnOrderDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CRecordFilterDlg.h"
#include "records/CSortColumnsDlg.h"
#include "records/GridWindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("账户查询");
const QString kPrompt = QStringLiteral("提示");
constexpr int kSheet = 0;
// Posting starts here at the earliest, so row 0 is left out even when selected.
constexpr int kFirstRow = 1;
constexpr int kGridWidth = 760;
constexpr int kGridHeight = 420;

// The wait cursor while records are gathered.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, and each set needs exactly one restore; a copy would restore
    // once too often.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Silent for 0, so a run in which every row was skipped or declined reports no count.
void ShowCount(int count)
{
    if (count > 0)
        ShowMessage(QStringLiteral("共记账%1条。").arg(count), kPrompt, MB_ICONINFORMATION);
}

void ShowAlreadyPosted()
{
    ShowMessage(QStringLiteral("所选记录已记账，不能重复记账。"), kPrompt, MB_ICONINFORMATION);
}

} // namespace

CAccountQueryDlg::CAccountQueryDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);

    QMenu* file = menus->addMenu(QStringLiteral("文件"));
    QMenu* data = menus->addMenu(QStringLiteral("数据"));
    QMenu* options = menus->addMenu(QStringLiteral("选项"));
    AddCommand(file, ID_CHOOSE_ACCOUNT, QStringLiteral("选择账户..."), [this] { OnChooseAccount(); });
    // m_grid is still null at this point. The lambda reads it through this when the command is
    // triggered, by which time the constructor has set it.
    AddCommand(file, ID_PRINT_TABLE, QStringLiteral("打印表格"), [this] { PrintGridTable(*m_grid); });
    file->addSeparator();
    AddCommand(file, ID_CLOSE, QStringLiteral("关闭"), [this] { OnClose(); });
    AddCommand(data, ID_EXPORT_EXCEL, QStringLiteral("导出Excel..."), [this] { ExportGridExcel(*m_grid); });
    AddCommand(data, ID_EXPORT_DATABASE, QStringLiteral("导出数据库..."), [this] { OnExportDatabase(); });
    data->addSeparator();
    AddCommand(data, ID_POST_JOURNAL, QStringLiteral("记日记账"), [this] { OnPostJournal(); });
    AddCommand(options, ID_FILTER, QStringLiteral("过滤条件..."), [this] { OnFilter(); });
    AddCommand(options, ID_SORT, QStringLiteral("排序方式..."), [this] { OnSort(); });
    AddCommand(options, ID_COLUMN_ORDER, QStringLiteral("调整列顺序..."), [this] { OnColumnOrder(); });
    // The posting command is brought up to date whenever a menu is about to open.
    for (QMenu* menu : {file, data, options})
        connect(menu, &QMenu::aboutToShow, this, &CAccountQueryDlg::UpdateCommands);

    m_menuBar = new CExtMenuBar(this);
    m_menuBar->Create(this);

    // The toolbar's buttons with their own short texts; separators at 2, 5 and 7.
    m_toolBar = new CExtToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Action(id) must already exist, so AddCommand has to run for an ID before its button is made.
    // A button copies the enabled state whenever the menu action changes, which is how disabling
    // posting in UpdateCommands reaches the toolbar. The button's own action stays out of
    // m_actions, so Action(id) keeps meaning the menu's.
    const auto button = [this](int id, const QString& text) {
        QAction* a = m_toolBar->addAction(text);
        connect(a, &QAction::triggered, Action(id), &QAction::trigger);
        connect(Action(id), &QAction::changed, a, [a, command = Action(id)] { a->setEnabled(command->isEnabled()); });
        a->setData(id);
    };
    button(ID_CHOOSE_ACCOUNT, QStringLiteral("选择账户"));
    button(ID_PRINT_TABLE, QStringLiteral("打印表格"));
    m_toolBar->addSeparator();
    button(ID_EXPORT_EXCEL, QStringLiteral("导出Excel"));
    button(ID_EXPORT_DATABASE, QStringLiteral("导出数据库"));
    m_toolBar->addSeparator();
    button(ID_POST_JOURNAL, QStringLiteral("记账"));
    m_toolBar->addSeparator();
    button(ID_CLOSE, QStringLiteral("关闭"));
    layout->addWidget(m_toolBar);

    m_grid = new CGridlet2000(this);
    m_grid->setObjectName(QStringLiteral("grid1309"));
    m_grid->setMinimumSize(kGridWidth, kGridHeight);
    layout->addWidget(m_grid, 1);
    // Made last because it works on the grid by reference. As a member it is destroyed before
    // QWidget deletes its children, so the grid outlives it.
    m_model = std::make_unique<CAccountQueryModel>(*m_grid);
}

CAccountQueryDlg::~CAccountQueryDlg() = default;

QAction* CAccountQueryDlg::AddCommand(QMenu* menu, int id, const QString& text, std::function<void()> handler)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    // Handlers find actions by ID here; a second action with the same ID would replace the first.
    m_actions[id] = action;
    return action;
}

QAction* CAccountQueryDlg::Action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CAccountQueryDlg::SetAccount(int accountId, bool askAtOnce)
{
    // Only the ID is known yet. Name and bills stay empty until OnChooseAccount supplies them, so
    // nothing is gathered here.
    m_model->SetAccount(accountId, QString(), {});
    m_askAtOnce = askAtOnce;
}

void CAccountQueryDlg::OnInitDialog()
{
    // DoModal calls this each time, but the columns are loaded once.
    if (m_initialised)
        return;
    m_initialised = true;
    m_grid->SetSelectionMode(0, 2);
    m_model->LoadColumns();
    UpdateCommands();
}

int CAccountQueryDlg::DoModal()
{
    OnInitDialog();
    // A starting account also opens the account dialog, because its bills are still unknown. With
    // ID 7 and askAtOnce false, cancelling leads on to the window without gathered records; with
    // askAtOnce true it returns IDCANCEL. With 0 and false the window opens directly.
    if (m_askAtOnce || m_model->AccountId() != 0) {
        // Copied beforehand, since OnChooseAccount clears m_askAtOnce.
        const bool closeOnCancel = m_askAtOnce;
        if (!OnChooseAccount() && closeOnCancel)
            return IDCANCEL;
    }
    return RunModal(*this);
}

void CAccountQueryDlg::UpdateCommands()
{
    if (QAction* post = Action(ID_POST_JOURNAL))
        post->setEnabled(m_model->AccountId() != 0);
}

bool CAccountQueryDlg::OnChooseAccount()
{
    CAccountBillsDlg dialog(this);
    dialog.m_nShownAccountId = m_model->AccountId();
    const int answer = RunModal(dialog);
    // Cleared whatever the answer was, so the request to ask holds for one time only.
    m_askAtOnce = false;
    if (answer != IDOK)
        return false;
    // Keeps the dialog's "nothing chosen" value of -1 from reaching the model, where 0 stands for
    // no account.
    const int id = std::max(0, dialog.m_nChosenAccountId);
    m_model->SetAccount(id, dialog.m_strChosenAccountName, dialog.m_arrChosenBills);
    setWindowTitle(QStringLiteral("账户查询－%1").arg(dialog.m_strChosenAccountName));
    QStringList failures;
    {
        // The inner block restores the normal cursor before any failure message waits for the
        // user.
        WaitCursor wait;
        failures = m_model->Gather().failures;
    }
    for (const QString& failure : failures)
        ShowMessage(failure);
    UpdateCommands();
    return true;
}

void CAccountQueryDlg::OnPostJournal()
{
    if (m_model->AccountId() == 0)
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    // The selection may run upwards and past the data. In a grid of 4 rows, a selection from row 5
    // to row 0 gives first 1 and last 3. Selecting row 0 alone gives first 1 and last 0, and
    // nothing happens.
    const int first = std::max(kFirstRow, std::min(row1, row2));
    const int last = std::min(m_grid->GetRows(kSheet) - 1, std::max(row1, row2));
    if (last < first)
        return;
    const JournalEntryDialog& dialog = GetJournalEntryDialog();
    if (first == last) {
        const AccountQueryEntry entry = m_model->ReadEntry(first);
        // A row without a record ID has nothing to post and is passed over without a message.
        if (entry.recordId <= 0)
            return;
        // The grid's own mark is tested first; the source is asked only when the row is not shown
        // as posted.
        if (entry.shownPosted || m_model->IsSourcePosted(entry)) {
            ShowAlreadyPosted();
            return;
        }
        if (dialog)
            PostRowWithDialog(first, dialog);
        else
            PostWithoutPrompts(first, last);
        return;
    }
    // Without the journal's entry dialog every row is posted without asking.
    const int answer = dialog ? ShowMessage(QStringLiteral("批量记账，请选择是否需要逐条提示"), kPrompt,
                                            MB_YESNO | MB_ICONQUESTION)
                              : IDNO;
    if (answer == IDYES)
        PostEachWithDialog(first, last, dialog);
    else
        PostWithoutPrompts(first, last);
}

// The model returns nullopt when the row was posted. An empty text means it was not posted but
// needs no message, so the return value depends on the optional and not on the text.
bool CAccountQueryDlg::PostRowWithDialog(int row, const JournalEntryDialog& dialog)
{
    const std::optional<QString> refused = m_model->PostRowWithDialog(row, dialog);
    if (refused && !refused->isEmpty())
        ShowMessage(*refused, QString(), MB_ICONERROR);
    return !refused;
}

void CAccountQueryDlg::PostEachWithDialog(int first, int last, const JournalEntryDialog& dialog)
{
    int count = 0;
    for (int row = first; row <= last; ++row) {
        // Each row is read and tested just before its turn, after the earlier rows have been
        // posted. If row 4 of rows 3 to 6 is already posted and row 5 is declined in the dialog,
        // the count is 2.
        const AccountQueryEntry entry = m_model->ReadEntry(row);
        if (entry.recordId <= 0 || entry.shownPosted || m_model->IsSourcePosted(entry))
            continue;
        if (PostRowWithDialog(row, dialog))
            ++count;
    }
    ShowCount(count);
}

void CAccountQueryDlg::PostWithoutPrompts(int first, int last)
{
    const PostingResult result = m_model->PostRows(first, last, m_types);
    // A failure ends the report here: its message says that none of the selected rows was posted,
    // so no counts may follow.
    if (result.failed) {
        ShowMessage(QStringLiteral("记账失败，所选记录均未记账：\n") + result.error, QStringLiteral("错误"),
                    MB_ICONERROR);
        return;
    }
    // Rows already posted are mentioned only when nothing new was posted, while undated rows are
    // reported in either case. With 3 posted, 2 already posted and 1 undated, the user sees the 3
    // and then the 1.
    if (result.posted > 0)
        ShowCount(result.posted);
    else if (result.alreadyPosted > 0)
        ShowAlreadyPosted();
    if (result.undated > 0)
        ShowMessage(QStringLiteral("有%1条记录没有打印日期，未记账。").arg(result.undated), kPrompt,
                    MB_ICONINFORMATION);
}

void CAccountQueryDlg::OnFilter()
{
    const QString table = GetAccountQueryTableName();
    CRecordFilterDlg dialog(this);
    // The working table's name stands where a template path would, because this query spans
    // several bills.
    dialog.Model().SetTemplatePath(table);
    dialog.Model().SetColumns(m_model->Columns().outerNames, m_model->Columns().kinds);
    dialog.LoadConditions(table, CAccountQueryModel::kUseWhere, kDefaultQuery);
    // Cancelling leaves the grid as it is; the model refills it only after OK.
    if (RunModal(dialog) == IDOK)
        m_model->Refill();
}

void CAccountQueryDlg::OnSort()
{
    const QString table = GetAccountQueryTableName();
    CSortColumnsDlg dialog(this);
    dialog.Model().SetTemplatePath(table);
    dialog.Model().SetUseWhere(CAccountQueryModel::kUseWhere);
    dialog.Model().SetColumns(m_model->Columns().outerNames);
    // Table name, kUseWhere and kDefaultQuery must match those in OnFilter and OnColumnOrder, or
    // the dialogs would address different saved queries.
    dialog.LoadSortItems(table, CAccountQueryModel::kUseWhere, kDefaultQuery);
    if (RunModal(dialog) == IDOK)
        m_model->Refill();
}

void CAccountQueryDlg::OnColumnOrder()
{
    // Gets the grid itself, and no refill follows here whatever the answer.
    CQueryColumnOrderDlg dialog(*m_grid, GetAccountQueryTableName(), CAccountQueryModel::kUseWhere, kDefaultQuery,
                                m_model->Columns(), this);
    RunModal(dialog);
}

void CAccountQueryDlg::OnExportDatabase()
{
    CExportDatabaseDlg dialog(*m_grid, SafeTableName(m_model->AccountName()), {}, this);
    dialog.DoModal();
}

void CAccountQueryDlg::OnClose()
{
    // Widths are saved before done() ends the modal loop. The IDCANCEL that follows equals the
    // result of a cancelled first question, so callers cannot tell the two apart.
    m_model->SaveColumnWidths();
    done(IDCANCEL);
}

int OpenAccountQuery(int accountId, bool askAtOnce, QWidget* parent)
{
    CAccountQueryDlg window(parent);
    // Must precede DoModal, which decides from the ID and the flag whether to ask first. The
    // window and its model live only for this call.
    window.SetAccount(accountId, askAtOnce);
    return window.DoModal();
}
