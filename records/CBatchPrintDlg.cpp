/*
 * Shows the saved records of one bill template in an editable grid, from which rows are printed,
 * imported, exported, added and deleted. Menu and tool bar both end in RunCommand. LoadRecords
 * creates missing tables, reads the columns and fills the grid; after each fill FinishLoad locks
 * status cells, masks passwords and draws borders. The tag of a row's label cell holds the record
 * ID, which ties the row to its database record, and m_columns ties a column to its field. Edits
 * and imports are written to the database straight away, so closing has only column widths to
 * store.
 */
#include "records/CBatchPrintDlg.h"
#include "core/SystemForms.h"

#include "controls/CExtMenuBar.h"
#include "controls/CGridToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridFormat.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "printing/BatchRowFill.h"
#include "printing/CBillPrinter.h"
#include "records/CAddRowsDlg.h"
#include "records/CContinuousPrintDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CRowRangeDlg.h"
#include "records/CColumnOrderDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CExportDatabaseModel.h"
#include "records/CRecordFilterDlg.h"
#include "records/CSortColumnsDlg.h"
#include "records/GridWindowCommands.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
constexpr int kFirstDataRow = 1;
constexpr int kLabelColumn = 0;
constexpr int kLocale = 2052;
constexpr int kBorderSide = 0;
constexpr int kBorderStyle = 2;
constexpr COLORREF kBorderColor = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kReadOnly = 5;
constexpr int kWidthUnit = 1;
// Value types of cells (SetCellNumType).
constexpr int kCellNumber = 1;
constexpr int kCellMoney = 2;
constexpr int kCellDate = 3;
constexpr int kCellText = 7;
// Day numbers at or below this are no date.
constexpr double kEmptyDateLimit = 0.1;

const QString kCaption = QStringLiteral("批量套打－%1");
const QString kPrinted = QStringLiteral("已打印");
const QString kVoid = QStringLiteral("已作废");
const QString kPosted = QStringLiteral("已记账");
const QString kSaveDate = QStringLiteral("保存日期");
const QString kPrintDate = QStringLiteral("打印日期");
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Columns that record a bill's state; LockStatusCells makes them read-only in the grid.
const QStringList kStatusColumns{kPrinted, kVoid, kPosted, kSaveDate, kPrintDate};

struct Command {
    int id;
    const char* menu;
    const char* popup;
    bool separatorBefore;
};

// The third member must be one of the three menu names made in CreateBars; for another name the
// popup lookup gives a null pointer, which is used without a test.
const Command kMenuCommands[] = {
    {CBatchPrintDlg::ID_PRINT_ROWS, "批量套打", "文件", false},
    {CBatchPrintDlg::ID_CONTINUOUS_PRINT, "连续套打", "文件", false},
    {CBatchPrintDlg::ID_CLOSE_WINDOW, "关闭", "文件", true},
    {CBatchPrintDlg::ID_IMPORT_EXCEL, "导入Excel...", "数据", false},
    {CBatchPrintDlg::ID_EXPORT_EXCEL, "导出Excel...", "数据", false},
    {CBatchPrintDlg::ID_IMPORT_DATABASE, "导入数据库...", "数据", false},
    {CBatchPrintDlg::ID_EXPORT_DATABASE, "导出数据库...", "数据", false},
    {CBatchPrintDlg::ID_DELETE_ROWS, "删除行", "数据", true},
    {CBatchPrintDlg::ID_ADD_ROWS, "增加行", "数据", false},
    {CBatchPrintDlg::ID_FILTER, "过滤条件...", "选项", false},
    {CBatchPrintDlg::ID_SORT_ORDER, "排序方式...", "选项", false},
    {CBatchPrintDlg::ID_COLUMN_ORDER, "调整列顺序...", "选项", false},
};

struct ToolButton {
    int id;  // 0: a separator
    const char* text;
    const char* tip;
};

const ToolButton kToolButtons[] = {
    {CBatchPrintDlg::ID_PRINT_ROWS, "套打单页纸", "批量套打"},
    {CBatchPrintDlg::ID_CONTINUOUS_PRINT, "套打连续纸", "连续套打"},
    {CBatchPrintDlg::ID_DELETE_ROWS, "删除行", "删除行"},
    {0, nullptr, nullptr},
    {CBatchPrintDlg::ID_IMPORT_EXCEL, "从Excel导入", "从Excel导入"},
    {CBatchPrintDlg::ID_IMPORT_DATABASE, "从数据库导入", "从数据库导入"},
    {0, nullptr, nullptr},
    {CBatchPrintDlg::ID_CLOSE_WINDOW, "关闭", "关闭"},
};

