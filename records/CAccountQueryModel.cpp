/*
 * Copies the print records of one account's bills into a working table, shows them in a grid with
 * subtotals and posts rows into the journal. LoadColumns and SetAccount must come before Gather,
 * since grid positions come from m_columns and the copying goes by the account's bill names.
 * Gather empties the working table, has CopyBillRecords fill it bill by bill and ends in Refill,
 * which redraws the grid from that table. Posting reads rows back with ReadEntry, writes journal
 * rows and posted marks in one transaction, and changes the grid only after the commit.
 */
#include "records/CAccountQueryModel.h"

#include "controls/grid/GridCells.h"
#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "core/SqlConnections.h"
#include "platform/Geometry.h"
#include "platform/OleDate.h"
#include "records/AccountBookLookups.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

constexpr int kSheet = 0;
constexpr int kLabelColumn = 0;
constexpr int kFirstRow = 1;

const QString kPrintDate = QStringLiteral("打印日期");
const QString kBillName = QStringLiteral("票据名称");
const QString kNumber = QStringLiteral("票据号码");
const QString kPurpose = QStringLiteral("用途");
const QString kCounterParty = QStringLiteral("对方单位");
const QString kDebit = QStringLiteral("借方");
const QString kCredit = QStringLiteral("贷方");
const QString kBankAccount = QStringLiteral("银行账号");
const QString kPosted = QStringLiteral("已记账");
const QString kYes = QStringLiteral("是");
const QString kSubtotal = QStringLiteral("票据合计");
const QString kGrandTotal = QStringLiteral("总合计");

constexpr COLORREF kPostedColor = RGB(240, 190, 50);
constexpr COLORREF kSubtotalColor = RGB(255, 202, 228);
constexpr COLORREF kGrandTotalColor = RGB(216, 217, 252);
constexpr COLORREF kBorderColor = RGB(192, 192, 192);
constexpr int kBorderEveryEdge = 0;
constexpr int kBorderStyle = 2;

// A debit counts as given above this (the journal's rule for MoneyDirect).
constexpr double kZeroAmount = 0.0009;
constexpr int kDebitSide = 0;
constexpr int kCreditSide = 1;
const QString kJournalDateFormat = QStringLiteral("yyyy-MM-dd");

// Fields of a bill's record copied into AcctChe: the bill's field, the working column.
struct CopiedField {
    const char* billField;
    const char* workingColumn;
};
// A bill's amount lands in 贷方 and no pair here fills 借方, so a copied row brings no debit of its
// own and PostRows puts it on the credit side.
const CopiedField kCopyMap[] = {
    {"打印日期", "打印日期"},     {"支票号码", "票据号码"},     {"用途", "用途"},
    {"金额_num", "贷方"},         {"收款人全称", "对方单位"},   {"收款人账号", "对方账号"},
    {"已记账", "已记账"},
};
// A bill whose field map yields fewer of them contributes nothing.
constexpr int kMinimumCopiedFields = 2;

// A function-local static exists from its first use, so a dialog can be registered even during
// static initialisation. Until then the std::function is empty, which PostRowWithDialog tests for.
JournalEntryDialog& EntryDialog()
{
    static JournalEntryDialog dialog;
    return dialog;
}

QString WorkingTable() { return GetAccountQueryTableName(); }

QString Quoted(const QString& name) { return CAdoDatabase::QuoteName(name); }

// The working column of a display name, with its kind; empty when AcctChe has none.
struct WorkingColumn {
    QString column;
    int kind = kFieldText;
};
// Looks the display name up in the working table's field map. The column name later goes into the
// SQL text, where it cannot be bound as a parameter, so a name that IsRecordColumnName refuses
// comes back as an empty column, which callers skip.
WorkingColumn WorkingColumnOf(const QString& outerName)
{
    const QString fieldMap = GetFieldMapTableName(WorkingTable());
    const QString column = GetFieldInnerName(fieldMap, outerName);
    if (!IsRecordColumnName(column))
        return {};
    return {column, GetFieldCustomTypeByName(fieldMap, outerName)};
}

