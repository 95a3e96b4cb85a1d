/*
 * Reads partners from a linked accounting database, either from one table whose columns match
 * PartnerRow one to one, or by joining the names of GLObj with the details of GLCust.
 * LoadLinkedPartners chooses between the account file and the database connection. The SQL and the
 * file reader both turn their tables into TableRows, so JoinKisStandard serves both. Failures go
 * through Failure, which starts a new result without rows, so a partly read list does not reach
 * the caller.
 */
#include "presetdata/PartnerSources.h"

#include "core/OutsideLink.h"
#include "core/SafeNames.h"
#include "core/SqlConnections.h"
#include "presetdata/CLinkSettingsModel.h"
#include "records/AccessDatabase.h"

#include <QDir>

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

namespace {
// The columns of one outside table in the order of PartnerRow's fields.
struct SourceTable {
    const char* table;
    // LoadTable pairs these names with its array of PartnerRow fields by index. A name in the
    // wrong place would raise no error; its data would land in another field.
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
// Compared as text with the KeyText of FClsID, so 2, 2.0 and "2" end the list alike.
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
    // After a success positions[i] belongs to names[i]. After a failure the list stops before the
    // missing name and must not be used.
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
    // The rows are read once from first to last, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return Failure(StatementError(sql, query));
    QList<int> at;
    QString missing;
    // The columns are checked on the result itself before a row is fetched, so an empty table that
    // lacks a column still fails.
    if (!FindColumns(query.record(), QList<const char*>(std::begin(source.columns), std::end(source.columns)), at,
                     missing))
        return Failure(MissingColumn(source.table, missing));
    PartnerLoad load;
    while (query.next()) {
        PartnerRow row;
        // Same order as SourceTable::columns. The 8 of the loop below must match the length of
        // both arrays.
        QString* fields[] = {&row.name,    &row.address, &row.postcode, &row.bank,
                             &row.account, &row.contact, &row.phone,    &row.fax};
        for (int i = 0; i < 8; ++i)
            *fields[i] = Text(query.value(at[i]));
        load.rows.append(row);
    }
    // next() gives false at the end of the rows and also when a fetch fails. Without this check an
    // interrupted read would pass for a complete, shorter list.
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
    // Whole numbers are written without a fraction, so "5.0" and "05" both become "5". A value
    // such as 5.5 or "A01" does not pass the test and is kept as its trimmed text. Keys from two
    // tables can so be compared even when their column types differ.
    const double d = v.toDouble(&ok);
    if (ok && d == double(qint64(d)))
        return QString::number(qint64(d));
    return v.toString().trimmed();
}
} // namespace

PartnerLoad LoadNorvikPartners(const QSqlDatabase& db, int kind)
{
    // A kind other than PARTNER_CUSTOMERS reads the suppliers.
    return LoadTable(db, kind == PARTNER_CUSTOMERS ? kNorvikCustomers : kNorvikSuppliers);
}

PartnerLoad LoadKisProPartners(const QSqlDatabase& db, int kind)
{
    return LoadTable(db, kind == PARTNER_CUSTOMERS ? kKisProCustomers : kKisProSuppliers);
}

namespace {
// One outside table read whole.
struct TableRows {
    // fields[i] names the value at index i of each row. Values from an account file are texts
    // while those from SQL keep the driver's types, so code that uses the rows has to accept both,
    // as KeyText and IsYes do.
    QStringList fields;
    QList<QList<QVariant>> rows;
};

std::optional<TableRows> ReadSqlTable(const QSqlDatabase& db, const char* table, QString& error)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        error = StatementError(sql, query);
        return std::nullopt;
    }
    TableRows t;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        t.fields << record.fieldName(i);
    while (query.next()) {
        QList<QVariant> row;
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        t.rows << row;
    }
    if (query.lastError().isValid()) {
        error = StatementError(sql, query);
        return std::nullopt;
    }
    return t;
}

std::optional<TableRows> ReadFileTable(const AccessDatabase& file, const char* table, QString& error)
{
    // Jet names are matched in any letter case, as the queries did.
    const QString name = QString::fromLatin1(table);
    QString found;
    // The search does not stop at a match: of two names that differ only in letter case, the later
    // one is used.
    for (const QString& t : file.TableNames()) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            found = t;
    }
    if (found.isEmpty()) {
        error = QStringLiteral("账套文件中没有数据表 %1").arg(name);
        return std::nullopt;
    }
    // The table is asked for by the file's own spelling, not by the name the caller gave.
    const std::optional<AccessDatabase::Table> read = file.Read(found, &error);
    if (!read)
        return std::nullopt;
    TableRows t;
    t.fields = read->fields;
    for (const QStringList& record : read->records) {
        QList<QVariant> row;
        for (const QString& v : record)
            row << QVariant(v);
        t.rows << row;
    }
    return t;
}

