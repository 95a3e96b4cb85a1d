/*
 * Holds the choices for an import and carries it out: open a database, choose a table, pair
 * entries, then import. Each step clears what depended on the one before, and the cancelled flag
 * is renewed by every read so the caller can tell a stopped read from an error.
 */
#include "records/CImportDatabaseModel.h"

#include "controls/grid/GridCells.h"

#include <algorithm>

namespace {

constexpr int kTypeText = 7;

}  // namespace

QStringList CImportDatabaseModel::TargetEntries() const
{
    return m_target ? ImportTarget::Headings(*m_target) : QStringList();
}

bool CImportDatabaseModel::OpenDatabase(const QString& path, QString* error)
{
    // Opened in a local object, so a failure leaves m_db and its tables alone. The watcher is
    // copied over first, because the move below replaces the whole object.
    AccessDatabase opened;
    opened.SetWatcher(m_db.GetWatcher());
    m_cancelled = false;
    if (!opened.Open(path, error)) {
        m_cancelled = opened.Cancelled();
        return false;
    }
    m_db = std::move(opened);
    m_tables = m_db.TableNames();
    m_table.clear();
    m_fields.clear();
    m_pairs.clear();
    return true;
}

bool CImportDatabaseModel::ChooseTable(const QString& table, QString* error)
{
    // Pairs name fields by their place in the table: another table's fields
    // would sit at those places, so the pairs go with the table.
    m_pairs.clear();
    m_table.clear();
    m_fields.clear();
    const std::optional<QStringList> fields = m_db.Fields(table, error);
    m_cancelled = m_db.Cancelled();
    if (!fields)
        return false;
    m_table = table;
    m_fields = *fields;
    return true;
}

QStringList CImportDatabaseModel::FieldEntries() const
{
    QStringList entries{QStringLiteral("(无)")};
    entries += m_fields;
    return entries;
}

void CImportDatabaseModel::Pair(int targetEntry, int fieldEntry)
{
    if (targetEntry < 0)
        return;
    // With three fields, entries 1 to 3 make a pair, while 0 or 4 removes it.
    if (fieldEntry <= 0 || fieldEntry > m_fields.size())
        m_pairs.erase(targetEntry);
    else
        m_pairs[targetEntry] = fieldEntry;
}

int CImportDatabaseModel::FieldOf(int targetEntry) const
{
    const auto it = m_pairs.find(targetEntry);
    return it == m_pairs.end() ? 0 : it->second;
}

bool CImportDatabaseModel::Import(QString* error)
{
    m_outcome = ImportOutcome{};
    m_outcome.overwrite = m_mode == kImportOverwrite;
    if (!m_target || m_table.isEmpty()) {
        *error = QStringLiteral("请先选择数据表。");
        return false;
    }
    const std::optional<AccessDatabase::Table> table = m_db.Read(m_table, error);
    m_cancelled = m_db.Cancelled();
    if (!table)
        return false;
    // The table is read again here and may have changed since it was chosen. Names and order must
    // both match, as pairs hold positions.
    if (table->fields != m_fields) {
        *error = QStringLiteral("数据表“%1”的字段已经改变，请重新选择数据表。").arg(m_table);
        return false;
    }

    GridCells& target = *m_target;
    const int start = ImportTarget::StartRow(target, m_mode);
    const int rowsBefore = target.GetRows(0);
    int count = int(table->records.size());
    // Overwriting adds no rows: with 10 rows, start 3 and 20 records, only the first 7 records are
    // written.
    if (m_mode == kImportOverwrite)
        count = std::clamp(rowsBefore - start, 0, count);
    if (count > 0 && m_mode != kImportOverwrite) {
        target.InsertRows(start, count, 0);
        // The row count shows whether the insert took place, before any cell is written.
        if (target.GetRows(0) != rowsBefore + count) {
            *error = QStringLiteral("表格容纳不下这么多行（%1行），没有导入任何行。").arg(count);
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        const QStringList& record = table->records[size_t(i)];
        for (const auto& [t, v] : m_pairs) {
            // A record too short for the field leaves its cell unchanged.
            if (v < 1 || t < 0 || v > record.size())
                continue;
            target.SetCellNumType(t + 1, start + i, 0, kTypeText);
            // Target entry 0 is grid column 1, and field entry 2 is record[1], since entry 0 means
            // no field.
            target.SetCellText(t + 1, start + i, 0, record[v - 1]);
        }
    }
    m_outcome.firstRow = start;
    // With no records this is firstRow - 1, an empty range.
    m_outcome.lastRow = start + count - 1;
    for (const auto& [t, v] : m_pairs)
        if (v >= 1 && t >= 0)
            m_outcome.columns.push_back(std::int16_t(t + 1));
    return true;
}