// Qt binds a null QString as SQL NULL; this turns it into an empty string first.
QVariant Bound(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

} // namespace

void SetJournalEntryDialog(JournalEntryDialog dialog) { EntryDialog() = std::move(dialog); }
const JournalEntryDialog& GetJournalEntryDialog() { return EntryDialog(); }

// isLetterOrNumber follows Unicode, so Chinese characters stay: "工行 01-A" becomes "工行_01_A". The
// length is kept, but two different names can end up equal.
QString SafeTableName(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    return safe;
}

CAccountQueryModel::CAccountQueryModel(GridCells& grid) : m_grid(grid) {}

void CAccountQueryModel::LoadColumns()
{
    m_columns = QueryColumns();
    LoadQueryColumns(WorkingTable(), QueryColumnsCondition(kDefaultQuery, kUseWhere), m_columns);
    m_grid.SetCurrentSheet(kSheet);
    SetupGridHeader(m_grid, m_columns.outerNames, m_columns.widths, 1);
}

void CAccountQueryModel::SetAccount(int accountId, const QString& accountName, const QStringList& billNames)
{
    m_accountId = accountId;
    m_accountName = accountName;
    m_billNames = billNames;
}

// Column 0 holds the row labels, so list entry 0 is grid column 1. A name that is not shown gives
// -1 rather than 0, which would be the label column.
int CAccountQueryModel::GridColumn(const QString& outerName) const
{
    const int i = int(m_columns.outerNames.indexOf(outerName));
    return i < 0 ? -1 : i + 1;
}

void CAccountQueryModel::ClearRows()
{
    const int rows = m_grid.GetRows(kSheet);
    if (rows > kFirstRow)
        m_grid.DeleteRows(kFirstRow, rows - kFirstRow, kSheet);
}

