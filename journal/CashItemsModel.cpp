/*
 * Reads, checks and rewrites CashTable as one list. Load turns the rows into CashItem values for
 * the caller to edit, and Save passes the edited list through Check before it opens the database,
 * so a refused list touches nothing. Results travel as optional texts, where an empty optional
 * means success.
 */
#include "journal/CashItemsModel.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace CashItems {

QList<CashItem> Load(CAdoDatabase& db, std::optional<QString>* error)
{
    QList<CashItem> items;
    if (!db.IsOpen() && !db.Open()) {
        *error = JournalStore::kConnectError;
        return items;
    }
    QSqlQuery q(db.GetConnection());
    if (!q.exec(QStringLiteral("SELECT 项目名称, 项目分类, 流动方向, 是否统计 FROM CashTable ORDER BY 项目名称"))) {
        *error = q.lastError().text();
        return items;
    }
    while (q.next()) {
        // All four columns are tested before any is converted, because a null would turn into an
        // empty text or 0 and a later Save would write that back as if it had been entered.
        for (int column = 0; column < 4; ++column)
            if (q.value(column).isNull()) {
                *error = QStringLiteral("项目表有空值");
                return items;
            }
        items.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    }
    return items;
}

std::optional<QString> Check(const QList<CashItem>& items)
{
    for (const CashItem& item : items) {
        if (item.category.isEmpty())
            return QStringLiteral("项目:%1的分类为空 不能保存").arg(item.name);
        if (item.direction.isEmpty())
            return QStringLiteral("项目:%1的流动方向为空 不能保存").arg(item.name);
    }
    return std::nullopt;
}

std::optional<QString> Save(CAdoDatabase& db, const QList<CashItem>& items)
{
    if (std::optional<QString> refused = Check(items))
        return refused;
    if (!db.IsOpen() && !db.Open())
        return JournalStore::kConnectError;
    // The delete leads the batch so that the inserts fill an empty table. With an empty list it is
    // the only statement, and saving then clears the table.
    std::vector<CSql> batch{CSql("DELETE FROM CashTable")};
    for (const CashItem& item : items)
        batch.push_back(CSql(QStringLiteral("INSERT INTO CashTable (项目名称, 项目分类, 流动方向, 是否统计) VALUES (?, ?, ?, ?)"),
                             {item.name, item.category, item.direction, item.counted}));
    // One transaction: a failing statement leaves the former items.
    CAdoDatabase::Transaction transaction(db);
    if (!transaction.IsActive())
        return db.GetLastError();
    for (const CSql& statement : batch)
        if (db.Execute(statement) != 0)
            return db.GetLastError();
    if (!transaction.Commit())
        return db.GetLastError();
    return std::nullopt;
}

QStringList Categories(const QList<CashItem>& items)
{
    QStringList categories;
    // The comparison is exact, so two spellings that differ only in case or spaces are both
    // offered.
    for (const CashItem& item : items)
        if (!item.category.isEmpty() && !categories.contains(item.category))
            categories << item.category;
    return categories;
}

} // namespace CashItems
