/*
 * Turns the open bill's parts into lists of searchable fields, keeps named queries as text files,
 * and runs a query over the record grid. The constructor sorts the form's parts into ordinary and
 * date fields once, while numeric and password checks look the part up in the form again by name.
 * Settings travel as one RecordQuerySettings: LoadQuery and SaveQuery pass it through
 * ParseQueryText and FormatQueryText, which must agree on line order, and Search applies it row by
 * row through TestCondition. The form is held by reference, so it must outlive the model.
 */
#include "records/CRecordQueryModel.h"
#include "core/SystemForms.h"

#include "controls/grid/GridCells.h"
#include "view/GridColumns.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/Geometry.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <vector>

const QString CRecordQueryModel::kRecordDateField = QStringLiteral("记录日期");
const QString CRecordQueryModel::kRecordSheetName = QStringLiteral("打印记录");
const QString CRecordQueryModel::kNewQueryPrefix = QStringLiteral("新查询");

namespace {

constexpr int kSheet = 0;
constexpr int kLabelCol = 0;
constexpr int kHeadingRow = 0;
constexpr int kVoidMarkCol = 1;
constexpr int kCellNumber = 2;  // GetCellValueKind
constexpr int kPasteAll = 0;
// The background the record grid gives void bills.
const QString kTotalsLabel = QStringLiteral("汇总");
// Query names are file names; this keeps them well inside any file system's limit.
constexpr int kMaxQueryNameLength = 60;
// Separates lines both when a query is written and when it is read, so the two sides cannot drift
// apart.
const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kQueryLines = 13;

// The last column whose heading is name exactly; -1 when none.
int LastColumnNamed(const GridCells& grid, const QString& name)
{
    // The loop does not stop at a hit: with the same heading in columns 2 and 5 the result is 5.
    int found = -1;
    for (int c = 0; c < grid.GetCols(kSheet); ++c)
        if (grid.GetCellText(c, kHeadingRow, kSheet) == name)
            found = c;
    return found;
}

int FirstColumnNamed(const GridCells& grid, const QString& name)
{
    for (int c = 0; c < grid.GetCols(kSheet); ++c)
        if (grid.GetCellText(c, kHeadingRow, kSheet) == name)
            return c;
    return -1;
}

// A number as "%f" shows it, text as it is.
QString CellValue(const GridCells& grid, int col, int row)
{
    // A number goes through six decimals, so 12.5 becomes "12.500000". For a numeric field
    // TestCondition turns the text back into a number, which makes a cell of 0.30000000000000004
    // equal to a condition of 0.3.
    if (grid.GetCellValueKind(col, row, kSheet) == kCellNumber)
        return QString::asprintf("%f", grid.GetCellNumber(col, row, kSheet));
    return grid.GetCellText(col, row, kSheet);
}

// A file title of the query folder: a name that would leave the folder or
// name no file is refused rather than written elsewhere.
bool IsFileTitle(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}  // namespace

CRecordQueryModel::CRecordQueryModel(const CFormDoc& form, QString queryFolder)
    : m_form(form), m_folder(std::move(queryFolder))
{
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        // The payment password is never offered as a filter.
        if (!part || !IsRecordedObject(*part) || part->m_nType == kKindPassword)
            continue;
        (part->m_nType == kKindDate ? m_dateFields : m_fields) << part->m_strName;
    }
    // Added after the form's own date parts, so the date list has an entry even for a bill without
    // any.
    m_dateFields << kRecordDateField;
}

const QStringList& CRecordQueryModel::NumericOperators()
{
    static const QStringList ops{">", "=", "<", ">=", "<=", "<>"};
    return ops;
}

const QStringList& CRecordQueryModel::TextOperators()
{
    static const QStringList ops{"=", QStringLiteral("包含"), QStringLiteral("不包含")};
    return ops;
}

QStringList CRecordQueryModel::SavedQueryNames() const
{
    QStringList names;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // Cuts the four characters of ".txt"; a missing folder simply gives an empty list.
    for (const QFileInfo& file : files)
        names << file.fileName().chopped(4);
    return names;
}

QString CRecordQueryModel::ProposedQueryName() const
{
    int largest = 0;
    // Takes the highest number in use and does not fill gaps: with 新查询2 and 新查询7 saved the
    // proposal is 新查询8, and with none saved it is 新查询1.
    for (const QString& title : SavedQueryNames())
        if (title.startsWith(kNewQueryPrefix))
            largest = std::max(largest, TextToInt(title.mid(kNewQueryPrefix.size())));
    return kNewQueryPrefix + QString::number(largest + 1);
}

bool CRecordQueryModel::IsNumericField(const QString& field) const
{
    const CDesignObject* part = m_form.FindObject(field);
    if (!part)
        return false;
    if (part->m_nType == kKindCurrency)
        return true;
    // The type check must come before the cast, since only an edit part has m_bNumeric.
    if (part->m_nType == kKindEdit)
        return static_cast<const CDesignEdit*>(part)->m_bNumeric != 0;
    return false;
}

bool CRecordQueryModel::IsPaymentPassword(const QString& field) const
{
    const CDesignObject* part = m_form.FindObject(field);
    return part && part->m_nType == kKindPassword;
}

