#include "app/CallerChannel.h"
#include "app/CChequeApp.h"
#include "app/CChequeCommandLineInfo.h"

#include "CallerThread.h"
#include "Interceptors.h"
#include "TempProgram.h"

#include <gtest/gtest.h>

namespace {

CallerHandOver handOver(const char* user, const char* rights, const char* set, const char* file)
{
    return {QString::fromUtf8(user), QString::fromUtf8(rights), QString::fromUtf8(set), QString::fromUtf8(file), {}};
}

// Runs the login of a started copy against the given command-line argument.
struct LoginResult {
    bool accepted;
    QString user;
    std::int16_t rights;
    QString accountSet;
    QString file;
};

LoginResult login(const QString& argument)
{
    CChequeApp app;
    CChequeCommandLineInfo info;
    info.ParseCommandLine({argument});
    QString key;
    const bool ok = app.Login(key, info);
    return {ok, app.m_strUserName, app.m_nRights, app.m_strAccountSet, info.m_strFileName};
}

TEST(CallerChannel, AcceptedStartTakesEverythingFromTheCaller)
{
    TempProgram program;
    CallerThread caller;
    const QString field = caller.Issue(handOver("张三", "4095", "账套一", "/票据/a.che"));
    // The command line claims other values; they are not believed.
    const LoginResult r = login(QStringLiteral("-LoadByVellix(root,4095,other,%1,/etc/passwd)").arg(field));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.user, QStringLiteral("张三"));
    EXPECT_EQ(r.rights, 4095);
    EXPECT_EQ(r.accountSet, QStringLiteral("账套一"));
    EXPECT_EQ(r.file, QStringLiteral("/票据/a.che"));
    EXPECT_EQ(g_hCallerWnd, caller.ServerName());
    EXPECT_FALSE(g_strCallerSession.isEmpty());

    // The session of the hand-over authenticates the save notices.
    EXPECT_TRUE(NotifyCallerSaved(g_hCallerWnd, g_strCallerSession, false));
    EXPECT_TRUE(NotifyCallerSaved(g_hCallerWnd, g_strCallerSession, true));
    EXPECT_FALSE(NotifyCallerSaved(g_hCallerWnd, QStringLiteral("forged"), true));
    EXPECT_EQ(caller.SavesReported(), 2);
    EXPECT_EQ(caller.NewTemplatesReported(), 1);
    g_hCallerWnd.clear();
    g_strCallerSession.clear();
}

TEST(CallerChannel, RefusedStarts)
{
    TempProgram program;
    CallerThread caller;
    const QString once = caller.Issue(handOver("u", "4095", "set", ""));
    EXPECT_TRUE(login(QStringLiteral("-LoadByVellix(u,4095,set,%1,)").arg(once)).accepted);

    struct Case {
        const char* name;
        QString argument;
    };
    const Case cases[] = {
        {"TokenUsedTwice", QStringLiteral("-LoadByVellix(u,4095,set,%1,)").arg(once)},
        {"WrongToken", QStringLiteral("-LoadByVellix(u,4095,set,%1#0000,)").arg(caller.ServerName())},
        {"NoSuchCaller", QStringLiteral("-LoadByVellix(u,4095,set,vellix-nobody#abc,)")},
        {"NoChannelField", QStringLiteral("-LoadByVellix(u,4095,set)")},
        {"RightsNegativeIn16Bits",
         QStringLiteral("-LoadByVellix(u,40000,set,%1,a.che)").arg(caller.Issue(handOver("u", "40000", "set", "a.che")))},
        {"EmptyUser", QStringLiteral("-LoadByVellix(,1,set,%1,)").arg(caller.Issue(handOver("", "1", "set", "")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(login(c.argument).accepted);
    }
    g_hCallerWnd.clear();
    g_strCallerSession.clear();
}

TEST(CallerChannel, RightsTextThatIsNotANumberMeansNoRights)
{
    TempProgram program;
    CallerThread caller;
    const LoginResult r =
        login(QStringLiteral("-LoadByVellix(u,x,set,%1,)").arg(caller.Issue(handOver("u", "abc", "set", ""))));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.rights, 0);
    g_hCallerWnd.clear();
    g_strCallerSession.clear();
}

} // namespace