// Returns early with nothing gathered when the database does not open or the working table cannot
// be emptied; in the second case the grid is already cleared. A bill that cannot be read does not
// stop the loop: its message goes into failures and the other bills are still copied.
RowsDone CAccountQueryModel::Gather()
{
    RowsDone gathered;
    if (!theDatabase.Open())
        return gathered;
    ClearRows();
    const QString bankAccount = GetBankAccountById(m_accountId);
    {
        // One transaction for the whole copy: each insert still stands alone
        // (a savepoint), but the file is written once.
        CAdoDatabase::Transaction transaction(theDatabase);
        // Rows of an earlier gathering left in place would be shown twice.
        if (theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1").arg(Quoted(WorkingTable()))), true) != 0)
            return gathered;
        for (const QString& bill : m_billNames) {
            if (!IsTemplateRegistered(bill))
                continue;
            const RowsDone copied = CopyBillRecords(bill, bankAccount);
            gathered.done += copied.done;
            gathered.failures << copied.failures;
        }
        transaction.Commit();
    }
    Refill();
    return gathered;
}

// Works in three steps: the field map tells which columns this bill has, the records are read into
// memory, and each is then inserted into the working table. A statement that fails while reading
// ends the method with a message in failures; an insert that fails is only left out of done.
RowsDone CAccountQueryModel::CopyBillRecords(const QString& billName, const QString& bankAccount)
{
    RowsDone copied;
    if (!theDatabase.Open())
        return copied;
    const QString table = GetRecordTableName(billName);
    if (table.isEmpty())
        return copied;
    struct Pair {
        WorkingColumn target;
        QString source;
    };
    std::vector<Pair> pairs;
    {
        QSqlQuery query(theDatabase.GetConnection());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT OuterName, InnerName FROM %1 ORDER BY ID")
                            .arg(Quoted(GetFieldMapTableName(table))))) {
            copied.failures << DescribeSqlError(query.lastError());
            return copied;
        }
        while (query.next()) {
            const QString outer = query.value(0).toString();
            const QString inner = query.value(1).toString();
            for (const CopiedField& f : kCopyMap) {
                if (outer != QString::fromUtf8(f.billField) || !IsRecordColumnName(inner))
                    continue;
                // Every column of the working table, shown or not, takes its value.
                const WorkingColumn target = WorkingColumnOf(QString::fromUtf8(f.workingColumn));
                if (!target.column.isEmpty())
                    pairs.push_back({target, inner});
            }
        }
    }
    if (int(pairs.size()) < kMinimumCopiedFields)
        return copied;

    // ID stands first, so the value of pairs[i] is at index i + 1; with three pairs each record
    // holds four values, 0 to 3.
    QStringList sourceColumns{QStringLiteral("ID")};
    for (const Pair& p : pairs)
        sourceColumns << Quoted(p.source);
    // The records are held in memory so that the reading query is gone before the first insert
    // runs.
    std::vector<QVariantList> records;
    {
        QSqlQuery query(theDatabase.GetConnection());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                            .arg(sourceColumns.join(QStringLiteral(", ")), Quoted(table)))) {
            copied.failures << DescribeSqlError(query.lastError());
            return copied;
        }
        while (query.next()) {
            QVariantList values;
            for (int i = 0; i <= int(pairs.size()); ++i)
                values << query.value(i);
            records.push_back(std::move(values));
        }
        // next() also returns false when a fetch fails, so the end of the loop alone does not
        // prove that all records were read. An incomplete read copies nothing.
        if (query.lastError().isValid()) {
            copied.failures << DescribeSqlError(query.lastError());
            return copied;
        }
    }

    const WorkingColumn bankColumn = WorkingColumnOf(kBankAccount);
    const WorkingColumn billColumn = WorkingColumnOf(kBillName);
    for (const QVariantList& record : records) {
        QStringList columns{QStringLiteral("ID")};
        // The working row keeps the source record's ID, which leads back to that record when the
        // row is posted.
        QVariantList values{record[0].toLongLong()};
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const QVariant& v = record[int(i) + 1];
            // A NULL field is left out of the INSERT, so the column keeps its default instead of
            // receiving an empty string or 0.
            if (v.isNull())
                continue;
            columns << Quoted(pairs[i].target.column);
            // Numbers stay numbers, with their decimals.
            values << (pairs[i].target.kind == kFieldNumber ? QVariant(v.toDouble()) : QVariant(v.toString()));
        }
        if (!bankColumn.column.isEmpty()) {
            columns << Quoted(bankColumn.column);
            values << Bound(bankAccount);
        }
        if (!billColumn.column.isEmpty()) {
            columns << Quoted(billColumn.column);
            values << Bound(billName);
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        if (theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(Quoted(WorkingTable()), columns.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", "))),
                                     values),
                                true) == 0)
            ++copied.done;
    }
    return copied;
}

// The steps depend on their order. Posted rows are coloured while the grid holds records only, the
// subtotals then need every record row in place to find the runs, and the borders come last so
// that they cover the inserted rows too.
void CAccountQueryModel::Refill()
{
    ClearRows();
    const CSql condition = BuildConditionClause(WorkingTable(), kUseWhere, kDefaultQuery);
    const CSql order = BuildOrderClause(WorkingTable(), kUseWhere, kDefaultQuery);
    FillGridFromTable(m_grid, WorkingTable(), m_columns, condition, order);
    MarkPostedRows();
    InsertSubtotals();
    DrawBorders();
}

void CAccountQueryModel::DrawBorders()
{
    const int lastRow = m_grid.GetRows(kSheet) - 1;
    const int lastCol = m_grid.GetCols(kSheet) - 1;
    if (lastRow < kFirstRow || lastCol < 1)
        return;
    m_grid.SetRangeBorder(1, kFirstRow, lastCol, lastRow, kBorderEveryEdge, kBorderStyle,
                          m_grid.FindColorIndex(kBorderColor, 1));
}

