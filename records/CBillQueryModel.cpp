/*
 * Loads one bill's print records into a grid, adds date totals, and carries changes made there
 * back to the database. Load makes sure the record, query and sort tables exist, then sets up the
 * headings and fills the rows; Reload repeats only the filling. Each record row keeps its database
 * ID in the tag of column 0, and that tag links a grid row to its record for remarks, deletion,
 * voiding and reprinting. Total rows have an empty tag, which is how the other methods tell them
 * apart. An empty m_table means nothing is loaded, and the methods that change records then do
 * nothing.
 */
#include "records/CBillQueryModel.h"
#include "core/SystemForms.h"

#include "controls/grid/GridCells.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/OleDate.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintSequence.h"
#include "records/CExportDatabaseModel.h"
#include "records/ChequeBookLink.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/IMainFrameBars.h"
#include "view/ViewModeRules.h"

#include <algorithm>

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
// Column 0 holds no query field; its cell tags carry the record IDs. Query field k therefore sits
// in grid column k + 1 throughout.
constexpr int kLabelColumn = 0;
constexpr int kTotalLabelColumn = 1;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHeadingBack = RGB(255, 255, 225);
constexpr COLORREF kBorderColor = RGB(192, 192, 192);
constexpr int kVoidFontStyle = 4;
constexpr int kBorderEverySide = 0;
constexpr int kBorderStyle = 2;
constexpr int kInputEditable = 0;
constexpr int kInputReadOnly = 5;

// The values index both arrays below, so the three orders have to stay in step.
enum TotalKind : int { kDayTotal = 0, kMonthTotal = 1, kYearTotal = 2 };
const char* const kTotalLabels[] = {"本日合计", "本月合计", "本年合计"};
constexpr COLORREF kTotalBack[] = {RGB(255, 202, 228), RGB(216, 217, 252), RGB(254, 202, 201)};
// The common ending of all three labels. RestoreTotalLabels finds moved labels by it, so a new
// label has to end the same way.
const QString kTotalSuffix = QStringLiteral("合计");

// These texts are both what the void field stores and what the grid shows; voiding, unvoiding and
// the row marking compare against them literally.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kVoidHeading = QStringLiteral("已作废");
const QString kChequeNoHeading = QStringLiteral("支票号码");
const QString kPrintDateHeading = QStringLiteral("打印日期");
const QString kRemarkHeading = QStringLiteral("备注");

bool IsNumberKind(int kind) { return kind == kFieldNumber || kind == kFieldMoney; }

QString Quoted(const QString& name) { return CAdoDatabase::QuoteName(name); }

// The view's bill takes the values of a grid row of the model (by part name).
void FillBillFromRow(const CBillQueryModel& model, CChequeView& view, int row)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    const GridCells& grid = model.Grid();
    const QString fieldMap = GetFieldMapTableName(model.Table());
    for (int i = 0; i < form.GetCount(); ++i) {
        CDesignObject* part = form.GetObjectAt(i);
        // Parts and columns are matched by name alone. Zero means the query has no such column,
        // and the part then keeps the value it already has in the open bill.
        const int c = model.HeadingColumn(part->m_strName);
        if (c == 0)
            continue;
        if (part->m_nType == kKindDate) {
            auto* date = dynamic_cast<CDesignDate*>(part);
            if (!date || !date->DateWindow())
                continue;
            // Dates are read as OLE day numbers, not as the displayed text, so the cell's format
            // plays no part. Day 45000, for example, is 15 March 2023 and is passed to PartChanged
            // as "45000.000000".
            const double day = grid.GetCellNumber(c, row, kSheet);
            // A record without this date leaves the bill's date blank.
            if (grid.GetCellValueKind(c, row, kSheet) == 0)
                date->DateWindow()->SetBlank();
            else
                date->SetDate(FromOleDate(day));
            date->DateWindow()->RefreshEdits();
            view.PartChanged(part, QString::asprintf("%f", day));
            continue;
        }
        QString text = grid.GetCellText(c, row, kSheet);
        // The grid shows a mask; the bill takes the stored password.
        if (model.PasswordHeadings().contains(part->m_strName)) {
            // A column name cannot be a bound parameter, so it is checked and quoted before it
            // goes into the statement, while the ID is bound. A name that fails the check gives an
            // empty text, so the mask itself never lands in the bill.
            const QString column = GetFieldInnerName(fieldMap, part->m_strName);
            text = IsRecordColumnName(column)
                       ? theDatabase.QueryValue(CSql(
                             QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(Quoted(column), Quoted(model.Table())),
                             {model.RecordId(row)}))
                       : QString();
        }
        part->SetText(text);
        view.PartChanged(part, text);
    }
}

} // namespace

