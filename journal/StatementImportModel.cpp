/*
 * Turns a bank statement held as a table of cells into rows of the BookOfAccount table. A table
 * comes out of a grid sheet through TableFromGrid, loses its head and tail in KeptRows once
 * CheckSkip has agreed, and can go back into a grid with TableToGrid. Finish then runs
 * CheckMapping, ReadRows and WriteRows in that order and stops at the first refusal, so it touches
 * the database only after every included row has been parsed. The functions share no changing
 * state; what they pass on travels in StatementTable, Mapping and the list of StatementRow.
 */
#include "journal/StatementImportModel.h"

#include "controls/grid/GridModel.h"
#include "controls/grid/GridTypes.h"
#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Messages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace StatementImport {

const QString kUnknownFormat = QStringLiteral("未知格式");

namespace {

const QString kPrompt = QStringLiteral("提示");

// Larger amounts than this (in yuan) are no bank statement's.
constexpr double kMaxYuan = 1e13;

StatementMessage Warning(const QString& text) { return StatementMessage{text, kPrompt, MB_ICONWARNING}; }

} // namespace

QString TargetCaption(int target)
{
    switch (target) {
    case kDate: return QStringLiteral("日期");
    case kChequeId: return QStringLiteral("结算号");
    case kDebit: return QStringLiteral("借方金额");
    case kCredit: return QStringLiteral("贷方金额");
    case kSummary: return QStringLiteral("摘要");
    default: return QStringLiteral("不导入");
    }
}

QStringList TargetCaptions()
{
    QStringList captions;
    for (int t = 0; t < kTargetCount; ++t)
        captions << TargetCaption(t);
    return captions;
}

bool IsRequired(int target) { return target == kDate || target == kDebit || target == kCredit; }

std::optional<FileKind> KindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("TXT") || suffix == QLatin1String("CSV"))
        return FileKind::Text;
    if (suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX"))
        return FileKind::Excel;
    return std::nullopt;
}

QString FileFilter()
{
    return QStringLiteral("文本/电子表格 (*.txt *.csv *.xls *.xlsx);;文本文档 (*.txt *.csv);;"
                          "电子表格文档 (*.xls *.xlsx);;All Files (*)");
}

