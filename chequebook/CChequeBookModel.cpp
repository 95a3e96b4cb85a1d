/*
 * Fills a grid with the cheque records of one account and writes edits back to the database. Load
 * sets the account and column layout that the later steps rely on, so it comes first. Row 0 holds
 * the headings, the cheques follow, and a sum row closes the list when there is at least one
 * cheque. The record ID kept in the tag of column 0 ties a grid row to its record; the sum row
 * gets none, which is how selection and lookup pass over it. Steps that append or remove rows must
 * take the sum row off and build it again, because its formula names a fixed range.
 */
#include "chequebook/CChequeBookModel.h"
#include "core/SystemForms.h"

#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeBookFilter.h"
#include "controls/grid/GridCells.h"
#include "core/CAdoDatabase.h"
#include "platform/OleDate.h"

#include <QDateTime>

namespace {

constexpr int kHeadingRow = 0;
constexpr int kLabelColumn = 0;
constexpr int kReadOnly = 5;
constexpr int kEditable = 1;
constexpr int kBorderStyle = 2;
constexpr int kPlainFont = 0;
constexpr int kStruckFont = 4;
const QString kTable = QStringLiteral("ChequeBook");
const QString kQueryTable = QStringLiteral("ChequeBook_Qry");
const QString kPasswordColumn = QStringLiteral("PsWd");

// An unused cheque, an empty state and an unknown one all fall through to white.
COLORREF StateColour(const QString& state)
{
    if (state == ChequeBook::kVoid)
        return kVoidBillColor;
    if (state == ChequeBook::kReceived)
        return RGB(230, 203, 187);
    if (state == ChequeBook::kWrittenOff)
        return RGB(180, 211, 196);
    if (state == ChequeBook::kPrinted)
        return RGB(211, 251, 157);
    return RGB(255, 255, 255);
}

} // namespace

const QString CChequeBookModel::kTotals = QStringLiteral("合计");
const QString CChequeBookModel::kDefaultQuery = QStringLiteral("默认查询");

CChequeBookModel::CChequeBookModel(GridCells& grid) : m_grid(grid) {}

// Turns the account's saved filter into the condition for Load. An empty condition becomes one
// that matches no record, so a missing filter shows an empty list rather than the cheques of all
// accounts.
CSql CChequeBookModel::RowsCondition(int accountId)
{
    CSql condition = ChequeBookFilter::BuildFilterCondition(accountId);
    // Without a condition no account's rows would be told apart: none are shown.
    if (condition.m_text.isEmpty())
        return CSql(QStringLiteral("1 = 0"));
    return condition;
}

// Starts from the built-in columns and lets the stored layout of the default query adjust them.
// Entry i of m_columns belongs to grid column i + 1, since column 0 carries the row labels; the
// other methods rely on this shift.
bool CChequeBookModel::LoadColumns()
{
    m_columns = QueryColumns();
    LoadQueryColumns(kTable,
                     CSql(QStringLiteral("QueryName = ? AND Account = ?"), {kDefaultQuery, QStringLiteral("所有账户")}),
                     m_columns);
    SetupGridHeader(m_grid, m_columns.outerNames, m_columns.widths, 1);
    const int heading = m_grid.FindColorIndex(RGB(255, 255, 225), 1);
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c)
        m_grid.SetCellBackColor(c, kHeadingRow, kSheet, heading);
    return m_columns.Count() > 0;
}

// The grid is emptied and the account noted before the check, so an account of 0 or less leaves
// only the headings and makes AddCheques and InsertChequeRow refuse. The column layout is read
// once and kept for later loads.
void CChequeBookModel::Load(int accountId)
{
    if (m_columns.Count() == 0)
        LoadColumns();
    m_grid.SetRows(1, kSheet);
    m_accountId = accountId;
    if (accountId <= 0 || m_columns.Count() == 0)
        return;
    FillGridFromTable(m_grid, kTable, m_columns, RowsCondition(accountId), CSql(QStringLiteral(" ORDER BY ID ASC")));
    MaskPasswords(1, m_grid.GetRows(kSheet) - 1);
    // Added after masking and before colouring: ColourRows leaves the sum row out by its label,
    // while DrawBorders includes it.
    AddTotalsRow();
    ColourRows();
    DrawBorders();
}

int CChequeBookModel::ChequeRows() const
{
    const int rows = m_grid.GetRows(kSheet) - 1;
    return HasTotalsRow() ? rows - 1 : rows;
}

// The sum row is known only by its label in the template column of the last row; there is no
// separate flag to keep in step.
bool CChequeBookModel::HasTotalsRow() const
{
    const int last = m_grid.GetRows(kSheet) - 1;
    return last >= 1 && m_grid.GetCellText(kColTemplate, last, kSheet) == kTotals;
}

