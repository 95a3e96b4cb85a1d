#pragma once
// A connection to a database server other than the account set's own file:
// the template server and the link to an outside accounting database.
//
// Two kinds of server are reached through QtSql:
// - a SQL Server through ODBC (QODBC and the ODBC driver named by the driver
//   setting, FreeTDS unless told otherwise);
// - a PostgreSQL server (driver setting "QPSQL");
// - SQLite files (driver setting "QSQLITE"): the server is a folder and each
//   database the file "<database>.db" in it, opened read-only; the database
//   name must be a safe name (core/SafeNames.h).
// A server name is "host", "host,port" or, for SQL Server, "host\instance";
// "(local)" and "." stand for this computer.
//
// ODBC connection strings are built from quoted values only: every value is
// put in braces with each "}" doubled, so no text a user typed or a file
// held can end its value and add keys of its own. Login and password go
// inside the connection string for the same reason. PostgreSQL takes its
// values through QSqlDatabase's own setters.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <utility>

inline const QString kDriverPostgres = QStringLiteral("QPSQL");
inline const QString kDriverSqlite = QStringLiteral("QSQLITE");
inline const QString kDefaultOdbcDriver = QStringLiteral("FreeTDS");

// One ODBC attribute value in braces with each "}" doubled.
QString QuoteOdbcValue(const QString& value);
// "KEY={value};..." from the pairs in order. Keys are the program's own.
QString BuildOdbcConnectionString(const QList<std::pair<QString, QString>>& attributes);

// A server name taken apart: the host ("(local)" and "." as "localhost", an
// instance kept on it as "host\instance"), and the port after a comma (-1
// when none is given).
struct ServerAddress {
    QString host;
    int port = -1;
};
ServerAddress ParseServerName(const QString& server);

class CSqlServerConnection {
public:
    static constexpr int kConnectTimeoutSeconds = 18;

    CSqlServerConnection();
    virtual ~CSqlServerConnection();
    CSqlServerConnection(const CSqlServerConnection&) = delete;
    CSqlServerConnection& operator=(const CSqlServerConnection&) = delete;

    // "QPSQL" for a PostgreSQL server; any other text names the ODBC driver
    // of a SQL Server. Takes effect at the next Open.
    void SetDriver(const QString& driver);
    const QString& GetDriver() const { return m_strDriver; }
    bool IsPostgres() const;
    bool IsSqlite() const;

    // Opens the database on the server with the login; closes any earlier
    // connection first. On failure shows "打开数据库失败\n" and the reason.
    bool Open(const QString& server, const QString& database, const QString& login, const QString& password);
    // Opens an ODBC connection string (built with QuoteOdbcValue), adding the
    // login and password as quoted values. Failure as for Open.
    bool OpenWith(const QString& connectionString, const QString& login, const QString& password);
    // Closes when open; nothing to report.
    void Close();
    bool IsOpen() const;
    // The open connection, for callers' own queries (an invalid one when closed).
    QSqlDatabase GetConnection() const;

    // The reason of the last failed Open.
    const QString& GetLastError() const { return m_strLastError; }

private:
    QSqlDatabase AddConnection(const QString& driver);
    bool Finish(QSqlDatabase& db, const QString& login, const QString& password);

    QString m_strDriver = kDefaultOdbcDriver;
    QString m_strConnectionName;
    QString m_strLastError;
    bool m_bConnectionAdded = false;
};

// The link to an outside accounting database, opened at start-up from the
// account set's UpLink.ini and closed at exit.
extern CSqlServerConnection theLinkDatabase;