StatementTable TableFromGrid(const GridModel& grid, int sheet)
{
    StatementTable table;
    const int rows = grid.Rows(sheet);
    // Column 0 and row 0 of the grid hold labels, so a sheet of 5 columns gives 4 table columns;
    // max keeps an empty sheet from giving -1.
    table.cols = std::max(grid.Cols(sheet) - 1, 0);
    for (int col = 1; col <= table.cols; ++col)
        table.names << grid.CellText(col, 0, sheet);
    table.rows.reserve(size_t(std::max(rows - 1, 0)));
    for (int row = 1; row < rows; ++row) {
        std::vector<StatementCell> cells(size_t(table.cols));
        for (int col = 1; col <= table.cols; ++col) {
            StatementCell& cell = cells[size_t(col - 1)];
            if (grid.CellValueKind(col, row, sheet) == Grid::kKindNumber) {
                cell.isNumber = true;
                cell.number = grid.CellNumber(col, row, sheet);
            }
            // The text is kept for number cells too, because ReadRows quotes it in its refusals
            // and copies it as cheque number or summary.
            cell.text = grid.CellText(col, row, sheet);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

void TableToGrid(const StatementTable& table, GridModel& grid, int sheet)
{
    // Cells are overwritten in place, so hidden texts and looks of rows and
    // columns that stay are kept.
    grid.SetCols(table.cols + 1, sheet);
    grid.SetRows(int(table.rows.size()) + 1, sheet);
    for (int col = 1; col <= table.cols; ++col)
        grid.SetCellText(col, 0, sheet, col - 1 < table.names.size() ? table.names[col - 1] : QString());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int row = int(r) + 1;
        for (int col = 1; col <= table.cols; ++col) {
            // Each row is indexed up to table.cols without a check, so every row must really have
            // that many cells.
            const StatementCell& cell = table.rows[r][size_t(col - 1)];
            if (cell.isNumber)
                grid.SetCellNumber(col, row, sheet, cell.number);
            else
                grid.SetCellText(col, row, sheet, cell.text);
        }
    }
}

std::optional<StatementMessage> CheckSkip(int dataRows, int skipTop, int skipBottom)
{
    // The sum is taken in qint64 so that two large counts cannot overflow int. With 10 data rows,
    // skips of 4 and 5 leave one row and pass, while 4 and 6 are refused; with 0 rows even 0 and 0
    // are refused.
    if (skipTop < 0 || skipBottom < 0 || qint64(skipTop) + skipBottom >= dataRows)
        return StatementMessage{QStringLiteral("忽略行数不能多于内容行数。"), kPrompt, MB_ICONQUESTION};
    return std::nullopt;
}

StatementTable KeptRows(const StatementTable& source, int skipTop, int skipBottom, bool firstRowNames)
{
    StatementTable kept;
    kept.cols = source.cols;
    const int rows = int(source.rows.size());
    // With 10 rows, skipTop 2 and skipBottom 1, first is 2 and end is 9, so rows 2 to 8 stay; with
    // firstRowNames row 2 becomes the names and rows 3 to 8 the data. Negative skips would index
    // outside the source, which CheckSkip rules out.
    int first = skipTop;
    const int end = rows - skipBottom;  // one past the last kept row
    if (firstRowNames && first < end) {
        for (const StatementCell& cell : source.rows[size_t(first)])
            kept.names << cell.text;
        ++first;
    } else {
        for (int col = 0; col < kept.cols; ++col)
            kept.names << QString();
    }
    for (int r = first; r < end; ++r)
        kept.rows.push_back(source.rows[size_t(r)]);
    return kept;
}

std::optional<StatementMessage> CheckMapping(const QList<int>& targetOfColumn, Mapping& mapping)
{
    // Columns count from 1 so that 0 can mean none: the list 1, 0, 3, 4 puts kDate in column 1,
    // kDebit in 3 and kCredit in 4. After a refusal the mapping may be partly filled, so it counts
    // only when nullopt comes back.
    mapping = Mapping{};
    for (int i = 0; i < targetOfColumn.size(); ++i) {
        const int target = targetOfColumn[i];
        if (target <= kNotImported || target >= kTargetCount)
            continue;
        if (mapping.column[target] != 0)
            return Warning(QStringLiteral("项目\"%1\"重复指定。").arg(TargetCaption(target)));
        mapping.column[target] = i + 1;
    }
    for (int target = 1; target < kTargetCount; ++target)
        if (IsRequired(target) && mapping.column[target] == 0)
            return Warning(QStringLiteral("必选项目\"%1\"没有指定列。").arg(TargetCaption(target)));
    return std::nullopt;
}

std::optional<Fen> ParseAmount(const StatementCell& cell)
{
    if (cell.isNumber) {
        if (!std::isfinite(cell.number) || std::fabs(cell.number) >= kMaxYuan)
            return std::nullopt;
        const double fen = cell.number * 100.0;
        const double whole = std::round(fen);
        // A workbook's number may carry binary noise, never a part of a fen.
        if (std::fabs(fen - whole) > 1e-6 * std::max(1.0, std::fabs(fen)))
            return std::nullopt;
        return Fen(whole);
    }
    QString text = cell.text.trimmed();
    if (text.isEmpty())
        return Fen(0);
    // A sign and a currency sign in either order, then the number.
    static const QRegularExpression kAmount(QStringLiteral(
        "^([+-]?)[￥¥]?\\s*([+-]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)?(?:\\.([0-9]+))?$"));
    // Commas must part groups of three, so "1,234" matches and "1,23" does not. The digits on
    // either side of the point are optional, which admits ".5" but also a bare currency sign; the
    // test for two empty parts below refuses the latter.
    const QRegularExpressionMatch m = kAmount.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString sign1 = m.captured(1), sign2 = m.captured(2);
    // One sign may stand before or after the currency sign; two, as in "-¥-5", are refused rather
    // than combined.
    if (!sign1.isEmpty() && !sign2.isEmpty())
        return std::nullopt;
    QString whole = m.captured(3);
    QString decimals = m.captured(4);
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    whole.remove(QLatin1Char(','));
    // Places past the fen must be zeros: no amount is rounded.
    for (qsizetype i = 2; i < decimals.size(); ++i)
        if (decimals.at(i) != QLatin1Char('0'))
            return std::nullopt;
    // "1,234.5" has by now become whole "1234" and decimals "5", which is padded to "50", so the
    // result is 1234 * 100 + 50 = 123450 fen. For ".5" the empty whole part converts to 0.
    decimals = decimals.left(2).leftJustified(2, QLatin1Char('0'));
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    // Leading zeros are gone, so the length is the true digit count; 13 digits times 100 still fit
    // in 64 bits, and the limit agrees with kMaxYuan.
    if (whole.size() > 13)
        return std::nullopt;
    const Fen fen = whole.toLongLong() * 100 + decimals.toLongLong();
    const bool negative = sign1 == QLatin1String("-") || sign2 == QLatin1String("-");
    return negative ? -fen : fen;
}

std::optional<QDate> ParseDate(const StatementCell& cell)
{
    if (cell.isNumber) {
        const double n = cell.number;
        if (!std::isfinite(n) || n < 1)
            return std::nullopt;
        // The fraction of a workbook's day number is its time of day and is dropped.
        const double day = std::floor(n);
        // A whole number in this range is read as the digits yyyyMMdd: 20240315 splits into 2024,
        // 3 and 15. An impossible date such as 20240230 is refused here and not tried as a day
        // number.
        if (day == n && day >= 10000101 && day <= 99991231) {
            const qint64 v = qint64(day);
            const QDate date(int(v / 10000), int(v / 100 % 100), int(v % 100));
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
        // A workbook's day number (1 is 1900-01-01; 60 is the workbook's
        // 1900-02-29, which never was).
        if (day >= 2958466 || day == 60)
            return std::nullopt;
        // Two base dates step over the day that never was: 59 gives 1900-02-28 and 61 gives
        // 1900-03-01. A present-day number such as 45366 gives 2024-03-15.
        const QDate date = day < 60 ? QDate(1899, 12, 31).addDays(qint64(day)) : QDate(1899, 12, 30).addDays(qint64(day));
        return date;
    }
    // The backreference \2 demands the same separator twice, so "2024-3/5" does not match. A time
    // after the date is checked for its shape only.
    static const QRegularExpression kSeparated(QStringLiteral(
        "^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T]+[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?)?$"));
    static const QRegularExpression kCompact(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString text = cell.text.trimmed();
    QDate date;
    if (const QRegularExpressionMatch m = kSeparated.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const QRegularExpressionMatch c = kCompact.match(text); c.hasMatch())
        date = QDate(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt());
    // Text that fits neither pattern leaves the date null, and an impossible day makes it invalid,
    // so this one test refuses both.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<StatementMessage> ReadRows(const StatementTable& table, const Mapping& mapping,
                                         const std::vector<bool>& excluded, QList<StatementRow>& rows)
{
    // On a refusal the list is left with the rows read before it, so it is complete only when
    // nullopt comes back.
    rows.clear();
    // A column of 0 or past the row's end yields an empty cell, which ParseAmount reads as 0 and
    // ParseDate refuses. The empty cell is static because the lambda returns a reference.
    auto cellAt = [&](size_t r, int column) -> const StatementCell& {
        static const StatementCell kEmpty;
        return column >= 1 && column <= int(table.rows[r].size()) ? table.rows[r][size_t(column - 1)] : kEmpty;
    };
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (r < excluded.size() && excluded[r])
            continue;
        // Excluded rows are counted too, so the number in a message is the row where TableToGrid
        // puts these cells.
        const int row = int(r) + 1;
        StatementRow out;
        const int dateColumn = mapping.column[kDate];
        const StatementCell& dateCell = cellAt(r, dateColumn);
        const std::optional<QDate> date = ParseDate(dateCell);
        if (!date)
            return StatementMessage{
                // The cell's text goes in last: each arg call fills the lowest placeholder left,
                // so a "%2" inside the text would otherwise be taken for the column's place.
                QStringLiteral("第%1行第%2列日期格式错误：%3").arg(row).arg(dateColumn).arg(dateCell.text), QString(), 0};
        out.date = *date;
        Fen sides[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const int column = mapping.column[side == 0 ? kDebit : kCredit];
            const StatementCell& cell = cellAt(r, column);
            const std::optional<Fen> amount = ParseAmount(cell);
            if (!amount)
                return Warning(QStringLiteral("第%1行第%2列不是金额：%3").arg(row).arg(column).arg(cell.text));
            sides[side] = *amount;
        }
        const SignedAmount amount = FromDebitCredit(sides[0], sides[1]);
        out.money = amount.money;
        out.moneyDirect = amount.moneyDirect;
        if (mapping.column[kChequeId])
            out.chequeId = cellAt(r, mapping.column[kChequeId]).text;
        if (mapping.column[kSummary])
            out.summary = cellAt(r, mapping.column[kSummary]).text;
        rows.append(out);
    }
    return std::nullopt;
}

std::optional<QString> WriteRows(CAdoDatabase& db, int accountId, const QString& user, const Mapping& mapping,
                                 const QList<StatementRow>& rows)
{
    if (!db.IsOpen() && !db.Open())
        return JournalStore::kConnectError;
    // The optional columns in the order of the file's columns.
    QList<int> optional;
    for (int target : {kChequeId, kSummary})
        if (mapping.column[target])
            optional << target;
    std::sort(optional.begin(), optional.end(),
              [&](int a, int b) { return mapping.column[a] < mapping.column[b]; });
    QString columns = QStringLiteral("[Date], Money, MoneyDirect, AccountBookID, Operator, BookType");
    QString values = QStringLiteral("?, ?, ?, ?, ?, ?");
    for (int target : optional) {
        columns += target == kChequeId ? QStringLiteral(", ChequeID") : QStringLiteral(", Summary");
        values += QStringLiteral(", ?");
    }
    // A return before Commit leaves the scope with the transaction uncommitted. The query is
    // declared after the transaction and is therefore destroyed before it.
    CAdoDatabase::Transaction transaction(db);
    if (!transaction.IsActive())
        return db.GetLastError().isEmpty() ? JournalStore::kConnectError : db.GetLastError();
    QSqlQuery q(db.GetConnection());
    if (!q.prepare(QStringLiteral("INSERT INTO BookOfAccount (%1) VALUES (%2)").arg(columns, values)))
        return q.lastError().text();
    for (const StatementRow& row : rows) {
        // Values are bound by position, so these calls must keep the order of the column list
        // above. Each exec sets the position back to the first placeholder, which lets one
        // prepared statement serve all rows.
        q.addBindValue(JournalStore::DateText(row.date));
        q.addBindValue(ToYuan(row.money));
        q.addBindValue(row.moneyDirect);
        q.addBindValue(accountId);
        q.addBindValue(user);
        q.addBindValue(kStatementBook);
        for (int target : optional)
            q.addBindValue(target == kChequeId ? row.chequeId : row.summary);
        if (!q.exec())
            return q.lastError().text();  // the transaction rolls back
    }
    q.finish();
    if (!transaction.Commit())
        return db.GetLastError().isEmpty() ? JournalStore::kConnectError : db.GetLastError();
    return std::nullopt;
}

FinishOutcome Finish(CAdoDatabase& db, int accountId, const QString& user, const StatementTable& table,
                     const QList<int>& targetOfColumn, const std::vector<bool>& excluded)
{
    FinishOutcome outcome;
    Mapping mapping;
    if (std::optional<StatementMessage> refused = CheckMapping(targetOfColumn, mapping)) {
        outcome.message = *refused;
        return outcome;
    }
    QList<StatementRow> rows;
    if (std::optional<StatementMessage> refused = ReadRows(table, mapping, excluded, rows)) {
        outcome.message = *refused;
        return outcome;
    }
    // A value returned here means failure; its text is dropped in favour of one general message.
    if (WriteRows(db, accountId, user, mapping, rows)) {
        outcome.message = Warning(QStringLiteral("导入失败"));
        return outcome;
    }
    outcome.written = true;
    outcome.count = int(rows.size());
    outcome.message = StatementMessage{QStringLiteral("导入完成!共导入数据%1条。").arg(rows.size()), kPrompt,
                                       MB_ICONINFORMATION};
    return outcome;
}

} // namespace StatementImport
