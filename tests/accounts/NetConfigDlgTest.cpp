#include "accounts/CNetConfigDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "core/ConnectionSettings.h"
#include "core/StoredSecret.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include "Interceptors.h"
#include "PostgresServer.h"
#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? FromGb18030(f.readAll()) : QString();
}

QString MachineName()
{
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

QString ServerValue(const char* key)
{
    return Profile::GetString(ServerIniPath(), QStringLiteral("Server"), QString::fromLatin1(key));
}

TEST(NetConfigModel, NewInstallationShowsTheDefaultsAndTheComputersName)
{
    TempProgram program;
    CNetConfigModel model;
    model.Load();
    EXPECT_EQ(model.m_strSiteName, MachineName());
    EXPECT_EQ(model.m_nSynMode, 0);
    EXPECT_EQ(model.m_strServer, QStringLiteral("(local)"));
    EXPECT_EQ(model.m_strLogin, QStringLiteral("sa"));
    EXPECT_EQ(model.m_strPassword, QString());

    // After "确定" the computer's name is the stored site name.
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(ReadHostSettings().HostName, MachineName());
}

TEST(NetConfigModel, SaveWritesBothFilesWithThePasswordProtected)
{
    TempProgram program;
    MessageLog messages;
    CNetConfigModel model;
    model.Load();
    model.m_strSiteName = QStringLiteral("一楼出纳");
    model.m_nSynMode = 1;
    model.m_strServer = QStringLiteral("tpl-server,1433");
    model.m_strLogin = QStringLiteral("cashier");
    model.m_strPassword = QStringLiteral("出纳;pw}1");
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_TRUE(messages.Messages().isEmpty());

    EXPECT_EQ(Profile::GetString(HostIniPath(), QStringLiteral("Host"), QStringLiteral("HostName")), QStringLiteral("一楼出纳"));
    EXPECT_EQ(Profile::GetInt(HostIniPath(), QStringLiteral("Host"), QStringLiteral("SynMode"), -1), 1);
    EXPECT_EQ(ServerValue("dbserver"), QStringLiteral("tpl-server,1433"));
    EXPECT_EQ(ServerValue("dbuser"), QStringLiteral("cashier"));
    EXPECT_EQ(ServerValue("dbname"), QStringLiteral("vellix5"));
    EXPECT_TRUE(IsProtectedSecret(ServerValue("dbpw")));
    EXPECT_FALSE(ReadText(ServerIniPath()).contains(QStringLiteral("出纳;pw}1")));
    EXPECT_EQ(UnprotectSecret(ServerValue("dbpw")), std::optional<QString>(QStringLiteral("出纳;pw}1")));

    CNetConfigModel again;
    again.Load();
    EXPECT_EQ(again.m_strSiteName, QStringLiteral("一楼出纳"));
    EXPECT_EQ(again.m_nSynMode, 1);
    EXPECT_EQ(again.m_strPassword, QStringLiteral("出纳;pw}1"));
}

TEST(NetConfigModel, AFailedWriteIsReportedAndGivesFalse)
{
    const struct {
        const char* name;
        QString blocked;  // a folder where this file should be
        const char* inMessage;
    } rows[] = {
        {"Host.ini", QStringLiteral("Host.ini"), "Host.ini"},
        {"server.ini", QStringLiteral("server.ini"), "server.ini"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempProgram program;
        ASSERT_TRUE(QDir().mkpath(program.Home() + '/' + row.blocked));
        CNetConfigModel model;
        model.Load();
        model.m_strPassword = QStringLiteral("pw");
        const std::optional<QString> problem = model.Save();
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->startsWith(QStringLiteral("网络配置保存失败")));
        EXPECT_TRUE(problem->contains(QString::fromLatin1(row.inMessage)));
    }
}

TEST(NetConfigModel, APasswordThatCannotBeProtectedIsNeverWrittenPlain)
{
    TempProgram program;
    ASSERT_TRUE(QDir(program.System()).removeRecursively());
    {
        QFile blocker(program.System());  // no system folder, so no key file
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    CNetConfigModel model;
    model.Load();
    model.m_strPassword = QStringLiteral("plain-secret");
    const std::optional<QString> problem = model.Save();
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(QStringLiteral("加密")));
    EXPECT_FALSE(QFile::exists(ServerIniPath()));
    EXPECT_FALSE(QFile::exists(HostIniPath()));
}

TEST(NetConfigDlg, AnUnknownSynchronisationModeIsKeptAsStored)
{
    TempProgram program;
    program.WriteFile(QStringLiteral("Host.ini"), "[Host]\nHostName=A\nSynMode=7\n");
    CNetConfigDlg dlg;
    EXPECT_EQ(dlg.m_radioRealTime->GetCheck(), 0);
    EXPECT_EQ(dlg.m_radioDeferred->GetCheck(), 0);
    MessageLog messages;
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Profile::GetInt(HostIniPath(), QStringLiteral("Host"), QStringLiteral("SynMode"), -1), 7);
}