const QString CBillQueryModel::kVoidQuestion = QStringLiteral("  确认要作废？");
const QString CBillQueryModel::kReprintQuestion = QStringLiteral(
    "重新打印票据.\n请选择对原票据的处理方法.\n\n选择[是]删除原票据.\n选择[否]作废原票据.\n选择[取消]取消打印.");
const QString CBillQueryModel::kNoDeleteRight = QStringLiteral("对不起,你没有删除记录的权限.");
const QString CBillQueryModel::kNotPrinted = QStringLiteral("票据没有打印，原票据记录保持不变。");

CBillQueryModel::CBillQueryModel(GridCells& grid) : m_grid(grid) {}

QString CBillQueryModel::TemplateName() const { return GetTemplateName(m_billPath); }

// No value means success, an empty string means no bill is set, and other text is the error to
// show. Missing tables and default entries are created on the way, so the first query of a bill
// works like later ones. The order matters: the names of the query and sort tables derive from the
// record table's name, and their defaults need the tables to exist.
std::optional<QString> CBillQueryModel::Load()
{
    if (m_billPath.isEmpty())
        return QString();
    const QString name = TemplateName();
    if (!IsTemplateRegistered(name) && !CreateCurrentTemplateTables(m_billPath)) {
        return QStringLiteral("无法为票据%1建立数据表").arg(name);
    }
    const QString table = GetRecordTableName(m_billPath);
    if (table.isEmpty()) {
        return QStringLiteral("无法为票据%1建立数据表").arg(name);
    }
    const QString queryTable = GetQueryTableName(table);
    if (TableExists(queryTable) != 1 && !CreateQueryTable(table)) {
        return QStringLiteral("无法为票据%1建立查询表").arg(table);
    }
    if (!HasDefaultQuery(queryTable, kUseWhere) && !CreateDefaultQueryColumns(table, kUseWhere)) {
        return QStringLiteral("无法为票据%1建立缺省查询").arg(table);
    }
    const QString sortTable = GetSortTableName(table);
    if (TableExists(sortTable) != 1 && !CreateSortTable(table)) {
        return QStringLiteral("无法为票据%1建立排序表").arg(table);
    }
    if (!HasDefaultSort(sortTable, kUseWhere) && !CreateDefaultSort(table, kUseWhere)) {
        return QStringLiteral("无法为票据%1建立缺省排序").arg(table);
    }
    // Assigned only after every check above has passed, so a failure on the way does not make a
    // half-prepared table the current one.
    m_table = table;
    m_columns = QueryColumns();
    LoadQueryColumns(table, QueryColumnsCondition(kDefaultQuery, kUseWhere), m_columns);
    // The password headings and the grid headings have to be in place before FillRows: masking
    // looks up the first, and totals, void marks and remarks find their columns by the second.
    m_passwords = PaymentPasswordHeadings(m_billPath);
    PrepareGrid();
    SetupGridHeader(m_grid, m_columns.outerNames, m_columns.widths, 1);
    FillRows();
    return std::nullopt;
}

void CBillQueryModel::PrepareGrid()
{
    const int heading = m_grid.FindColorIndex(kHeadingBack, 1);
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c)
        m_grid.SetCellBackColor(c, kHeadingRow, kSheet, heading);
    m_grid.SetCurrentSheet(kSheet);
}

