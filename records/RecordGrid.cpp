/*
 * Carries rows both ways between database tables and sheet 0 of a grid, with QueryColumns as the
 * shared map from grid column k + 1 to entry k. LoadQueryColumns fills that map, SetupGridHeader
 * turns its names into headings, and FillGridFromTable appends the data rows. The latter two must
 * run in this order, since setting the header cuts the sheet back to one row. InsertRecordRow and
 * UpdateRecordRow go the other way through TakeRow, which checks the headings against the map; the
 * record's ID travels in the hidden text of column 0.
 */
#include "records/RecordGrid.h"
#include "core/SystemForms.h"

#include "controls/grid/GridCells.h"
#include "core/SqlConnections.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
constexpr int kLabelColumn = 0;
constexpr int kSuffixLength = 4;   // "_num", "_str"
// Day numbers at or below this are no date (30 December 1899, 02:24).
constexpr double kEmptyDateLimit = 0.1;

// Value types of grid cells by field kind.
constexpr int kCellNumber = 1;
constexpr int kCellMoney = 2;
constexpr int kCellDate = 3;
constexpr int kCellText = 7;
constexpr int kMoneyDigits = 2;
constexpr int kMoneyOption = 1;

bool HasNameSuffix(const QString& name)
{
    return name.endsWith(QStringLiteral("_num")) || name.endsWith(QStringLiteral("_str"));
}

QString Quoted(const QString& name) { return CAdoDatabase::QuoteName(name); }

// Tries the database's own time format first, then ISO date and time, then a bare ISO date taken
// as midnight. Text that fits none gives an invalid value, which PutValue shows as an empty cell.
QDateTime ReadStoredDate(const QVariant& v)
{
    const QString text = v.toString();
    QDateTime dt = QDateTime::fromString(text, kDatabaseTimeFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    return dt;
}

// Sets the cell's type and digits before looking at the value, so a null leaves an empty cell that
// still has the field's format. An entry without a field has kind 0, matches no case and leaves
// its cell untouched.
void PutValue(GridCells& grid, int col, int row, int kind, int digits, const QVariant& v)
{
    switch (kind) {
    case kFieldText:
        grid.SetCellNumType(col, row, kSheet, kCellText);
        grid.SetCellTextAlt(col, row, kSheet, v.isNull() ? QString() : v.toString());
        break;
    case kFieldNumber:
        grid.SetCellNumType(col, row, kSheet, kCellNumber);
        grid.SetCellNumberDigits(col, row, kSheet, digits);
        if (!v.isNull())
            grid.SetCellNumberAlt(col, row, kSheet, v.toDouble());
        break;
    case kFieldMoney:
        grid.SetCellNumType(col, row, kSheet, kCellMoney);
        grid.SetCellMoneyDigits(col, row, kSheet, kMoneyDigits);
        grid.SetCellMoneyOption(col, row, kSheet, kMoneyOption);
        if (!v.isNull())
            grid.SetCellNumberAlt(col, row, kSheet, v.toDouble());
        break;
    case kFieldDate: {
        grid.SetCellNumType(col, row, kSheet, kCellDate);
        if (v.isNull())
            break;
        const QDateTime dt = ReadStoredDate(v);
        if (!dt.isValid())
            break;
        const double day = ToOleDate(dt);
        // Midnight of 30 December 1899 is day 0 and would otherwise appear as a date; it and
        // everything before 02:24 that day stay empty.
        if (day > kEmptyDateLimit)
            grid.SetCellNumberAlt(col, row, kSheet, day);
        break;
    }
    default: break;
    }
}

struct TakenColumn {
    QString column;
    QVariant value;
};

// The columns of a grid row to write, with their bound values; false (and a
// message) when a number cell holds no number.
bool TakeRow(GridCells& grid, const QueryColumns& columns, const std::vector<std::int16_t>& gridColumns, int row,
             std::vector<TakenColumn>& taken)
{
    for (const std::int16_t c : gridColumns) {
        // Grid column 3 shows entry 2. Column 0, the label, gives -1 and is passed over, as is a
        // column beyond the map.
        const int entry = c - 1;
        if (entry < 0 || entry >= columns.Count())
            continue;
        // Joins what SetupGridHeader split: the text "Amount" and the hidden "_num" give
        // "Amount_num" again. If the heading was changed since, the entry no longer describes the
        // column and nothing is taken from it.
        const QString heading = grid.GetCellText(c, kHeadingRow, kSheet) + grid.GetCellTag(c, kHeadingRow, kSheet);
        if (heading != columns.outerNames[entry])
            continue;
        const QString column = columns.innerNames.value(entry);
        if (column.isEmpty())
            continue;
        // Stays a null variant unless a case sets it, so an empty date or number is bound as SQL
        // NULL.
        QVariant value;
        switch (columns.kinds[std::size_t(entry)]) {
        case kFieldDate: {
            // An empty date reads as day 0; it stays no date.
            const double day = grid.GetCellNumber(c, row, kSheet);
            if (grid.GetCellValueKind(c, row, kSheet) != 0 && day > kEmptyDateLimit) {
                const QDateTime dt = FromOleDate(day);
                if (dt.isValid())
                    value = dt.toString(kDatabaseTimeFormat);
            }
            break;
        }
        case kFieldNumber:
        case kFieldMoney: {
            // Reads the text rather than the cell's number, so that something like "12a" is
            // noticed and refused instead of being stored as a number. Returning false gives up
            // the entire row; both callers then write nothing of it.
            const QString text = grid.GetCellText(c, row, kSheet).trimmed();
            if (text.isEmpty())
                break;
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok) {
                ShowMessage(QStringLiteral("“%1”不是有效的数字。").arg(text));
                return false;
            }
            value = number;
            break;
        }
        default: {
            // An empty position is the empty text, not null.
            const QString text = grid.GetCellText(c, row, kSheet);
            value = text.isNull() ? QStringLiteral("") : text;
            break;
        }
        }
        taken.push_back({column, value});
    }
    return true;
}

} // namespace

