#include "app/CChequeCommandLineInfo.h"
#include "app/SecondCopyDesign.h"
#include "app/CallerChannel.h"

#include "Interceptors.h"

#include <gtest/gtest.h>

namespace {

struct ViewModeCase {
    const char* name;
    const char* argument;
    int expectedMode;
    const char* expectedMessage;  // nullptr: no message
};

class ViewModeTest : public ::testing::TestWithParam<ViewModeCase> {};

TEST_P(ViewModeTest, ParsesModeAndReportsBadValues)
{
    const ViewModeCase& c = GetParam();
    MessageLog messages;
    CChequeCommandLineInfo info;
    info.ParseCommandLine({QString::fromUtf8(c.argument)});
    EXPECT_EQ(info.m_nCmdViewMode, c.expectedMode);
    if (c.expectedMessage)
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.expectedMessage)});
    else
        EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(info.m_bLoadByCaller);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ViewModeTest,
    ::testing::Values(
        ViewModeCase{"LowerCaseSelectsFillAndPrint", "-viewmode(2)", 1, nullptr},
        ViewModeCase{"BlanksAroundValueSelectDesign", "-ViewMode( 1 )", 0, nullptr},
        ViewModeCase{"ValueThreeIsRefused", "-ViewMode(3)", -1, "ViewMode的参数不正确，应为1或2"},
        ViewModeCase{"MissingBracket", "-ViewMode(2", -1, "参数格式不正确，缺少右括号。应为-ViewMode(1或2)"},
        ViewModeCase{"TextIsNotAMode", "-ViewMode(x)", -1, "ViewMode的参数不正确，应为1或2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CallerCase {
    const char* name;
    const char* argument;
    const char* user;
    const char* rights;
    const char* accountSet;
    const char* channel;
    const char* file;
};

class LoadByCallerTest : public ::testing::TestWithParam<CallerCase> {};

TEST_P(LoadByCallerTest, SplitsFieldsAtCommas)
{
    const CallerCase& c = GetParam();
    MessageLog messages;
    CChequeCommandLineInfo info;
    info.ParseCommandLine({QString::fromUtf8(c.argument)});
    EXPECT_TRUE(info.m_bLoadByCaller);
    EXPECT_FALSE(info.m_bShowSplash);
    EXPECT_EQ(info.m_nCmdViewMode, 0);
    EXPECT_EQ(info.m_nShellCommand, CChequeCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strCmdUser, QString::fromUtf8(c.user));
    EXPECT_EQ(info.m_strCmdRights, QString::fromUtf8(c.rights));
    EXPECT_EQ(info.m_strCmdAccountSet, QString::fromUtf8(c.accountSet));
    EXPECT_EQ(info.m_strCmdCallerChannel, QString::fromUtf8(c.channel));
    EXPECT_EQ(info.m_strFileName, QString::fromUtf8(c.file));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, LoadByCallerTest,
    ::testing::Values(
        CallerCase{"EmptyFile", "-LoadByVellix(u,4095,set,chan#tok,)", "u", "4095", "set", "chan#tok", ""},
        CallerCase{"CaseIgnored", "-loadbyvellix(u,1,set,c#t,a.che)", "u", "1", "set", "c#t", "a.che"},
        CallerCase{"CommaInPathKeepsTextAfterLastComma", "-LoadByVellix(u,1,s,c#t,/a,b.che)", "u", "1", "s", "c#t", "b.che"},
        CallerCase{"BlanksStayInFields", "-LoadByVellix( u ,1,账套 A,c#t,/票据/a b.che)", " u ", "1", "账套 A", "c#t", "/票据/a b.che"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, LoadByCallerWithoutBracketReportsAndLeavesFieldsEmpty)
{
    MessageLog messages;
    CChequeCommandLineInfo info;
    info.ParseCommandLine({QStringLiteral("-LoadByVellix(u,1,s,c#t,a.che")});
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("参数格式不正确，缺少右括号。应为-LoadByVellix(用户名,权限,账套名,调用方通道名#令牌,文件名)")});
    EXPECT_TRUE(info.m_bLoadByCaller);
    EXPECT_TRUE(info.m_strCmdUser.isEmpty());
    EXPECT_TRUE(info.m_strCmdCallerChannel.isEmpty());
}

TEST(CommandLine, TheFormatTheMessageShowsPutsEachFieldWhereItsNameSays)
{
    MessageLog messages;
    CChequeCommandLineInfo broken;
    broken.ParseCommandLine({QStringLiteral("-LoadByVellix(")});
    ASSERT_EQ(messages.Texts().size(), 1);
    const QString text = messages.Texts().front();
    const qsizetype at = text.indexOf(QStringLiteral("-LoadByVellix("));
    ASSERT_GE(at, 0);

    // Typed as the message says, every field lands in the member its name stands for.
    CChequeCommandLineInfo info;
    info.ParseCommandLine({text.mid(at)});
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(info.m_strCmdUser, QStringLiteral("用户名"));
    EXPECT_EQ(info.m_strCmdRights, QStringLiteral("权限"));
    EXPECT_EQ(info.m_strCmdAccountSet, QStringLiteral("账套名"));
    EXPECT_EQ(info.m_strCmdCallerChannel, QStringLiteral("调用方通道名#令牌"));
    EXPECT_EQ(info.m_strFileName, QStringLiteral("文件名"));
    QString server, token;
    EXPECT_TRUE(SplitCallerField(info.m_strCmdCallerChannel, server, token));
}

TEST(CommandLine, PlainArgumentOpensThatFile)
{
    CChequeCommandLineInfo info;
    info.ParseCommandLine({QStringLiteral("/tmp/票据/a.che")});
    EXPECT_EQ(info.m_nShellCommand, CChequeCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, QStringLiteral("/tmp/票据/a.che"));
    EXPECT_EQ(info.m_nCmdViewMode, -1);
    EXPECT_TRUE(info.m_bShowSplash);
}

TEST(CommandLine, NoArgumentsMeansNewBill)
{
    CChequeCommandLineInfo info;
    info.ParseCommandLine({});
    EXPECT_EQ(info.m_nShellCommand, CChequeCommandLineInfo::FileNew);
    EXPECT_TRUE(info.m_strFileName.isEmpty());
}

} // namespace