void CBillQueryModel::FillRows()
{
    // Both clauses are built afresh from the saved default query on each fill, which is how a
    // changed filter or sort takes effect.
    const CSql condition = BuildConditionClause(m_table, kUseWhere, kDefaultQuery);
    const CSql order = BuildOrderClause(m_table, kUseWhere, kDefaultQuery);
    FillGridFromTable(m_grid, m_table, m_columns, condition, order);
    FinishGrid();
}

void CBillQueryModel::Reload()
{
    if (m_table.isEmpty())
        return;
    // The count includes the heading row. With 11 rows, 10 are deleted from row 1 on; with the
    // heading alone there is nothing to delete. The column set stays as Load read it.
    const int rows = m_grid.GetRows(kSheet);
    if (rows > 1)
        m_grid.DeleteRows(1, rows - 1, kSheet);
    FillRows();
}

// The order counts. Passwords are masked while the grid holds only records, so a total's label
// cannot be masked. Editability and borders come after the totals, because inserting rows changes
// the row count and they have to cover the new rows too.
void CBillQueryModel::FinishGrid()
{
    MaskPasswords();
    InsertDateTotals();
    SetRemarkEditability();
    MarkVoidRows();
    m_grid.SetRangeBorder(1, 1, m_grid.GetCols(kSheet) - 1, m_grid.GetRows(kSheet) - 1, kBorderEverySide, kBorderStyle,
                          m_grid.FindColorIndex(kBorderColor, 1));
}

// The first column with this heading wins. Zero can serve as "not found" because the search starts
// at 1 and column 0 holds no field.
int CBillQueryModel::HeadingColumn(const QString& text) const
{
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c) {
        if (m_grid.GetCellText(c, kHeadingRow, kSheet) == text)
            return c;
    }
    return 0;
}

int CBillQueryModel::RecordId(int row) const
{
    if (row < 1 || row >= m_grid.GetRows(kSheet))
        return 0;
    // Negative numbers are raised to 0, so callers need one test: an ID above 0 is a record,
    // anything else is not.
    return std::max(0, ReadLeadingInt(m_grid.GetCellTag(kLabelColumn, row, kSheet)));
}

bool CBillQueryModel::SelectedRows(int& first, int& last) const
{
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    // The heading row is never a record, whatever the selection takes in.
    first = std::max(std::min(row1, row2), 1);
    last = std::min(std::max(row1, row2), m_grid.GetRows(kSheet) - 1);
    return first <= last;
}

QDate CBillQueryModel::RowDate(int col, int row) const
{
    // The time of day is dropped, so two prints made on one day compare as equal.
    return FromOleDate(m_grid.GetCellNumber(col, row, kSheet)).date();
}

void CBillQueryModel::MaskPasswords()
{
    for (int k = 0; k < m_columns.Count(); ++k) {
        if (!m_passwords.contains(m_columns.outerNames[k]))
            continue;
        for (int row = 1; row < m_grid.GetRows(kSheet); ++row) {
            // Empty cells stay empty, so the mask shows that a password exists.
            if (!m_grid.GetCellText(k + 1, row, kSheet).isEmpty())
                m_grid.SetCellTextAlt(k + 1, row, kSheet, kPasswordMask);
        }
    }
}

// Joins the cells of one column in those rows that lie below a given row. With rows 3 and 6 and
// after = 4, only row 6 is named; with after = 0 both are, joined by a plus sign.
QString CBillQueryModel::FormulaNames(int col, const std::vector<int>& rows, int after) const
{
    QStringList names;
    for (const int r : rows) {
        if (r > after)
            names << m_grid.GetCellName(col, r);
    }
    return names.join(QLatin1Char('+'));
}