void CChequeBookModel::RemoveTotalsRow()
{
    if (HasTotalsRow())
        m_grid.DeleteRows(m_grid.GetRows(kSheet) - 1, 1, kSheet);
}

// Does nothing without cheques or when the sum row is already there, so it can be called again
// without doubling it.
void CChequeBookModel::AddTotalsRow()
{
    const int cheques = ChequeRows();
    if (cheques <= 0 || HasTotalsRow())
        return;
    const int row = cheques + 1;
    m_grid.SetRows(row + 1, kSheet);
    // With three cheques the sum goes in row 4 as SUM(D1:D3). The letter D is written out here, so
    // it has to change along with kColAmount if the amount moves.
    m_grid.SetCellFormula(kColAmount, row, kSheet, QStringLiteral("SUM(D1:D%1)").arg(cheques));
    // The sum is shown as the amounts above it are.
    m_grid.SetCellNumType(kColAmount, row, kSheet, m_grid.GetCellNumType(kColAmount, 1, kSheet));
    if (m_columns.Count() >= kColAmount)
        m_grid.SetCellNumberDigits(kColAmount, row, kSheet, m_columns.digits[kColAmount - 1]);
    m_grid.SetCellText(kColTemplate, row, kSheet, kTotals);
    m_grid.SetCellTextColor(kColTemplate, row, kSheet, m_grid.FindColorIndex(RGB(18, 181, 0), 1));
    for (int c = 1; c < m_grid.GetCols(kSheet); ++c)
        m_grid.SetCellInputMode(c, row, kSheet, kReadOnly);
}

// Returns 0 when the heading is not found. That is the label column, so callers must test for a
// result above 0 before they read a cell.
int CChequeBookModel::ColumnOf(const QString& outerName) const
{
    const int entry = int(m_columns.outerNames.indexOf(outerName));
    return entry < 0 ? 0 : entry + 1;
}

int CChequeBookModel::StateColumn() const { return ColumnOf(QStringLiteral("状态")); }

QString CChequeBookModel::CellText(int col, int row) const { return m_grid.GetCellText(col, row, kSheet); }

void CChequeBookModel::SetCellText(int col, int row, const QString& text) { m_grid.SetCellText(col, row, kSheet, text); }

void CChequeBookModel::ColourRows()
{
    const int cheques = ChequeRows();
    for (int row = 1; row <= cheques; ++row)
        ColourRow(row, false);
}

// Colours one cheque by its state. Rows are read-only after a plain load; only with afterStep set
// does a cheque that is not void, received, written off or printed become editable, and even then
// its state cell stays locked, so that the state is changed through the commands.
void CChequeBookModel::ColourRow(int row, bool afterStep)
{
    const int stateCol = StateColumn();
    const QString state = stateCol > 0 ? m_grid.GetCellText(stateCol, row, kSheet) : QString();
    const int back = m_grid.FindColorIndex(StateColour(state), 1);
    const bool unused = state != ChequeBook::kVoid && state != ChequeBook::kReceived &&
                        state != ChequeBook::kWrittenOff && state != ChequeBook::kPrinted;
    const int cols = qMin(m_grid.GetCols(kSheet) - 1, int(kColRemark));
    for (int c = 1; c <= cols; ++c) {
        m_grid.SetCellBackColor(c, row, kSheet, back);
        m_grid.SetCellFontStyle(c, row, kSheet, state == ChequeBook::kVoid ? kStruckFont : kPlainFont);
        m_grid.SetCellInputMode(c, row, kSheet, afterStep && unused && c != stateCol ? kEditable : kReadOnly);
    }
}

void CChequeBookModel::DrawBorders()
{
    const int lastRow = m_grid.GetRows(kSheet) - 1;
    const int lastCol = m_grid.GetCols(kSheet) - 1;
    if (lastRow < 1 || lastCol < 1)
        return;
    m_grid.SetRangeBorder(1, 1, lastCol, lastRow, 0, kBorderStyle, m_grid.FindColorIndex(RGB(192, 192, 192), 1));
}

