/*
 * Carries out the commands and mouse events of a bill view's record grid and batch grid. A command
 * reaches the registered target, which finds the current view and passes it to a free function
 * that works on one of the view's grids, and for deletions on the database too. The batch grid's
 * menu sends its choices back through a router, so they take the same path as the main window's.
 * Voiding is read back from a cell's background and the sum row from its label, so these two marks
 * are state that later steps depend on.
 */
#include "records/GridViewCommands.h"

#include "controls/CGridlet2000.h"
#include "controls/CIconMenu.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "model/CFormDoc.h"
#include "model/SerialDigits.h"
#include "platform/Messages.h"
#include "records/CInsertRowsDlg.h"
#include "records/CSelectFileDlg.h"
#include "printing/BatchRowFill.h"
#include "records/CColumnOrderDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CRecordQueryDlg.h"
#include "records/RecordTables.h"
#include "view/BatchCellTypes.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewCommandIds.h"
#include "view/ViewModeRules.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Cmd;

// Stored records are on sheet 0, and query results become the sheets after it. On every sheet row
// 0 holds the headings and column 0 the row labels, so entries start at column 1, row 1.
constexpr int kSheet = 0;
constexpr int kTitleRow = 0;
constexpr int kLabelCol = 0;
constexpr int kFirstCol = 1;
constexpr int kFirstRow = 1;
// The plain style and white are what a record gets back when it is un-voided; the style or
// background it had before voiding is not remembered.
constexpr int kPlainFontStyle = 0;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A name that the grid would never take stops being extended after this many tries.
constexpr int kMaxSheetNameTries = 1000;
// Column widths are copied in pixels.
constexpr int kWidthUnit = 1;

const QString kSelectRow = QStringLiteral("请先选择一行！");
const QString kNoManageRight = QStringLiteral("对不起，你没有管理票据的权限，请跟管理员联系！");
const QString kNoQueryRight = QStringLiteral("对不起，你没有查询的权限，请跟管理员联系！");
const QString kDeleteQuestion = QStringLiteral("确定要删除此记录吗？");
const QString kDeleteCaption = QStringLiteral("删除记录");
const QString kDeleteFailed = QStringLiteral("删除记录失败：%1");
const QString kNoRecordTable = QStringLiteral("找不到票据的记录表");
const QString kExportGdlTitle = QStringLiteral("导出到gdl文件");
const QString kDeleteQuerySheet = QStringLiteral("删除查询页");
const QString kRecordFolder = QStringLiteral("记录");

// The one command object, empty until registration. Being a local static, it is built at the first
// call and does not depend on the order in which other globals start up.
std::unique_ptr<CGridViewCommands>& Registered()
{
    static std::unique_ptr<CGridViewCommands> commands;
    return commands;
}

// A document without a path counts as having no template, and QueryCommand then disables the
// commands that need one.
bool HasTemplate(const CChequeView& view) { return !view.GetDocument().GetPathName().isEmpty(); }

// The record grid's selected rows of its first sheet, from r1 to r2; false
// (and the user told) when no data row is selected.
bool SelectedRecordRows(CGridlet2000& grid, int& r1, int& r2)
{
    int c1 = 0, c2 = 0;
    grid.GetSelectedRange(&c1, &r1, &c2, &r2);
    // A first row of 0 is the heading, and one at or past the row count is no row at all; both
    // count as no selection.
    if (r1 < kFirstRow || r1 >= grid.GetRows(kSheet)) {
        ShowMessage(kSelectRow, QString(), MB_OK);
        return false;
    }
    // Keeps r2 between r1 and the last row. With 5 rows and a selection from 2 to 9, r2 becomes
    // min(max(2, 9), 4) = 4; an r2 smaller than r1 leaves the single row r1.
    r2 = std::min(std::max(r1, r2), grid.GetRows(kSheet) - 1);
    return true;
}