void CBillQueryModel::InsertTotal(int row, int kind, const QStringList& formulas)
{
    m_grid.InsertRows(row, 1, kSheet);
    // The empty tag marks the row as no record, which keeps it out of SQL updates and deletes and
    // makes its cells read-only.
    m_grid.SetCellTag(kLabelColumn, row, kSheet, QString());
    m_grid.SetCellText(kTotalLabelColumn, row, kSheet, QString::fromUtf8(kTotalLabels[kind]));
    const int back = m_grid.FindColorIndex(kTotalBack[kind], 1);
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c)
        m_grid.SetCellBackColor(c, row, kSheet, back);
    for (int k = 0; k < m_columns.Count() && k < formulas.size(); ++k) {
        // Column 1 carries the label.
        if (k + 1 != kTotalLabelColumn && !formulas[k].isEmpty())
            m_grid.SetCellFormula(k + 1, row, kSheet, formulas[k]);
    }
}

// Walks the rows once and closes a group whenever the print date differs from the row before.
// Totals therefore follow runs of neighbouring rows: a day that turns up in two separate places
// gets two totals. Say rows 1 and 2 are 5 January and row 3 is 1 February. The January totals go
// to rows 3 and 4, the February record moves to row 5, and the closing day, month and year totals
// land on rows 6, 7 and 8.
void CBillQueryModel::InsertDateTotals()
{
    const int d = HeadingColumn(kPrintDateHeading);
    if (d == 0 || m_grid.GetRows(kSheet) < 2)
        return;
    // Row numbers of the totals inserted so far. They stay valid because each new row goes in
    // below them. The two marks hold the latest month and year total, with 0 for none yet.
    std::vector<int> dayTotals, monthTotals;
    int monthMark = 0, yearMark = 0;
    int start = 1;

    // Sums the records from start to the row just above the total. The range ends before the
    // insertion point, so inserting the row does not shift it.
    const auto dayTotal = [&](int at) {
        QStringList formulas;
        for (int k = 0; k < m_columns.Count(); ++k)
            formulas << (IsNumberKind(m_columns.kinds[std::size_t(k)])
                             ? QStringLiteral("SUM(%1:%2)").arg(m_grid.GetCellName(k + 1, start),
                                                                m_grid.GetCellName(k + 1, at - 1))
                             : QString());
        InsertTotal(at, kDayTotal, formulas);
        dayTotals.push_back(at);
    };
    // Adds up day totals instead of records, and only those below the last month total. In the
    // example above, February takes row 6 and leaves out row 3, which belongs to January.
    const auto monthTotal = [&](int at) {
        QStringList formulas;
        for (int k = 0; k < m_columns.Count(); ++k)
            formulas << (IsNumberKind(m_columns.kinds[std::size_t(k)]) ? FormulaNames(k + 1, dayTotals, monthMark)
                                                                       : QString());
        InsertTotal(at, kMonthTotal, formulas);
        monthTotals.push_back(at);
        monthMark = at;
    };
    // Works one level up, adding the month totals below the last year total; in the example these
    // are rows 4 and 7.
    const auto yearTotal = [&](int at) {
        QStringList formulas;
        for (int k = 0; k < m_columns.Count(); ++k)
            formulas << (IsNumberKind(m_columns.kinds[std::size_t(k)]) ? FormulaNames(k + 1, monthTotals, yearMark)
                                                                       : QString());
        InsertTotal(at, kYearTotal, formulas);
        yearMark = at;
    };

    // Whole dates are compared: the 5th of two months are two days, and the
    // same month of two years two months.
    QDate previous = RowDate(d, 1);
    int i = 1;
    // The row count is read anew each time round, as the inserted totals lengthen the grid.
    while (i < m_grid.GetRows(kSheet)) {
        const QDate date = RowDate(d, i);
        if (date != previous) {
            // Each insertion pushes the current record down by one, and the increment follows it.
            // Day, month and year totals thus stack in that order, and i points at the record
            // again when start is set.
            dayTotal(i++);
            if (date.year() != previous.year() || date.month() != previous.month())
                monthTotal(i++);
            if (date.year() != previous.year())
                yearTotal(i++);
            start = i;
            previous = date;
        }
        ++i;
    }
    // No later date closes the last group, so it is closed here. With a single record in row 1,
    // the three totals take rows 2, 3 and 4.
    dayTotal(i);
    monthTotal(i + 1);
    yearTotal(i + 2);
}

