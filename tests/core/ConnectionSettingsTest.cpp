/*
 * Checks how the connection settings in server.ini, UpLink.ini, Host.ini and KisLink.ini are read,
 * defaulted, cut to length and written back, and how the start-up link uses them. Each test works
 * in the directory tree of a TempProgram, which has to exist before a settings function is called.
 * Passwords go into the files in a protected form and come back as plain text, which the tests
 * confirm by reading the raw entry beside the decoded setting. The link tests use servers and
 * drivers meant to fail, and look at the result, the state of the link and the messages together.
 */
#include "core/ConnectionSettings.h"
#include "FileBytes.h"

#include "core/CAppState.h"
#include "core/CSqlServerConnection.h"
#include "core/OutsideLink.h"
#include "core/StoredSecret.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include "Interceptors.h"
#include "TempProgram.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Gives the name GetLocalHostName() should fall back to, or an empty text if the system call
// fails. The zeroed buffer and the size less one keep the text terminated even if a long name is
// cut.
QString MachineName()
{
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

TEST(ServerIni, MissingFileGivesTheDefaults)
{
    // Writes no server.ini, so the values below come from the defaults alone.
    TempProgram program;
    const ServerSettings s = ReadServerSettings();
    EXPECT_EQ(s.dbserver, QStringLiteral("(local)"));
    EXPECT_EQ(s.dbname, QStringLiteral("vellix5"));
    EXPECT_EQ(s.dbuser, QStringLiteral("sa"));
    EXPECT_EQ(s.dbpw, QString());
    EXPECT_EQ(s.driver, QStringLiteral("FreeTDS"));
}

TEST(ServerIni, APlainPasswordIsReadAndStoredProtectedAtTheNextWrite)
{
    TempProgram program;
    // The settings files are in GB18030, so the Chinese values have to be encoded that way before
    // they are written.
    program.WriteFile(QStringLiteral("server.ini"),
                      ToGb18030(QStringLiteral("[Server]\ndbserver=财务服务器\ndbname=other\ndbuser=cashier\n"
                                               "dbpw=旧口令1\ndriver=QPSQL\n")));
    ServerSettings s = ReadServerSettings();
    EXPECT_EQ(s.dbserver, QStringLiteral("财务服务器"));
    EXPECT_EQ(s.dbname, QStringLiteral("other"));
    EXPECT_EQ(s.dbuser, QStringLiteral("cashier"));
    EXPECT_EQ(s.dbpw, QStringLiteral("旧口令1"));
    EXPECT_EQ(s.driver, QStringLiteral("QPSQL"));

    // Takes server, user and password only, which is why the database name and the driver are
    // looked at separately after the write.
    ASSERT_TRUE(WriteNoteServerSettings(s.dbserver, s.dbuser, s.dbpw));
    const QString file = ServerIniPath();
    // Reads the raw entry from the file, while ReadServerSettings() would give the password
    // already decoded.
    const QString stored = Profile::GetString(file, QStringLiteral("Server"), QStringLiteral("dbpw"));
    EXPECT_TRUE(IsProtectedSecret(stored));
    EXPECT_FALSE(FromGb18030(Bytes(file)).contains(QStringLiteral("旧口令1")));
    // The database is always the template server's; the driver stays as set.
    s = ReadServerSettings();
    EXPECT_EQ(s.dbname, QStringLiteral("vellix5"));
    EXPECT_EQ(s.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(s.dbpw, QStringLiteral("旧口令1"));
}

TEST(ServerIni, ValuesAreCutToTheirBuffers)
{
    TempProgram program;
    // 400 characters exceed both limits: server.ini values are cut to 254 and UpLink.ini values to
    // 127.
    const QString longText(400, QLatin1Char('s'));
    program.WriteFile(QStringLiteral("server.ini"), ("[Server]\ndbserver=" + longText + "\ndbpw=" + longText + "\n").toLatin1());
    program.MakeAccountSet(QStringLiteral("甲"));
    program.WriteFile(QStringLiteral("帐套/甲/UpLink.ini"),
                      ToGb18030("[UpLink]\nDBServer=" + longText + "\nDBPW=" + longText + "\n"));
    EXPECT_EQ(ReadServerSettings().dbserver, longText.left(254));
    EXPECT_EQ(ReadServerSettings().dbpw, longText.left(254));
    const UpLinkSettings link = ReadUpLinkSettings(program.Home() + QStringLiteral("/帐套/甲"));
    EXPECT_EQ(link.DBServer, longText.left(127));
    EXPECT_EQ(link.DBPW, longText.left(127));

    // A protected value is longer than the password it holds: the cut applies to the password.
    const QString password(120, QLatin1Char('k'));
    // 120 characters fit the limit, but their stored form is longer than 127. Cutting the stored
    // form before decoding it would damage the password.
    ASSERT_TRUE(WriteNoteServerSettings(QStringLiteral("h"), QStringLiteral("u"), password));
    EXPECT_GT(Profile::GetString(ServerIniPath(), QStringLiteral("Server"), QStringLiteral("dbpw")).size(), 127);
    EXPECT_EQ(ReadServerSettings().dbpw, password);
}

TEST(ServerIni, AStoredPasswordThatCannotBeDecryptedReadsEmpty)
{
    TempProgram program;
    ASSERT_TRUE(WriteNoteServerSettings(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("pw")));
    // Without the key file the stored password cannot be decoded. It then reads as empty, and the
    // other entries of the same file are still read.
    ASSERT_TRUE(QFile::remove(StoredSecretKeyPath()));
    EXPECT_EQ(ReadServerSettings().dbpw, QString());
    EXPECT_EQ(ReadServerSettings().dbserver, QStringLiteral("h"));
}

TEST(UpLinkIni, WriteAndReadBackWithTheProtectedPassword)
{
    TempProgram program;
    const QString folder = program.MakeAccountSet(QStringLiteral("甲公司"));
    UpLinkSettings s;
    s.SysName = QStringLiteral("用友U8");
    s.DBServer = QStringLiteral("acct-server,1433");
    s.DBName = QStringLiteral("UFDATA_001");
    s.DBUser = QStringLiteral("reader");
    // The semicolon and the brace have a meaning in connection strings; in the settings file they
    // have to come back unchanged.
    s.DBPW = QStringLiteral("p;w}d");
    s.ZhangTao = QStringLiteral("账套.AIS");
    ASSERT_TRUE(WriteUpLinkSettings(folder, s));
    EXPECT_FALSE(FromGb18030(Bytes(folder + QStringLiteral("/UpLink.ini"))).contains(QStringLiteral("p;w}d")));
    // Checks the raw entry as well, since the text missing from the file would also be the result
    // if no password had been written.
    EXPECT_TRUE(IsProtectedSecret(Profile::GetString(folder + QStringLiteral("/UpLink.ini"), QStringLiteral("UpLink"),
                                                     QStringLiteral("DBPW"))));
    const UpLinkSettings back = ReadUpLinkSettings(folder);
    EXPECT_EQ(back.SysName, s.SysName);
    EXPECT_EQ(back.DBServer, s.DBServer);
    EXPECT_EQ(back.DBName, s.DBName);
    EXPECT_EQ(back.DBUser, s.DBUser);
    EXPECT_EQ(back.DBPW, s.DBPW);
    EXPECT_EQ(back.ZhangTao, s.ZhangTao);
}

TEST(HostIni, SiteNameFromTheFileElseTheComputersName)
{
    TempProgram program;
    // No Host.ini exists yet, so the computer's own name is used.
    EXPECT_EQ(GetLocalHostName(), MachineName());
    HostSettings host;
    host.HostName = QStringLiteral("一楼出纳");
    host.SynMode = 1;
    ASSERT_TRUE(WriteHostSettings(host));
    EXPECT_EQ(GetLocalHostName(), QStringLiteral("一楼出纳"));
    EXPECT_EQ(ReadHostSettings().SynMode, 1);

    // Written in another letter case, as older versions did: the same entry.
    program.WriteFile(QStringLiteral("Host.ini"), ToGb18030(QStringLiteral("[host]\nhostname=二楼\n")));
    EXPECT_EQ(GetLocalHostName(), QStringLiteral("二楼"));
    EXPECT_EQ(ReadHostSettings().HostName, QStringLiteral("二楼"));
    // The file was replaced as a whole and has no such entry, so the 1 written earlier is gone and
    // the default 0 returns.
    EXPECT_EQ(ReadHostSettings().SynMode, 0);
}

// The start-up link, with the current account set's UpLink.ini.
class OutsideLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This name has to match the folder in the path used by WriteUpLink, or the tests would
        // write the settings of another account set.
        state.m_strAccountSet = QStringLiteral("甲公司");
        folder = program.MakeAccountSet(state.m_strAccountSet);
    }
    void WriteUpLink(const QString& text) { program.WriteFile(QStringLiteral("帐套/甲公司/UpLink.ini"), ToGb18030(text)); }

    // Declared first, so the directory tree is there before the other members are made and is
    // removed after they are gone.
    TempProgram program;
    CAppState state;
    QString folder;
    CSqlServerConnection link;
    MessageLog messages;
};

