/*
 * Copies mapped columns of a source grid into a target grid, as text or by column kind. The map is
 * keyed by source column, and row 0 and column 0 of the source stay outside it. CheckRange and
 * WriteRow both read typed cells through TypedValue, so what passes the check is what gets
 * written. Import checks first, then makes room, then writes row by row, and leaves the rows and
 * columns it touched in the outcome.
 */
#include "records/CImportSheetModel.h"
#include "core/SystemForms.h"

#include "controls/grid/GridCells.h"
#include "platform/OleDate.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Kinds of typed target columns (the record tables' custom types).
constexpr int kKindText = 1;
constexpr int kKindNumber = 2;
constexpr int kKindDate = 3;

// Cell value types of the grid.
constexpr int kTypeNumber = 1;
constexpr int kTypeDate = 3;
// Cell types are numbered differently from the column kinds above: text is kind 1 but type 7,
// number is kind 2 but type 1. Only date is 3 in both.
constexpr int kTypeText = 7;

// Bad cells named one by one in the message before "and N more".
constexpr int kListedBadCells = 10;

// Day numbers of years 100 and 9999 (the dates the grid can show).
constexpr double kFirstDay = -657434.0;
// An exclusive bound: 2958465.5, noon on the last day of 9999, still passes, and 2958466 does not.
constexpr double kLastDay = 2958466.0;

QString NoneEntry() { return QStringLiteral("（无）"); }

}  // namespace

CImportSheetModel::CImportSheetModel(GridCells& source) : m_source(source) {}

void CImportSheetModel::SetTyped(std::vector<std::int16_t> kinds, std::vector<std::int16_t> digits)
{
    m_typed = true;
    m_kinds = std::move(kinds);
    m_digits = std::move(digits);
}

QStringList CImportSheetModel::TargetEntries() const
{
    // “（无）” takes index 0, so a combo index can be used directly as the target column number.
    QStringList entries{NoneEntry()};
    if (m_target)
        entries += ImportTarget::Headings(*m_target);
    return entries;
}

bool CImportSheetModel::MapSelection(int entry)
{
    int col = 0;
    int row = 0;
    m_source.GetSelectedRange(&col, &row, nullptr, nullptr);
    // Column 0 holds the labels and row 0 the headings; a selection starting there maps nothing.
    if (col <= 0 || row <= 0)
        return false;
    const auto old = m_map.find(col);
    if (entry <= 0) {
        if (old == m_map.end())
            return false;
        m_map.erase(old);
        return true;
    }
    if (old != m_map.end() && old->second == entry)
        return false;
    // Two source columns may share a target column. WriteRow goes through the map in ascending
    // source order, so the higher column writes last.
    m_map[col] = entry;
    return true;
}

void CImportSheetModel::Map(int sourceCol, int targetCol)
{
    if (sourceCol <= 0)
        return;
    if (targetCol <= 0)
        m_map.erase(sourceCol);
    else
        m_map[sourceCol] = targetCol;
}

int CImportSheetModel::EntryOf(int sourceCol) const
{
    const auto it = m_map.find(sourceCol);
    return it == m_map.end() ? 0 : it->second;
}

// Selects the data rows of the column and leaves showing the returned entry to the caller. A
// source with only its heading row gets row 0 selected, which MapSelection then refuses.
int CImportSheetModel::ClickColumn(int sourceCol)
{
    const int rows = m_source.GetRows(m_source.GetCurrentSheet());
    if (sourceCol <= 0 || rows <= 0)
        return -1;
    // From the first data row, so that the combo's next choice maps the
    // column (a selection that starts on the heading row maps nothing).
    m_source.SelectRange(sourceCol, std::min(1, rows - 1), sourceCol, rows - 1);
    return EntryOf(sourceCol);
}

int CImportSheetModel::LastSourceRow() const
{
    // The heading row is not counted: 12 rows give 11, and both 1 row and no rows give 0.
    return std::max(0, m_source.GetRows(m_source.GetCurrentSheet()) - 1);
}

int CImportSheetModel::Kind(int targetCol) const
{
    if (!m_typed)
        return kKindText;
    const size_t i = size_t(targetCol - 1);
    // A column without an entry has kind 0 and is skipped by check and import alike. With kinds
    // {1, 2}, column 2 is a number and column 3 has kind 0. The test for targetCol >= 1 matters
    // because the index of column 0 wraps to a huge value.
    return targetCol >= 1 && i < m_kinds.size() ? m_kinds[i] : 0;
}

