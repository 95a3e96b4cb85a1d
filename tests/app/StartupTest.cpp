#include "app/CChequeApp.h"

#include "CallerThread.h"
#include "Interceptors.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/CLoginDlg.h"
#include "accounts/UserStore.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "view/CChequeDoc.h"
#include "view/CMainFrame.h"
#include "model/CFormDoc.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real, empty bill template at path (folders created).
QString writeTemplate(const TempProgram& program, const QString& relative)
{
    const QString path = program.WriteFile(relative, QByteArray());
    CFormDoc form;
    EXPECT_TRUE(form.SaveToFile(path));
    return path;
}

// An account set with its database, as a new set has it.
QString makeAccountSetWithDatabase(const TempProgram& program, const QString& name)
{
    const QString set = program.MakeAccountSet(name);
    QString error;
    EXPECT_TRUE(CreateAccountSetDatabase(set + "/记录/DATA.db", &error)) << error.toStdString();
    return set;
}

// Start-up in this process on the application object, undone after each test.
class StartupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        theApp.ExitInstance();
        g_hCallerWnd.clear();
        g_strCallerSession.clear();
        OpenRegistry()->clear();
    }

    LoginStateScope loginState;
    TempProgram program;
};

TEST_F(StartupTest, NoOptionsReopensTheRegistryBillOrStartsANewOne)
{
    makeAccountSetWithDatabase(program, QStringLiteral("演示"));
    ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("pw")));
    const QString bill = writeTemplate(program, QStringLiteral("帐套/演示/最近.che"));
    {
        auto registry = OpenRegistry();
        registry->setValue(QStringLiteral("帐套/演示/RecentFile"), bill);
    }
    ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_EQ(theApp.m_strUserName, kAdministratorName);
    EXPECT_EQ(theApp.m_nRights, kAdministratorRights);
    EXPECT_EQ(theApp.m_strAccountSet, QStringLiteral("演示"));
    EXPECT_EQ(theApp.m_nViewMode, 1);  // no option means fill and print
    EXPECT_EQ(theApp.Document()->GetPathName(), bill);
    EXPECT_EQ(theApp.Document()->GetTitle(), QStringLiteral("最近"));
    ASSERT_NE(theApp.MainFrame(), nullptr);
    EXPECT_TRUE(theApp.MainFrame()->isVisible());
    theApp.ExitInstance();

    QFile::remove(bill);
    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_TRUE(theApp.Document()->GetPathName().isEmpty());
}

TEST_F(StartupTest, CallerStartOpensTheSetsLastBillInDesignModeUnmaximised)
{
    const QString set = program.MakeAccountSet(QStringLiteral("演示"));
    ASSERT_TRUE(Profile::WriteString(set + "/setting.ini", "RecentFile", "ChequeFile", QStringLiteral("支票\\a.che")));
    const QString bill = writeTemplate(program, QStringLiteral("帐套/演示/支票/a.che"));

    CallerThread caller;
    const QString field = caller.Issue({QStringLiteral("u"), QStringLiteral("4095"), QStringLiteral("演示"), {}, {}});
    MessageLog messages;
    ASSERT_TRUE(theApp.InitInstance({QStringLiteral("-LoadByVellix(u,4095,演示,%1,)").arg(field)})) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(theApp.m_nViewMode, 0);
    EXPECT_TRUE(theApp.m_bStartedByCaller);
    EXPECT_EQ(theApp.Document()->GetPathName(), bill);
    EXPECT_FALSE(theApp.MainFrame()->isMaximized());
    EXPECT_EQ(theDatabase.GetDatabasePath(), program.Home() + QStringLiteral("/帐套/演示/记录/DATA.db"));
}

TEST_F(StartupTest, DismissedLoginEndsStartUpSilently)
{
    makeAccountSetWithDatabase(program, QStringLiteral("演示"));
    ModalLog login;  // every dialog cancelled
    MessageLog messages;
    EXPECT_FALSE(theApp.InitInstance({}));
    EXPECT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(theApp.MainFrame(), nullptr);
    EXPECT_TRUE(theApp.m_strUserName.isEmpty());
}