QString Quoted(const QString& name) { return CAdoDatabase::QuoteName(name); }

// A stored date of a grid day number, or null for no date.
QVariant StoredDate(double day)
{
    if (day <= kEmptyDateLimit)
        return QVariant();
    const QDateTime dt = FromOleDate(day);
    return dt.isValid() ? QVariant(dt.toString(kDatabaseTimeFormat)) : QVariant();
}

} // namespace

// Builds only the empty grid and the bars. The records are not read here but by the first DoModal,
// so the template path can still be set in between.
CBatchPrintDlg::CBatchPrintDlg(CChequeView* view, QWidget* parent) : CExtDialog(parent), m_view(view)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new CGridlet2000(this);
    m_grid->Create(QStringLiteral("Gridlet"), true, CRect(0, 0, 0, 0), this, kGridId);
    layout->addWidget(m_grid, 1);
    m_grid->SetLocaleId(kLocale);
    connect(m_grid, &CGridlet2000::GridDblClick, this, &CBatchPrintDlg::OnRowDblClick);
    connect(m_grid, &CGridlet2000::CellEditEnd, this, &CBatchPrintDlg::OnCellEdited);
    CreateBars();
    resize(900, 600);
}

CBatchPrintDlg::~CBatchPrintDlg() = default;

CChequeView* CBatchPrintDlg::View() const { return m_view ? m_view : GetChequeView(); }

void CBatchPrintDlg::CreateBars()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* system = new QMenuBar(this);
    layout->setMenuBar(system);
    QHash<QString, QMenu*> popups;
    for (const char* name : {"文件", "数据", "选项"})
        popups.insert(QString::fromUtf8(name), system->addMenu(QString::fromUtf8(name)));
    for (const Command& c : kMenuCommands) {
        QMenu* popup = popups.value(QString::fromUtf8(c.popup));
        if (c.separatorBefore)
            popup->addSeparator();
        QAction* action = popup->addAction(QString::fromUtf8(c.menu));
        action->setData(c.id);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id]() { RunCommand(id); });
        m_menuActions.insert(id, action);
    }
    m_menuBar = new CExtMenuBar(this);
    m_menuBar->Create(this);

    m_toolBar = new CGridToolBar(this);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton& b : kToolButtons) {
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(QString::fromUtf8(b.text));
        action->setToolTip(QString::fromUtf8(b.tip));
        action->setStatusTip(QString::fromUtf8(b.tip));
        action->setData(b.id);
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id]() { RunCommand(id); });
        m_toolActions.insert(id, action);
    }
    // The grid is already in the layout, so index 0 puts the tool bar above it.
    layout->insertWidget(0, m_toolBar);
}

// The one way from menu and tool bar to the handlers; a new command needs a case here besides its
// table entry, since unknown ids are ignored.
void CBatchPrintDlg::RunCommand(int id)
{
    switch (id) {
    case ID_PRINT_ROWS: OnPrintRows(); break;
    case ID_CONTINUOUS_PRINT: OnContinuousPrint(); break;
    case ID_CLOSE_WINDOW: OnCloseWindow(); break;
    case ID_IMPORT_EXCEL: OnImportExcel(); break;
    case ID_EXPORT_EXCEL: OnExportExcel(); break;
    case ID_IMPORT_DATABASE: OnImportDatabase(); break;
    case ID_EXPORT_DATABASE: OnExportDatabase(); break;
    case ID_DELETE_ROWS: OnDeleteRows(); break;
    case ID_ADD_ROWS: OnAddRows(); break;
    case ID_FILTER: OnFilter(); break;
    case ID_SORT_ORDER: OnSortOrder(); break;
    case ID_COLUMN_ORDER: OnColumnOrder(); break;
    default: break;
    }
}

// Only the first call loads; a dialog shown again keeps the grid as it was.
int CBatchPrintDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CBatchPrintDlg::OnInitDialog()
{
    m_initialised = true;
    setWindowTitle(kCaption.arg(GetTemplateName(m_strTemplatePath)));
    // The password headings must be known before LoadRecords, whose FinishLoad asks
    // IsPasswordColumn for each column.
    m_passwordParts = m_strTemplatePath.isEmpty() ? QStringList() : PaymentPasswordHeadings(m_strTemplatePath);
    LoadRecords();
}

