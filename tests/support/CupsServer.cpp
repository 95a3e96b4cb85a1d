/*
 * Runs one cupsd child for the whole test program, started by the first caller that asks and
 * shared by later ones. Start() writes the configuration, points this process at the private
 * socket, launches the scheduler, polls until it answers and only then creates the queues, so each
 * step relies on the ones before it. Queue work goes through command-line tools run by RunTool(),
 * and printed bytes are read back from the queue's output file. The result of the single attempt
 * stays in a static, and a gtest environment stops the child at the end.
 */
#include "CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QThread>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kCupsd = "/usr/sbin/cupsd";
// Guards against a hung scheduler or job, not measures.
constexpr int kToolTimeoutMs = 60000;
constexpr int kStartTimeoutMs = 30000;
constexpr int kJobTimeoutMs = 60000;
constexpr int kPollMs = 50;

const QString kDotMatrixDriver = QStringLiteral("drv:///sample.drv/epson24.ppd");
const QString kPostScriptDriver = QStringLiteral("drv:///sample.drv/generic.ppd");

// After the one attempt exactly one of server, unavailable and failure is filled, until
// StopShared() drops the server.
struct SharedState {
    std::unique_ptr<CupsServer> server;
    bool tried = false;
    QString unavailable;
    QString failure;
};

// A function-local static is built on first use, so the order in which static objects of different
// files are initialised does not matter.
SharedState& State()
{
    static SharedState state;
    return state;
}

class CupsEnvironment : public ::testing::Environment {
public:
    void TearDown() override { CupsServer::StopShared(); }
};
// Registered during static initialisation. gtest takes ownership of the object, so it must not be
// deleted here, and calls TearDown() after the last test.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

bool WriteText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// libcups keeps the server it first looked up; this process's next request
// goes to ours.
void PointLibcupsAt(const QString& socket)
{
    // Loaded at run time, major version 2, so this code needs no link against libcups. Where the
    // library or the symbol is missing, the environment variable alone has to do.
    QLibrary cups(QStringLiteral("cups"), 2);
    if (!cups.load())
        return;
    using SetServerFn = void (*)(const char*);
    if (auto setServer = reinterpret_cast<SetServerFn>(cups.resolve("cupsSetServer")))
        setServer(socket.isEmpty() ? nullptr : QFile::encodeName(socket).constData());
}
} // namespace