void CAccountQueryModel::SetRowBackground(int row, int firstCol, unsigned color)
{
    const int index = m_grid.FindColorIndex(color, 1);
    for (int c = firstCol; c < m_grid.GetCols(kSheet); ++c)
        m_grid.SetCellBackColor(c, row, kSheet, index);
}

void CAccountQueryModel::MarkPostedRows()
{
    const int p = GridColumn(kPosted);
    if (p < 0)
        return;
    for (int row = kFirstRow; row < m_grid.GetRows(kSheet); ++row) {
        if (m_grid.GetCellText(p, row, kSheet) == kYes)
            SetRowBackground(row, kLabelColumn, kPostedColor);
    }
}

// Does nothing unless print date and bill name are both shown, because the totals write their
// captions there. Runs follow the grid's order: under a sort that mixes bills, A, B, A gives three
// runs and so three subtotals.
void CAccountQueryModel::InsertSubtotals()
{
    const int n = GridColumn(kBillName);
    if (GridColumn(kPrintDate) < 0 || n < 0 || m_grid.GetRows(kSheet) <= kFirstRow)
        return;
    // Runs of equal bill names among the record rows, top to bottom.
    struct Run {
        int first, last;
        QString name;
    };
    std::vector<Run> runs;
    for (int row = kFirstRow; row < m_grid.GetRows(kSheet); ++row) {
        const QString name = m_grid.GetCellText(n, row, kSheet);
        if (runs.empty() || runs.back().name != name)
            runs.push_back({row, row, name});
        else
            runs.back().last = row;
    }
    // A subtotal below each run; every row below moves down by the subtotals above it.
    std::vector<int> subtotalRows;
    // shift counts the subtotals already inserted. With bill A in rows 1 to 3 and B in 4 to 5, A's
    // subtotal goes to row 4; B has moved to rows 5 to 6 and its subtotal goes to 5 + 1 + 1 = 7.
    // The grand total then lands in row 8.
    int shift = 0;
    for (const Run& run : runs) {
        const int at = run.last + shift + 1;
        InsertSubtotal(at, run.first + shift, run.name);
        subtotalRows.push_back(at);
        ++shift;
    }
    InsertGrandTotal(subtotalRows.back() + 1, subtotalRows);
}

void CAccountQueryModel::InsertSubtotal(int at, int from, const QString& billName)
{
    m_grid.InsertRows(at, 1, kSheet);
    // The empty tag makes ReadEntry return recordId 0, which is how PostRows tells a total from a
    // record.
    m_grid.SetCellTag(kLabelColumn, at, kSheet, QString());
    m_grid.SetCellText(GridColumn(kPrintDate), at, kSheet, kSubtotal);
    m_grid.SetCellText(GridColumn(kBillName), at, kSheet, billName);
    SetRowBackground(at, 1, kSubtotalColor);
    for (const QString& money : {kCredit, kDebit}) {
        const int c = GridColumn(money);
        if (c < 0)
            continue;
        m_grid.SetCellFormula(c, at, kSheet,
                              QStringLiteral("SUM(%1:%2)").arg(m_grid.GetCellName(c, from), m_grid.GetCellName(c, at - 1)));
    }
}

void CAccountQueryModel::InsertGrandTotal(int at, const std::vector<int>& subtotalRows)
{
    m_grid.InsertRows(at, 1, kSheet);
    m_grid.SetCellTag(kLabelColumn, at, kSheet, QString());
    m_grid.SetCellText(GridColumn(kPrintDate), at, kSheet, kGrandTotal);
    SetRowBackground(at, 1, kGrandTotalColor);
    for (const QString& money : {kCredit, kDebit}) {
        const int c = GridColumn(money);
        if (c < 0)
            continue;
        QStringList cells;
        for (const int row : subtotalRows)
            cells << m_grid.GetCellName(c, row);
        // Adds the subtotal cells only, so no record is counted twice; with subtotals in rows 4
        // and 7 the formula joins those two cells with a plus.
        m_grid.SetCellFormula(c, at, kSheet, cells.join(QLatin1Char('+')));
    }
}