void CBatchPrintDlg::closeEvent(QCloseEvent* event)
{
    // The caption's close button: cancelled, the widths left as stored.
    done(IDCANCEL);
    event->accept();
}

// --- loading ---------------------------------------------------------------------------------

void CBatchPrintDlg::ResetGrid()
{
    m_grid->SetColorProp10(kWhite);
    m_grid->SetColorProp9(kWhite);
    m_grid->SetSheetFlag232(0, kSheet);
    m_grid->InvokeSheetOp244(0);
    m_grid->SetFlagProp2(false);
    m_grid->SetFlagProp31(false);
    m_grid->SetIntProp4(0);
    m_grid->SetCurrentSheet(kSheet);
}

// Makes sure, one after the other, that the record table, the query table with its default columns
// and the sort table with its default sort exist. Each step creates only what is missing, so
// repeated calls change nothing, and the first failure is reported and ends the load.
bool CBatchPrintDlg::CompleteTables()
{
    const QString name = GetTemplateName(m_strTemplatePath);
    if (!IsTemplateRegistered(name) && !CreateCurrentTemplateTables(m_strTemplatePath)) {
        ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name));
        return false;
    }
    // The name is read after the registration above, which may have just created the table.
    m_table = GetRecordTableName(m_strTemplatePath);
    if (m_table.isEmpty()) {
        ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name));
        return false;
    }
    const QString queryTable = GetQueryTableName(m_table);
    const QString sortTable = GetSortTableName(m_table);
    if (TableExists(queryTable) != 1 && !CreateQueryTable(m_table)) {
        ShowMessage(QStringLiteral("无法为票据%1建立查询表").arg(m_table));
        return false;
    }
    if (!HasDefaultQuery(queryTable, kUseBatchGrid) && !CreateDefaultQueryColumns(m_table, kUseBatchGrid)) {
        ShowMessage(QStringLiteral("无法为票据%1建立缺省查询").arg(m_table));
        return false;
    }
    if (TableExists(sortTable) != 1 && !CreateSortTable(m_table)) {
        ShowMessage(QStringLiteral("无法为票据%1建立排序表").arg(m_table));
        return false;
    }
    if (!HasDefaultSort(sortTable, kUseBatchGrid) && !CreateDefaultSort(m_table, kUseBatchGrid)) {
        ShowMessage(QStringLiteral("无法为票据%1建立缺省排序").arg(m_table));
        return false;
    }
    return true;
}

// Rebuilds everything from the saved query, headings included. ReloadRecords is the lighter way:
// it keeps headings and columns and reads only the rows again.
void CBatchPrintDlg::LoadRecords()
{
    if (m_strTemplatePath.isEmpty() || !CompleteTables())
        return;
    m_columns = QueryColumns();
    LoadQueryColumns(m_table, QueryColumnsCondition(kDefaultQuery, kUseBatchGrid), m_columns);
    ResetGrid();
    SetupGridHeader(*m_grid, m_columns.outerNames, m_columns.widths, 1);
    const CSql condition = BuildConditionClause(m_table, kUseBatchGrid, kDefaultQuery);
    CSql order = BuildOrderClause(m_table, kUseBatchGrid, kDefaultQuery);
    // Without a saved sort the records come in the order of their IDs.
    if (order.m_text.isEmpty())
        order = CSql(QStringLiteral("ORDER BY ID ASC"));
    FillGridFromTable(*m_grid, m_table, m_columns, condition, order);
    FinishLoad();
}

void CBatchPrintDlg::ReloadRecords()
{
    if (m_table.isEmpty())
        return;
    const int rows = m_grid->GetRows(kSheet);
    // The heading in row 0 stays; with 8 rows, rows 1 to 7 are removed before the grid is filled
    // again.
    if (rows > kFirstDataRow)
        m_grid->DeleteRows(kFirstDataRow, rows - kFirstDataRow, kSheet);
    FillGridFromTable(*m_grid, m_table, m_columns, BuildConditionClause(m_table, kUseBatchGrid, kDefaultQuery),
                      BuildOrderClause(m_table, kUseBatchGrid, kDefaultQuery));
    FinishLoad();
}

// Read-only modes, masks and borders belong to cells, so they are set again whenever rows have
// been filled in.
void CBatchPrintDlg::FinishLoad()
{
    LockAllStatusCells();
    MaskPasswords(kFirstDataRow, m_grid->GetRows(kSheet) - 1);
    DrawBorders();
}