// Gives 0 for the heading, a row outside the grid, or a tag that is not a positive number. Callers
// take 0 as "not a cheque".
int CChequeBookModel::RowId(int row) const
{
    if (row < 1 || row >= m_grid.GetRows(kSheet))
        return 0;
    bool ok = false;
    const int id = m_grid.GetCellTag(kLabelColumn, row, kSheet).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

int CChequeBookModel::RowOfId(int id) const
{
    for (int row = 1; row < m_grid.GetRows(kSheet); ++row) {
        if (RowId(row) == id)
            return row;
    }
    return -1;
}

// A selection that starts on the heading or the sum row yields nothing, even if it reaches
// cheques. One that starts on a cheque skips rows without an ID: with three cheques, rows 2 to 4
// give 2 and 3.
QList<int> CChequeBookModel::SelectedRows() const
{
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    QList<int> rows;
    if (row1 < 1 || RowId(row1) <= 0)
        return rows;
    for (int row = row1; row <= row2; ++row) {
        if (RowId(row) > 0)
            rows << row;
    }
    return rows;
}

QList<int> CChequeBookModel::SelectedIds() const
{
    QList<int> ids;
    for (int row : SelectedRows())
        ids << RowId(row);
    return ids;
}

// Stores the cheques one at a time and appends a row for each. A failure ends the run but keeps
// the cheques already stored, so the result can be lower than count.
int CChequeBookModel::AddCheques(const QString& templ, const QString& prefix, const QString& start, int count)
{
    if (m_accountId <= 0)
        return 0;
    // The sum row must go first, because new rows are appended at the end of the grid and would
    // otherwise land below it.
    RemoveTotalsRow();
    int added = 0;
    const int editable = m_grid.FindColorIndex(RGB(255, 255, 255), 1);
    for (const QString& number : ChequeBook::NumberRun(prefix, start, count)) {
        const int id = ChequeBook::AddCheque(m_accountId, templ, number);
        if (id <= 0)
            break;  // the database said why; the run stops there
        const int row = m_grid.GetRows(kSheet);
        m_grid.SetRows(row + 1, kSheet);
        // Without this tag the new row could not be selected, edited or found by its ID until the
        // next load.
        m_grid.SetCellTag(kLabelColumn, row, kSheet, QString::number(id));
        m_grid.SetCellText(kColTemplate, row, kSheet, templ);
        m_grid.SetCellText(kColNumber, row, kSheet, number);
        m_grid.SetCellText(kColState, row, kSheet, ChequeBook::kUnused);
        m_grid.SetCellInputMode(kColState, row, kSheet, kReadOnly);
        for (int c = 1; c <= kColRemark && c < m_grid.GetCols(kSheet); ++c) {
            m_grid.SetCellBackColor(c, row, kSheet, editable);
            m_grid.SetCellFontStyle(c, row, kSheet, kPlainFont);
        }
        ++added;
    }
    AddTotalsRow();
    DrawBorders();
    return added;
}

// Reads the account again and opens the given cheques for editing where their state allows it.
// Cheques the filter no longer lets through are skipped.
void CChequeBookModel::RefreshRows(const QList<int>& ids)
{
    // Taken before Load, which empties the grid. The selection is restored by position, not by ID,
    // and cut to the cheques that remain: rows 2 to 5 become 2 to 3 when three are left.
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    Load(m_accountId);
    for (int id : ids) {
        const int row = RowOfId(id);
        if (row > 0)
            ColourRow(row, true);
    }
    const int last = ChequeRows();
    if (row1 >= 1 && row1 <= last)
        m_grid.SelectRange(col1, row1, col2, qMin(row2, last));
}

// Takes rows out of the grid only; the records are not touched here. Each ID is looked up afresh
// because every deletion shifts the rows below it.
void CChequeBookModel::RemoveRows(const QList<int>& ids)
{
    for (int id : ids) {
        const int row = RowOfId(id);
        if (row > 0)
            m_grid.DeleteRows(row, 1, kSheet);
    }
    // Rebuilt so that the formula spans the remaining rows. After the last cheque has gone, no sum
    // row is put back.
    RemoveTotalsRow();
    AddTotalsRow();
}

// Writes one edited cell to its record. No value means the edit stands, an empty string means it
// was refused without a message, and any other string is the message to show.
std::optional<QString> CChequeBookModel::SaveEditedCell(int col, int row, const QString& text)
{
    const int id = RowId(row);
    const int entry = col - 1;
    if (id <= 0 || entry < 0 || entry >= m_columns.Count())
        return QString();
    // The heading shows the name without the suffix kept in its hidden text.
    const QString heading = m_grid.GetCellText(col, kHeadingRow, kSheet) + m_grid.GetCellTag(col, kHeadingRow, kSheet);
    // Guards against writing to the wrong field when the grid's heading and the column entry do
    // not agree.
    if (heading != m_columns.outerNames[entry])
        return QString();
    const QString column = m_columns.innerNames.value(entry);
    if (column.isEmpty() || !theDatabase.Open())
        return QString();
    QVariant value;
    switch (m_columns.kinds[std::size_t(entry)]) {
    case kFieldNumber:
    case kFieldMoney: {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!text.trimmed().isEmpty() && !ok) {
            return QStringLiteral("“%1”不是有效的数字。").arg(text);
        }
        // An empty cell is stored as null, not as 0. A number is rounded to the column's digits
        // first, so 12.346 with two digits is stored as 12.35.
        value = text.trimmed().isEmpty() ? QVariant(QVariant::fromValue(nullptr))
                                          : QVariant(QString::number(number, 'f', m_columns.digits[std::size_t(entry)]).toDouble());
        break;
    }
    case kFieldDate: {
        if (text.trimmed().isEmpty()) {
            value = QVariant::fromValue(nullptr);
            break;
        }
        bool ok = false;
        const double day = text.toDouble(&ok);
        // A plain number is read as an OLE day count, so 45292 means 2024-01-01. Other text is
        // tried as a bare date and then in the database's own format.
        QDateTime date = ok ? FromOleDate(day) : QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            date = QDateTime::fromString(text.trimmed(), kDatabaseTimeFormat);
        if (!date.isValid()) {
            return QStringLiteral("“%1”不是有效的日期。").arg(text);
        }
        value = date.toString(kDatabaseTimeFormat);
        break;
    }
    default:
        // The mask stands for the stored password, never for a new one.
        if (column == kPasswordColumn && text == kPasswordMask)
            return std::nullopt;
        value = text;
        break;
    }
    // A column name cannot be bound as a parameter, so it is quoted into the statement, while the
    // value and the ID are bound.
    const bool stored = theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeBook SET %1 = ? WHERE ID = ?")
                                                     .arg(CAdoDatabase::QuoteName(column)),
                                                 {value, id}),
                                            true) == 0;
    if (!stored)
        return QString();
    return std::nullopt;
}

