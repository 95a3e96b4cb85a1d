#include "presetdata/PartnerSources.h"

#include "core/OutsideLink.h"
#include "core/SqlConnections.h"
#include "presetdata/CLinkSettingsModel.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {
// The columns of one outside table in the order of PartnerRow's fields.
struct SourceTable {
    const char* table;
    const char* columns[8];
};

constexpr SourceTable kNorvikSuppliers = {
    "Suppliers",
    {"SupName", "SupAddress", "SupPostCode", "SupBank", "SupAccount", "SupContact", "SupPhone", "SupFax"}};
constexpr SourceTable kNorvikCustomers = {
    "Customers",
    {"CustName", "CustAddress", "CustPostCode", "CustBank", "CustAccount", "CustContact", "CustPhone", "CustFax"}};
constexpr SourceTable kKisProSuppliers = {
    "t_Supplier", {"FName", "FAddress", "FPostalCode", "FBank", "FAccount", "FContact", "FPhone", "FFax"}};
constexpr SourceTable kKisProCustomers = {
    "t_Organization", {"FName", "FAddress", "FPostalCode", "FBank", "FAccount", "FContact", "FPhone", "FFax"}};

// GLObj rows before the list starts, and the class that ends it.
constexpr int kKisSkippedRows = 2;
constexpr int kKisEndClass = 2;

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

PartnerLoad Failure(const QString& error)
{
    PartnerLoad load;
    load.error = error;
    return load;
}

QString StatementError(const QString& sql, const QSqlQuery& query)
{
    return QStringLiteral("%1：%2").arg(sql, DescribeSqlError(query.lastError()));
}

// The positions of the named columns in a result; the first missing name
// goes to missing.
bool FindColumns(const QSqlRecord& record, const QList<const char*>& names, QList<int>& positions, QString& missing)
{
    positions.clear();
    for (const char* name : names) {
        const int at = record.indexOf(QString::fromLatin1(name));
        if (at < 0) {
            missing = QString::fromLatin1(name);
            return false;
        }
        positions.append(at);
    }
    return true;
}

QString MissingColumn(const char* table, const QString& column)
{
    return QStringLiteral("外部数据表 %1 中没有列 %2").arg(QString::fromLatin1(table), column);
}

PartnerLoad LoadTable(const QSqlDatabase& db, const SourceTable& source)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(source.table));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return Failure(StatementError(sql, query));
    QList<int> at;
    QString missing;
    if (!FindColumns(query.record(), QList<const char*>(std::begin(source.columns), std::end(source.columns)), at,
                     missing))
        return Failure(MissingColumn(source.table, missing));
    PartnerLoad load;
    while (query.next()) {
        PartnerRow row;
        QString* fields[] = {&row.name,    &row.address, &row.postcode, &row.bank,
                             &row.account, &row.contact, &row.phone,    &row.fax};
        for (int i = 0; i < 8; ++i)
            *fields[i] = Text(query.value(at[i]));
        load.rows.append(row);
    }
    if (query.lastError().isValid())
        return Failure(StatementError(sql, query));
    load.ok = true;
    return load;
}

// A key value as text, the same for 5, 5.0 and "5".
QString KeyText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d == double(qint64(d)))
        return QString::number(qint64(d));
    return v.toString().trimmed();
}
} // namespace

PartnerLoad LoadNorvikPartners(const QSqlDatabase& db, int kind)
{
    return LoadTable(db, kind == PARTNER_CUSTOMERS ? kNorvikCustomers : kNorvikSuppliers);
}

PartnerLoad LoadKisProPartners(const QSqlDatabase& db, int kind)
{
    return LoadTable(db, kind == PARTNER_CUSTOMERS ? kKisProCustomers : kKisProSuppliers);
}

PartnerLoad LoadKisStandardPartners(const QSqlDatabase& db)
{
    PartnerLoad load;
    QList<QString> keys;  // of load.rows, in step
    QList<QString> classes;
    {
        const QString sql = QStringLiteral("SELECT * FROM GLObj");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            return Failure(StatementError(sql, query));
        QList<int> at;
        QString missing;
        if (!FindColumns(query.record(), {"FClsID", "FObjID", "FObjName", "FDeleted"}, at, missing))
            return Failure(MissingColumn("GLObj", missing));
        for (int n = 0; query.next(); ++n) {
            if (n < kKisSkippedRows)
                continue;
            if (query.value(at[0]).toInt() == kKisEndClass)
                break;
            if (query.value(at[3]).toInt() != 0)
                continue;
            PartnerRow row;
            row.name = Text(query.value(at[2]));
            load.rows.append(row);
            classes.append(KeyText(query.value(at[0])));
            keys.append(KeyText(query.value(at[1])));
        }
        if (query.lastError().isValid())
            return Failure(StatementError(sql, query));
    }

    const QString sql = QStringLiteral("SELECT * FROM GLCust");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return Failure(StatementError(sql, query));
    QList<int> at;
    QString missing;
    if (!FindColumns(query.record(), {"FObjID", "FAddress", "FZip", "FContact", "FPhone", "FFax"}, at, missing))
        return Failure(MissingColumn("GLCust", missing));
    const int classAt = query.record().indexOf(QStringLiteral("FClsID"));
    const auto joinKey = [&](const QString& cls, const QString& id) {
        return classAt >= 0 ? cls + QLatin1Char('/') + id : id;
    };
    // The first GLCust row of a key fills the list rows of that key; rows of
    // keys not on the list make no list rows.
    QHash<QString, QList<int>> rowsOfKey;
    for (int i = 0; i < keys.size(); ++i) {
        if (!keys[i].isEmpty())
            rowsOfKey[joinKey(classes[i], keys[i])].append(i);
    }
    while (query.next()) {
        const QString id = KeyText(query.value(at[0]));
        if (id.isEmpty())
            continue;
        const QList<int> rows = rowsOfKey.take(joinKey(classAt >= 0 ? KeyText(query.value(classAt)) : QString(), id));
        for (const int i : rows) {
            PartnerRow& row = load.rows[i];
            row.address = Text(query.value(at[1]));
            row.postcode = Text(query.value(at[2]));
            row.contact = Text(query.value(at[3]));
            row.phone = Text(query.value(at[4]));
            row.fax = Text(query.value(at[5]));
        }
    }
    if (query.lastError().isValid())
        return Failure(StatementError(sql, query));
    load.ok = true;
    return load;
}

PartnerLoad LoadPartners(const QSqlDatabase& db, const QString& sysName, int kind)
{
    if (sysName == kNorvikSystem)
        return LoadNorvikPartners(db, kind);
    if (sysName == kKisProSystem)
        return LoadKisProPartners(db, kind);
    if (sysName == kKisSystem)
        return LoadKisStandardPartners(db);
    PartnerLoad none;
    none.ok = true;
    return none;
}
