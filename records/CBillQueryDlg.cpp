/*
 * Runs the query window for one bill's print records: it lays out a menu, a toolbar and a grid,
 * and turns commands into calls on the model and on helper dialogs. The model fills the same grid
 * the window shows, so both work on one set of rows. Menu and toolbar actions meet in OnCommand,
 * which picks the handler by id. Before deleting, reprinting or unvoiding, a handler asks the
 * model for a refusal and stops if it gets one. LoadRecords rebuilds columns and rows when the
 * bill changes; ReloadRecords fetches just the rows again after a filter or sort. Loading waits
 * for the first show.
 */
#include "records/CBillQueryDlg.h"

#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "records/CColumnOrderDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CExportDatabaseModel.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CRecordFilterDlg.h"
#include "records/CSortColumnsDlg.h"
#include "records/GridWindowCommands.h"
#include "records/RecordImport.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CPickTemplateDlg.h"
#include "view/IMainFrameBars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kPrompt = QStringLiteral("提示");

const QString kCaption = QStringLiteral("票据查询");
constexpr int kLocaleChinese = 2052;
constexpr QSize kButtonImage(16, 15);

} // namespace

// The header declares m_grid before m_model, and members are initialised in that order, so the
// grid exists when the model takes its reference. Swapping the two declarations would hand the
// model an unset pointer's target. Only the path is stored here; no record is read until
// OnInitDialog.
CBillQueryDlg::CBillQueryDlg(const QString& billPath, QWidget* parent)
    : CExtDialog(parent), m_grid(new CGridlet2000(this)), m_model(*m_grid)
{
    setObjectName(QStringLiteral("CBillQueryDlg"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("宋体"), 9));
    m_model.SetBillPath(billPath);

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
    m_grid->Create(QStringLiteral("票据查询"), true, CRect(0, 0, 0, 0), this, kGridId);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &CGridlet2000::CellEditEnd, this, &CBillQueryDlg::OnCellEditEnd);
    resize(800, 600);
}

CBillQueryDlg::~CBillQueryDlg() = default;

QAction* CBillQueryDlg::AddMenuItem(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(text);
    // The id is captured by value, since the parameter is gone by the time the action fires. With
    // this as context object, Qt drops the connection when the window is destroyed.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_menuActions.insert(id, action);
    return action;
}

void CBillQueryDlg::BuildMenu(QMenuBar* bar)
{
    QMenu* file = bar->addMenu(QStringLiteral("文件"));
    AddMenuItem(file, ID_SELECT_BILL, QStringLiteral("选择票据..."));
    AddMenuItem(file, ID_REPRINT, QStringLiteral("重新套打"));
    AddMenuItem(file, ID_PRINT_TABLE, QStringLiteral("打印表格..."));
    file->addSeparator();
    AddMenuItem(file, ID_CLOSE, QStringLiteral("关闭"));
    QMenu* data = bar->addMenu(QStringLiteral("数据"));
    AddMenuItem(data, ID_EXPORT_EXCEL, QStringLiteral("导出Excel..."));
    AddMenuItem(data, ID_IMPORT_EXCEL, QStringLiteral("导入Excel..."));
    AddMenuItem(data, ID_EXPORT_DATABASE, QStringLiteral("导出数据库..."));
    AddMenuItem(data, ID_IMPORT_DATABASE, QStringLiteral("导入数据库..."));
    AddMenuItem(data, ID_IMPORT_3X, QStringLiteral("导入3.x打印记录..."));
    data->addSeparator();
    AddMenuItem(data, ID_DELETE_ROWS, QStringLiteral("删除行"));
    QMenu* options = bar->addMenu(QStringLiteral("选项"));
    AddMenuItem(options, ID_FILTER, QStringLiteral("过滤条件..."));
    AddMenuItem(options, ID_SORT, QStringLiteral("排序方式..."));
    AddMenuItem(options, ID_COLUMN_ORDER, QStringLiteral("调整列顺序..."));
}

