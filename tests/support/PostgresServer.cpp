#include "PostgresServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>

#include <cstdio>

#include <pwd.h>
#include <unistd.h>

namespace {
constexpr const char* kAdminConnection = "vellix-test-postgres-admin";
constexpr int kToolTimeoutMs = 120000;  // a guard against a hung tool, not a measure
constexpr int kStartAttempts = 3;

struct SharedState {
    std::unique_ptr<PostgresServer> server;
    bool tried = false;
    QString unavailable;
    QString failure;
};

SharedState& State()
{
    static SharedState state;
    return state;
}

// Stops the cluster when the test program ends.
class PostgresEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PostgresServer::StopShared(); }
};
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

QString Tool(const char* name) { return QString::fromLatin1(PostgresServer::kBinFolder) + '/' + QLatin1String(name); }

int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString Describe(const QSqlError& e) { return e.text().trimmed(); }
} // namespace

PostgresServer* PostgresServer::Shared()
{
    SharedState& state = State();
    if (state.tried)
        return state.server.get();
    state.tried = true;
    for (const char* tool : {"initdb", "pg_ctl"}) {
        if (!QFileInfo(Tool(tool)).isExecutable()) {
            state.unavailable = QStringLiteral("PostgreSQL 15 is not installed (%1 is missing): the tests that need a "
                                               "database server are skipped")
                                    .arg(Tool(tool));
            std::fprintf(stderr, "%s\n", qPrintable(state.unavailable));
            return nullptr;
        }
    }
    std::unique_ptr<PostgresServer> server(new PostgresServer);
    QString error;
    if (!server->Start(&error)) {
        state.failure = QStringLiteral("the private PostgreSQL cluster did not start: ") + error;
        server->Stop();
        return nullptr;
    }
    state.server = std::move(server);
    return state.server.get();
}

QString PostgresServer::UnavailableReason() { return State().unavailable; }
QString PostgresServer::StartFailure() { return State().failure; }

void PostgresServer::StopShared() { State().server.reset(); }

PostgresServer::~PostgresServer() { Stop(); }

bool PostgresServer::RunTool(const QString& tool, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asPostgresUser) {
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"),
                                                               {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
        if (runuser.isEmpty()) {
            *output = QStringLiteral("runuser is missing: it is needed to run PostgreSQL as the postgres user");
            return false;
        }
        process.start(runuser, QStringList{"-u", kSuperUser, "--", tool} + arguments);
    } else {
        process.start(tool, arguments);
    }
    const bool finished = process.waitForStarted() && process.waitForFinished(kToolTimeoutMs);
    *output = QString::fromLocal8Bit(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished();
        *output += QStringLiteral("\n%1 did not finish").arg(tool);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresServer::Start(QString* error)
{
    // A short folder: the socket's path must fit in 107 bytes.
    const QString base = QFileInfo(QStringLiteral("/tmp")).isWritable() ? QStringLiteral("/tmp") : QDir::tempPath();
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vellix-pg-XXXXXX"));
    if (!m_dir->isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_dir->errorString();
        return false;
    }
    m_root = m_dir->path();
    m_data = m_root + QStringLiteral("/data");

    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
        const passwd* pw = ::getpwnam(kSuperUser);
        if (!pw) {
            *error = QStringLiteral("running as root, and there is no postgres system user to run the cluster");
            return false;
        }
        if (::chown(QFile::encodeName(m_root).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("cannot hand %1 to the postgres user").arg(m_root);
            return false;
        }
        m_asPostgresUser = true;
    }

    QString output;
    if (!RunTool(Tool("initdb"), {"-D", m_data, "-U", kSuperUser, "--auth-local=trust", "--auth-host=scram-sha-256",
                                  "-E", "UTF8", "--locale=C", "--no-sync"},
                 &output)) {
        *error = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    for (int attempt = 0; attempt < kStartAttempts && !m_running; ++attempt) {
        m_port = FreePort();
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off")
                                    .arg(m_port)
                                    .arg(m_root);
        m_running = RunTool(Tool("pg_ctl"), {"-D", m_data, "-l", m_root + "/server.log", "-w", "-o", options, "start"},
                            &output);
    }
    if (!m_running) {
        QFile log(m_root + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("pg_ctl start failed: ") + output + QString::fromLocal8Bit(log.readAll());
        return false;
    }

    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdminConnection);
    admin.setHostName(m_root);
    admin.setPort(m_port);
    admin.setDatabaseName(kSuperUser);
    admin.setUserName(kSuperUser);
    if (!admin.open()) {
        *error = QStringLiteral("cannot reach the cluster's socket: ") + Describe(admin.lastError());
        return false;
    }
    return true;
}

void PostgresServer::Stop()
{
    if (QSqlDatabase::contains(kAdminConnection)) {
        QSqlDatabase::database(kAdminConnection, false).close();
        QSqlDatabase::removeDatabase(kAdminConnection);
    }
    if (m_running) {
        QString output;
        RunTool(Tool("pg_ctl"), {"-D", m_data, "-m", "immediate", "-w", "stop"}, &output);
        m_running = false;
    }
}

bool PostgresServer::RunAdmin(const QString& sql, QString* error)
{
    QSqlQuery query(QSqlDatabase::database(kAdminConnection, false));
    if (query.exec(sql))
        return true;
    if (error)
        *error = Describe(query.lastError());
    return false;
}

bool PostgresServer::EnsureLogin(const QString& role, const QString& password, QString* error)
{
    // The statement's names and texts are quoted by the server's own format().
    QSqlQuery query(QSqlDatabase::database(kAdminConnection, false));
    const bool prepared = query.prepare(QStringLiteral("SELECT format(CASE WHEN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?::text) "
                                 "THEN 'ALTER ROLE %I LOGIN PASSWORD %L' ELSE 'CREATE ROLE %I LOGIN PASSWORD %L' END, "
                                 "?::text, ?::text)"));
    query.addBindValue(role);
    query.addBindValue(role);
    query.addBindValue(password);
    if (!prepared || !query.exec() || !query.next()) {
        if (error)
            *error = Describe(query.lastError());
        return false;
    }
    return RunAdmin(query.value(0).toString(), error);
}

bool PostgresServer::EnsureDatabase(const QString& database, const QString& owner, QString* error)
{
    QSqlQuery query(QSqlDatabase::database(kAdminConnection, false));
    const bool prepared = query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_database WHERE datname = ?::text), "
                                 "format('CREATE DATABASE %I OWNER %I', ?::text, ?::text)"));
    query.addBindValue(database);
    query.addBindValue(database);
    query.addBindValue(owner);
    if (!prepared || !query.exec() || !query.next()) {
        if (error)
            *error = Describe(query.lastError());
        return false;
    }
    return query.value(0).toBool() || RunAdmin(query.value(1).toString(), error);
}

QString PostgresServer::CreateFreshDatabase(const QString& owner, QString* error)
{
    const QString name = QStringLiteral("vellix_test_%1").arg(++m_databases);
    return EnsureDatabase(name, owner, error) ? name : QString();
}