// Cells hold a palette index, not a colour, so the index is turned back into its colour before the
// comparison. The answer is for one cell, and the caller chooses which column speaks for the row.
bool IsVoided(const CGridlet2000& grid, int col, int row, int sheet)
{
    return grid.GetPaletteColor(grid.GetCellBackColor(col, row, sheet)) == kVoidBillColor;
}

// Writes the grid to its own file straight away, so that voiding does not wait for a later save. A
// grid without a path stays in memory, marked as modified.
void SaveOwnDocument(CGridlet2000& grid)
{
    grid.SetModified(1);
    grid.InvokeOp164();
    const QString path = grid.GetFilePath();
    if (!path.isEmpty())
        grid.SaveFile(path, 0);
}

// Voiding and deleting work on sheet 0 by fixed number, while the selection belongs to what the
// user sees. Both agree only while the first sheet is on show in record mode, so OnCommand and
// QueryCommand ask here first.
bool OnRecordFirstSheet(const CChequeView& view)
{
    const CGridlet2000* grid = view.RecordGrid();
    return grid && view.GetViewMode() == kModeRecord && grid->GetCurrentSheet() == kSheet;
}

bool LastRowIsSum(const CGridlet2000& grid, int sheet)
{
    const int last = grid.GetRows(sheet) - 1;
    // The bound keeps the heading row from being taken for a sum row on a sheet that has no
    // entries.
    return last >= kFirstRow && grid.GetCellText(kLabelCol, last, sheet) == kSumRowLabel;
}

// Summed: edit boxes that take only numbers, spaced edit boxes of capital amounts.
bool IsSummed(const CDesignObject& part)
{
    // The kind number decides which class the part is cast to, so it has to be tested before the
    // cast. Parts of other kinds are not summed.
    if (part.m_nType == kKindEdit)
        return static_cast<const CDesignEdit&>(part).m_bNumeric != 0;
    if (part.m_nType == kKindSerialEdit)
        return static_cast<const CDesignSerialEdit&>(part).m_nMode == kSerialAmount;
    return false;
}

// Takes a numeric cell's number directly and otherwise reads its text. The text " 12.5 " gives
// 12.5, while an empty text or "1,200" cannot be read as a number and adds 0 to the sum.
double EntryNumber(const CGridlet2000& grid, int col, int row, int sheet)
{
    constexpr int kValueNumber = 2;
    if (grid.GetCellValueKind(col, row, sheet) == kValueNumber)
        return grid.GetCellNumber(col, row, sheet);
    bool ok = false;
    const double value = grid.GetCellText(col, row, sheet).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// Runs a command the way the main window would: the view, then the subsystems.
void RouteCommand(CChequeView& view, int id)
{
    CCommandRouter([&view]() -> ICommandTarget* { return &view; }, nullptr).Route(id);
}

// Asks for a command's state along the same route that RouteCommand uses, so a menu item is
// enabled by the same target that would carry it out.
CommandState QueryRouted(CChequeView& view, int id)
{
    return CCommandRouter([&view]() -> ICommandTarget* { return &view; }, nullptr).Query(id);
}

// Each grid is the context object of its own connections, so they end when that grid is destroyed.
// The handlers hold the view by reference, so the view must live as long as its grids. Calling
// this twice for the same grids would make each event run its handler twice.
void ConnectGridEvents(CChequeView& view)
{
    if (CGridlet2000* batch = view.BatchGrid()) {
        QObject::connect(batch, &CGridlet2000::GridDblClick, batch,
                         [&view](int col, int row) { OnBatchGridFillBill(view, col, row); });
        QObject::connect(batch, &CGridlet2000::RightClick, batch,
                         [&view](int col, int row, int keys) { OnBatchGridMenu(view, col, row, keys); });
    }
    if (CGridlet2000* record = view.RecordGrid()) {
        QObject::connect(record, &CGridlet2000::PopupMenuOpening, record,
                         [&view](int col, int row, int place) { OnRecordGridMenuInit(view, col, row, place); });
        QObject::connect(record, &CGridlet2000::PopupMenuCommand, record,
                         [&view](int col, int row, int id) { OnRecordGridMenuCommand(view, col, row, id); });
    }
}

} // namespace