void CBillQueryDlg::BuildToolBar()
{
    m_toolBar = new CExtToolBar(kCaption, this);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(kButtonImage);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An entry without text stands for a separator, which is why the loop tests the text and not
    // the id. The void and unvoid commands are offered here and not in the menu, while the
    // imports, filter, sort and column order are in the menu alone.
    const struct {
        int id;
        const char* text;
    } buttons[] = {
        {ID_SELECT_BILL, "选择票据"}, {ID_REPRINT, "重新套打"},   {ID_PRINT_TABLE, "打印表格"},
        {0, nullptr},                 {ID_DELETE_ROWS, "删除行"},  {ID_VOID, "作废"},
        {ID_UNVOID, "取消作废"},      {0, nullptr},                {ID_EXPORT_EXCEL, "导出Excel"},
        {ID_EXPORT_DATABASE, "导出数据库"}, {0, nullptr},          {ID_CLOSE, "关闭"},
    };
    for (const auto& b : buttons) {
        if (!b.text) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(QString::fromUtf8(b.text));
        action->setObjectName(QStringLiteral("bq%1").arg(b.id));
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_toolActions.insert(id, action);
    }
}

// A command found in neither map gives a null pointer, because QMap::value falls back to a
// default-constructed value. Callers passing an arbitrary id have to check for it.
QAction* CBillQueryDlg::Action(int id) const { return m_toolActions.value(id, m_menuActions.value(id)); }

QAction* CBillQueryDlg::MenuAction(int id) const { return m_menuActions.value(id); }

void CBillQueryDlg::showEvent(QShowEvent* event)
{
    // A window can be shown more than once; the flag keeps a later show from loading the records
    // again.
    CExtDialog::showEvent(event);
    if (!m_initialised)
        OnInitDialog();
}

void CBillQueryDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Set before loading, because LoadRecords may open a message box and the state change below
    // may cause further events. A show event arriving meanwhile then finds the work already
    // claimed.
    m_initialised = true;
    m_grid->SetLocaleId(kLocaleChinese);
    LoadRecords();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Load answers in three ways: no value means the records are on the grid, an empty string means
// there was nothing to load and nothing to say, and any other string is the message to show.
// Redrawing is switched on again before the message, so the grid can paint while the box is open.
void CBillQueryDlg::LoadRecords()
{
    m_grid->SetRedraw(false);
    const std::optional<QString> problem = m_model.Load();
    m_grid->SetRedraw(true);
    if (!problem)
        setWindowTitle(QStringLiteral("票据查询－%1").arg(m_model.TemplateName()));
    else if (!problem->isEmpty())
        ShowMessage(*problem);
}

void CBillQueryDlg::ReloadRecords()
{
    m_grid->SetRedraw(false);
    m_model.Reload();
    m_grid->SetRedraw(true);
}

void CBillQueryDlg::OnDeleteRows()
{
    if (const std::optional<QString> refusal = m_model.DeleteRefusal()) {
        ShowMessage(*refusal, kPrompt, MB_ICONWARNING);
        return;
    }
    const std::optional<QString> question = m_model.DeleteQuestion();
    // The question has no value when no table is loaded or no row below the heading is selected;
    // then neither the box nor the deletion follows.
    if (question && ShowMessage(*question, QStringLiteral("删除记录"), MB_OKCANCEL | MB_ICONWARNING) == IDOK)
        m_model.DeleteSelected();
}

// Also the last step of a reprint that voids the old record. There it relies on Reprint having
// narrowed the selection to that one row.
void CBillQueryDlg::OnVoid()
{
    if (ShowMessage(CBillQueryModel::kVoidQuestion, kPrompt, MB_OKCANCEL) == IDOK)
        m_model.VoidSelected();
}

void CBillQueryDlg::OnUnvoid()
{
    if (const std::optional<QString> refusal = m_model.UnvoidRefusal()) {
        ShowMessage(*refusal);
        return;
    }
    m_model.UnvoidSelected();
}