void CBatchPrintDlg::LockStatusCells(int row)
{
    for (const QString& name : kStatusColumns) {
        // ColumnOf gives -1 for a status column that the query does not show; it is passed over.
        const int c = ColumnOf(name);
        if (c > 0)
            m_grid->SetCellInputMode(c, row, kSheet, kReadOnly);
    }
}

void CBatchPrintDlg::LockAllStatusCells()
{
    for (int r = kFirstDataRow; r < m_grid->GetRows(kSheet); ++r)
        LockStatusCells(r);
}

// Both ends of the range count. On an empty grid FinishLoad passes 1 and 0, and the inner loop
// does not run.
void CBatchPrintDlg::MaskPasswords(int firstRow, int lastRow)
{
    // The value stays in the cell for printing; the grid shows stars and
    // never opens an editor on it.
    for (int c = 1; c < m_grid->GetCols(kSheet); ++c) {
        if (!IsPasswordColumn(c))
            continue;
        for (int r = firstRow; r <= lastRow; ++r) {
            m_grid->SetCellPasswordChar(c, r, kSheet, QStringLiteral("*"));
            m_grid->SetCellInputMode(c, r, kSheet, kReadOnly);
        }
    }
}

void CBatchPrintDlg::DrawBorders()
{
    const int cols = m_grid->GetCols(kSheet);
    const int rows = m_grid->GetRows(kSheet);
    if (cols <= 1 || rows <= kFirstDataRow)
        return;
    m_grid->SetRangeBorder(1, kFirstDataRow, cols - 1, rows - 1, kBorderSide, kBorderStyle,
                           m_grid->FindColorIndex(kBorderColor, 1));
}

// Gives the cells of a new row their value types, column by column; entry i of m_columns belongs
// to grid column i + 1. Numbers take their decimals from the field, while money has two.
void CBatchPrintDlg::SetCellKinds(int row)
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        const int c = i + 1;
        switch (m_columns.kinds[std::size_t(i)]) {
        case kFieldText: m_grid->SetCellNumType(c, row, kSheet, kCellText); break;
        case kFieldNumber:
            m_grid->SetCellNumType(c, row, kSheet, kCellNumber);
            m_grid->SetCellNumberDigits(c, row, kSheet, m_columns.digits[std::size_t(i)]);
            break;
        case kFieldMoney:
            m_grid->SetCellNumType(c, row, kSheet, kCellMoney);
            m_grid->SetCellMoneyDigits(c, row, kSheet, 2);
            break;
        case kFieldDate: m_grid->SetCellNumType(c, row, kSheet, kCellDate); break;
        default: break;
        }
    }
}

// --- looking up ------------------------------------------------------------------------------

int CBatchPrintDlg::EntryOfColumn(int col) const
{
    // A heading can be split between the cell's text and its tag, so both are joined: text X with
    // tag Y stands for the outer name XY. Going by the heading rather than by position finds the
    // entry wherever the column stands. The result is -1 when no entry has that name.
    const QString heading =
        m_grid->GetCellText(col, kHeadingRow, kSheet) + m_grid->GetCellTag(col, kHeadingRow, kSheet);
    return int(m_columns.outerNames.indexOf(heading));
}

// The reverse of EntryOfColumn. The search starts at 1, so the label column is never returned and
// callers can test for > 0.
int CBatchPrintDlg::ColumnOf(const QString& outerName) const
{
    for (int c = 1; c < m_grid->GetCols(kSheet); ++c)
        if (m_grid->GetCellText(c, kHeadingRow, kSheet) + m_grid->GetCellTag(c, kHeadingRow, kSheet) == outerName)
            return c;
    return -1;
}

// A row without a stored record gives an ID that is not positive, and callers leave the database
// alone for it.
int CBatchPrintDlg::RowId(int row) const { return ReadLeadingInt(m_grid->GetCellTag(kLabelColumn, row, kSheet)); }

// A heading that carries a tag is never taken for a password column, even if its visible text
// matches.
bool CBatchPrintDlg::IsPasswordColumn(int col) const
{
    return !m_passwordParts.isEmpty() && m_grid->GetCellTag(col, kHeadingRow, kSheet).isEmpty() &&
           m_passwordParts.contains(m_grid->GetCellText(col, kHeadingRow, kSheet));
}

// --- rows ----------------------------------------------------------------------------------

