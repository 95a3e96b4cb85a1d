#pragma once
// A private PostgreSQL 15 cluster for the tests of one test program: made by
// initdb in a temporary folder, listening on a Unix socket in that folder and
// on 127.0.0.1 at a free port, started at the first test that asks for it and
// stopped (its folder removed) when the test program ends. When the program
// runs as root the cluster runs as the unprivileged system user "postgres",
// which owns the folder.
//
// Local (socket) logins are trusted, for the fixture's own set-up; logins over
// TCP need their password, as a real server's do.
//
// Where PostgreSQL is not installed, Shared() gives nothing and a test skips
// with the reason: REQUIRE_POSTGRES(server) does both. A cluster that is
// installed but cannot be started fails the test instead.

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class PostgresServer {
public:
    static constexpr const char* kBinFolder = "/usr/lib/postgresql/15/bin";
    static constexpr const char* kSuperUser = "postgres";

    // The running cluster, started on first use; nullptr when PostgreSQL is not
    // installed (UnavailableReason says why) or the start failed (a test
    // failure has then been reported).
    static PostgresServer* Shared();
    // Why PostgreSQL cannot be used here (empty when it is installed).
    static QString UnavailableReason();
    // Why the installed PostgreSQL did not start (empty when it did).
    static QString StartFailure();
    // Stops the shared cluster; the test program's environment calls it at the end.
    static void StopShared();

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return m_port; }
    QString SocketFolder() const { return m_root; }

    // Creates a login role with this password (or sets its password when it
    // exists). False with the reason in error.
    bool EnsureLogin(const QString& role, const QString& password, QString* error = nullptr);
    // Creates a database owned by the role unless it exists.
    bool EnsureDatabase(const QString& database, const QString& owner, QString* error = nullptr);
    // A new database owned by the role, with a name not used before in this run.
    QString CreateFreshDatabase(const QString& owner, QString* error = nullptr);

private:
    PostgresServer() = default;
    bool Start(QString* error);
    void Stop();
    bool RunTool(const QString& tool, const QStringList& arguments, QString* output);
    bool RunAdmin(const QString& sql, QString* error);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_data;
    int m_port = 0;
    bool m_asPostgresUser = false;
    bool m_running = false;
    int m_databases = 0;
};

#define REQUIRE_POSTGRES(server)                                                                                    \
    PostgresServer* server = PostgresServer::Shared();                                                              \
    if (!server) {                                                                                                  \
        if (!PostgresServer::StartFailure().isEmpty())                                                              \
            FAIL() << PostgresServer::StartFailure().toStdString();                                                 \
        GTEST_SKIP() << PostgresServer::UnavailableReason().toStdString();                                          \
    }
