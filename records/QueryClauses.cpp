/*
 * Turns the stored slots of a saved query into SQL pieces. BuildConditionClause reads the
 * condition rows, maps each slot's field to a column, and lets the slot's condition name choose
 * the builder for dates, texts or numbers; Append then joins the pieces, text and parameters in
 * step, so the placeholders match the values in order. BuildOrderClause does the same for the sort
 * slots, but without parameters. The two differ on a failed read: unreadable conditions select no
 * row, an unreadable sort order is merely left out.
 */
#include "records/QueryClauses.h"
#include "core/SystemForms.h"

#include "core/Periods.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace {

const QString kAnd = QStringLiteral(" AND ");
const QString kDayStart = QStringLiteral("00:00:00");
const QString kDayEnd = QStringLiteral("23:59:59");
constexpr int kDateKind = 3;
constexpr int kMonthsInYear = 12;
// Holds no placeholder, so it needs no parameters beside it.
const char* const kNoRows = "(1 = 0)";

// A column name cannot be bound as a parameter and has to go into the SQL text itself. Names like
// C_12 pass; 2nd, a name with a blank and an empty name do not.
bool IsPlainColumn(const QString& column)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(column).hasMatch();
}

CSql Empty() { return CSql(QString()); }

// Stamps are compared as text, which gives the order in time only because year, month, day and
// time are padded to a fixed width. Both ends belong to the range.
CSql Range(const QString& column, const QString& from, const QString& to)
{
    return CSql(QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(column), {from, to});
}

QString Stamp(const QDate& day, const QString& time) { return day.toString(QStringLiteral("yyyy-MM-dd ")) + time; }