int CImportSheetModel::Digits(int targetCol) const
{
    const size_t i = size_t(targetCol - 1);
    return targetCol >= 1 && i < m_digits.size() ? std::clamp<int>(m_digits[i], 0, 15) : 0;
}

bool CImportSheetModel::ParseNumber(const QString& text, double* value)
{
    QString t = text.trimmed();
    if (t.startsWith(QChar(0x00A5)) || t.startsWith(QChar(0xFFE5)))  // ¥ ￥
        t = t.mid(1).trimmed();
    // Thousands separators only between digit groups: "1,234.5" but not "1,2".
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    // “-12,345.60” becomes “-12345.60”. “1234,567” keeps its comma, as the first group has at most
    // three digits, and the next pattern refuses it.
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!plain.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // “1e999” matches the pattern but overflows a double, so it is refused here.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool CImportSheetModel::ParseDate(const QString& text, double* dayNumber)
{
    static const QRegularExpression separated(QStringLiteral(
        "^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
        "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch())
        m = compact.match(t);
    // Both patterns capture year, month and day as groups 1 to 3, so the code below serves either
    // one.
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The patterns check only the digits; “2024-02-30” gets this far and fails here.
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    // Group 5, the minutes, is captured only when a time was given. Missing seconds read as 0, so
    // “2024-3-5 8:30” gives 08:30:00.
    if (m.lastCapturedIndex() >= 5 && !m.captured(4).isEmpty()) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return false;
    }
    *dayNumber = ToOleDate(QDateTime(date, time));
    return true;
}

// True with *empty set means that there is no value and *value was left alone, so callers must
// look at *empty before using it.
bool CImportSheetModel::TypedValue(int kind, int sourceCol, int row, bool* empty, double* value) const
{
    const int sheet = m_source.GetCurrentSheet();
    *empty = false;
    switch (m_source.GetCellValueKind(sourceCol, row, sheet)) {
    case Grid::kKindEmpty: *empty = true; return true;
    case Grid::kKindNumber: {
        const double v = m_source.GetCellNumber(sourceCol, row, sheet);
        *value = v;
        // A number column takes any numeric cell; a date column only one within the range of day
        // numbers.
        return kind != kKindDate || (v >= kFirstDay && v < kLastDay);
    }
    default: break;
    }
    const QString text = m_source.GetCellText(sourceCol, row, sheet);
    // Text made of blanks alone counts as an empty cell, not as a bad one.
    if (text.trimmed().isEmpty()) {
        *empty = true;
        return true;
    }
    return kind == kKindDate ? ParseDate(text, value) : ParseNumber(text, value);
}

std::vector<CImportSheetModel::BadCell> CImportSheetModel::CheckRange(int first, int last) const
{
    std::vector<BadCell> bad;
    if (!m_typed)
        return bad;
    // The same limits as in Import, so the rows checked are exactly the rows written.
    first = std::max(first, 1);
    last = std::min(last, LastSourceRow());
    const int sheet = m_source.GetCurrentSheet();
    for (int row = first; row <= last; ++row) {
        for (const auto& [src, dst] : m_map) {
            const int kind = Kind(dst);
            if (kind != kKindNumber && kind != kKindDate)
                continue;
            bool empty = false;
            double value = 0;
            if (!TypedValue(kind, src, row, &empty, &value))
                bad.push_back(BadCell{row, src, dst, m_source.GetCellText(src, row, sheet)});
        }
    }
    return bad;
}

QString CImportSheetModel::BadCellsMessage(const std::vector<BadCell>& cells)
{
    QStringList lines{QStringLiteral("以下单元格的内容不是数字或日期，不能导入到对应的列。请改正后再导入（没有导入任何行）：")};
    // With 12 bad cells the message lists 10 and its last line counts the other 2.
    const int listed = std::min<int>(int(cells.size()), kListedBadCells);
    for (int i = 0; i < listed; ++i) {
        const BadCell& c = cells[size_t(i)];
        // The cell's text is filled in last; a “%1” inside it would otherwise be replaced by a
        // later arg().
        lines.append(QStringLiteral("第%1行 第%2列：“%3”").arg(c.row).arg(c.col).arg(c.text));
    }
    if (int(cells.size()) > listed)
        lines.append(QStringLiteral("……另有%1个单元格。").arg(int(cells.size()) - listed));
    return lines.join(QLatin1Char('\n'));
}

void CImportSheetModel::WriteRow(int sourceRow, int targetRow, bool fresh)
{
    GridCells& target = *m_target;
    const int sheet = m_source.GetCurrentSheet();
    for (const auto& [src, dst] : m_map) {
        if (src <= 0 || dst <= 0)
            continue;
        // A date-typed source cell is taken as its date, not its day number.
        QString text = m_source.GetCellText(src, sourceRow, sheet);
        if (m_source.GetCellValueKind(src, sourceRow, sheet) == Grid::kKindNumber
            && m_source.GetCellNumType(src, sourceRow, sheet) == kTypeDate) {
            // Only text writes use this string: 45356.0 becomes “2024-03-05”, and a day number
            // with a fraction keeps its time. Number and date columns read the cell again through
            // TypedValue.
            const QDateTime dt = FromOleDate(m_source.GetCellNumber(src, sourceRow, sheet));
            if (dt.isValid())
                text = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                 : dt.toString(kDatabaseTimeFormat);
        }
        if (!m_typed) {
            target.SetCellNumType(dst, targetRow, 0, kTypeText);
            target.SetCellText(dst, targetRow, 0, text);
            continue;
        }
        const int kind = Kind(dst);
        if (kind == kKindText) {
            target.SetCellText(dst, targetRow, 0, text);
            continue;
        }
        if (kind != kKindNumber && kind != kKindDate)
            continue;
        // Set before the empty test below, so an empty cell in an inserted row still gets its
        // column's type. Overwritten cells keep the type they have.
        if (fresh)
            target.SetCellNumType(dst, targetRow, 0, kind == kKindNumber ? kTypeNumber : kTypeDate);
        bool empty = false;
        double value = 0;
        // An empty source cell leaves the target cell as it is, so overwriting keeps the old
        // number or date there. Text columns do take over the empty text.
        if (!TypedValue(kind, src, sourceRow, &empty, &value) || empty)
            continue;  // checked before the import began
        // Rounds to the column's decimals: 3.14159 with 2 becomes 3.14. Dates are not rounded,
        // since their fraction is the time of day.
        if (kind == kKindNumber)
            value = QString::number(value, 'f', Digits(dst)).toDouble();
        target.SetCellNumber(dst, targetRow, 0, value);
    }
}

bool CImportSheetModel::Import(int first, int last)
{
    // Reset before the early returns, so a refused import does not show the result of an earlier
    // one.
    m_outcome = ImportOutcome{};
    m_outcome.overwrite = m_mode == kImportOverwrite;
    if (!m_target)
        return false;
    // Comes before InsertRows: one bad cell stops the import while the target is still unchanged.
    if (!CheckRange(first, last).empty())
        return false;
    // Only rows the source has: never its heading row.
    first = std::max(first, 1);
    last = std::min(last, LastSourceRow());
    GridCells& target = *m_target;
    const int start = ImportTarget::StartRow(target, m_mode);
    const int rowsBefore = target.GetRows(0);
    // Rows 3 to 7 give 5. Overwriting never adds rows: with 10 target rows and start 8 the count
    // drops to 2. The max() keeps the upper bound of the clamp below from going under 0.
    int count = std::max(0, last - first + 1);
    if (m_mode == kImportOverwrite)
        count = std::clamp(rowsBefore - start, 0, count);
    m_outcome.firstRow = start;
    // A count of 0 gives start - 1, an empty range; a failed insert reports the same.
    m_outcome.lastRow = start + count - 1;

    bool done = true;
    if (count > 0 && m_mode != kImportOverwrite) {
        // The whole block at once: the same rows as one row at a time.
        target.InsertRows(start, count, 0);
        // The row count tells whether the grid took the whole block; if not, no cell is written.
        done = target.GetRows(0) == rowsBefore + count;
    }
    if (done) {
        for (int k = 0; k < count; ++k)
            WriteRow(first + k, start + k, m_mode != kImportOverwrite);
        // Listed in the order of the source columns, so the target columns need not ascend.
        for (const auto& [src, dst] : m_map)
            if (src > 0 && dst > 0)
                m_outcome.columns.push_back(std::int16_t(dst));
    } else {
        m_outcome.lastRow = start - 1;
    }
    return done;
}
