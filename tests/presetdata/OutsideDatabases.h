#pragma once
// Outside accounting databases for the link tests: the same tables made in
// SQLite files of a temporary folder or in databases of the private
// PostgreSQL cluster, so that the link runs one code path against both.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PostgresServer;

class OutsideDatabases {
public:
    // SQLite files in a folder of their own.
    OutsideDatabases();
    // Databases of the cluster, reached over TCP with a login of their own.
    explicit OutsideDatabases(PostgresServer& server);

    // UpLink.ini's Driver for this kind.
    QString Driver() const { return m_pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"); }
    // What the user types as the server.
    QString Server() const;
    QString Login() const { return m_pg ? kLogin : QString(); }
    QString Password() const { return m_pg ? kPassword : QString(); }
    bool IsPostgres() const { return m_pg != nullptr; }

    // Makes the database (replacing its tables) and runs the statements in
    // it; false with the reason in error.
    bool Make(const QString& database, const QStringList& statements, QString* error);

    static inline const QString kLogin = QStringLiteral("vellix_link");
    static inline const QString kPassword = QStringLiteral("挂接;pw}1");

private:
    bool Run(const QString& connection, const QStringList& statements, QString* error);

    PostgresServer* m_pg = nullptr;
    QTemporaryDir m_dir;
};

// Statements that make the tables of the outside systems' system databases
// and partner lists (their own tables dropped first).
QStringList NorvikSystemTables();   // KvSystem
QStringList KisProSystemTables();   // master
QStringList PartnerTables();        // a data database