void CBillQueryModel::SetRemarkEditability()
{
    int remark = -1;
    for (int c = 0; c < m_grid.GetCols(kSheet); ++c) {
        if (m_grid.GetCellText(c, kHeadingRow, kSheet) == kRemarkHeading) {
            remark = c;
            break;
        }
    }
    // Without the column or the right, all cells below the heading become read-only. SaveRemark
    // checks the right again when the edit ends.
    const bool editable = remark >= 0 && HasRight(kEditRight);
    for (int row = 1; row < m_grid.GetRows(kSheet); ++row) {
        // A total row names no record, so a remark typed there could not be kept.
        const bool record = RecordId(row) > 0;
        for (int c = 0; c < m_grid.GetCols(kSheet); ++c)
            m_grid.SetCellInputMode(c, row, kSheet,
                                    editable && record && c == remark ? kInputEditable : kInputReadOnly);
    }
}

void CBillQueryModel::PaintRow(int row, bool voided)
{
    // Serves both directions: unvoiding puts back the white background and plain font. It should
    // be given record rows only, as it would overwrite a total's colour.
    const int back = m_grid.FindColorIndex(voided ? kVoidBillColor : kWhite, 1);
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c) {
        m_grid.SetCellBackColor(c, row, kSheet, back);
        m_grid.SetCellFontStyle(c, row, kSheet, voided ? kVoidFontStyle : 0);
    }
}

void CBillQueryModel::MarkVoidRows()
{
    // If the query does not show this column, no row is marked, although records may be void in
    // the database.
    const int v = HeadingColumn(kVoidHeading);
    if (v == 0)
        return;
    for (int row = 1; row < m_grid.GetRows(kSheet); ++row) {
        if (m_grid.GetCellText(v, row, kSheet) == kYes)
            PaintRow(row, true);
    }
}

bool CBillQueryModel::SaveRemark(int col, int row, const QString& text)
{
    if (m_table.isEmpty() || col < 1 || m_grid.GetCellText(col, kHeadingRow, kSheet) != kRemarkHeading)
        return false;
    if (!HasRight(kEditRight))
        return false;
    const int id = RecordId(row);
    if (id <= 0)
        return false;
    // The heading is what the user sees; the field map gives the real column name in the record
    // table.
    const QString column = GetFieldInnerName(GetFieldMapTableName(m_table), kRemarkHeading);
    if (!IsRecordColumnName(column) || !theDatabase.Open())
        return false;
    // Execute answers 0 on success. Any other result becomes false, and the window then rejects
    // the edit.
    return theDatabase.Execute(
               CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(Quoted(m_table), Quoted(column)), {text, id}),
               true) == 0;
}

std::optional<QString> CBillQueryModel::DeleteRefusal() const
{
    if (!HasRight(kEditRight))
        return kNoDeleteRight;
    return std::nullopt;
}

std::optional<QString> CBillQueryModel::DeleteQuestion() const
{
    int first = 0, last = 0;
    if (m_table.isEmpty() || !SelectedRows(first, last))
        return std::nullopt;
    // The numbers are grid rows after clamping, so they count total rows in the selection as well.
    return QStringLiteral("您正准备删除第%1到第%2条记录\n如果删除的话将无法恢复，确实要删除吗？").arg(first).arg(last);
}