TEST_F(OutsideLinkTest, NoFileOrNoSystemMeansNoLinkAndNoMessage)
{
    // The first call runs with no UpLink.ini at all. Having no link to make counts as success.
    EXPECT_TRUE(ConnectExternalDatabase(link));
    for (const QString& sysName : {QStringLiteral("（无）"), QString()}) {
        // The server entries are filled in on purpose: if the system name were ignored, an attempt
        // to connect would fail and leave a message.
        WriteUpLink(QStringLiteral("[UpLink]\nSysName=%1\nDBServer=127.0.0.1,1\nDBName=x\nDBUser=sa\n").arg(sysName));
        EXPECT_TRUE(ConnectExternalDatabase(link));
    }
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(OutsideLinkTest, AFailingServerLinkIsReportedOnceAndGivesFalse)
{
    // The address is port 1 on this machine, where no database server is expected to listen, so
    // the attempt fails without needing a network.
    WriteUpLink(QStringLiteral("[UpLink]\nSysName=用友U8\nDBServer=127.0.0.1,1\nDBName=UFDATA\nDBUser=sa\nDBPW=x\n"));
    EXPECT_FALSE(ConnectExternalDatabase(link));
    EXPECT_FALSE(link.IsOpen());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("打开数据库失败\n")));
}