// ---- record grid -----------------------------------------------------------------------------

void OnVoidRecord(CChequeView& view)
{
    CGridlet2000* grid = view.RecordGrid();
    int r1 = 0, r2 = 0;
    if (!grid || !SelectedRecordRows(*grid, r1, r2))
        return;
    // The palette index is looked up once and used for the whole block; IsVoided later turns it
    // back into the same colour.
    const int color = grid->FindColorIndex(kVoidBillColor, 1);
    for (int row = r1; row <= r2; ++row) {
        // Starts at column 1, so the label column, whose tag carries the record's ID, keeps its
        // look.
        for (int col = kFirstCol; col < grid->GetCols(kSheet); ++col) {
            grid->SetCellBackColor(col, row, kSheet, color);
            grid->SetCellFontStyle(col, row, kSheet, kVoidFontStyle);
        }
    }
    SaveOwnDocument(*grid);
}

void OnUnvoidRecord(CChequeView& view)
{
    CGridlet2000* grid = view.RecordGrid();
    int r1 = 0, r2 = 0;
    if (!grid || !SelectedRecordRows(*grid, r1, r2))
        return;
    const int white = grid->FindColorIndex(kWhite, 1);
    for (int row = r1; row <= r2; ++row) {
        // The first entry column speaks for the whole row. A row in the selection that was not
        // voided is skipped, so its own colours and styles are kept.
        if (!IsVoided(*grid, kFirstCol, row, kSheet))
            continue;
        for (int col = kFirstCol; col < grid->GetCols(kSheet); ++col) {
            grid->SetCellBackColor(col, row, kSheet, white);
            grid->SetCellFontStyle(col, row, kSheet, kPlainFontStyle);
        }
    }
    SaveOwnDocument(*grid);
}