CupsServer* CupsServer::Shared()
{
    SharedState& state = State();
    if (state.tried)
        return state.server.get();
    // Set before anything can fail, so a failed attempt is not repeated for every test; later
    // calls return null at once and the stored text gives the reason.
    state.tried = true;
    if (!QFileInfo(QString::fromLatin1(kCupsd)).isExecutable()) {
        state.unavailable = QStringLiteral("CUPS is not installed (%1 is missing): the tests that print through a "
                                           "print scheduler are skipped")
                                .arg(QString::fromLatin1(kCupsd));
        std::fprintf(stderr, "%s\n", qPrintable(state.unavailable));
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<CupsServer> server(new CupsServer);
    QString error;
    if (!server->Start(&error)) {
        state.failure = QStringLiteral("the private CUPS scheduler did not start: ") + error;
        server->Stop();
        return nullptr;
    }
    state.server = std::move(server);
    return state.server.get();
}

QString CupsServer::UnavailableReason() { return State().unavailable; }
QString CupsServer::StartFailure() { return State().failure; }

// The tried flag stays set, so a call to Shared() after this gives null and does not start a
// second scheduler.
void CupsServer::StopShared()
{
    if (State().server)
        State().server->Stop();
    State().server.reset();
}

// The members are destroyed after Stop() has run, so the temporary folder is removed once the
// scheduler has been dealt with, not under its feet.
CupsServer::~CupsServer() { Stop(); }

// A false return fills *error, which must not be null, and may leave a child running and
// CUPS_SERVER set; Stop() undoes both.
bool CupsServer::Start(QString* error)
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vellix-cups-XXXXXX"));
    if (!m_dir->isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_root = m_dir->path();
    const bool root = geteuid() == 0;
    // Started by root, the scheduler runs its filters and backends as lp,
    // which writes into the spool and output files; started by anyone else
    // it runs them as that user, and the defaults stand.
    const QString identity = root ? QStringLiteral("User lp\nGroup lp\nSystemGroup root\n") : QString();
    // The explicit chmod is needed because the umask cuts the mode of a newly made folder, and lp
    // must be able to write here.
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "ssl"}) {
        const QString path = m_root + '/' + QLatin1String(sub);
        QDir().mkpath(path);
        chmod(QFile::encodeName(path).constData(), 0777);
    }
    // QTemporaryDir makes its folder accessible to the owner alone; without this, lp could not
    // reach the open folders below it.
    chmod(QFile::encodeName(m_root).constData(), 0755);

    const QString cupsd = QStringLiteral(
                              "Listen %1/cups.sock\n"
                              "Browsing No\n"
                              "LogLevel warn\n"
                              "DefaultAuthType None\n"
                              "WebInterface No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                              .arg(m_root);
    const QString files = QStringLiteral(
                              "FileDevice Yes\n%2"
                              "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                              "StateDir %1/state\nServerKeychain %1/ssl\nPrintcap %1/printcap\n"
                              "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                              .arg(m_root, identity);
    if (!WriteText(m_root + QStringLiteral("/cupsd.conf"), cupsd) ||
        !WriteText(m_root + QStringLiteral("/cups-files.conf"), files)) {
        *error = QStringLiteral("cannot write the configuration");
        return false;
    }

    // Everything in this program, and every tool it starts, talks to ours.
    qputenv("CUPS_SERVER", QFile::encodeName(Socket()));
    PointLibcupsAt(Socket());

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler stays in the foreground, so this QProcess is the scheduler itself: its
    // state shows a crash and terminate() reaches it.
    m_cupsd->start(QString::fromLatin1(kCupsd),
                   {QStringLiteral("-f"), QStringLiteral("-c"), m_root + QStringLiteral("/cupsd.conf"),
                    QStringLiteral("-s"), m_root + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd->waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QString status;
    // A started process is not yet listening, so lpstat is asked until it says so. The text is
    // checked too: "scheduler is not running" does not contain "is running". A child that has died
    // ends the loop at once, without waiting out the limit.
    while (!RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status) ||
           !status.contains(QStringLiteral("is running"))) {
        if (m_cupsd->state() != QProcess::Running || timer.elapsed() > kStartTimeoutMs) {
            *error = QStringLiteral("cupsd is not answering: ") + QString::fromLocal8Bit(m_cupsd->readAll());
            return false;
        }
        QThread::msleep(kPollMs);
    }
    // The dot-matrix queue prints at the driver's finest dots, 360 x 180.
    if (!AddQueue(QString::fromLatin1(kDotMatrixQueue), kDotMatrixDriver, error,
                  {QStringLiteral("Resolution=360x180dpi")}) ||
        !AddQueue(QString::fromLatin1(kPostScriptQueue), kPostScriptDriver, error) ||
        !AllowCustomPaper(QString::fromLatin1(kPostScriptQueue), error) ||
        !AddQueue(QString::fromLatin1(kRefusingQueue), kPostScriptDriver, error) ||
        !AddQueue(QString::fromLatin1(kPausedQueue), kPostScriptDriver, error))
        return false;
    // These come after AddQueue(), whose -E leaves a new queue enabled and accepting. The refusing
    // queue turns jobs away, while the paused one takes them and holds them.
    QString output;
    if (!RunTool(QStringLiteral("cupsreject"), {QString::fromLatin1(kRefusingQueue)}, &output) ||
        !RunTool(QStringLiteral("cupsdisable"), {QString::fromLatin1(kPausedQueue)}, &output)) {
        *error = output;
        return false;
    }
    return true;
}

// The order matters: the queue is paused first so that no waiting job starts printing, then the
// jobs are cancelled, and the file is emptied last. The first failing step ends the chain with
// false.
bool CupsServer::ResetPausedQueue()
{
    const QString queue = QString::fromLatin1(kPausedQueue);
    return RunTool(QStringLiteral("cupsdisable"), {queue}) &&
           RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue}) && ClearOutput(queue);
}