// The positions of the named fields, in any letter case.
bool FindFields(const TableRows& t, const char* table, const QList<const char*>& names, QList<int>& at,
                QString& error)
{
    at.clear();
    for (const char* name : names) {
        // The first field that matches wins, and at keeps the order of names, so callers can index
        // it by the position of a name in their own list.
        int found = -1;
        for (int i = 0; i < t.fields.size() && found < 0; ++i) {
            if (t.fields[i].compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0) {
            error = MissingColumn(table, QString::fromLatin1(name));
            return false;
        }
        at << found;
    }
    return true;
}

// A yes/no field as it comes from a server (a number or a boolean) or from
// an account file read directly (是/否).
bool IsYes(const QVariant& v)
{
    const QString text = v.toString().trimmed();
    if (text == QStringLiteral("是") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    // 1, -1 and "1" count as yes. Text that is no number, such as 否, converts to 0 and counts as
    // no, and so does a null.
    return text.toDouble() != 0;
}

// Works in two passes: GLObj decides which rows exist and gives their names, then GLCust fills in
// the details by key. A list row without a GLCust match stays in the list with its name alone.
// Bank and account stay empty, since neither table is asked for them.
PartnerLoad JoinKisStandard(const TableRows& globj, const TableRows& glcust)
{
    QString error;
    QList<int> at;
    if (!FindFields(globj, "GLObj", {"FClsID", "FObjID", "FObjName", "FDeleted"}, at, error))
        return Failure(error);
    PartnerLoad load;
    QList<QString> keys;  // of load.rows, in step: class and id
    // Both the skipped rows and the end of the list depend on the order in which the rows arrive.
    // With two rows or fewer the list is empty.
    for (qsizetype n = kKisSkippedRows; n < globj.rows.size(); ++n) {
        const QList<QVariant>& r = globj.rows[n];
        const QString cls = KeyText(r[at[0]]);
        // Tested before the deleted mark, so a deleted row of class 2 ends the list too.
        if (cls == QString::number(kKisEndClass))
            break;
        if (IsYes(r[at[3]]))
            continue;
        PartnerRow row;
        row.name = Text(r[at[2]]);
        load.rows << row;
        // Class 1 with object 15 gives "1/15". A key is added for each row added, and deleted rows
        // skip both, so keys[i] stays the key of load.rows[i].
        keys << cls + QLatin1Char('/') + KeyText(r[at[1]]);
    }

    QList<int> cust;
    if (!FindFields(glcust, "GLCust", {"FObjID", "FAddress", "FZip", "FContact", "FPhone", "FFax"}, cust, error))
        return Failure(error);
    QList<int> clsAt;
    // A missing FClsID is not a failure: it switches the join to the object id alone. The message
    // left in error is then not used.
    const bool withClass = FindFields(glcust, "GLCust", {"FClsID"}, clsAt, error);
    // The first GLCust row of a key fills the list rows of that key; rows of
    // keys not on the list make no list rows.
    QHash<QString, QList<int>> rowsOfKey;
    for (int i = 0; i < keys.size(); ++i) {
        // By id alone, "1/15" is cut to "15". The section runs to the end of the text, so an id
        // that itself contains a slash stays whole.
        const QString key = withClass ? keys[i] : keys[i].section(QLatin1Char('/'), 1);
        // A row without an object id has the key "1/", or an empty one when the class is left out.
        // It is not entered and so gets no details.
        if (!key.endsWith(QLatin1Char('/')) && !key.isEmpty())
            rowsOfKey[key].append(i);
    }
    for (const QList<QVariant>& r : glcust.rows) {
        const QString id = KeyText(r[cust[0]]);
        if (id.isEmpty())
            continue;
        const QString key = withClass ? KeyText(r[clsAt[0]]) + QLatin1Char('/') + id : id;
        // take() removes the key, so a second GLCust row with the same key finds an empty list and
        // cannot overwrite the first. One key can hold several list rows: by id alone, "1/15" and
        // "3/15" are both filled from the row with id 15.
        for (const int i : rowsOfKey.take(key)) {
            PartnerRow& row = load.rows[i];
            row.address = Text(r[cust[1]]);
            row.postcode = Text(r[cust[2]]);
            row.contact = Text(r[cust[3]]);
            row.phone = Text(r[cust[4]]);
            row.fax = Text(r[cust[5]]);
        }
    }
    load.ok = true;
    return load;
}
} // namespace

PartnerLoad LoadKisStandardPartners(const QSqlDatabase& db)
{
    QString error;
    // Both tables are read completely before the join starts, and a failure of the first leaves
    // the second unread.
    const std::optional<TableRows> globj = ReadSqlTable(db, "GLObj", error);
    if (!globj)
        return Failure(error);
    const std::optional<TableRows> glcust = ReadSqlTable(db, "GLCust", error);
    if (!glcust)
        return Failure(error);
    return JoinKisStandard(*globj, *glcust);
}

PartnerLoad LoadKisStandardPartnersFromFile(const QString& path)
{
    QString error;
    AccessDatabase file;
    if (!file.Open(path, &error))
        return Failure(error);
    const std::optional<TableRows> globj = ReadFileTable(file, "GLObj", error);
    if (!globj)
        return Failure(error);
    const std::optional<TableRows> glcust = ReadFileTable(file, "GLCust", error);
    if (!glcust)
        return Failure(error);
    return JoinKisStandard(*globj, *glcust);
}

PartnerLoad LoadLinkedPartners(const QSqlDatabase& db, const QString& sysName, const QString& accountFile, int kind)
{
    // For the other systems the account file is ignored. For this one neither db nor kind is used,
    // because the file is opened directly and has one list for both kinds.
    if (sysName != kKisSystem)
        return LoadPartners(db, sysName, kind);
    // The name becomes part of a path, so it is checked before the join with the data folder.
    // QDir::filePath would return an absolute name unchanged and leave the folder out.
    if (!IsSafeName(accountFile))
        return Failure(QStringLiteral("账套文件名“%1”不合法").arg(accountFile));
    return LoadKisStandardPartnersFromFile(QDir(ReadKisLinkSettings().DataFolder).filePath(accountFile));
}

PartnerLoad LoadPartners(const QSqlDatabase& db, const QString& sysName, int kind)
{
    if (sysName == kNorvikSystem)
        return LoadNorvikPartners(db, kind);
    if (sysName == kKisProSystem)
        return LoadKisProPartners(db, kind);
    if (sysName == kKisSystem)
        return LoadKisStandardPartners(db);
    // PartnerLoad starts out as failed, so ok has to be set here for an unknown system to count as
    // an empty list and not as an error without a reason.
    PartnerLoad none;
    none.ok = true;
    return none;
}