void OnDeleteRecord(CChequeView& view)
{
    if (!HasRight(RIGHT_PRINT)) {
        ShowMessage(kNoManageRight, QString(), MB_OK);
        return;
    }
    CGridlet2000* grid = view.RecordGrid();
    int r1 = 0, r2 = 0;
    if (!grid || !SelectedRecordRows(*grid, r1, r2))
        return;
    // Anything but OK ends here, before the table or the grid has been touched.
    if (ShowMessage(kDeleteQuestion, kDeleteCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;

    // Rows that stand for stored records leave the table first.
    std::vector<qlonglong> ids;
    for (int row = r1; row <= r2; ++row) {
        bool ok = false;
        // The label cell's tag holds the record's ID. A row whose tag is no positive number has
        // nothing stored to delete, yet still leaves the grid: tags "12", "" and "15" give two
        // deletes in the table and three rows removed.
        const qlonglong id = grid->GetCellTag(kLabelCol, row, kSheet).trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids.push_back(id);
    }
    if (!ids.empty()) {
        // With no database the rows stay in the grid, so it does not lose records that the table
        // still holds.
        if (!theDatabase.Open())
            return;
        const QString table = GetRecordTableName(view.GetDocument().GetPathName());
        if (table.isEmpty() || !theDatabase.HasTable(table)) {
            ShowMessage(kDeleteFailed.arg(kNoRecordTable), kDeleteCaption, MB_OK | MB_ICONERROR);
            return;
        }
        CAdoDatabase::Transaction transaction(theDatabase);
        // A table name cannot be bound as a parameter, so it is quoted into the text; the ID is
        // bound for each row.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(CAdoDatabase::QuoteName(table));
        for (qlonglong id : ids) {
            if (theDatabase.Execute(CSql(sql, {id})) != 0) {
                // The error text is fetched before the rollback, so that the message tells why the
                // delete failed and not how the rollback went.
                const QString reason = theDatabase.GetLastError();
                transaction.Rollback();
                ShowMessage(kDeleteFailed.arg(reason), kDeleteCaption, MB_OK | MB_ICONERROR);
                return;
            }
        }
        if (!transaction.Commit()) {
            ShowMessage(kDeleteFailed.arg(theDatabase.GetLastError()), kDeleteCaption, MB_OK | MB_ICONERROR);
            return;
        }
    }
    // Reached when the commit succeeded or when no row had an ID. Rows 3 to 5 give 5 - 3 + 1 = 3
    // rows, taken out in one call so that no row numbers shift in between.
    grid->DeleteRows(r1, r2 - r1 + 1, kSheet);
    // The sum row is built again over the rows that are left.
    if (LastRowIsSum(*grid, grid->GetCurrentSheet())) {
        // The command is a toggle: the first call removes the old sum row, the second adds a new
        // one with fresh totals.
        OnSumRecords(view);
        OnSumRecords(view);
    }
}

void OnSumRecords(CChequeView& view)
{
    CGridlet2000* grid = view.RecordGrid();
    if (!grid)
        return;
    const int sheet = grid->GetCurrentSheet();
    // A sum row already in place means that this call switches it off. Only the last row is
    // checked, so the sum row has to stay at the bottom to be found again.
    if (LastRowIsSum(*grid, sheet)) {
        grid->DeleteRows(grid->GetRows(sheet) - 1, 1, sheet);
        return;
    }
    // The old row count is the index of the new row. A heading and three records make 4 rows, so
    // the sum goes into row 4 and the loop below adds rows 1 to 3, never the sum row itself.
    const int sumRow = grid->GetRows(sheet);
    grid->SetRows(sumRow + 1, sheet);
    grid->SetCellText(kLabelCol, sumRow, sheet, kSumRowLabel);
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int col = kFirstCol; col < grid->GetCols(sheet); ++col) {
        // A column is matched to its part of the bill by the heading text. A heading that no part
        // bears leaves its sum cell empty, while a part that is not summed gets a dash.
        const CDesignObject* part = form.FindObject(grid->GetCellText(col, kTitleRow, sheet));
        if (!part)
            continue;
        if (!IsSummed(*part)) {
            grid->SetCellText(col, sumRow, sheet, QStringLiteral("-"));
            continue;
        }
        double sum = 0.0;
        for (int row = kFirstRow; row < sumRow; ++row) {
            // Voided entries do not count: 100, a voided 50 and 25 give 125.
            if (!IsVoided(*grid, col, row, sheet))
                sum += EntryNumber(*grid, col, row, sheet);
        }
        grid->SetCellNumber(col, sumRow, sheet, sum);
    }
}

void AddQueryResultSheet(CGridlet2000& recordGrid, CGridlet2000& resultGrid, const QString& queryName)
{
    const int cols = resultGrid.GetCols(kSheet);
    const int rows = resultGrid.GetRows(kSheet);
    // Without a match the result grid has no block to copy. The new sheet is then still added,
    // with headings and no entries.
    const bool hasBlock = cols > kFirstCol && rows > kFirstRow;
    if (hasBlock)
        resultGrid.CopyRange(kFirstCol, kFirstRow, cols - 1, rows - 1);

    // The sheet count is the index after the last sheet, so the new sheet goes to the end and the
    // existing ones keep their numbers.
    const int sheet = recordGrid.GetSheetCount();
    recordGrid.InsertSheets(sheet, 1);
    recordGrid.SetCols(cols, sheet);
    recordGrid.SetRows(rows, sheet);
    for (int col = kFirstCol; col < cols; ++col) {
        // The result grid's own heading row is empty, so headings and widths come from the record
        // sheet. This relies on both having the same columns in the same order.
        recordGrid.SetCellText(col, kTitleRow, sheet, recordGrid.GetCellText(col, kTitleRow, kSheet));
        recordGrid.SetColWidth(kWidthUnit, recordGrid.GetColWidth(kWidthUnit, col, kSheet), col, sheet);
    }
    // Every sheet keeps a name of its own.
    const auto taken = [&](const QString& name) {
        // The new sheet is left out of the search, or its own name would always count as taken.
        for (int s = 0; s < recordGrid.GetSheetCount(); ++s)
            if (s != sheet && recordGrid.GetSheetName(s) == name)
                return true;
        return false;
    };
    QString name = queryName;
    recordGrid.SetSheetName(sheet, name);
    // The name is read back after each try, because the grid may not store it as given. If "A" and
    // "A'" are in use, the sheet ends up as "A''". The limit ends the loop when no try is
    // accepted.
    for (int i = 0; i < kMaxSheetNameTries && (recordGrid.GetSheetName(sheet) != name || taken(name)); ++i) {
        name += QLatin1Char('\'');
        recordGrid.SetSheetName(sheet, name);
    }
    // The paste names no sheet, so the new one has to be current before it.
    recordGrid.SetCurrentSheet(sheet);
    if (hasBlock)
        recordGrid.PasteRange(kFirstCol, kFirstRow, 0, 1, 1);
    recordGrid.InvokeOp117();
    recordGrid.InvokeOp265();
}

void OnQueryRecords(CChequeView& view)
{
    if (!HasRight(RIGHT_QUERY)) {
        ShowMessage(kNoQueryRight, QString(), MB_OK);
        return;
    }
    // The query reads the record grid, so the view is switched first. If the switch did not take
    // place or there is no grid, no dialog opens.
    view.OnCommand(ViewCmd::kRecordMode);
    CGridlet2000* grid = view.RecordGrid();
    if (!grid || view.GetViewMode() != kModeRecord)
        return;
    // Each bill has its own folder below the account set, named after the bill.
    const QString folder = GetAccountSetPath() + QLatin1Char('/') + kRecordFolder + QLatin1Char('/') + view.GetBillName();
    CRecordQueryDlg dialog(view.GetDocument().GetFormDoc(), folder, *grid, &view, &view);
    if (dialog.DoModal() != IDOK)
        return;
    AddQueryResultSheet(*grid, dialog.ResultGrid(), dialog.QueryName());
}

// ---- exports -----------------------------------------------------------------------------------

CGridlet2000* ExportGrid(const CChequeView& view)
{
    switch (view.GetViewMode()) {
    case kModeBatch: return view.BatchGrid();
    case kModeRecord: return view.RecordGrid();
    default: return nullptr;
    }
}

void OnExportText(CChequeView& view)
{
    if (CGridlet2000* grid = ExportGrid(view))
        grid->SaveAsTextDlg();
}

void OnExportExcel(CChequeView& view)
{
    if (CGridlet2000* grid = ExportGrid(view))
        grid->SaveAsExcelDlg();
}

void OnExportGdl(CChequeView& view)
{
    CGridlet2000* grid = ExportGrid(view);
    if (!grid)
        return;
    CSelectFileDlg dialog(&view);
    dialog.m_strTitle = kExportGdlTitle;
    if (RunModal(dialog) != IDOK || dialog.Path().isEmpty())
        return;
    // Saving under another name would make that file the grid's document:
    // the bill's own document would then miss what is typed afterwards.
    const QString own = grid->GetFilePath();
    // Read before the save and put back after it, together with the path, so that changes not yet
    // in the bill's own file still count as unsaved after an export.
    const int modified = grid->IsModified();
    if (!grid->SaveFile(dialog.Path(), 0)) {
        ShowMessage(grid->LastFileError(), kExportGdlTitle, MB_OK | MB_ICONERROR);
        return;
    }
    grid->Model().SetFilePath(own);
    grid->SetModified(modified);
}

void OnExportDatabase(CChequeView& view)
{
    CGridlet2000* grid = ExportGrid(view);
    if (!grid)
        return;
    CExportDatabaseDlg dialog(*grid, view.GetBillName(), PaymentPasswordHeadings(view.GetDocument().GetFormDoc()),
                              &view);
    dialog.DoModal();
}

// ---- batch grid --------------------------------------------------------------------------------

void OnInsertRows(CChequeView& view)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    grid->GetSelectedRange(&c1, &r1, &c2, &r2);
    CInsertRowsDlg dialog(&view);
    if (RunModal(dialog) != IDOK || dialog.Count() <= 0)
        return;
    // New rows go below the selection, whichever way it was drawn. With rows 3 to 5 selected and a
    // count of 2, they are inserted at 6, and the cell types are then set for rows 6 to 7.
    const int at = std::max(r1, r2) + 1;
    grid->InsertRows(at, dialog.Count(), kSheet);
    // New rows take typed dates as the rows above do.
    SetBatchCellTypes(view, at, at + dialog.Count() - 1);
}