bool CRecordQueryModel::OperatorsFor(const QString& field, QStringList& operators) const
{
    if (!m_form.FindObject(field))
        return false;
    operators = IsNumericField(field) ? NumericOperators() : TextOperators();
    return true;
}

QString CRecordQueryModel::QueryPath(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".txt");
}

RecordQuerySettings CRecordQueryModel::ParseQueryText(const QString& text)
{
    QStringList lines = text.split(kLineEnd);
    // split returns one piece more than there are line ends, even for an empty text. Short files
    // are then padded with empty lines, so the fixed indexes below stay in range.
    lines.removeLast();  // text after the last line end is no line
    while (lines.size() < kQueryLines)
        lines << QString();
    RecordQuerySettings s;
    for (int i = 0; i < 3; ++i)
        s.conditions[size_t(i)] = {lines[3 * i], lines[3 * i + 1], lines[3 * i + 2]};
    s.dateField = lines[9];
    const int from = TextToInt(lines[10]);
    const int to = TextToInt(lines[11]);
    // There is no separate line for the date switch: day 0 means off. If either day is 0, the
    // filter is off and both days keep their default 0.
    s.dateFilter = from != 0 && to != 0;
    if (s.dateFilter) {
        s.fromDay = from;
        s.toDay = to;
    }
    s.includeVoid = TextToInt(lines[12]) != 0;
    return s;
}

QByteArray CRecordQueryModel::FormatQueryText(const RecordQuerySettings& s)
{
    QStringList lines;
    // Three conditions of three lines and the four lines after them make the thirteen that
    // ParseQueryText expects, in the same order.
    for (const RecordQueryCondition& c : s.conditions)
        lines << c.field << c.op << c.value;
    lines << s.dateField << QString::number(s.dateFilter ? s.fromDay : 0)
          << QString::number(s.dateFilter ? s.toDay : 0) << QString::number(s.includeVoid ? 1 : 0);
    QString text;
    for (const QString& line : lines)
        text += line + kLineEnd;
    return ToGb18030(text);
}