TEST_F(StartupTest, LoginUpgradesTheAccountSetsDatabase)
{
    const QString set = program.MakeAccountSet(QStringLiteral("旧"));
    {
        // A database of an older layout: no device-use table yet.
        CAdoDatabase old;
        QFile(set + "/记录/DATA.db").open(QIODevice::WriteOnly);
        old.SetDatabasePath(set + "/记录/DATA.db");
        ASSERT_TRUE(old.Open());
        ASSERT_EQ(old.Execute(CSql("CREATE TABLE ChequeType (ID INTEGER PRIMARY KEY, Name TEXT, BuildIn BOOLEAN)")), 0);
    }
    ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("pw")));
    ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
    MessageLog messages;
    ASSERT_TRUE(theApp.InitInstance({}));
    ASSERT_TRUE(theDatabase.Open());
    EXPECT_TRUE(theDatabase.HasTable(QStringLiteral("SetNotePwdMachine")));
}

TEST_F(StartupTest, CallerStartWithoutAnyBillEnds)
{
    program.MakeAccountSet(QStringLiteral("空"));
    CallerThread caller;
    const QString field = caller.Issue({QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("空"), {}, {}});
    MessageLog messages;
    EXPECT_FALSE(theApp.InitInstance({QStringLiteral("-LoadByVellix(u,1,空,%1,)").arg(field)}));
    EXPECT_EQ(theApp.MainFrame(), nullptr);
}

TEST_F(StartupTest, UnreadableFileOnTheCommandLineEndsStartUp)
{
    makeAccountSetWithDatabase(program, QStringLiteral("演示"));
    ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("pw")));
    const QString garbage = program.WriteFile("bad.che", QByteArray("\xFF\xFF\x01\x00\x05\x00CJunk", 11));
    for (const QString& path : {program.Home() + "/none.che", garbage}) {
        SCOPED_TRACE(path.toStdString());
        MessageLog messages;
        ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
        EXPECT_FALSE(theApp.InitInstance({path}));
        EXPECT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(theApp.MainFrame(), nullptr);
        theApp.ExitInstance();
    }
}

// The real program, started as a user would start it.
QProcessEnvironment programEnvironment(const TempProgram& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLIX_HOME", program.Home());
    env.insert("VELLIX_SYSTEM_DIR", program.System());
    env.insert("XDG_CONFIG_HOME", program.Root() + "/config");
    return env;
}

TEST(ProgramProcess, RunsUntilAskedToEndAndExitsCleanly)
{
    TempProgram program;
    QProcess vellix;
    vellix.setProcessEnvironment(programEnvironment(program));
    vellix.start(QStringLiteral(VELLIX_PROGRAM), {});
    ASSERT_TRUE(vellix.waitForStarted(10000));
    // Still running a moment later: start-up reached the event loop.
    EXPECT_FALSE(vellix.waitForFinished(1500));
    ASSERT_EQ(vellix.state(), QProcess::Running);
    ::kill(pid_t(vellix.processId()), SIGTERM);
    ASSERT_TRUE(vellix.waitForFinished(10000));
    EXPECT_EQ(vellix.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vellix.exitCode(), 0) << vellix.readAllStandardError().toStdString();
    // The first start seeded the program folder.
    EXPECT_TRUE(QFileInfo(program.Home() + QStringLiteral("/帐套")).isDir());
}

TEST(ProgramProcess, CallerStartWithoutACallerIsRefused)
{
    TempProgram program;
    QProcess vellix;
    vellix.setProcessEnvironment(programEnvironment(program));
    vellix.start(QStringLiteral(VELLIX_PROGRAM), {QStringLiteral("-LoadByVellix(admin,4095,set,vellix-nobody#00,)")});
    ASSERT_TRUE(vellix.waitForFinished(20000));
    EXPECT_EQ(vellix.exitCode(), 1);
}

// A request to end (SIGTERM from a session or service manager, SIGINT from
// Ctrl+C) at a moment of start-up: the program ends on its own, normally and
// with exit code 0, having shown on stderr what it showed on screen.
struct EndRequestCase {
    const char* name;
    QStringList arguments;
    int signal;
    // The line on stderr that marks the moment; empty: at once.
    const char* moment;
    bool switchSplashOff;
    // Signals blocked in the new process, so the request waits for the
    // program to let it through: it lands before the application exists.
    bool blockedAtStart;
    // Text the program must have written to stderr by its end.
    const char* shown;
};

void PrintTo(const EndRequestCase& row, std::ostream* os) { *os << row.name; }

class ProgramEndRequest : public ::testing::TestWithParam<EndRequestCase> {};

constexpr int kProcessWaitMs = 30000;