// Reads by column name, so a column that is not shown yields an empty text, 0.0 or an invalid
// date. Without a print date column PostRows therefore finds every row undated.
AccountQueryEntry CAccountQueryModel::ReadEntry(int row) const
{
    AccountQueryEntry e;
    e.recordId = ReadLeadingInt(m_grid.GetCellTag(kLabelColumn, row, kSheet));
    const auto text = [&](const QString& name) {
        const int c = GridColumn(name);
        return c < 0 ? QString() : m_grid.GetCellText(c, row, kSheet);
    };
    const auto number = [&](const QString& name) {
        const int c = GridColumn(name);
        return c < 0 ? 0.0 : m_grid.GetCellNumber(c, row, kSheet);
    };
    if (const int c = GridColumn(kPrintDate); c >= 0 && m_grid.GetCellValueKind(c, row, kSheet) != 0) {
        // The journal keeps whole days; the time of printing is no part of it.
        const double day = std::floor(m_grid.GetCellNumber(c, row, kSheet));
        // For example 45000.75 becomes day 45000, which is 2023-03-15; a value below 1 leaves no
        // day and the date stays invalid.
        if (day > 0)
            e.date = FromOleDate(day).date();
    }
    e.billName = text(kBillName);
    e.number = text(kNumber);
    e.purpose = text(kPurpose);
    e.counterParty = text(kCounterParty);
    e.debit = number(kDebit);
    e.credit = number(kCredit);
    e.shownPosted = text(kPosted) == kYes;
    return e;
}

// Asks the bill's own record table, as the grid shows the state of the last copy. False also means
// that the mark could not be looked up: no record ID, no table, no posted column or a database
// that does not open.
bool CAccountQueryModel::IsSourcePosted(const AccountQueryEntry& entry) const
{
    if (entry.recordId <= 0 || !theDatabase.Open())
        return false;
    const QString table = GetRecordTableName(entry.billName);
    if (table.isEmpty())
        return false;
    const QString column = GetFieldInnerName(GetFieldMapTableName(table), kPosted);
    if (!IsRecordColumnName(column))
        return false;
    return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(Quoted(column), Quoted(table)),
                                       {entry.recordId})) == kYes;
}

// Runs inside the caller's transaction and marks the record table first, then the working table.
// True also covers the cases with nothing to mark, so a bill without a posted column can still be
// posted; false means that a statement failed, and the callers then roll back.
bool CAccountQueryModel::MarkSourcePosted(const AccountQueryEntry& entry)
{
    if (entry.recordId <= 0)
        return true;
    const QString table = GetRecordTableName(entry.billName);
    if (table.isEmpty())
        return true;
    const QString column = GetFieldInnerName(GetFieldMapTableName(table), kPosted);
    if (!IsRecordColumnName(column))
        return true;
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(Quoted(table), Quoted(column)),
                                 {kYes, entry.recordId})) != 0)
        return false;
    // The working row too, so that a filter or sort shows the row posted.
    const WorkingColumn posted = WorkingColumnOf(kPosted);
    const WorkingColumn bill = WorkingColumnOf(kBillName);
    if (posted.column.isEmpty() || bill.column.isEmpty())
        return true;
    // The working table mixes IDs from several record tables, so the same ID can occur under two
    // bills and the bill name has to match as well.
    return theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ? AND %3 = ?")
                                        .arg(Quoted(WorkingTable()), Quoted(posted.column), Quoted(bill.column)),
                                    {kYes, entry.recordId, entry.billName})) == 0;
}

void CAccountQueryModel::ShowRowPosted(int row)
{
    const int p = GridColumn(kPosted);
    if (p < 0 || GridColumn(kBillName) < 0)
        return;
    m_grid.SetCellText(p, row, kSheet, kYes);
    SetRowBackground(row, kLabelColumn, kPostedColor);
}