CSql QueryColumnsCondition(const QString& queryName, int useWhere)
{
    return CSql(QStringLiteral("QueryName = ? AND UseWhere = ? AND IsDisp = 1"), {queryName, useWhere});
}

// Works in three passes: read all rows, place them by DispOrder, then look up each placed name in
// the field map. The row count has to be known before placing, because it sets both the number of
// entries and the highest DispOrder accepted.
void LoadQueryColumns(const QString& table, const CSql& condition, QueryColumns& columns)
{
    if (!theDatabase.Open())
        return;
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT OuterName, DispOrder, ColWidth FROM %1 WHERE %2")
                            .arg(Quoted(GetQueryTableName(table)), condition.m_text);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& v : condition.m_params)
            query.addBindValue(v);
        ok = query.exec();
    }
    struct Row {
        QString outerName;
        int dispOrder;
        int width;
    };
    std::vector<Row> rows;
    while (ok && query.next())
        rows.push_back({query.value(0).toString(), int(std::int16_t(query.value(1).toInt())), query.value(2).toInt()});
    // lastError also catches a failure that ended the reading early. Up to here columns is
    // unchanged, so a partial result is not passed on.
    if (!ok || query.lastError().isValid()) {
        ShowMessage(DescribeSqlError(query.lastError()));
        return;
    }
    const int start = columns.Count();
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        columns.outerNames << QString();
        columns.innerNames << QString();
        columns.kinds.push_back(0);
        columns.digits.push_back(0);
        columns.widths.push_back(-1);
    }
    // With three rows of DispOrder 1, 3 and 4, n is 3: entries 0 and 2 are filled, entry 1 stays
    // blank and the third row is dropped. Of two rows with the same order the one read later wins.
    for (const Row& r : rows) {
        // A DispOrder beyond the loaded rows has no entry to go to.
        if (r.outerName.isEmpty() || r.dispOrder < 1 || r.dispOrder > n)
            continue;
        columns.outerNames[start + r.dispOrder - 1] = r.outerName;
        columns.widths[std::size_t(start + r.dispOrder - 1)] = std::int16_t(r.width);
    }
    const QString fieldMap = GetFieldMapTableName(table);
    for (int k = start; k < columns.Count(); ++k) {
        const QString& name = columns.outerNames[k];
        if (name.isEmpty())
            continue;
        columns.innerNames[k] = GetFieldInnerName(fieldMap, name);
        columns.kinds[std::size_t(k)] = std::int16_t(GetFieldCustomTypeByName(fieldMap, name));
        columns.digits[std::size_t(k)] = std::int16_t(GetFieldDigitNumByName(fieldMap, name));
    }
}