TEST(NetConfigDlg, ShowsTheFilesAndWritesWhatWasEdited)
{
    TempProgram program;
    program.WriteFile(QStringLiteral("Host.ini"), ToGb18030(QStringLiteral("[Host]\nHostName=二楼\nSynMode=1\n")));
    program.WriteFile(QStringLiteral("server.ini"),
                      ToGb18030(QStringLiteral("[Server]\ndbserver=老服务器\ndbuser=boss\ndbpw=旧口令\n")));
    CNetConfigDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("网络配置"));
    EXPECT_EQ(dlg.m_editSiteName->text(), QStringLiteral("二楼"));
    EXPECT_EQ(dlg.m_radioRealTime->GetCheck(), 0);
    EXPECT_EQ(dlg.m_radioDeferred->GetCheck(), 1);
    EXPECT_EQ(dlg.m_editServer->text(), QStringLiteral("老服务器"));
    EXPECT_EQ(dlg.m_editLogin->text(), QStringLiteral("boss"));
    EXPECT_EQ(dlg.m_editPassword->text(), QStringLiteral("旧口令"));
    EXPECT_EQ(dlg.m_editPassword->echoMode(), QLineEdit::Password);

    dlg.m_editSiteName->setText(QStringLiteral("三楼"));
    dlg.m_radioRealTime->SetCheck(1);
    dlg.m_radioDeferred->SetCheck(0);
    dlg.m_editServer->setText(QStringLiteral("新服务器"));
    MessageLog messages;
    QTest::mouseClick(dlg.m_btnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(GetLocalHostName(), QStringLiteral("三楼"));
    EXPECT_EQ(ReadHostSettings().SynMode, 0);
    EXPECT_EQ(ServerValue("dbserver"), QStringLiteral("新服务器"));
    EXPECT_EQ(ServerValue("dbname"), QStringLiteral("vellix5"));
    // The plain password of the older installation is now stored protected.
    EXPECT_TRUE(IsProtectedSecret(ServerValue("dbpw")));
    EXPECT_FALSE(ReadText(ServerIniPath()).contains(QStringLiteral("旧口令")));
    EXPECT_EQ(ReadServerSettings().dbpw, QStringLiteral("旧口令"));
}

TEST(NetConfigDlg, AFailedWriteKeepsTheDialogOpen)
{
    TempProgram program;
    ASSERT_TRUE(QDir().mkpath(program.Home() + QStringLiteral("/server.ini")));
    CNetConfigDlg dlg;
    MessageLog messages;
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Messages().size(), 1);
}

// "测试连接" against the private PostgreSQL cluster.
TEST(NetConfigDlg, TestConnectionReportsSuccessAndTheServersRefusal)
{
    REQUIRE_POSTGRES(pg);
    TempProgram program;
    const QString role = QStringLiteral("vellix_dialog");
    const QString password = QStringLiteral("对话框;pw");
    QString error;
    ASSERT_TRUE(pg->EnsureLogin(role, password, &error)) << error.toStdString();
    ASSERT_TRUE(pg->EnsureDatabase(QStringLiteral("vellix5"), role, &error)) << error.toStdString();
    program.WriteFile(QStringLiteral("server.ini"), "[Server]\ndriver=QPSQL\n");

    CNetConfigDlg dlg;
    dlg.m_editServer->setText(pg->Host() + ',' + QString::number(pg->Port()));
    dlg.m_editLogin->setText(role);
    dlg.m_editPassword->setText(password);
    {
        MessageLog messages;
        QTest::mouseClick(dlg.m_btnTest, Qt::LeftButton);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().first().text, QStringLiteral("数据库连接成功."));
        EXPECT_EQ(messages.Messages().first().caption, QStringLiteral("提示"));
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_OK | MB_ICONINFORMATION));
    }
    dlg.m_editPassword->setText(QStringLiteral("wrong"));
    {
        MessageLog messages;
        dlg.OnTestConnection();
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("打开数据库失败\n")));
    }
    // Testing writes nothing.
    EXPECT_EQ(ServerValue("dbuser"), QString());
}

} // namespace