void OnDeleteRows(CChequeView& view)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    grid->GetSelectedRange(&c1, &r1, &c2, &r2);
    // The heading row names the columns' parts: it never goes.
    r1 = std::max(r1, kFirstRow);
    // With 10 rows, a whole selected column (0 to 9) becomes 1 to 9. A selection of the heading
    // alone becomes 1 to 0, which the next test takes as nothing to delete.
    r2 = std::min(r2, grid->GetRows(kSheet) - 1);
    if (r2 < r1)
        return;
    grid->DeleteRows(r1, r2 - r1 + 1, kSheet);
}

void OnFillRange(CChequeView& view, int id)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return;
    // Each direction has its own option value; an id that is not one of the four leaves the grid
    // as it is.
    switch (id) {
    case ID_FILL_DOWN: grid->SetOption289(1); break;
    case ID_FILL_RIGHT: grid->SetOption289(2); break;
    case ID_FILL_UP: grid->SetOption289(4); break;
    case ID_FILL_LEFT: grid->SetOption289(8); break;
    default: break;
    }
}

void OnImportDatabaseFile(CChequeView& view)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return;
    // The dialog imports the rows itself.
    CImportDatabaseDlg dialog(&view);
    dialog.SetTargetGrid(grid);
    dialog.DoModal();
}