// Widths are stored by heading name under the default query. Each column is its own statement and
// a failed one does not stop the rest.
void CChequeBookModel::SaveColumnWidths()
{
    if (!theDatabase.Open())
        return;
    for (int c = 1; c < m_grid.GetCols(kSheet) && c <= m_columns.Count(); ++c) {
        theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET ColWidth = ? WHERE QueryName = ? AND OuterName = ?")
                                     .arg(CAdoDatabase::QuoteName(kQueryTable)),
                                 {m_grid.GetColWidth(1, c, kSheet), kDefaultQuery, m_columns.outerNames[c - 1]}),
                            true);
    }
}

// Creates the record from the grid row, then assigns it to the current account in a second
// statement. Returns the new ID, or -1 when either step fails.
int CChequeBookModel::InsertChequeRow(int row, const std::vector<std::int16_t>& gridColumns)
{
    if (m_accountId <= 0 || !theDatabase.Open())
        return -1;
    const int id = InsertRecordRow(kTable, m_grid, m_columns, gridColumns, row);
    if (id <= 0)
        return -1;
    if (theDatabase.Execute(CSql("UPDATE ChequeBook SET AcctID = ? WHERE ID = ?", {m_accountId, id}), true) != 0) {
        // A cheque of no account would be seen by nobody: take it back.
        theDatabase.Execute(CSql("DELETE FROM ChequeBook WHERE ID = ?", {id}), true);
        // The row must not keep the ID of the record just taken back, or later steps would treat
        // it as a stored cheque.
        m_grid.SetCellTag(kLabelColumn, row, kSheet, QString());
        return -1;
    }
    return id;
}

// Returns true only when UpdateRecordRow reports 1. If the masked password was the only column
// asked for, nothing is written and the result is false.
bool CChequeBookModel::UpdateChequeRow(int row, const std::vector<std::int16_t>& gridColumns)
{
    std::vector<std::int16_t> columns;
    for (std::int16_t c : gridColumns) {
        // A masked password cell holds no password to write.
        if (c == ColumnOf(QStringLiteral("支票密码")) && CellText(c, row) == kPasswordMask)
            continue;
        columns.push_back(c);
    }
    return !columns.empty() && UpdateRecordRow(kTable, m_grid, m_columns, columns, row) == 1;
}

// Empty password cells get no mask, so a cheque without a password can still be told apart. The
// range is clipped to the rows below the heading, so an empty list is harmless.
void CChequeBookModel::MaskPasswords(int first, int last)
{
    const int entry = int(m_columns.innerNames.indexOf(kPasswordColumn));
    if (entry < 0)
        return;
    for (int row = qMax(first, 1); row <= last && row < m_grid.GetRows(kSheet); ++row) {
        if (!m_grid.GetCellText(entry + 1, row, kSheet).isEmpty())
            m_grid.SetCellTextAlt(entry + 1, row, kSheet, kPasswordMask);
    }
}