int CBillQueryModel::DeleteSelected()
{
    int first = 0, last = 0;
    if (DeleteRefusal() || m_table.isEmpty() || !SelectedRows(first, last))
        return 0;
    if (!theDatabase.Open())
        return 0;
    int removed = 0;
    // From the bottom up, so that the rows above keep their numbers.
    for (int row = last; row >= first; --row) {
        const int id = RecordId(row);
        // A total row has no ID, so the statement is skipped and only the grid row goes. The
        // returned count includes such rows.
        if (id > 0 &&
            theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(m_table)), {id}), true) != 0)
            continue;  // the record is still there, and so is its row
        m_grid.DeleteRows(row, 1, kSheet);
        ++removed;
    }
    return removed;
}

// Asks the database directly; used when the query leaves out the void column and the grid cannot
// answer.
bool CBillQueryModel::IsStoredVoid(int id) const
{
    const QString column = GetFieldInnerName(GetFieldMapTableName(m_table), kVoidHeading);
    if (!IsRecordColumnName(column))
        return false;
    return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(Quoted(column), Quoted(m_table)),
                                       {id})) == kYes;
}

int CBillQueryModel::ChangeVoid(bool voided)
{
    int first = 0, last = 0;
    if (m_table.isEmpty() || !SelectedRows(first, last))
        return 0;
    // Unvoiding is all or nothing at this point: one selected record that is not void stops the
    // whole change. Voiding has no such test.
    if (!voided && UnvoidRefusal())
        return 0;
    const int v = HeadingColumn(kVoidHeading);
    const int n = HeadingColumn(kChequeNoHeading);
    const QString column = GetFieldInnerName(GetFieldMapTableName(m_table), kVoidHeading);
    if (!IsRecordColumnName(column) || !theDatabase.Open())
        return 0;
    const QString name = TemplateName();
    const CSql update(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(Quoted(m_table), Quoted(column)));
    int changed = 0;
    for (int row = first; row <= last; ++row) {
        const int id = RecordId(row);
        // Each record is updated on its own. One that fails is skipped with its grid row and
        // cheque book entry untouched, and the remaining rows still go ahead.
        if (id <= 0)
            continue;
        // The grid shows the new state only once the record has it.
        if (theDatabase.Execute(CSql(update.m_text, {voided ? kYes : kNo, id}), true) != 0)
            continue;
        ++changed;
        if (v > 0)
            m_grid.SetCellText(v, row, kSheet, voided ? kYes : kNo);
        PaintRow(row, voided);
        // The cheque book is told only when the query shows the cheque number, since the number is
        // taken from the grid.
        if (n > 0)
            ChequeBookLink::ChequeVoided(name, m_grid.GetCellText(n, row, kSheet), voided);
    }
    return changed;
}

int CBillQueryModel::VoidSelected() { return ChangeVoid(true); }

std::optional<QString> CBillQueryModel::UnvoidRefusal() const
{
    int first = 0, last = 0;
    // No selection, or one holding only total rows, is not refused; ChangeVoid then simply changes
    // nothing.
    if (m_table.isEmpty() || !SelectedRows(first, last))
        return std::nullopt;
    const int v = HeadingColumn(kVoidHeading);
    for (int row = first; row <= last; ++row) {
        const int id = RecordId(row);
        if (id <= 0)
            continue;
        const bool isVoid = v > 0 ? m_grid.GetCellText(v, row, kSheet) == kYes : IsStoredVoid(id);
        if (!isVoid)
            return QStringLiteral("请选择已作废的票据");
    }
    return std::nullopt;
}

int CBillQueryModel::UnvoidSelected() { return ChangeVoid(false); }

void CBillQueryModel::StoreColumnWidths()
{
    if (m_table.isEmpty() || !theDatabase.Open())
        return;
    // A width is stored per heading within the default query. The updates are independent of each
    // other, so one that fails does not hold back the rest.
    const QString sql = QStringLiteral("UPDATE %1 SET ColWidth = ? WHERE UseWhere = ? AND QueryName = ? AND OuterName = ?")
                            .arg(Quoted(GetQueryTableName(m_table)));
    for (int i = 0; i < m_columns.Count(); ++i)
        theDatabase.Execute(CSql(sql, {m_grid.GetColWidth(1, i + 1, kSheet), kUseWhere, kDefaultQuery,
                                       m_columns.outerNames[i]}),
                            true);
}