// Serves both grids, so the caller passes the one it means; null, when the view has no such grid,
// opens no dialog.
void OnColumnOrder(CChequeView& view, CGridlet2000* grid)
{
    if (!grid)
        return;
    CColumnOrderDlg dialog(&view);
    dialog.SetGrid(grid);
    RunModal(dialog);
}

// ---- the grids' events -------------------------------------------------------------------------

bool OnBatchGridFillBill(CChequeView& view, int a, int)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    grid->GetSelectedRange(&c1, &r1, &c2, &r2);
    // Only a double click in the label column fills the bill; one on an entry is left alone. The
    // row comes from the selection, not from the event.
    if (a != 0)
        return true;
    // The bill is filled before the view changes to fill mode. A double click on the heading's
    // label has no row to give, so it only changes the mode.
    if (r1 >= kFirstRow)
        FillBillFromBatchRow(view, r1, false);
    return view.OnCommand(ViewCmd::kFillMode);
}

// Puts the whole menu into one submenu, which OnBatchGridMenu then takes as submenu 0. States are
// asked for once, while building, so the menu has to be built anew each time it is shown.
void BuildBatchGridMenu(CChequeView& view, QMenu& menu)
{
    QMenu* popup = menu.addMenu(QStringLiteral("批量套打右键菜单"));
    const auto add = [&view](QMenu* to, int id, const QString& text) {
        QAction* action = to->addAction(text);
        action->setData(id);
        const CommandState state = QueryRouted(view, id);
        action->setEnabled(state.enabled);
        // Only an item that is checked now is made checkable, so the others show no empty check
        // box.
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
        // The id is captured by value because it is gone when the helper returns; the view is
        // captured by reference and is also the context that ends the connection.
        QObject::connect(action, &QAction::triggered, &view, [&view, id]() { RouteCommand(view, id); });
    };
    add(popup, ID_EDIT_CUT, QStringLiteral("剪切(&X)\tCtrl+X"));
    add(popup, ID_EDIT_COPY, QStringLiteral("复制(&C)\tCtrl+C"));
    add(popup, ID_EDIT_PASTE, QStringLiteral("粘贴(&P)\tCtrl+V"));
    popup->addSeparator();
    add(popup, ID_INSERT_ROWS, QStringLiteral("插入行(&I)"));
    add(popup, ID_DELETE_ROWS, QStringLiteral("删除行(&D)"));
    popup->addSeparator();
    add(popup, ID_RECORD_BILL, QStringLiteral("记录票据(&R)"));
    QMenu* fill = popup->addMenu(QStringLiteral("填充(&F)"));
    add(fill, ID_FILL_DOWN, QStringLiteral("向下填充(&D)"));
    add(fill, ID_FILL_RIGHT, QStringLiteral("向右填充(&R)"));
    add(fill, ID_FILL_UP, QStringLiteral("向上填充(&U)"));
    add(fill, ID_FILL_LEFT, QStringLiteral("向左填充(&L)"));
    add(fill, ID_SERIES_FILL, QStringLiteral("序列填充(&F)"));
    QMenu* import = popup->addMenu(QStringLiteral("导入(&M)"));
    add(import, ID_IMPORT_EXCEL_BATCH, QStringLiteral("Excel文件(&E)"));
    add(import, ID_IMPORT_DATABASE_BATCH, QStringLiteral("数据库文件(D)"));
    QMenu* exports = popup->addMenu(QStringLiteral("导出(&E)"));
    add(exports, ID_EXPORT_TEXT, QStringLiteral("文本文件(&T)"));
    add(exports, ID_EXPORT_EXCEL, QStringLiteral("Excel文件(&E)"));
    add(exports, ID_EXPORT_GDL, QStringLiteral("gdl文件(&C)"));
    add(exports, ID_EXPORT_DATABASE, QStringLiteral("数据库文件(&D)"));
    popup->addSeparator();
    add(popup, ID_BATCH_COLUMN_ORDER, QStringLiteral("调整列顺序"));
}