void CBatchPrintDlg::OnDeleteRows()
{
    // Deletes in the database first and then removes from the grid the rows whose record is gone
    // or never existed, so a refused deletion stays visible. Each record is a statement of its
    // own; one failure does not stop the others.
    int col1 = -1, row1 = -1, col2 = -1, row2 = -1;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    // The heading row is the window's own; it is never a record.
    const int first = std::max(row1, kFirstDataRow);
    // A selection of rows 0 to 3 becomes 1 to 3. With the heading alone, last is 0 while first is
    // at least 1, and nothing happens.
    const int last = std::min(row2, m_grid->GetRows(kSheet) - 1);
    if (first > last)
        return;
    if (ShowMessage(QStringLiteral("您正准备删除第%1到第%2条记录\n如果删除的话将无法恢复，确实要删除吗？").arg(first).arg(last),
                    QStringLiteral("删除记录"), MB_OKCANCEL | MB_ICONWARNING, this) != IDOK)
        return;
    QList<int> failed;
    QString reason;
    std::vector<int> gone;
    const bool open = theDatabase.Open();
    for (int row = first; row <= last; ++row) {
        const int id = RowId(row);
        if (id <= 0) {
            gone.push_back(row);  // no stored record: nothing to remove but the row
            continue;
        }
        if (open && theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(m_table)), {id})) == 0) {
            gone.push_back(row);
        } else {
            failed << row;
            reason = open ? theDatabase.GetLastError() : QStringLiteral("数据库无法打开");
        }
    }
    // Bottom up, so the rows above keep their numbers.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        m_grid->DeleteRows(*it, 1, kSheet);
    if (!failed.isEmpty()) {
        QStringList rows;
        for (const int r : failed)
            rows << QString::number(r);
        ShowMessage(QStringLiteral("第%1行的记录未能删除，仍留在表中。\n%2").arg(rows.join(QStringLiteral("、")), reason),
                    QStringLiteral("删除记录"), MB_ICONERROR, this);
    }
}

void CBatchPrintDlg::OnAddRows()
{
    if (m_table.isEmpty())
        return;
    int col1 = -1, row1 = -1, col2 = -1, row2 = -1;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    CAddRowsDlg dialog(this);
    // Proposes the row below the top of the selection: row 4 gives 5. A row1 of -1 gives 1.
    dialog.SetStartRow(m_grid->GetRows(kSheet) <= kFirstDataRow ? kFirstDataRow : std::max(row1, 0) + 1);
    dialog.SetRowCount(1);
    if (dialog.DoModal() != IDOK)
        return;
    AddRows(dialog.StartRow(), dialog.RowCount());
}

void CBatchPrintDlg::AddRows(int start, int count)
{
    if (count <= 0)
        return;
    const int rows = m_grid->GetRows(kSheet);
    // With 6 rows a start of 20 becomes 6 and the rows are appended; a start of 3 inserts them
    // above the present row 3.
    start = std::clamp(start, kFirstDataRow, std::max(rows, kFirstDataRow));
    if (start >= rows)
        m_grid->SetRows(start + count, kSheet);
    else
        m_grid->InsertRows(start, count, kSheet);
    for (int r = start; r < start + count; ++r)
        SetCellKinds(r);
    MaskPasswords(start, start + count - 1);
    const int printedCol = ColumnOf(kPrinted);
    if (printedCol <= 0)
        return;
    for (int r = start; r < start + count; ++r) {
        m_grid->SetCellNumType(printedCol, r, kSheet, kCellText);
        // The cell is filled before InsertRecordRow, which is told to store just this one column.
        m_grid->SetCellText(printedCol, r, kSheet, kNo);
        InsertRecordRow(m_table, *m_grid, m_columns, {std::int16_t(printedCol)}, r);
        LockStatusCells(r);
    }
    DrawBorders();
}

