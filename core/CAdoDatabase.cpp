#include "core/CAdoDatabase.h"

#include "core/SqlConnections.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

CAdoDatabase theDatabase;

namespace {
constexpr const char* kDriver = "QSQLITE";
// How long a statement waits for another copy of the program holding the file.
constexpr const char* kConnectOptions = "QSQLITE_BUSY_TIMEOUT=18000";
} // namespace

CAdoDatabase::CAdoDatabase()
{
    static int instances = 0;
    m_strConnectionName = QStringLiteral("vellix-account-set-%1").arg(++instances);
}

CAdoDatabase::~CAdoDatabase() { Close(); }

QSqlDatabase CAdoDatabase::GetConnection() const
{
    if (!m_bConnectionAdded)
        return QSqlDatabase();
    return QSqlDatabase::database(m_strConnectionName, false);
}

bool CAdoDatabase::IsOpen() const
{
    return m_bOpened && GetConnection().isOpen();
}

bool CAdoDatabase::Open()
{
    if (IsOpen())
        return true;
    QString reason;
    if (!QFileInfo(m_strDbPath).isFile()) {
        // SQLite would silently create an empty file; a missing database is an error.
        reason = QStringLiteral("找不到数据库文件 %1").arg(m_strDbPath);
    } else {
        QSqlDatabase db = m_bConnectionAdded ? QSqlDatabase::database(m_strConnectionName, false)
                                             : QSqlDatabase::addDatabase(kDriver, m_strConnectionName);
        m_bConnectionAdded = true;
        db.setDatabaseName(m_strDbPath);
        db.setConnectOptions(kConnectOptions);
        if (db.open()) {
            // A year of a busy journal is tens of megabytes; the default
            // 2 MB page cache re-reads it from the file on every query.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size=-32768"));
            m_bOpened = true;
            return true;
        }
        reason = DescribeSqlError(db.lastError());
    }
    m_bOpened = false;
    ShowMessage(QStringLiteral("打开数据库失败\n") + reason);
    return false;
}

void CAdoDatabase::Close()
{
    // Only a connection of ours is touched: the global object outlives Qt's
    // connection registry at program end.
    if (!m_bConnectionAdded)
        return;
    m_bConnectionAdded = false;
    ReleaseSqlConnection(m_strConnectionName);
}

bool CAdoDatabase::Run(QSqlQuery& query, const CSql& sql)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql.m_text))
        return false;
    for (const QVariant& v : sql.m_params)
        query.addBindValue(v);
    return query.exec();
}

bool CAdoDatabase::BeginSavepoint(QString& name)
{
    name = QStringLiteral("vx_sp_%1").arg(++m_nSavepointCounter);
    QSqlQuery q(GetConnection());
    return q.exec(QStringLiteral("SAVEPOINT ") + name);
}

bool CAdoDatabase::ReleaseSavepoint(const QString& name)
{
    QSqlQuery q(GetConnection());
    return q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void CAdoDatabase::RollbackSavepoint(const QString& name)
{
    QSqlQuery q(GetConnection());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

int CAdoDatabase::Execute(const CSql& sql, bool showError)
{
    QString error;
    QString savepoint;
    if (!GetConnection().isOpen()) {
        error = QStringLiteral("数据库没有打开");
    } else if (!BeginSavepoint(savepoint)) {
        error = DescribeSqlError(GetConnection().lastError());
    } else {
        QSqlQuery query(GetConnection());
        const bool ok = Run(query, sql);
        if (!ok)
            error = DescribeSqlError(query.lastError());
        query.finish();
        if (ok && ReleaseSavepoint(savepoint))
            return 0;
        if (ok)
            error = DescribeSqlError(GetConnection().lastError());
        RollbackSavepoint(savepoint);
    }
    m_strLastError = error;
    if (showError)
        ShowMessage(error);
    return -1;
}

int CAdoDatabase::ExecuteBatch(const std::vector<CSql>& statements)
{
    if (!GetConnection().isOpen())
        return -1;
    QString savepoint;
    if (!BeginSavepoint(savepoint))
        return -1;
    for (const CSql& sql : statements) {
        QSqlQuery query(GetConnection());
        if (!Run(query, sql)) {
            query.finish();
            RollbackSavepoint(savepoint);
            return -1;
        }
    }
    if (ReleaseSavepoint(savepoint))
        return 0;
    RollbackSavepoint(savepoint);
    return -1;
}

QString CAdoDatabase::QueryValue(const CSql& sql)
{
    QSqlQuery query(GetConnection());
    if (!Run(query, sql) || !query.next())
        return QString();
    const QVariant v = query.value(0);
    return v.isNull() ? QString() : v.toString();
}

int CAdoDatabase::QueryDate(const CSql& sql, QDateTime& value)
{
    QSqlQuery query(GetConnection());
    if (!Run(query, sql) || !query.next())
        return 0;
    const QVariant v = query.value(0);
    if (v.isNull()) {
        value = CurrentDateTime();
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        value = FromOleDate(v.toDouble());  // a day number
    } else {
        QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(v.toString(), Qt::ISODate), QTime(0, 0));
        value = dt;
    }
    return 1;
}

int CAdoDatabase::GetRecordCount(const CSql& sql, std::int32_t& count)
{
    count = 0;
    QSqlQuery query(GetConnection());
    if (!Run(query, sql))
        return 1;
    std::int32_t n = 0;
    while (query.next())
        ++n;
    count = n;
    return 0;
}

bool CAdoDatabase::HasRecords(const CSql& sql)
{
    QSqlQuery query(GetConnection());
    return Run(query, sql) && query.next();
}

int CAdoDatabase::FillComboBox(QComboBox& combo, const QString& keyColumn, const QString& textColumn,
                               const QString& table, const CSql& condition)
{
    const CSql sql(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                       .arg(QuoteName(keyColumn), QuoteName(textColumn), QuoteName(table), condition.m_text),
                   condition.m_params);
    QSqlQuery query(GetConnection());
    if (!Run(query, sql))
        return -1;
    bool anyRow = false;
    while (query.next()) {
        anyRow = true;
        if (query.value(1).isNull())
            continue;
        combo.addItem(query.value(1).toString(), query.value(0).toLongLong());
    }
    return anyRow ? 0 : 1;
}

bool CAdoDatabase::HasTable(const QString& table)
{
    // "=" compares byte for byte in SQLite, so the letter case counts.
    return HasRecords(CSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}));
}

bool CAdoDatabase::HasColumn(const QString& table, const QString& column)
{
    if (!HasTable(table))
        return false;
    return HasRecords(CSql(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column}));
}

QString CAdoDatabase::QuoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

CAdoDatabase::Transaction::Transaction(CAdoDatabase& db) : m_db(db)
{
    m_active = m_db.GetConnection().isOpen() && m_db.BeginSavepoint(m_name);
}

CAdoDatabase::Transaction::~Transaction()
{
    if (m_active)
        Rollback();
}

bool CAdoDatabase::Transaction::Commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.ReleaseSavepoint(m_name))
        return true;
    m_db.RollbackSavepoint(m_name);
    return false;
}

void CAdoDatabase::Transaction::Rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.RollbackSavepoint(m_name);
}