// The argument 设计票据 gives the second copy parses back into its fields: the
// rights with their sign, a comma in a name not shifting the channel field.
TEST(CommandLine, TheSecondCopysArgumentParsesBackIntoItsFields)
{
    struct Row {
        const char* name;
        QString user;
        int rights;
        QString accountSet;
        QString file;
        QString userParsed, rightsParsed, setParsed;
    };
    const Row rows[] = {
        {"Plain", QStringLiteral("管理员"), 4095, QStringLiteral("演示账套"), QStringLiteral("/票据/a b.che"),
         QStringLiteral("管理员"), QStringLiteral("4095"), QStringLiteral("演示账套")},
        {"RightsWithBit15", QStringLiteral("u"), 0x8004, QStringLiteral("s"), QStringLiteral("/a.che"),
         QStringLiteral("u"), QStringLiteral("-32764"), QStringLiteral("s")},
        {"CommasInNames", QStringLiteral("张,三"), 4, QStringLiteral("账套,一"), QStringLiteral("/a,b.che"),
         QStringLiteral("张，三"), QStringLiteral("4"), QStringLiteral("账套，一")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CChequeCommandLineInfo info;
        info.ParseCommandLine(
            {CSecondCopyDesign::LoadArgument(row.user, row.rights, row.accountSet, QStringLiteral("chan#tok"), row.file)});
        EXPECT_TRUE(info.m_bLoadByCaller);
        EXPECT_EQ(info.m_strCmdUser, row.userParsed);
        EXPECT_EQ(info.m_strCmdRights, row.rightsParsed);
        EXPECT_EQ(info.m_strCmdAccountSet, row.setParsed);
        EXPECT_EQ(info.m_strCmdCallerChannel, QStringLiteral("chan#tok"));
    }
}