void SetupGridHeader(GridCells& grid, const QStringList& outerNames, const std::vector<std::int16_t>& widths,
                     int useWidths)
{
    const int n = int(outerNames.size());
    grid.SetCols(n + 1, kSheet);
    grid.SetRows(1, kSheet);
    if (useWidths) {
        for (int k = 0; k < n && k < int(widths.size()); ++k) {
            if (widths[std::size_t(k)] != -1)
                grid.SetColWidth(1, widths[std::size_t(k)], k + 1, kSheet);
        }
    }
    for (int k = 0; k < n; ++k) {
        QString heading = outerNames[k];
        // "Amount_num" shows as "Amount" with "_num" hidden behind it; TakeRow needs both parts to
        // recognise the column.
        if (HasNameSuffix(heading)) {
            grid.SetCellTag(k + 1, kHeadingRow, kSheet, heading.right(kSuffixLength));
            heading.chop(kSuffixLength);
        }
        grid.SetCellText(k + 1, kHeadingRow, kSheet, heading);
    }
}

void FillGridFromTable(GridCells& grid, const QString& table, const QueryColumns& columns, const CSql& condition,
                       const CSql& ordering)
{
    bool anyColumn = false;
    // ID comes first, so the value of entry i is at index i + 1 of each result row.
    QStringList list{QStringLiteral("ID")};
    for (const QString& inner : columns.innerNames) {
        anyColumn = anyColumn || !inner.isEmpty();
        // An entry without a column keeps its place with nothing in it.
        list << (inner.isEmpty() ? QStringLiteral("NULL") : Quoted(inner));
    }
    if (!anyColumn || !theDatabase.Open())
        return;
    // An empty condition becomes one that holds for each row, which keeps the WHERE valid. The
    // ordering text is appended as it stands, so it has to bring its own ORDER BY.
    const QString where = condition.m_text.isEmpty() ? QStringLiteral("1 = 1") : condition.m_text;
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    bool ok = query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                                .arg(list.join(QStringLiteral(", ")), Quoted(table), where, ordering.m_text));
    if (ok) {
        // Condition before ordering, as their marks stand in the statement.
        for (const QVariant& v : condition.m_params + ordering.m_params)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok) {
        ShowMessage(DescribeSqlError(query.lastError()));
        return;
    }
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList values;
        for (int i = 0; i <= columns.Count(); ++i)
            values << query.value(i);
        rows.push_back(std::move(values));
    }
    // If reading broke off, the rows read before that are still shown, followed by the message.
    const bool failed = query.lastError().isValid();
    // A grid with just its heading has one row, so three records go to rows 1 to 3; a second call
    // continues at row 4.
    const int first = grid.GetRows(kSheet);
    if (!rows.empty()) {
        grid.SetRows(first + int(rows.size()), kSheet);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int row = first + int(k);
            grid.SetCellTag(kLabelColumn, row, kSheet, QString::number(rows[k][0].toLongLong()));
            for (int i = 0; i < columns.Count(); ++i)
                PutValue(grid, i + 1, row, columns.kinds[std::size_t(i)], columns.digits[std::size_t(i)], rows[k][i + 1]);
        }
    }
    if (failed)
        ShowMessage(DescribeSqlError(query.lastError()));
}

