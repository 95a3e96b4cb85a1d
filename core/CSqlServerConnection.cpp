#include "core/CSqlServerConnection.h"

#include "core/SafeNames.h"
#include "core/SqlConnections.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

CSqlServerConnection theLinkDatabase;

namespace {
constexpr const char* kOdbcDriver = "QODBC";
const QString kOpenFailed = QStringLiteral("打开数据库失败\n");
const QString kLocalHost = QStringLiteral("localhost");

// SQL Server's names for this computer.
bool IsLocalName(const QString& host)
{
    return host.isEmpty() || host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}
} // namespace

QString QuoteOdbcValue(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

QString BuildOdbcConnectionString(const QList<std::pair<QString, QString>>& attributes)
{
    QString text;
    for (const auto& [key, value] : attributes)
        text += key + QLatin1Char('=') + QuoteOdbcValue(value) + QLatin1Char(';');
    return text;
}

ServerAddress ParseServerName(const QString& server)
{
    ServerAddress address;
    QString rest = server.trimmed();
    const qsizetype comma = rest.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        bool ok = false;
        const int port = rest.mid(comma + 1).trimmed().toInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            address.port = port;
            rest = rest.left(comma).trimmed();
        }
    }
    const qsizetype backslash = rest.indexOf(QLatin1Char('\\'));
    const QString host = backslash < 0 ? rest : rest.left(backslash);
    address.host = IsLocalName(host) ? kLocalHost + rest.mid(host.size()) : rest;
    return address;
}

CSqlServerConnection::CSqlServerConnection()
{
    static std::atomic<int> instances{0};
    m_strConnectionName = QStringLiteral("vellix-server-%1").arg(++instances);
}

CSqlServerConnection::~CSqlServerConnection()
{
    // Qt's connection registry is gone once the application object is: a
    // connection still open at that point ends with the process.
    if (QCoreApplication::instance())
        Close();
}

void CSqlServerConnection::SetDriver(const QString& driver)
{
    m_strDriver = driver.trimmed().isEmpty() ? kDefaultOdbcDriver : driver.trimmed();
}

bool CSqlServerConnection::IsPostgres() const { return m_strDriver.compare(kDriverPostgres, Qt::CaseInsensitive) == 0; }

bool CSqlServerConnection::IsSqlite() const { return m_strDriver.compare(kDriverSqlite, Qt::CaseInsensitive) == 0; }

QSqlDatabase CSqlServerConnection::AddConnection(const QString& driver)
{
    Close();
    m_bConnectionAdded = true;
    return QSqlDatabase::addDatabase(driver, m_strConnectionName);
}

bool CSqlServerConnection::Open(const QString& server, const QString& database, const QString& login,
                                const QString& password)
{
    if (IsSqlite()) {
        // A missing file is not created: the outside databases are read only.
        const QString file = QDir(server).filePath(database + QStringLiteral(".db"));
        if (!IsSafeName(database) || !QFileInfo(file).isFile()) {
            Close();
            m_strLastError = QStringLiteral("数据库“%1”不存在").arg(database);
            ShowMessage(kOpenFailed + m_strLastError);
            return false;
        }
        QSqlDatabase db = AddConnection(kDriverSqlite);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        return Finish(db, QString(), QString());
    }
    const ServerAddress address = ParseServerName(server);
    if (IsPostgres()) {
        QSqlDatabase db = AddConnection(kDriverPostgres);
        db.setHostName(address.host);
        if (address.port > 0)
            db.setPort(address.port);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
        return Finish(db, login, password);
    }
    const QString serverText = address.port > 0 ? address.host + QLatin1Char(',') + QString::number(address.port)
                                                : address.host;
    QList<std::pair<QString, QString>> attributes = {
        {QStringLiteral("DRIVER"), m_strDriver},
        {QStringLiteral("SERVER"), serverText},
        {QStringLiteral("DATABASE"), database},
    };
    // Qt reads FreeTDS's text columns as UTF-8, so Chinese names need FreeTDS to send them so.
    if (m_strDriver.compare(kDefaultOdbcDriver, Qt::CaseInsensitive) == 0)
        attributes.append({QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")});
    return OpenWith(BuildOdbcConnectionString(attributes), login, password);
}

bool CSqlServerConnection::OpenWith(const QString& connectionString, const QString& login, const QString& password)
{
    QString text = connectionString;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    QList<std::pair<QString, QString>> credentials;
    if (!login.isEmpty())
        credentials.append({QStringLiteral("UID"), login});
    if (!password.isEmpty())
        credentials.append({QStringLiteral("PWD"), password});
    text += BuildOdbcConnectionString(credentials);

    QSqlDatabase db = AddConnection(QString::fromLatin1(kOdbcDriver));
    db.setDatabaseName(text);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
    // The login is already inside the quoted text: Qt would paste these unquoted.
    return Finish(db, QString(), QString());
}

bool CSqlServerConnection::Finish(QSqlDatabase& db, const QString& login, const QString& password)
{
    if (!db.isValid()) {
        m_strLastError = QStringLiteral("没有可用的数据库驱动程序 %1").arg(db.driverName());
    } else {
        db.setUserName(login);
        db.setPassword(password);
        const bool opened = db.open();
        // The password is not kept on the connection once it is used.
        db.setPassword(QString());
        if (opened) {
            m_strLastError.clear();
            return true;
        }
        m_strLastError = DescribeSqlError(db.lastError());
    }
    db = QSqlDatabase();
    Close();
    ShowMessage(kOpenFailed + m_strLastError);
    return false;
}

void CSqlServerConnection::Close()
{
    if (!m_bConnectionAdded)
        return;
    m_bConnectionAdded = false;
    ReleaseSqlConnection(m_strConnectionName);
}

bool CSqlServerConnection::IsOpen() const { return m_bConnectionAdded && GetConnection().isOpen(); }

QSqlDatabase CSqlServerConnection::GetConnection() const
{
    if (!m_bConnectionAdded)
        return QSqlDatabase();
    return QSqlDatabase::database(m_strConnectionName, false);
}