// A limit of a date range as the record tables store dates; empty when it is no date.
QString NormalisedLimit(const QString& value)
{
    const QString text = value.trimmed();
    // The single-letter fields accept one or two digits, and the result is padded: 2024/3/5 9:07
    // becomes 2024-03-05 09:07:00. Unpadded, 2024-3-5 would sort after 2024-12-01.
    for (const char* format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy/M/d H:m:s", "yyyy/M/d H:m"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid())
            return dt.toString(kDatabaseTimeFormat);
    }
    // A date without a time stands for the start of its day.
    for (const char* format : {"yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return Stamp(d, kDayStart);
    }
    return QString();
}

void Append(CSql& clause, const CSql& part, const QString& separator)
{
    // An empty part adds neither text nor separator, so a skipped condition leaves no dangling
    // AND.
    if (part.m_text.isEmpty())
        return;
    if (!clause.m_text.isEmpty())
        clause.m_text += separator;
    clause.m_text += part.m_text;
    clause.m_params += part.m_params;
}

// The field's column in the field map, when it is one of the program's own.
QString ColumnOf(const QString& fieldMap, const QString& outerName)
{
    const QString column = GetFieldInnerName(fieldMap, outerName);
    return IsRecordColumnName(column) ? column : QString();
}

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A text bound as a value: an empty text stays the empty text, never null.
QVariant Bound(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

int ReadLeadingInt(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    // Tab to carriage return is the run of control characters that C's isspace accepts beside the
    // blank.
    while (i < n && (text[i] == QLatin1Char(' ') || (text[i] >= QLatin1Char('\t') && text[i] <= QLatin1Char('\r'))))
        ++i;
    bool negative = false;
    // At most one sign is taken: +-5 stops at the minus and gives 0.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    // One more than the largest int, so that -2147483648 can still be reached after the sign is
    // applied. Holding the value here at each digit also keeps the multiplication by ten inside 64
    // bits, however long the text is.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        value = std::min(limit, value * 10 + (text[i].unicode() - '0'));
        ++i;
    }
    if (negative)
        value = -value;
    // Brings the one extra step back into range: 2147483648 without a minus becomes 2147483647.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CSql BuildDateCondition(const QString& column, const QString& value1, const QString& value2)
{
    if (!IsPlainColumn(column))
        return Empty();
    if (value1 == QStringLiteral("=")) {
        // Read once, so both ends of the period come from the same day even if midnight passes
        // meanwhile.
        const QDate today = CurrentDateTime().date();
        if (value2 == QStringLiteral("本年"))
            return Range(column, Stamp(QDate(today.year(), 1, 1), kDayStart),
                         Stamp(QDate(today.year(), kMonthsInYear, DaysInMonth(today.year(), kMonthsInYear)), kDayEnd));
        // On 2024-02-10 this runs from 2024-02-01 00:00:00 to 2024-02-29 23:59:59.
        if (value2 == QStringLiteral("本月"))
            return Range(column, Stamp(QDate(today.year(), today.month(), 1), kDayStart),
                         Stamp(QDate(today.year(), today.month(), DaysInMonth(today.year(), today.month())), kDayEnd));
        if (value2 == QStringLiteral("本日"))
            return Range(column, Stamp(today, kDayStart), Stamp(today, kDayEnd));
        // 全部 has no branch of its own: like an unknown period name it ends here and sets no
        // condition.
        return Empty();
    }
    CSql condition = Empty();
    // The two limits are independent; when one cannot be read as a date, the other still applies.
    if (const QString from = NormalisedLimit(value1); !value1.isEmpty() && !from.isEmpty())
        Append(condition, CSql(QStringLiteral("%1 >= ?").arg(column), {from}), kAnd);
    if (const QString to = NormalisedLimit(value2); !value2.isEmpty() && !to.isEmpty())
        Append(condition, CSql(QStringLiteral("%1 <= ?").arg(column), {to}), kAnd);
    // Only a condition with text gets its parentheses. An empty pair would no longer count as
    // empty in Append and would break the statement.
    if (!condition.m_text.isEmpty())
        condition.m_text = QLatin1Char('(') + condition.m_text + QLatin1Char(')');
    return condition;
}

CSql BuildTextCondition(const QString& column, const QString& value1, const QString& value2)
{
    if (!IsPlainColumn(column))
        return Empty();
    // Bound matters for an empty value2: it finds the fields stored as empty text, while a null
    // parameter would equal nothing in SQL.
    if (value1 == QStringLiteral("="))
        return CSql(QStringLiteral("(%1 = ?)").arg(column), {Bound(value2)});
    // For ABC the pattern is %ABC%; an empty text gives %%, which matches any value that is not
    // null.
    const QString pattern = QLatin1Char('%') + value2 + QLatin1Char('%');
    if (value1 == QStringLiteral("包含"))
        return CSql(QStringLiteral("(%1 LIKE ?)").arg(column), {pattern});
    // A null column satisfies neither LIKE nor NOT LIKE, so such rows are missing from both
    // results.
    if (value1 == QStringLiteral("不包含"))
        return CSql(QStringLiteral("(%1 NOT LIKE ?)").arg(column), {pattern});
    return Empty();
}

double ReadLeadingNumber(const QString& text)
{
    // Money bounds keep their fen: the longest leading decimal number, as atof reads it.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    // Only the start of the text has to be a number: 12.5abc gives 12.5, and 1e3 gives 1.
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

CSql BuildNumberCondition(const QString& column, const QString& value1, const QString& value2)
{
    if (!IsPlainColumn(column))
        return Empty();
    // An empty (or blank) bound is no bound.
    const bool hasLow = !value1.trimmed().isEmpty();
    const bool hasHigh = !value2.trimmed().isEmpty();
    // BETWEEN includes both ends, so 10 and 20 find 10.00 and 20.00 too; a low bound above the
    // high one finds nothing.
    if (hasLow && hasHigh)
        return CSql(QStringLiteral("(%1 BETWEEN ? AND ?)").arg(column), {ReadLeadingNumber(value1), ReadLeadingNumber(value2)});
    // A single bound is exclusive: with only 20 given as the upper one, 19.99 matches and 20 does
    // not.
    if (hasHigh)
        return CSql(QStringLiteral("(%1 < ?)").arg(column), {ReadLeadingNumber(value2)});
    if (hasLow)
        return CSql(QStringLiteral("(%1 > ?)").arg(column), {ReadLeadingNumber(value1)});
    return Empty();
}

std::optional<std::vector<ConditionRow>> ReadConditionRows(const QString& table, int useWhere,
                                                           const QString& queryName, QString* error)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    std::vector<ConditionRow> rows;
    bool ok = query.prepare(QStringLiteral("SELECT CondName, OuterName, Value1, Value2 FROM %1 "
                                           "WHERE UseWhere = ? AND QueryName = ? ORDER BY ID")
                                .arg(CAdoDatabase::QuoteName(GetConditionTableName(table))));
    if (ok) {
        // Bound by position, so the order must follow the placeholders: UseWhere first, then
        // QueryName.
        query.addBindValue(useWhere);
        query.addBindValue(queryName);
        ok = query.exec();
    }
    while (ok && query.next())
        rows.push_back({Text(query.value(0)), Text(query.value(1)), Text(query.value(2)), Text(query.value(3))});
    // next() returns false at the end of the rows and on an error alike; only lastError tells them
    // apart. Without this test a list cut short would pass as complete. A query with no condition
    // rows is no failure and returns an empty list.
    if (!ok || query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

CSql BuildConditionClause(const QString& table, int useWhere, const QString& queryName)
{
    if (!theDatabase.Open())
        return Empty();
    QString error;
    const std::optional<std::vector<ConditionRow>> slots = ReadConditionRows(table, useWhere, queryName, &error);
    if (!slots) {
        // No filter at all, or half of one, would show rows the user filtered out.
        ShowMessage(QStringLiteral("读取查询条件失败,不显示任何记录:\n") + error, QString(), MB_ICONERROR);
        return CSql(QString::fromLatin1(kNoRows));
    }

    const QString fieldMap = GetFieldMapTableName(table);
    CSql clause = Empty();
    for (const ConditionRow& slot : *slots) {
        if (slot.condName.isEmpty() || slot.outerName.isEmpty())
            continue;
        const QString column = ColumnOf(fieldMap, slot.outerName);
        if (column.isEmpty())
            continue;
        // The name decides which builder reads the two values; a name not listed below adds
        // nothing.
        const QString& name = slot.condName;
        if (name == QStringLiteral("PrintCond") || name == QStringLiteral("BlankoutCond"))
            Append(clause, CSql(QStringLiteral("(%1 = ?)").arg(column), {Bound(slot.value2)}), kAnd);
        else if (name == QStringLiteral("SaveDateCond") || name == QStringLiteral("PrintDateCond") ||
                 name == QStringLiteral("DateCond1") || name == QStringLiteral("DateCond2"))
            Append(clause, BuildDateCondition(column, slot.value1, slot.value2), kAnd);
        else if (name == QStringLiteral("StrCond1") || name == QStringLiteral("StrCond2"))
            Append(clause, BuildTextCondition(column, slot.value1, slot.value2), kAnd);
        else if (name == QStringLiteral("NumCond1") || name == QStringLiteral("NumCond2"))
            Append(clause, BuildNumberCondition(column, slot.value1, slot.value2), kAnd);
    }
    return clause;
}

CSql BuildOrderClause(const QString& table, int useWhere, const QString& queryName)
{
    if (!theDatabase.Open())
        return Empty();
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT OuterName, Rule FROM %1 WHERE UseWhere = ? AND QueryName = ? ORDER BY ID")
                           .arg(CAdoDatabase::QuoteName(GetSortTableName(table)))))
        return Empty();
    query.addBindValue(useWhere);
    query.addBindValue(queryName);
    if (!query.exec())
        return Empty();
    std::vector<std::pair<QString, QString>> slots;
    // The slots are copied out and the query is finished before the field map lookups below, so no
    // read is left open during them.
    while (query.next())
        slots.emplace_back(Text(query.value(0)), Text(query.value(1)));
    // A list read only in part is dropped whole, rather than sorting by some of the chosen keys.
    if (query.lastError().isValid())
        return Empty();
    query.finish();

    const QString fieldMap = GetFieldMapTableName(table);
    QStringList keys;
    for (const auto& [outerName, rule] : slots) {
        if (outerName.isEmpty())
            continue;
        const QString column = ColumnOf(fieldMap, outerName);
        if (column.isEmpty())
            continue;
        // An empty rule sorts ascending like 升序; any other text sorts descending.
        const QString direction =
            rule.isEmpty() || rule == QStringLiteral("升序") ? QStringLiteral("ASC") : QStringLiteral("DESC");
        // A date field gives three keys in the same direction, year, month and day. Two rows of
        // the same day tie on all three, so the next slot decides between them.
        if (GetFieldCustomTypeByName(fieldMap, outerName) == kDateKind) {
            // By calendar day; the time of day takes no part.
            for (const char* part : {"%Y", "%m", "%d"})
                keys << QStringLiteral("strftime('%1', %2) %3").arg(QLatin1String(part), column, direction);
        } else {
            keys << column + QLatin1Char(' ') + direction;
        }
    }
    // ORDER BY without a key would be invalid SQL, so the whole clause stays empty.
    if (keys.isEmpty())
        return Empty();
    return CSql(QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", ")));
}