// Stores rows that an import dialog has already put into the grid. written lists the grid columns
// it filled, and the bounds are clamped to the data rows. Overwriting updates the rows' records,
// otherwise each row becomes a new record; failed rows are reported by number at the end while the
// others are kept.
void CBatchPrintDlg::StoreImportedRows(const std::vector<std::int16_t>& written, int firstRow, int lastRow,
                                       bool overwrite, bool lockInserted)
{
    firstRow = std::max(firstRow, kFirstDataRow);
    lastRow = std::min(lastRow, m_grid->GetRows(kSheet) - 1);
    if (firstRow > lastRow)
        return;
    const int printedCol = ColumnOf(kPrinted);
    const int voidCol = ColumnOf(kVoid);
    const int postedCol = ColumnOf(kPosted);
    // An overwriting import keeps the save date it wrote.
    const int saveCol = overwrite ? -1 : ColumnOf(kSaveDate);
    // The status columns are stored too, even if the import did not write them, but none twice:
    // written 2 and 3 with status columns 3 and 5 gives 2, 3, 5.
    std::vector<std::int16_t> columns = written;
    for (const int c : {printedCol, voidCol, postedCol, saveCol}) {
        if (c > 0 && std::find(columns.begin(), columns.end(), std::int16_t(c)) == columns.end())
            columns.push_back(std::int16_t(c));
    }
    QList<int> failed;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (const int c : {printedCol, voidCol, postedCol}) {
            if (c > 0)
                m_grid->SetCellNumType(c, row, kSheet, kCellText);
        }
        // An imported row starts as not printed, whatever the source said. The void and posted
        // marks below keep a 是 and turn any other text into 否.
        if (printedCol > 0)
            m_grid->SetCellText(printedCol, row, kSheet, kNo);
        if (saveCol > 0) {
            m_grid->SetCellNumType(saveCol, row, kSheet, kCellDate);
            m_grid->SetCellNumber(saveCol, row, kSheet, ToOleDate(QDateTime::currentDateTime()));
        }
        for (const int c : {voidCol, postedCol}) {
            if (c > 0 && m_grid->GetCellText(c, row, kSheet) != kYes)
                m_grid->SetCellText(c, row, kSheet, kNo);
        }
        if (overwrite) {
            // Any result other than 1 counts as a failure of the row.
            if (UpdateRecordRow(m_table, *m_grid, m_columns, columns, row) != 1)
                failed << row;
        } else if (InsertRecordRow(m_table, *m_grid, m_columns, columns, row) > 0) {
            if (lockInserted)
                LockStatusCells(row);
        } else {
            failed << row;
        }
    }
    MaskPasswords(firstRow, lastRow);
    DrawBorders();
    if (!failed.isEmpty()) {
        QStringList rows;
        for (const int r : failed)
            rows << QString::number(r);
        ShowMessage(QStringLiteral("第%1行没有保存到数据库。").arg(rows.join(QStringLiteral("、"))), QString(),
                    MB_ICONERROR, this);
    }
}

// --- cells ---------------------------------------------------------------------------------

void CBatchPrintDlg::OnCellEdited(QString& text, int& reject)
{
    // Handles the end of a cell edit; setting reject to 1 refuses it. The value goes into the
    // record at once, as there is no later save step for cells.
    int col = -1, row = -1;
    if (!m_grid->GetEditedCell(&col, &row))
        return;
    // Headings and row labels name columns and records; they are not data.
    if (row < kFirstDataRow || col <= kLabelColumn) {
        reject = 1;
        return;
    }
    const int entry = EntryOfColumn(col);
    if (entry < 0)
        return;
    const QString column = m_columns.innerNames.value(entry);
    const int id = RowId(row);
    // The column name goes into the SQL text and cannot be bound, so it has to pass
    // IsRecordColumnName; value and ID are bound.
    if (!IsRecordColumnName(column) || id <= 0)
        return;
    const QString typed = text.trimmed();
    // value stays an invalid QVariant when a number or date cell is emptied, so NULL is stored; an
    // emptied text cell stores an empty string.
    QVariant value;
    switch (m_columns.kinds[std::size_t(entry)]) {
    case kFieldNumber:
    case kFieldMoney: {
        double number = 0;
        if (typed.isEmpty())
            break;
        if (!Grid::ParseNumberInput(typed, number)) {
            ShowMessage(QStringLiteral("“%1”不是有效的数字。").arg(typed), QString(), MB_ICONWARNING, this);
            reject = 1;
            return;
        }
        // Rounds to the field's decimals before storing: 3.14159 with 2 digits is stored as 3.14.
        // A negative digit count is treated as 0.
        const int digits = std::max<int>(m_columns.digits[std::size_t(entry)], 0);
        value = QString::asprintf("%.*f", digits, number).toDouble();
        break;
    }
    case kFieldDate: {
        double day = 0;
        if (typed.isEmpty())
            break;
        // A date cell hands over its day number; an untyped cell the typed date.
        bool ok = false;
        // "45000" is taken as a day number as it stands, while "2024-05-01" is no number and goes
        // to ParseDateInput. Text that reads as a number is therefore never parsed as a date.
        day = typed.toDouble(&ok);
        if (!ok && !Grid::ParseDateInput(typed, day)) {
            ShowMessage(QStringLiteral("“%1”不是有效的日期。").arg(typed), QString(), MB_ICONWARNING, this);
            reject = 1;
            return;
        }
        value = StoredDate(day);
        break;
    }
    default:
        value = text.isNull() ? QStringLiteral("") : text;
        break;
    }
    if (!theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库无法打开，修改没有保存。"), QString(), MB_ICONERROR, this);
        reject = 1;
        return;
    }
    // The grid keeps only what the record holds: a refused update keeps the old value.
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(Quoted(m_table), Quoted(column)),
                                 {value, id}),
                            true) != 0)
        reject = 1;
}

