/*
 * Reads the sort rows of a record table from its sort table and writes them back. Names change
 * form on the way: loading strips the suffix, and saving restores it through GetColumnName from
 * the marks kept by SetColumns. SetColumns must therefore run before SaveSortItems, or names are
 * stored without their suffix.
 */
#include "records/CSortColumnsModel.h"

#include "core/CAdoDatabase.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Row indexes are 0-based and the stored items 1-based: row 0 is "Sort1", row 4 is "Sort5".
QString SortItem(int n) { return QStringLiteral("Sort") + QString::number(n + 1); }
} // namespace

void CSortColumnsModel::SetColumns(const QStringList& outerNames)
{
    m_columns.assign(1, MarkedColumn{});
    for (const QString& name : outerNames)
        m_columns.push_back(SplitColumnName(name));
}

QString CSortColumnsModel::GetColumnName(const QString& shown) const
{
    if (shown.isEmpty())
        return QString();
    for (const MarkedColumn& entry : m_columns)
        if (entry.shown == shown)
            return JoinColumnName(shown, entry.mark);
    // A name that is not in the column list is returned unchanged.
    return shown;
}

void CSortColumnsModel::LoadSortItems(const QString& table, int useWhere, const QString& queryName)
{
    // Kept even when the database does not open, because SaveSortItems needs both. queryName only
    // picks the rows to read; saving goes to the default query.
    m_table = table;
    m_useWhere = useWhere;
    if (!theDatabase.Open())
        return;
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT SortItem, OuterName, Rule FROM %1 WHERE UseWhere = ? AND QueryName = ?")
                           .arg(CAdoDatabase::QuoteName(GetSortTableName(table)))))
        return;
    query.addBindValue(useWhere);
    query.addBindValue(queryName);
    if (!query.exec())
        return;
    // A row without a stored item keeps what it held, which in a fresh model is no column and
    // "升序".
    while (query.next()) {
        const QString item = Text(query.value(0));
        for (int n = 0; n < kSortRowCount; ++n)
            if (item == SortItem(n))
                m_rows[n] = {SplitColumnName(Text(query.value(1))).shown, Text(query.value(2))};
    }
}

void CSortColumnsModel::SaveSortItems()
{
    if (!theDatabase.Open())
        return;
    // The record table of the template path comes first; the table given to LoadSortItems is used
    // when there is no path or no table for it.
    QString table = m_templatePath.isEmpty() ? QString() : GetRecordTableName(m_templatePath);
    if (table.isEmpty())
        table = m_table;
    const QString sql = QStringLiteral("UPDATE %1 SET OuterName = ?, Rule = ? "
                                       "WHERE QueryName = ? AND UseWhere = ? AND SortItem = ?")
                            .arg(CAdoDatabase::QuoteName(GetSortTableName(table)));
    // Qt binds a null QString as NULL, so null texts are replaced by "" to store an empty text
    // instead.
    for (int n = 0; n < kSortRowCount; ++n) {
        const QString column = GetColumnName(m_rows[n].column);
        theDatabase.Execute(CSql(sql, {column.isNull() ? QStringLiteral("") : column,
                                       m_rows[n].rule.isNull() ? QStringLiteral("") : m_rows[n].rule, kDefaultQuery,
                                       m_useWhere, SortItem(n)}),
                            true);
    }
}