// Menu and toolbar share this switch, so a new command needs an id in the header, a case here and
// an entry in one of the two builders. Without the case, its action does nothing.
bool CBillQueryDlg::OnCommand(int id)
{
    switch (id) {
    case ID_SELECT_BILL: OnSelectBill(); return true;
    case ID_REPRINT: OnReprint(); return true;
    case ID_PRINT_TABLE: PrintGridTable(*m_grid); return true;
    case ID_CLOSE:
    case ID_CLOSE_ALT: OnClose(); return true;
    case ID_EXPORT_EXCEL: ExportGridExcel(*m_grid); return true;
    case ID_EXPORT_DATABASE: OnExportDatabase(); return true;
    case ID_IMPORT_EXCEL: OnImportExcel(); return true;
    case ID_IMPORT_DATABASE: OnImportDatabase(); return true;
    case ID_IMPORT_3X: OnImport3x(); return true;
    case ID_DELETE_ROWS: OnDeleteRows(); return true;
    case ID_VOID: OnVoid(); return true;
    case ID_UNVOID: OnUnvoid(); return true;
    case ID_FILTER: OnFilter(); return true;
    case ID_SORT: OnSort(); return true;
    case ID_COLUMN_ORDER: OnColumnOrder(); return true;
    default: return false;
    }
}

void CBillQueryDlg::OnCellEditEnd(QString& text, int& reject)
{
    const int col = m_grid->GetCurrentCol();
    const int row = m_grid->GetCurrentRow();
    // The column is recognised by its heading text, not its position, because the user can reorder
    // columns. Edits elsewhere return without touching reject.
    if (m_grid->GetCellText(col, 0, 0) != QStringLiteral("备注"))
        return;
    // A remark that could not be stored is not shown as if it were.
    if (!m_model.SaveRemark(col, row, text))
        reject = 1;
}

