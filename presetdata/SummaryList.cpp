/*
 * Reads and edits the journal's summary texts in the AccountSummary table over the shared database
 * connection. Rows are addressed by their text, compared as a whole with NOCASE, which in SQLite
 * ignores case for ASCII letters only. Texts are passed as parameters, so quotes in them need no
 * escaping.
 */
#include "presetdata/SummaryList.h"

#include "core/CAdoDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace SummaryList {

std::optional<QStringList> Load(QString* error)
{
    QSqlQuery query(theDatabase.GetConnection());
    if (!query.exec(QStringLiteral("SELECT 摘要 FROM AccountSummary ORDER BY ID"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

std::optional<bool> Exists(const QString& text)
{
    std::int32_t count = 0;
    // An empty result means the query failed, which callers must keep apart from false, the answer
    // for a text not in the table.
    if (theDatabase.GetRecordCount(
            CSql(QStringLiteral("SELECT ID FROM AccountSummary WHERE 摘要 = ? COLLATE NOCASE"), {text}), count) != 0)
        return std::nullopt;
    return count > 0;
}

Result Add(const QString& text)
{
    if (theDatabase.Execute(CSql(QStringLiteral("INSERT INTO AccountSummary (摘要) VALUES (?)"), {text})) != 0)
        return {false, theDatabase.GetLastError()};
    return {true, {}};
}

Result Remove(const QString& text)
{
    // Deletes each matching row, so "Rent" and "rent" go together.
    if (theDatabase.Execute(CSql(QStringLiteral("DELETE FROM AccountSummary WHERE 摘要 = ? COLLATE NOCASE"), {text})) != 0)
        return {false, theDatabase.GetLastError()};
    return {true, {}};
}

Result Change(const QString& oldText, const QString& newText)
{
    // Picks one row, the lowest ID among equal texts. The update then goes by that ID, so other
    // rows with the same text keep it.
    const QString id = theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT ID FROM AccountSummary WHERE 摘要 = ? COLLATE NOCASE ORDER BY ID LIMIT 1"), {oldText}));
    if (id.isEmpty())
        return {false, QStringLiteral("此数据已不在日记账摘要表中")};
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE AccountSummary SET 摘要 = ? WHERE ID = ?"), {newText, id.toLongLong()})) != 0)
        return {false, theDatabase.GetLastError()};
    return {true, {}};
}

} // namespace SummaryList