// Sorts the rows out first and writes afterwards, so a transaction is opened only when there is
// something to post. The counts of passed-over rows are kept even when the writing fails.
PostingResult CAccountQueryModel::PostRows(int first, int last, const CChequeTypeList& types)
{
    PostingResult result;
    if (!theDatabase.Open()) {
        result.failed = true;
        return result;
    }
    std::vector<std::pair<int, AccountQueryEntry>> toPost;
    for (int row = std::max(first, kFirstRow); row <= last && row < m_grid.GetRows(kSheet); ++row) {
        AccountQueryEntry e = ReadEntry(row);
        if (e.recordId <= 0)
            continue;
        // The grid's own mark is tested first and saves a query. Because this comes before the
        // date check, a posted row without a date counts as alreadyPosted, not as undated.
        if (e.shownPosted || IsSourcePosted(e)) {
            ++result.alreadyPosted;
            continue;
        }
        if (!e.date.isValid()) {
            ++result.undated;
            continue;
        }
        toPost.emplace_back(row, std::move(e));
    }
    if (toPost.empty())
        return result;

    CAdoDatabase::Transaction transaction(theDatabase);
    const auto fail = [&] {
        result.failed = true;
        // The error text is taken before Rollback, which is itself a database operation and could
        // replace it.
        result.error = theDatabase.GetLastError();
        transaction.Rollback();
        return result;
    };
    if (!transaction.IsActive())
        return fail();
    for (const auto& [row, e] : toPost) {
        // A debit of 80 gives money 80 on side 0; a credit of 150 without a debit gives -150 on
        // side 1. The side looks at the debit alone, so debit 50 with credit 20 gives 30 on side
        // 0, and fabs keeps a negative debit on the debit side.
        const double money = e.debit - e.credit;
        const int side = std::fabs(e.debit) > kZeroAmount ? kDebitSide : kCreditSide;
        const CSql insert(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], ChequeType, ChequeID, "
                                         "Summary, Money, MoneyDirect) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {m_accountId, kBankBook, e.date.toString(kJournalDateFormat), types.FindId(e.billName),
                           Bound(e.number), Bound(e.purpose), money, side});
        if (theDatabase.Execute(insert) != 0 || !MarkSourcePosted(e))
            return fail();
    }
    if (!transaction.Commit())
        return fail();
    for (const auto& [row, e] : toPost)
        ShowRowPosted(row);
    result.posted = int(toPost.size());
    return result;
}

std::optional<QString> CAccountQueryModel::PostRowWithDialog(int row, const JournalEntryDialog& dialog)
{
    const AccountQueryEntry e = ReadEntry(row);
    if (!dialog || !theDatabase.Open())
        return QString();
    JournalEntryRequest request;
    request.accountId = m_accountId;
    request.bookType = kBankBook;
    request.date = e.date;
    request.settlementNumber = e.number;
    request.summary = e.purpose;
    request.counterParty = e.counterParty;
    request.debit = e.debit;
    request.credit = e.credit;
    // Opened before the dialog, so that the journal row the dialog writes belongs to it and can be
    // undone if marking fails. It stays open as long as the user works in the dialog.
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return QString();
    if (!dialog(request))
        return QString();
    if (!MarkSourcePosted(e)) {
        const QString why = QStringLiteral("标记已记账失败，本条未记账：\n") + theDatabase.GetLastError();
        transaction.Rollback();
        return why;
    }
    if (!transaction.Commit())
        return QString();
    ShowRowPosted(row);
    return std::nullopt;
}

void CAccountQueryModel::SaveColumnWidths()
{
    if (!theDatabase.Open())
        return;
    const QString sql = QStringLiteral("UPDATE %1 SET ColWidth = ? WHERE QueryName = ? AND UseWhere = ? AND OuterName = ?")
                            .arg(Quoted(GetQueryTableName(WorkingTable())));
    for (int i = 0; i < m_columns.Count(); ++i)
        theDatabase.Execute(CSql(sql, {m_grid.GetColWidth(1, i + 1, kSheet), kDefaultQuery, kUseWhere,
                                       m_columns.outerNames[i]}));
}
