// scripts/run.sh: a second start skips the package check and the build when
// no source changed since the last successful build, and without a display it
// says what happens and still ends on Ctrl+C.
#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

const QString kScripts = QStringLiteral(VELLIX_SOURCE_RESOURCES "/../scripts");

void setModified(const QString& path, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A source tree whose files, folders and build were all made long ago, with
// the stamp of a build after them.
class SourceTree {
public:
    SourceTree()
    {
        const std::time_t past = std::time(nullptr) - 100000;
        writeFile(Root() + "/app/a.cpp");
        writeFile(Root() + "/app/b.cpp");
        writeFile(Root() + "/.git/index");
        writeFile(Build() + "/Vellix");
        QFile::setPermissions(Build() + "/Vellix", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const char* p : {"/app/a.cpp", "/app/b.cpp", "/app", "/.git/index", "/.git", "/build/Vellix", "/build", ""})
            setModified(Root() + p, past);
        writeFile(Stamp(), "");
        setModified(Stamp(), past + 10);
    }
    QString Root() const { return m_dir.path(); }
    QString Build() const { return Root() + "/build"; }
    QString Stamp() const { return Build() + "/.run-stamp"; }

private:
    QTemporaryDir m_dir;
};

struct ChangeCase {
    const char* name;
    std::function<void(const SourceTree&)> change;
    bool mustBuild;
};

TEST(RunScriptNeedsBuild, BuildsExactlyWhenASourceChangedSinceTheLastBuild)
{
    const ChangeCase rows[] = {
        {"NothingChanged", [](const SourceTree&) {}, false},
        {"SourceEdited", [](const SourceTree& t) { writeFile(t.Root() + "/app/a.cpp", "edited"); }, true},
        {"SourceRemoved", [](const SourceTree& t) { QFile::remove(t.Root() + "/app/b.cpp"); }, true},
        {"SourceAdded", [](const SourceTree& t) { writeFile(t.Root() + "/app/c.cpp"); }, true},
        {"NoStampOfASuccessfulBuild", [](const SourceTree& t) { QFile::remove(t.Stamp()); }, true},
        {"ProgramGone", [](const SourceTree& t) { QFile::remove(t.Build() + "/Vellix"); }, true},
        {"OnlyBuildOutputNewer", [](const SourceTree& t) { writeFile(t.Build() + "/obj.o"); }, false},
        {"OnlyGitsOwnFilesNewer", [](const SourceTree& t) { writeFile(t.Root() + "/.git/index", "new"); }, false},
        // A fuzz or benchmark build beside the sources, made before the last build.
        {"OnlyOtherBuildFoldersNewer",
         [](const SourceTree& t) {
             writeFile(t.Root() + "/build-fuzz/obj.o");
             setModified(t.Root(), std::time(nullptr) - 100000);
         },
         false},
    };
    for (const ChangeCase& row : rows) {
        SCOPED_TRACE(row.name);
        SourceTree tree;
        row.change(tree);
        const int code = QProcess::execute(kScripts + "/needs-build.sh", {tree.Stamp(), tree.Root(), tree.Build()});
        EXPECT_EQ(code, row.mustBuild ? 0 : 1);
    }
}

// A build folder whose stamp is newer than any source: run.sh neither checks
// packages nor builds, and starts the real programs.
void linkBuiltPrograms(const QTemporaryDir& build)
{
    const QString programDir = QFileInfo(QStringLiteral(VELLIX_PROGRAM)).absolutePath();
    for (const char* name : {"Vellix", "vellix-demo-set"})
        ASSERT_TRUE(QFile::link(programDir + '/' + name, build.filePath(name))) << name;
    writeFile(build.filePath(".run-stamp"), "");
    setModified(build.filePath(".run-stamp"), std::time(nullptr) + 10 * 365 * 86400);
}

// run.sh's environment: the build folder and a private program and system folder.
QProcessEnvironment runEnvironment(const QTemporaryDir& build, const TempProgram& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELLIX_BUILD_DIR", build.path());
    env.insert("VELLIX_HOME", program.Home());
    env.insert("VELLIX_SYSTEM_DIR", program.System());
    env.insert("XDG_CONFIG_HOME", program.Root() + "/config");
    return env;
}

TEST(RunScript, FreshProgramFolderGetsTheDemoSetAndShowsTheLogin)
{
    QTemporaryDir build;
    linkBuiltPrograms(build);
    TempProgram program;
    QProcessEnvironment env = runEnvironment(build, program);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "vellix.startup.info=true");
    QProcess run;
    run.setProcessEnvironment(env);
    run.setReadChannel(QProcess::StandardError);
    run.start(kScripts + "/run.sh", {});
    ASSERT_TRUE(run.waitForStarted(30000));
    QByteArray err;
    while (!err.contains("login shown") && run.waitForReadyRead(30000))
        err += run.readAllStandardError();
    ASSERT_TRUE(err.contains("login shown")) << err.toStdString();
    // The set the login offers, made as the new-account-set dialog makes one.
    const QString set = program.Home() + QStringLiteral("/帐套/演示账套");
    EXPECT_TRUE(QFileInfo(set + QStringLiteral("/ZTInfo.ini")).isFile());
    EXPECT_GT(QFileInfo(set + QStringLiteral("/记录/DATA.db")).size(), 0);
    {
        // Its bank and cash account, enabled, for the cheque book and the journal.
        QSqlDatabase demo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-set"));
        demo.setDatabaseName(set + QStringLiteral("/记录/DATA.db"));
        ASSERT_TRUE(demo.open());
        QSqlQuery accounts(demo);
        ASSERT_TRUE(accounts.exec(QStringLiteral("SELECT BookType, UsedFlag FROM AccountBookInfo ORDER BY BookType")));
        QStringList rows;
        while (accounts.next())
            rows << accounts.value(0).toString() + '|' + accounts.value(1).toString();
        EXPECT_EQ(rows, (QStringList{"0|1", "1|1"}));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-set"));
    ::kill(pid_t(run.processId()), SIGINT);
    const bool ended = run.waitForFinished(30000);
    if (!ended)
        run.kill();
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(run.exitCode(), 0);
}

TEST(RunScript, WithoutADisplaySaysSoShowsMessagesOnStderrAndEndsOnCtrlC)
{
    QTemporaryDir build;
    linkBuiltPrograms(build);

    TempProgram program;
    QProcessEnvironment env = runEnvironment(build, program);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setReadChannel(QProcess::StandardError);
    // A bad view mode: the program puts up a message box no one can see.
    run.start(kScripts + "/run.sh", {QStringLiteral("-ViewMode(3)")});
    ASSERT_TRUE(run.waitForStarted(30000));
    const QByteArray message = QByteArrayLiteral("ViewMode的参数不正确，应为1或2");
    QByteArray err;
    while (!err.contains(message) && run.waitForReadyRead(30000))
        err += run.readAllStandardError();
    ASSERT_TRUE(err.contains(message)) << err.toStdString();
    EXPECT_TRUE(err.contains("no display")) << err.toStdString();
    EXPECT_TRUE(err.contains("off screen")) << err.toStdString();
    EXPECT_TRUE(err.contains("Ctrl+C")) << err.toStdString();

    // run.sh became the program, so Ctrl+C reaches it.
    ::kill(pid_t(run.processId()), SIGINT);
    const bool ended = run.waitForFinished(30000);
    if (!ended)
        run.kill();
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

} // namespace