int InsertRecordRow(const QString& table, GridCells& grid, const QueryColumns& columns,
                    const std::vector<std::int16_t>& gridColumns, int row)
{
    std::vector<TakenColumn> taken;
    if (!TakeRow(grid, columns, gridColumns, row, taken) || taken.empty() || !theDatabase.Open())
        return -1;
    QStringList names, marks;
    QVariantList values;
    for (const TakenColumn& t : taken) {
        names << Quoted(t.column);
        marks << QStringLiteral("?");
        values << t.value;
    }
    if (theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(Quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                 values),
                            true) != 0)
        return -1;
    // The new row's own key, read on the same connection.
    bool ok = false;
    // SQLite reports the latest insert of this connection, so no other insert may come between the
    // two statements.
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt(&ok);
    if (!ok || id <= 0)
        return -1;
    // The label gets the ID at once, so a caller that rolls back must clear it again, as
    // WriteImportedRows does.
    grid.SetCellTag(kLabelColumn, row, kSheet, QString::number(id));
    return id;
}

int UpdateRecordRow(const QString& table, GridCells& grid, const QueryColumns& columns,
                    const std::vector<std::int16_t>& gridColumns, int row)
{
    std::vector<TakenColumn> taken;
    if (!TakeRow(grid, columns, gridColumns, row, taken) || taken.empty() || !theDatabase.Open())
        return 0;
    // The label's hidden text was set by FillGridFromTable or InsertRecordRow; a row without a
    // positive ID there has no record to overwrite.
    const int id = ReadLeadingInt(grid.GetCellTag(kLabelColumn, row, kSheet));
    if (id <= 0)
        return 0;
    QStringList sets;
    QVariantList values;
    for (const TakenColumn& t : taken) {
        sets << Quoted(t.column) + QStringLiteral(" = ?");
        values << t.value;
    }
    // The ID is bound last because its mark follows those of the SET list.
    values << id;
    return theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                                        .arg(Quoted(table), sets.join(QStringLiteral(", "))),
                                    values),
                               true) == 0
               ? 1
               : 0;
}

// Looks for the exact name first, then, for a heading without suffix, for the recorded "_str"
// field and last the recorded "_num" field. kind is left unchanged when nothing is found.
QString GetColumnForHeading(const QString& fieldMap, const QString& heading, int& kind)
{
    if (!theDatabase.Open())
        return QString();
    const auto lookUp = [&](const QString& name, bool recordedOnly) {
        QSqlQuery query(theDatabase.GetConnection());
        query.setForwardOnly(true);
        // If several rows bear the name, the lowest DispOrder decides. A query that fails looks
        // the same to the caller as a name not found.
        query.prepare(QStringLiteral("SELECT InnerName, CustomType FROM %1 WHERE OuterName = ?%2 ORDER BY DispOrder LIMIT 1")
                          .arg(Quoted(fieldMap), recordedOnly ? QStringLiteral(" AND IsRecording = 1") : QString()));
        query.addBindValue(name);
        if (query.exec() && query.next())
            return std::pair{query.value(0).toString(), query.value(1).toInt()};
        return std::pair{QString(), 0};
    };
    if (const auto [column, type] = lookUp(heading, false); !column.isEmpty()) {
        kind = type;
        return column;
    }
    if (!HasNameSuffix(heading)) {
        if (const auto [column, type] = lookUp(AppendStrSuffix(heading), true); !column.isEmpty()) {
            // The suffix decides the kind here, not the CustomType that was read.
            kind = kFieldText;
            return column;
        }
        if (const auto [column, type] = lookUp(AppendNumSuffix(heading), true); !column.isEmpty()) {
            kind = kFieldNumber;
            return column;
        }
    }
    return QString();
}