TEST_F(OutsideLinkTest, TheJetFileSystemReportsItsOwnFailureOnlyAndGivesTrue)
{
    // The driver name is one that should not be installed, so the opening fails whatever MDB
    // drivers the machine has.
    program.WriteFile(QStringLiteral("KisLink.ini"),
                      ToGb18030(QStringLiteral("[KisLink]\nDataFolder=%1/kis\nDriver=No Such MDB Driver\n").arg(program.Root())));
    WriteUpLink(QStringLiteral("[UpLink]\nSysName=金蝶KIS标准版\nZhangTao=没有这个账套.AIS\n"));
    // Unlike the server link above, a failure here still gives true. The caller has to ask
    // IsOpen() to know whether there is a link.
    EXPECT_TRUE(ConnectExternalDatabase(link));
    EXPECT_FALSE(link.IsOpen());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("打开数据库失败\n")));
}

TEST(KisLink, SettingsDefaultToTheBuiltInWorkgroupAccount)
{
    TempProgram program;
    KisLinkSettings s = ReadKisLinkSettings();
    EXPECT_EQ(s.DataFolder, QString());
    EXPECT_EQ(s.Driver, QStringLiteral("MDBTools"));
    EXPECT_EQ(s.WorkgroupUser, QStringLiteral("morningstar"));
    EXPECT_EQ(s.WorkgroupPassword, QStringLiteral("qatremolinduvx"));

    // This write has to come first: it creates the file with its section, and the next step
    // appends a line to those bytes, which then belongs to that section.
    ASSERT_TRUE(WriteStoredPassword(KisLinkIniPath(), QStringLiteral("KisLink"), QStringLiteral("WorkgroupPassword"),
                                    QStringLiteral("新口令")));
    program.WriteFile(QStringLiteral("KisLink.ini"),
                      Bytes(KisLinkIniPath()) + ToGb18030(QStringLiteral("WorkgroupUser=admin\n")));
    s = ReadKisLinkSettings();
    EXPECT_EQ(s.WorkgroupUser, QStringLiteral("admin"));
    EXPECT_EQ(s.WorkgroupPassword, QStringLiteral("新口令"));
}

// The MDB driver reads its values bare: what it could not read as one value is refused.
TEST(KisLink, ConnectionStringRefusesWhatTheMdbDriverCannotQuote)
{
    // Driver is left alone, so the MDBTools in the expected text comes from the default in the
    // structure itself.
    KisLinkSettings s;
    s.DataFolder = QStringLiteral("/srv/金蝶 kis");
    EXPECT_EQ(KisConnectionString(s, QStringLiteral("演示账套.AIS")),
              QStringLiteral("DRIVER={MDBTools};DBQ=/srv/金蝶 kis/演示账套.AIS;SystemDB=/srv/金蝶 kis/System.mda;"));
    // A semicolon would end the value, braces are quoting signs, and a space at the end could be
    // lost. Each gives an empty string in place of a connection string, while the space inside the
    // folder name above is accepted.
    for (const char* file : {"a;b.AIS", "a}.AIS", "{a.AIS", "a.AIS "}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(KisConnectionString(s, QString::fromUtf8(file)), QString());
    }
    // The folder is held to the same rule as the file name: its semicolon would start a second DBQ
    // entry.
    s.DataFolder = QStringLiteral("/srv/a;DBQ=/etc");
    EXPECT_EQ(KisConnectionString(s, QStringLiteral("x.AIS")), QString());
}

} // namespace
