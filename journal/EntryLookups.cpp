/*
 * Supplies an entry form with its name lists, finds a typed text in such a list, and turns typed
 * amounts into fen.
 */
#include "journal/EntryLookups.h"

#include "core/CAdoDatabase.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace EntryLookups {

QStringList ReadNames(Field field)
{
    QStringList names;
    if (!theDatabase.Open())
        return names;
    // Table and column names cannot be bound as parameters, so they come from a fixed table and
    // are quoted into the statement.
    const Lookup& lookup = kLookups[field];
    const QString column = CAdoDatabase::QuoteName(QString::fromUtf8(lookup.column));
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                        .arg(column, CAdoDatabase::QuoteName(QString::fromUtf8(lookup.table)))))
        return names;
    while (query.next()) {
        if (!query.value(0).isNull())
            names << query.value(0).toString();
    }
    // Stable, so names that differ only in case stay in ID order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

int WholeNameIndex(const QStringList& items, const QString& text)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<Fen> ParseAmount(const QString& text)
{
    if (const std::optional<Fen> exact = ParseFen(text))
        return exact;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Beyond this no amount is meant and the fen would not fit.
    constexpr double kLargestYuan = 1e13;
    if (!ok || !std::isfinite(value) || std::fabs(value) > kLargestYuan)
        return std::nullopt;
    return ToFen(value);
}

} // namespace EntryLookups