void CBatchPrintDlg::OnRowDblClick(int col, int row)
{
    // A double click on a data cell or on the heading does nothing here.
    if (col != kLabelColumn || row < kFirstDataRow || row >= m_grid->GetRows(kSheet))
        return;
    CChequeView* view = View();
    if (!view)
        return;
    // The row into the bill as the batch prints take it; the record stays as it is.
    FillBillFromGridRow(*view, *m_grid, row);
    // IDOK tells the caller that a row was taken into the bill; OnCloseWindow and the caption
    // button end with IDCANCEL.
    done(IDOK);
}

// --- commands ----------------------------------------------------------------------------

bool CBatchPrintDlg::ChooseRows(int& first, int& last) const
{
    // The early return also keeps the clamps below valid: std::clamp needs a lower bound not above
    // the upper one, and without data rows the bounds would be 1 and 0.
    const int rows = m_grid->GetRows(kSheet);
    if (rows <= kFirstDataRow) {
        ShowMessage(QStringLiteral("没有可以打印的记录。"), QString(), MB_ICONWARNING, const_cast<CBatchPrintDlg*>(this));
        return false;
    }
    int col1 = -1, col2 = -1;
    m_grid->GetSelectedRange(&col1, &first, &col2, &last);
    // The heading row is never a bill.
    first = std::clamp(first, kFirstDataRow, rows - 1);
    // With 6 rows a selection of 0 to 9 becomes 1 to 5, and -1 to -1 becomes 1 to 1. first is
    // clamped before last, because it is the lower bound for last.
    last = std::clamp(last, first, rows - 1);
    return true;
}

void CBatchPrintDlg::OnPrintRows()
{
    int first = 0, last = 0;
    CChequeView* view = View();
    if (!view || !ChooseRows(first, last))
        return;
    CRowRangeDlg dialog(this);
    dialog.SetAllowedRows(kFirstDataRow, m_grid->GetRows(kSheet) - 1);
    dialog.SetFirstRow(first);
    dialog.SetLastRow(last);
    // Only 确定 prints.
    if (dialog.DoModal() != IDOK)
        return;
    CBillPrinter(*view).PrintBatch(m_grid, unsigned(dialog.FirstRow()), unsigned(dialog.LastRow()));
    // The grid is read again from the database after printing, so it shows what the records hold
    // now.
    LoadRecords();
}

void CBatchPrintDlg::OnContinuousPrint()
{
    int first = 0, last = 0;
    if (!ChooseRows(first, last))
        return;
    CContinuousPrintDlg dialog(this);
    dialog.SetGrid(m_grid);
    dialog.m_nFirstRow = first;
    dialog.m_nLastRow = last;
    if (dialog.DoModal() == IDOK)
        LoadRecords();
}

void CBatchPrintDlg::OnImportExcel()
{
    if (m_table.isEmpty())
        return;
    CImportExcelDlg dialog(this);
    dialog.SetTargetGrid(m_grid);
    dialog.SetTypedImport(m_columns.kinds, m_columns.digits);
    if (dialog.DoModal() != IDOK)
        return;
    // Inserted rows get their status cells locked at once (the last argument), unlike the rows of
    // a database import.
    StoreImportedRows(dialog.WrittenColumns(), dialog.FirstWrittenRow(), dialog.LastWrittenRow(),
                      dialog.IsOverwrite(), true);
}

void CBatchPrintDlg::OnImportDatabase()
{
    if (m_table.isEmpty())
        return;
    CImportDatabaseDlg dialog(this);
    dialog.SetTargetGrid(m_grid);
    if (dialog.DoModal() != IDOK)
        return;
    // Rows of a database import keep editable status cells until the next load.
    StoreImportedRows(dialog.WrittenColumns(), dialog.FirstWrittenRow(), dialog.LastWrittenRow(),
                      dialog.IsOverwrite(), false);
}