void CBillQueryModel::RestoreTotalLabels()
{
    const int d = HeadingColumn(kPrintDateHeading);
    if (d == 0)
        return;
    const int cols = m_grid.GetCols(kSheet);
    for (int row = 1; row < m_grid.GetRows(kSheet); ++row) {
        const QString text = m_grid.GetCellText(d, row, kSheet);
        // A record has text in its print date cell and a total normally has none, so text here
        // means a record, unless the label itself was carried into the date column.
        if (!text.isEmpty()) {
            if (text.endsWith(kTotalSuffix)) {
                m_grid.SetCellText(d, row, kSheet, QString());
                m_grid.SetCellText(kTotalLabelColumn, row, kSheet, text);
            }
            continue;
        }
        for (int c = 1; c < cols; ++c) {
            const QString label = m_grid.GetCellText(c, row, kSheet);
            if (label.endsWith(kTotalSuffix)) {
                // Cleared first and written second: when the label is already in column 1, the
                // reverse order would erase it.
                m_grid.SetCellText(c, row, kSheet, QString());
                m_grid.SetCellText(kTotalLabelColumn, row, kSheet, label);
                break;
            }
        }
    }
}

// An empty string refuses without a message, other text gives the reason, and no value allows the
// reprint. Only the first selected row is examined, since only that one is printed, so a selection
// starting on a total row is refused.
std::optional<QString> CBillQueryModel::ReprintRefusal() const
{
    CChequeView* view = GetChequeView();
    if (!view || m_table.isEmpty())
        return QString();
    if (view->GetDocument().GetFormDoc().m_bCheque)
        return QStringLiteral("支票类票据不能重新套打");
    // The record's values go into the bill open in the main window; another
    // template's bill would print them in the wrong places.
    if (GetTemplateName(view->GetDocument().GetPathName()) != TemplateName())
        return QStringLiteral("只能重新套打主窗口中打开的票据，请先打开票据%1").arg(TemplateName());
    int first = 0, last = 0;
    if (!SelectedRows(first, last) || RecordId(first) <= 0)
        return QStringLiteral("请选择要重新套打的票据记录");
    return std::nullopt;
}

std::optional<QString> CBillQueryModel::Reprint(OldRecord old)
{
    if (const std::optional<QString> refusal = ReprintRefusal())
        return refusal;
    CChequeView* view = GetChequeView();
    int first = 0, last = 0;
    // The result can be ignored because ReprintRefusal has just found a valid selection.
    SelectedRows(first, last);
    const int row = first;
    const int id = RecordId(row);
    // Deleting the old record is a deletion like "删除行".
    if (old == OldRecord::Delete && DeleteRefusal())
        return kNoDeleteRight;
    if (view->GetViewMode() != kModeFill) {
        view->m_nViewMode = kModeFill;
        if (IMainFrameBars* bars = MainFrameBars())
            bars->SelectModeTab(kModeFill);
        view->SetViewMode();
        // The mode is read back because the switch may not have taken effect. The reprint then
        // ends silently, before the open bill's values are touched.
        if (view->GetViewMode() != kModeFill)
            return QString();
    }
    FillBillFromRow(*this, *view, row);
    // The old record goes only once its new print reached the printer: a
    // cancelled or failed print leaves it as it was.
    const bool printed =
        PrintSequence::ComputePaymentPassword(*view) == 0 && CBillPrinter(*view).PrintBill() == 1;
    if (!printed)
        return kNotPrinted;
    if (old == OldRecord::Delete) {
        if (theDatabase.Open() &&
            theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Quoted(m_table)), {id}), true) == 0)
            m_grid.DeleteRows(row, 1, kSheet);
    } else {
        // Only the record that was printed again is voided.
        m_grid.SelectRange(1, row, m_grid.GetCols(kSheet) - 1, row);
    }
    return std::nullopt;
}