TEST_P(ProgramEndRequest, EndsNormallyAtThatMoment)
{
    const EndRequestCase& row = GetParam();
    TempProgram program;
    if (row.switchSplashOff)
        program.WriteFile(QStringLiteral("splash.ini"), QByteArray());
    QProcessEnvironment env = programEnvironment(program);
    env.insert("QT_LOGGING_RULES", "vellix.startup.info=true");
    QProcess vellix;
    vellix.setProcessEnvironment(env);
    vellix.setReadChannel(QProcess::StandardError);
    if (row.blockedAtStart) {
        vellix.setChildProcessModifier([] {
            sigset_t both;
            sigemptyset(&both);
            sigaddset(&both, SIGTERM);
            sigaddset(&both, SIGINT);
            sigprocmask(SIG_BLOCK, &both, nullptr);
        });
    }
    vellix.start(QStringLiteral(VELLIX_PROGRAM), row.arguments);
    ASSERT_TRUE(vellix.waitForStarted(kProcessWaitMs));

    QByteArray err;
    const QByteArray moment = QByteArray(row.moment);
    while (!moment.isEmpty() && !err.contains(moment)) {
        if (!vellix.waitForReadyRead(kProcessWaitMs))
            break;
        err += vellix.readAllStandardError();
    }
    ASSERT_TRUE(moment.isEmpty() || err.contains(moment)) << err.toStdString();
    ASSERT_EQ(vellix.state(), QProcess::Running) << err.toStdString();

    ::kill(pid_t(vellix.processId()), row.signal);
    const bool ended = vellix.waitForFinished(kProcessWaitMs);
    err += vellix.readAllStandardError();
    if (!ended) {
        vellix.kill();
        vellix.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running after the request to end\n" << err.toStdString();
    EXPECT_EQ(vellix.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(vellix.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QByteArray(row.shown))) << err.toStdString();
    if (row.blockedAtStart) {
        // Ended before start-up began: the program folder was never seeded.
        EXPECT_FALSE(QFileInfo::exists(program.Home() + QStringLiteral("/帐套")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ProgramEndRequest,
    ::testing::Values(
        EndRequestCase{"BeforeTheApplicationExists", {}, SIGTERM, "", false, true, ""},
        EndRequestCase{"CtrlCBeforeTheApplicationExists", {}, SIGINT, "", false, true, ""},
        EndRequestCase{"WhileTheLoginIsUp", {}, SIGTERM, "login shown", false, false, ""},
        EndRequestCase{"CtrlCWhileTheLoginIsUp", {}, SIGINT, "login shown", true, false, ""},
        EndRequestCase{"WhileAMessageBoxIsUp", {QStringLiteral("-ViewMode(3)")}, SIGTERM,
                       "ViewMode的参数不正确，应为1或2", false, false, "ViewMode的参数不正确，应为1或2"},
        EndRequestCase{"CtrlCWhileAMessageBoxIsUp", {QStringLiteral("-ViewMode(2")}, SIGINT,
                       "缺少右括号", false, false, "参数格式不正确，缺少右括号。应为-ViewMode(1或2)"}),
    [](const ::testing::TestParamInfo<EndRequestCase>& info) { return std::string(info.param.name); });

// Start-up busy reading a file when the request comes (a skin picture on a
// slow disk; here a pipe that the test holds): showing the splash afterwards
// runs pending events before the main loop, which must not swallow it.
TEST(ProgramEndRequestBusy, RequestDuringAStartUpStepBeforeTheSplashIsNotLost)
{
    TempProgram program;
    QDir().mkpath(program.Home() + QStringLiteral("/Skins"));
    const QByteArray skin = QFile::encodeName(program.Home() + QStringLiteral("/Skins/frameTL.bmp"));
    ASSERT_EQ(::mkfifo(skin.constData(), 0600), 0);
    QProcess vellix;
    vellix.setProcessEnvironment(programEnvironment(program));
    vellix.start(QStringLiteral(VELLIX_PROGRAM), {});
    ASSERT_TRUE(vellix.waitForStarted(kProcessWaitMs));

    // The open succeeds once the program is reading the picture.
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < kProcessWaitMs / 10 && vellix.state() == QProcess::Running; ++tries) {
        writer = ::open(skin.constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0 && errno == ENXIO)
            vellix.waitForFinished(10);
    }
    ASSERT_GE(writer, 0) << "the program never read the skin picture";
    ::kill(pid_t(vellix.processId()), SIGTERM);
    ::close(writer);  // an empty picture; start-up goes on

    const bool ended = vellix.waitForFinished(kProcessWaitMs);
    if (!ended) {
        vellix.kill();
        vellix.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running after the request to end";
    EXPECT_EQ(vellix.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vellix.exitCode(), 0) << vellix.readAllStandardError().toStdString();
}

} // namespace