void CBatchPrintDlg::OnExportExcel()
{
    const int cols = m_grid->GetCols(kSheet);
    const int rows = m_grid->GetRows(kSheet);
    bool anyPassword = false;
    for (int c = 1; c < cols; ++c)
        anyPassword = anyPassword || IsPasswordColumn(c);
    if (!anyPassword) {
        ExportGridExcel(*m_grid);
        return;
    }
    // The sheet goes out through a copy whose payment passwords are masked.
    CGridlet2000 copy;
    copy.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 0);
    // Sized like the grid before the paste, so that columns and rows have the same numbers in both
    // and the loop below can ask IsPasswordColumn, which reads m_grid.
    copy.SetCols(cols, kSheet);
    copy.SetRows(rows, kSheet);
    // CopyRange takes no sheet argument, so the current sheet is switched for the copy and put
    // back afterwards.
    const int current = m_grid->GetCurrentSheet();
    m_grid->SetCurrentSheet(kSheet);
    m_grid->CopyRange(0, 0, cols - 1, rows - 1);
    m_grid->SetCurrentSheet(current);
    copy.SetCurrentSheet(kSheet);
    copy.PasteRange(0, 0, 0, 1, 1);
    for (int c = 1; c < cols; ++c) {
        if (!IsPasswordColumn(c))
            continue;
        for (int r = kFirstDataRow; r < rows; ++r) {
            // The star display is dropped and the value itself replaced, because a mask on the
            // display alone would leave the password in the cell. Empty cells stay empty, so the
            // sheet still shows which rows have one.
            copy.SetCellPasswordChar(c, r, kSheet, QString());
            if (!copy.GetCellText(c, r, kSheet).isEmpty() || copy.GetCellValueKind(c, r, kSheet) != 0)
                copy.SetCellText(c, r, kSheet, kPasswordMask);
        }
    }
    ExportGridExcel(copy);
}

void CBatchPrintDlg::OnExportDatabase()
{
    CExportDatabaseDlg dialog(*m_grid, m_table, m_passwordParts, this);
    dialog.DoModal();
}

void CBatchPrintDlg::OnFilter()
{
    if (m_table.isEmpty())
        return;
    CRecordFilterDlg dialog(this);
    dialog.Model().SetTemplatePath(m_strTemplatePath);
    dialog.Model().SetColumns(m_columns.outerNames, m_columns.kinds);
    dialog.LoadConditions(m_table, kUseBatchGrid, kDefaultQuery);
    // ReloadRecords builds its filter from the saved query, not from this dialog, so the
    // conditions must have been saved by the time the dialog returns IDOK.
    if (RunModal(dialog) == IDOK)
        ReloadRecords();
}

void CBatchPrintDlg::OnSortOrder()
{
    if (m_table.isEmpty())
        return;
    CSortColumnsDlg dialog(this);
    dialog.Model().SetTemplatePath(m_strTemplatePath);
    dialog.Model().SetUseWhere(kUseBatchGrid);
    dialog.Model().SetColumns(m_columns.outerNames);
    dialog.LoadSortItems(m_table, kUseBatchGrid, kDefaultQuery);
    // As with the filter, the new order reaches the grid through the saved sort.
    if (RunModal(dialog) == IDOK)
        ReloadRecords();
}

void CBatchPrintDlg::OnColumnOrder()
{
    if (m_table.isEmpty())
        return;
    CQueryColumnOrderDlg dialog(*m_grid, m_strTemplatePath, kUseBatchGrid, kDefaultQuery, m_columns, this);
    // No rows are read again here, unlike after filter and sort, so the result is not tested.
    RunModal(dialog);
}

// Stores each shown column's width under its outer name in this window's default query, then
// closes with IDCANCEL. Entry i is grid column i + 1. Without a table or an open database no width
// is stored, but the dialog closes either way.
void CBatchPrintDlg::OnCloseWindow()
{
    if (!m_table.isEmpty() && theDatabase.Open()) {
        const QString sql = QStringLiteral("UPDATE %1 SET ColWidth = ? WHERE UseWhere = ? AND QueryName = ? AND OuterName = ?")
                                .arg(Quoted(GetQueryTableName(m_table)));
        for (int i = 0; i < m_columns.Count(); ++i) {
            const int width = m_grid->GetColWidth(kWidthUnit, i + 1, kSheet);
            // One refusal is told once, not once per column.
            if (theDatabase.Execute(CSql(sql, {width, kUseBatchGrid, kDefaultQuery, m_columns.outerNames[i]}), true) != 0)
                break;
        }
    }
    done(IDCANCEL);
}