// Counts the lines lpstat prints, one per job. The empty piece after the final newline is skipped,
// so two lines give 2, not 3. A failed lpstat also gives 0.
int CupsServer::WaitingJobs(const QString& queue)
{
    QString output;
    if (!RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"),
                                             queue},
                 &output))
        return 0;
    return int(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

// The output file is created before the queue so that it already exists with open permissions when
// the backend writes to it.
bool CupsServer::AddQueue(const QString& name, const QString& driver, QString* error, const QStringList& options)
{
    const QString out = OutputPath(name);
    if (!ClearOutput(name)) {
        *error = QStringLiteral("cannot create ") + out;
        return false;
    }
    QString output;
    QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file://") + out, QStringLiteral("-m"), driver};
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    if (!RunTool(QStringLiteral("lpadmin"), arguments, &output)) {
        *error = QStringLiteral("lpadmin for %1: %2").arg(name, output);
        return false;
    }
    return true;
}

// The queue must have been added already, because its driver description is read from the
// scheduler's ppd folder.
bool CupsServer::AllowCustomPaper(const QString& name, QString* error)
{
    // The scheduler's copy of the queue's driver description gets the
    // entries of a PostScript printer that takes any paper size, as printers
    // on continuous forms do; the queue is given the result.
    QFile installed(m_root + QStringLiteral("/ppd/") + name + QStringLiteral(".ppd"));
    if (!installed.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no driver description for ") + name;
        return false;
    }
    QByteArray ppd = installed.readAll();
    installed.close();
    static const QByteArray anchor("*OpenUI *PageSize");
    const qsizetype at = ppd.indexOf(anchor);
    if (at < 0) {
        *error = QStringLiteral("no page sizes in the driver description of ") + name;
        return false;
    }
    // Sizes are in points, 72 to the inch: width runs from 36 to 1080, or 0.5 to 15 inches, and
    // height goes up to 86400, or 1200 inches. The five parameters are pushed in their numbered
    // order, so three pops drop the orientation and both offsets. With width and height left below
    // the dictionary mark, the name and the array mark, "5 -2 roll" brings those two to the top,
    // inside the PageSize array.
    ppd.insert(at, QByteArray(
                              "*VariablePaperSize: True\n"
                              "*MaxMediaWidth: \"1080\"\n"
                              "*MaxMediaHeight: \"86400\"\n"
                              "*HWMargins: 0 0 0 0\n"
                              "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"\n"
                              "*ParamCustomPageSize Width: 1 points 36 1080\n"
                              "*ParamCustomPageSize Height: 2 points 36 86400\n"
                              "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
                              "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
                              "*ParamCustomPageSize Orientation: 5 int 0 0\n"));
    const QString path = m_root + '/' + name + QStringLiteral("-custom.ppd");
    QFile custom(path);
    if (!custom.open(QIODevice::WriteOnly | QIODevice::Truncate) || custom.write(ppd) != ppd.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    // Closing flushes the buffer; lpadmin, a separate process, would otherwise find an incomplete
    // file.
    custom.close();
    QString output;
    if (!RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-P"), path}, &output)) {
        *error = QStringLiteral("lpadmin for %1: %2").arg(name, output);
        return false;
    }
    return true;
}

bool CupsServer::ClearOutput(const QString& queue)
{
    const QString out = OutputPath(queue);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    // Set by hand because the umask would take away the write permission that lp needs.
    return chmod(QFile::encodeName(out).constData(), 0666) == 0;
}

// Blocks until the tool ends, with separate limits of a minute for starting and for finishing.
// True needs a normal exit with code 0. A tool still running at the return is killed by the
// QProcess destructor.
bool CupsServer::RunTool(const QString& tool, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    const bool finished = process.waitForStarted(kToolTimeoutMs) && process.waitForFinished(kToolTimeoutMs);
    // Filled on failure as well, with standard error merged in, so callers can use it as their
    // error text.
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int CupsServer::CompletedJobs(const QString& queue)
{
    QString output;
    if (!RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"),
                                             queue},
                 &output))
        return 0;
    return int(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

// The job must be submitted before this call, since a queue with no jobs counts as finished. An
// empty result can mean no output, an unreadable file or the time limit.
QByteArray CupsServer::WaitForOutput(const QString& queue)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kJobTimeoutMs) {
        QString pending;
        const bool asked = RunTool(QStringLiteral("lpstat"),
                                   {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue},
                                   &pending);
        // A failed lpstat may also leave no text, so a blank answer counts only when the tool
        // succeeded.
        if (asked && pending.trimmed().isEmpty()) {
            QFile f(OutputPath(queue));
            if (f.open(QIODevice::ReadOnly))
                return f.readAll();
            return QByteArray();
        }
        QThread::msleep(kPollMs);
    }
    return QByteArray();
}

// Can run more than once: after StopShared() the destructor calls it again and finds no process.
// terminate() comes first to let cupsd shut down in order, and kill() follows if it has not ended
// within a minute.
void CupsServer::Stop()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(kToolTimeoutMs))
            m_cupsd->kill();
        // Collects the child after a kill; if it has already ended, this returns at once.
        m_cupsd->waitForFinished(kToolTimeoutMs);
    }
    m_cupsd.reset();
    // The variable is removed only while it still names this socket, so a value set by someone
    // else stays.
    if (qgetenv("CUPS_SERVER") == QFile::encodeName(Socket()))
        qunsetenv("CUPS_SERVER");
}