bool CRecordQueryModel::LoadQuery(const QString& name, RecordQuerySettings& settings) const
{
    if (!IsFileTitle(name))
        return false;
    QFile file(QueryPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Settings are assigned only here, so a refused name or an unopened file leaves the caller's
    // values as they were.
    settings = ParseQueryText(FromGb18030(file.read(kMaxQueryFileBytes)));
    return true;
}

bool CRecordQueryModel::SaveQuery(const QString& name, const RecordQuerySettings& settings) const
{
    if (!IsFileTitle(name))
        return false;
    // Creates the folder for the first saved query; if that fails, opening the file below fails
    // too.
    QDir().mkpath(m_folder);
    QSaveFile file(QueryPath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = FormatQueryText(settings);
    // The old file is replaced only by commit. A short write or failed flush stops the chain
    // before it, and the QSaveFile then drops its temporary file.
    return file.write(text) == text.size() && file.flush() && file.commit();
}

int CRecordQueryModel::FindEntryStartingWith(const QStringList& entries, const QString& text)
{
    // Every string starts with the empty text, so without this check entry 0 would be picked.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString CRecordQueryModel::QueryNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("查询名不能为空");
    if (name == kRecordSheetName)
        return QStringLiteral("不能用\"") + kRecordSheetName + QStringLiteral("\"作为查询名,请另取查询名");
    const QString unsafe = QStringLiteral("查询名只能由汉字、字母、数字、空格和_-.()组成，不能以\".\"开头，"
                                          "最多%1个字，请另取查询名")
                               .arg(kMaxQueryNameLength);
    if (name.size() > kMaxQueryNameLength || name.startsWith(QLatin1Char('.')))
        return unsafe;
    // Stricter than IsFileTitle, which only rules out leaving the folder: "a:b" passes there but
    // is refused here. Characters outside the basic plane are refused as well, because their
    // surrogate halves are not letters.
    for (const QChar ch : name) {
        const bool safe = ch.isLetterOrNumber() || ch == QLatin1Char(' ') ||
                          QStringLiteral("_-.()（）").contains(ch);
        if (!safe)
            return unsafe;
    }
    return QString();
}

bool CRecordQueryModel::TestCondition(const QString& field, const QString& cellValue, const QString& op,
                                      const QString& conditionValue) const
{
    // The field decides how values compare, not the cell. A column whose heading is no part of the
    // form is compared as text, where only the three text operators match.
    if (IsNumericField(field)) {
        const double a = TextToDouble(cellValue);
        const double b = TextToDouble(conditionValue);
        if (op == QStringLiteral(">")) return a > b;
        if (op == QStringLiteral("=")) return a == b;
        if (op == QStringLiteral("<")) return a < b;
        if (op == QStringLiteral(">=")) return a >= b;
        if (op == QStringLiteral("<=")) return a <= b;
        if (op == QStringLiteral("<>")) return a != b;
        return false;
    }
    if (op == QStringLiteral("=")) return cellValue == conditionValue;
    // An empty condition value is contained in every text, so 包含 then accepts each row and 不包含
    // rejects each one.
    if (op == QStringLiteral("包含")) return cellValue.contains(conditionValue);
    if (op == QStringLiteral("不包含")) return !cellValue.contains(conditionValue);
    // An unknown or empty operator matches nothing, so a condition with a field but no operator
    // empties the result.
    return false;
}

int CRecordQueryModel::Search(GridCells& recordGrid, GridCells& resultGrid,
                              const RecordQuerySettings& s) const
{
    const int cols = recordGrid.GetCols(kSheet);
    // Each search starts from an empty result, so a second 确定 lists no row twice.
    resultGrid.SetCols(cols, kSheet);
    // Row 0 alone remains, which drops the matches of an earlier search.
    resultGrid.SetRows(1, kSheet);
    // Row 0 is the heading, so a grid of 10 rows ends at row 9, or at row 8 when row 9 is the
    // totals row.
    int lastRow = recordGrid.GetRows(kSheet) - 1;
    if (lastRow >= 1 && recordGrid.GetCellText(kLabelCol, lastRow, kSheet) == kTotalsLabel)
        --lastRow;

    struct Applied {
        int col;
        const RecordQueryCondition* condition;
    };
    // Resolves each condition to its column once, before the rows are read. The entries point into
    // s.conditions, which outlives this vector.
    std::vector<Applied> applied;
    for (const RecordQueryCondition& c : s.conditions) {
        // The field lists leave the payment password out, but a query file can still name it, so
        // it is skipped here too.
        if (c.field.isEmpty() || IsPaymentPassword(c.field))
            continue;
        const int col = LastColumnNamed(recordGrid, c.field);
        // A condition whose column is missing is dropped and does not restrict the search, unlike
        // a missing date column, which matches no row.
        if (col >= 0)
            applied.push_back({col, &c});
    }
    const int dateCol = s.dateFilter ? FirstColumnNamed(recordGrid, s.dateField) : -1;
    // The days may come in either order: from 45100 to 45000 searches 45000 to 45100.
    const int lowDay = std::min(s.fromDay, s.toDay);
    const int highDay = std::max(s.fromDay, s.toDay);

    // Both grids work on sheet 0 during the loop and get their former sheets back after it, so a
    // return added in between would leave them switched.
    const int recordSheet = recordGrid.GetCurrentSheet();
    const int resultSheet = resultGrid.GetCurrentSheet();
    recordGrid.SetCurrentSheet(kSheet);
    resultGrid.SetCurrentSheet(kSheet);
    int matches = 0;
    for (int r = 1; r <= lastRow; ++r) {
        // A void bill is known only by the back colour of column 1; the cell gives a palette
        // index, which is resolved to a colour before comparing.
        if (!s.includeVoid &&
            recordGrid.GetPaletteColor(recordGrid.GetCellBackColor(kVoidMarkCol, r, kSheet)) == kVoidBillColor)
            continue;
        bool match = true;
        for (const Applied& a : applied) {
            if (!TestCondition(a.condition->field, CellValue(recordGrid, a.col, r), a.condition->op,
                               a.condition->value)) {
                match = false;
                break;
            }
        }
        if (match && s.dateFilter) {
            // A date is compared as a whole day number; a cell without one, or
            // a date field without a column, is outside every range.
            if (dateCol < 0 || recordGrid.GetCellValueKind(dateCol, r, kSheet) != kCellNumber) {
                match = false;
            } else {
                // Dropping the time of day keeps the whole last day in range: 45100.75 counts as
                // 45100 and passes an upper limit of 45100.
                const double day = std::floor(recordGrid.GetCellNumber(dateCol, r, kSheet));
                match = day >= lowDay && day <= highDay;
            }
        }
        if (!match)
            continue;
        ++matches;
        // Each match goes in at row 1 and pushes earlier ones down, so matches in rows 2, 5 and 9
        // end up as 9, 5, 2.
        resultGrid.InsertRows(1, 1, kSheet);
        // Column 0 is not copied. With no other column the range would run backwards, so nothing
        // is pasted, yet the row still counts as a match.
        if (cols > 1) {
            recordGrid.Model().CopyRange(Grid::Range{1, r, cols - 1, r}, kSheet);
            resultGrid.Model().PasteRange(1, 1, kSheet, kPasteAll);
        }
    }
    recordGrid.SetCurrentSheet(recordSheet);
    resultGrid.SetCurrentSheet(resultSheet);

    // Payment passwords never leave the record grid readable.
    for (int c = 1; c < cols; ++c) {
        // The copy keeps column positions, so the record grid's heading also identifies the result
        // column. This must run after all rows are pasted; empty cells stay empty and get no mask.
        if (!IsPaymentPassword(recordGrid.GetCellText(c, kHeadingRow, kSheet)))
            continue;
        for (int r = 1; r < resultGrid.GetRows(kSheet); ++r)
            if (!resultGrid.GetCellText(c, r, kSheet).isEmpty() ||
                resultGrid.GetCellValueKind(c, r, kSheet) != 0)
                resultGrid.SetCellText(c, r, kSheet, kPasswordMask);
    }
    return matches;
}