bool OnBatchGridMenu(CChequeView& view, int, int, int c)
{
    // Only the event's value 0 opens the menu, and only in batch mode.
    if (c != 0 || view.GetViewMode() != kModeBatch)
        return false;
    QMenu description;
    BuildBatchGridMenu(view, description);
    CIconMenu menu(&view);
    if (!menu.LoadMenu(&description))
        return false;
    // The popup runs until the user closes it, so the description on the stack and the loaded menu
    // both outlast it; the menu is taken down afterwards.
    if (CIconMenu* popup = menu.GetSubMenu(0))
        popup->exec(QCursor::pos());
    menu.DestroyMenu();
    return true;
}

bool OnRecordGridMenuInit(CChequeView& view, int, int, int c)
{
    CGridlet2000* grid = view.RecordGrid();
    // Sheet 0 holds the stored records and must not be deletable, so the item appears only on the
    // tab menu of a later sheet.
    if (!grid || c != CGridlet2000::kPlaceSheetTabs || grid->GetCurrentSheet() <= kSheet)
        return false;
    grid->AddPopupMenuItem(kDeleteQuerySheetItem, kDeleteQuerySheet, 0);
    return true;
}

bool OnRecordGridMenuCommand(CChequeView& view, int, int, int c)
{
    CGridlet2000* grid = view.RecordGrid();
    // Checks the sheet again before deleting, so that sheet 0 stays even if the command arrives
    // while it is on show.
    if (!grid || c != kDeleteQuerySheetItem || grid->GetCurrentSheet() <= kSheet)
        return false;
    grid->DeleteSheets(grid->GetCurrentSheet(), 1);
    return true;
}

// ---- the command target ------------------------------------------------------------------------