void CBillQueryDlg::OnSelectBill()
{
    CPickTemplateDlg picker(this);
    // Picking the bill already shown counts as no choice, so the grid is not rebuilt for it.
    if (RunModal(picker) != IDOK || picker.m_strPath.isEmpty() || picker.m_strPath == m_model.BillPath())
        return;
    const QString path = picker.m_strPath;
    // A template that is not registered yet has to be opened in the main window first. If the user
    // declines, there is no main frame or the bill does not open, the path is left unchanged and
    // the current records stay.
    if (!IsTemplateRegistered(GetTemplateName(path))) {
        if (ShowMessage(QStringLiteral("还没有为该表建立过查询，如果现在要建立，将会打开该票据\n现在建立吗？"),
                        QStringLiteral("查询新票据"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
        IMainFrameBars* bars = MainFrameBars();
        if (!bars || !bars->OpenBill(path))
            return;
    }
    m_model.SetBillPath(path);
    LoadRecords();
}

void CBillQueryDlg::OnReprint()
{
    if (const std::optional<QString> refusal = m_model.ReprintRefusal()) {
        // An empty refusal means there is no view or no loaded table; the command then ends
        // silently.
        if (!refusal->isEmpty())
            ShowMessage(*refusal, kPrompt, MB_ICONWARNING);
        return;
    }
    // Yes deletes the old record, no voids it. Any other result, including closing the box, leaves
    // before anything is printed.
    const int choice = ShowMessage(CBillQueryModel::kReprintQuestion, kPrompt, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (choice != IDYES && choice != IDNO)
        return;
    const auto old = choice == IDYES ? CBillQueryModel::OldRecord::Delete : CBillQueryModel::OldRecord::Void;
    if (const std::optional<QString> problem = m_model.Reprint(old)) {
        if (!problem->isEmpty())
            ShowMessage(*problem, kPrompt, *problem == CBillQueryModel::kNotPrinted ? MB_ICONINFORMATION : MB_ICONWARNING);
        return;
    }
    // The reprinted record alone is selected now.
    if (old == CBillQueryModel::OldRecord::Void)
        OnVoid();
    // Closes without going through OnClose, so column widths changed in this session are not
    // stored on this path.
    done(IDOK);
}

void CBillQueryDlg::OnClose()
{
    // Has to come before done, while the grid still holds the widths the user set.
    m_model.StoreColumnWidths();
    done(IDCANCEL);
}

void CBillQueryDlg::OnExportDatabase()
{
    // Payment passwords are never written out.
    CExportDatabaseDlg dialog(*m_grid, m_model.Table(), PaymentPasswordHeadings(m_model.BillPath()), this);
    dialog.DoModal();
}

void CBillQueryDlg::OnImportExcel()
{
    // The right is checked first, so a user without it is stopped even when no table is loaded.
    if (!CheckImportRight() || m_model.Table().isEmpty())
        return;
    CImportExcelDlg dialog(this);
    dialog.SetTargetGrid(m_grid);
    // The column kinds and digits have to reach the dialog before it runs, as it does the writing
    // into the grid itself. Only afterwards does WriteImportedRows take that range of grid rows to
    // the record table.
    dialog.SetTypedImport(m_model.Columns().kinds, m_model.Columns().digits);
    if (dialog.DoModal() != IDOK)
        return;
    WriteImportedRows(m_model.Table(), *m_grid, m_model.Columns(), dialog.WrittenColumns(), dialog.FirstWrittenRow(),
                      dialog.LastWrittenRow(), dialog.IsOverwrite());
}

void CBillQueryDlg::OnImportDatabase()
{
    if (!CheckImportRight() || m_model.Table().isEmpty())
        return;
    CImportDatabaseDlg dialog(this);
    dialog.SetTargetGrid(m_grid);
    if (dialog.DoModal() != IDOK)
        return;
    WriteImportedRows(m_model.Table(), *m_grid, m_model.Columns(), dialog.WrittenColumns(), dialog.FirstWrittenRow(),
                      dialog.LastWrittenRow(), dialog.IsOverwrite());
}

void CBillQueryDlg::OnImport3x()
{
    if (m_model.BillPath().isEmpty())
        return;
    // Every other outcome leaves the grid as it is. A finished takeover goes through the full
    // load, not just a row refresh.
    if (TakeOver3xPrintRecords(m_model.BillPath()) == TakeOverResult::Done)
        LoadRecords();
}

void CBillQueryDlg::OnFilter()
{
    if (m_model.Table().isEmpty())
        return;
    CRecordFilterDlg dialog(this);
    dialog.Model().SetTemplatePath(m_model.BillPath());
    dialog.Model().SetColumns(m_model.Columns().outerNames, m_model.Columns().kinds);
    // The conditions are looked up by table, kUseWhere and the default query, the same three
    // values the model uses to build its condition clause. ReloadRecords therefore picks up what
    // was saved under them.
    dialog.LoadConditions(m_model.Table(), CBillQueryModel::kUseWhere, kDefaultQuery);
    if (RunModal(dialog) == IDOK)
        ReloadRecords();
}

void CBillQueryDlg::OnSort()
{
    if (m_model.Table().isEmpty())
        return;
    CSortColumnsDlg dialog(this);
    dialog.Model().SetTemplatePath(m_model.BillPath());
    dialog.Model().SetUseWhere(CBillQueryModel::kUseWhere);
    dialog.Model().SetColumns(m_model.Columns().outerNames);
    dialog.LoadSortItems(m_model.Table(), CBillQueryModel::kUseWhere, kDefaultQuery);
    if (RunModal(dialog) == IDOK)
        ReloadRecords();
}

void CBillQueryDlg::OnColumnOrder()
{
    if (m_model.Table().isEmpty())
        return;
    CQueryColumnOrderDlg dialog(*m_grid, m_model.BillPath(), CBillQueryModel::kUseWhere, kDefaultQuery,
                                m_model.Columns(), this);
    // The columns move while the dialog is open.
    RunModal(dialog);
    // Run whatever the dialog returned, since columns may have moved even if it was cancelled. A
    // total's label travels with its column and has to be brought back to column 1.
    m_model.RestoreTotalLabels();
}