bool CGridViewCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    switch (id) {
    case ID_QUERY_BILL_RECORDS: OnQueryRecords(*view); return true;
    case ID_DELETE_RECORD:
        if (OnRecordFirstSheet(*view))
            OnDeleteRecord(*view);
        return true;
    case ID_VOID_RECORD:
        if (OnRecordFirstSheet(*view))
            OnVoidRecord(*view);
        return true;
    case ID_UNVOID_RECORD:
        if (OnRecordFirstSheet(*view))
            OnUnvoidRecord(*view);
        return true;
    case ID_SUM_RECORDS:
        if (view->GetViewMode() == kModeRecord)
            OnSumRecords(*view);
        return true;
    case ID_EXPORT_TEXT: OnExportText(*view); return true;
    case ID_EXPORT_EXCEL: OnExportExcel(*view); return true;
    case ID_EXPORT_GDL: OnExportGdl(*view); return true;
    case ID_EXPORT_DATABASE: OnExportDatabase(*view); return true;
    case ID_INSERT_ROWS: OnInsertRows(*view); return true;
    case ID_DELETE_ROWS: OnDeleteRows(*view); return true;
    case ID_FILL_DOWN:
    case ID_FILL_RIGHT:
    case ID_FILL_UP:
    case ID_FILL_LEFT: OnFillRange(*view, id); return true;
    case ID_IMPORT_EXCEL_BATCH: return true;  // the item does nothing
    case ID_IMPORT_DATABASE_BATCH: OnImportDatabaseFile(*view); return true;
    case ID_BATCH_COLUMN_ORDER: OnColumnOrder(*view, view->BatchGrid()); return true;
    case ID_RECORD_COLUMN_ORDER: OnColumnOrder(*view, view->RecordGrid()); return true;
    default: return false;
    }
}

// Uses the same tests as OnCommand for the record commands, so an item is greyed when choosing it
// would do nothing. Ids it does not know leave the state untouched.
bool CGridViewCommands::QueryCommand(int id, CommandState& state) const
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const bool path = HasTemplate(*view);
    const int mode = view->GetViewMode();
    switch (id) {
    case ID_QUERY_BILL_RECORDS: state = {path, false}; return true;
    case ID_DELETE_RECORD:
    case ID_VOID_RECORD:
    case ID_UNVOID_RECORD: state = {path && OnRecordFirstSheet(*view), false}; return true;
    case ID_SUM_RECORDS: {
        const CGridlet2000* grid = view->RecordGrid();
        // Checked while the shown sheet ends in a sum row, which tells the user that the next
        // click removes it.
        state = {path && mode == kModeRecord,
                 mode == kModeRecord && grid && LastRowIsSum(*grid, grid->GetCurrentSheet())};
        return true;
    }
    case ID_EXPORT_TEXT:
    case ID_EXPORT_EXCEL:
    case ID_EXPORT_GDL:
    case ID_EXPORT_DATABASE: state = {path && (mode == kModeBatch || mode == kModeRecord), false}; return true;
    case ID_INSERT_ROWS:
    case ID_DELETE_ROWS: state = {mode == kModeBatch, false}; return true;
    case ID_BATCH_IMPORT:
    case ID_FILL_DOWN:
    case ID_FILL_RIGHT:
    case ID_FILL_UP:
    case ID_FILL_LEFT:
    case ID_IMPORT_EXCEL_BATCH:
    case ID_IMPORT_DATABASE_BATCH: state = {path && mode == kModeBatch, false}; return true;
    case ID_BATCH_COLUMN_ORDER: state = {path && mode == kModeBatch, false}; return true;
    case ID_RECORD_COLUMN_ORDER: state = {path && mode == kModeRecord, false}; return true;
    default: return false;
    }
}

// A second call does nothing, which also keeps the grids' events from being connected twice. The
// router gets a plain pointer, so the object stays owned here until it is taken out.
void RegisterGridViewCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CGridViewCommands>();
    AddSubsystemCommands(Registered().get());
    // The hook covers grids created later; the lines below cover a view that is already open with
    // its grids.
    CChequeView::SetGridsCreatedHook(ConnectGridEvents);
    if (CChequeView* view = GetChequeView())
        ConnectGridEvents(*view);
}

void UnregisterGridViewCommands()
{
    if (!Registered())
        return;
    CChequeView::SetGridsCreatedHook({});
    // The router has to let go of the pointer before the object is destroyed, or it would keep a
    // dangling one.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
