// The real program window on a real X server (each test under its own Xvfb
// display): a user logs in to an account set made as "新建账套" makes one and
// works with the bill. Screenshots are kept in the build tree (e2e/).

#include "Interceptors.h"
#include "LogIn.h"
#include "TempProgram.h"
#include "accounts/AccountSetCreation.h"
#include "accounts/UserStore.h"
#include "app/CChequeApp.h"
#include "core/CAdoDatabase.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "view/CChequeDoc.h"
#include "view/CMainFrame.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("演示账套");
const QString kPassword = QStringLiteral("口令pw");

QString ScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELLIX_BINARY_DIR "/e2e");
    QDir().mkpath(folder);
    return folder + '/' + name + QStringLiteral(".png");
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on a real X server";
        ASSERT_TRUE(SeedProgramFolder());
        CAccountSetFields fields;
        fields.Name = kSet;
        QString error;
        ASSERT_TRUE(CreateAccountSet(fields, {QStringLiteral("北京市")}, &error)) << error.toStdString();
        ASSERT_TRUE(WriteAdministratorPassword(kPassword));
    }

    void TearDown() override
    {
        theApp.ExitInstance();
        theApp.m_strUserName.clear();
        theApp.m_strAccountSet.clear();
        theApp.m_nRights = 0;
        theApp.m_nViewMode = -1;
        OpenRegistry()->clear();
    }

    // Starts the program as a user does and logs in as the administrator.
    void StartAndLogIn()
    {
        ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, kPassword); });
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
        ASSERT_NE(theApp.MainFrame(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(theApp.MainFrame()));
    }

    TempProgram program;
};

TEST_F(MainWindowTest, LoginOpensTheSetsSampleChequeInTheMainWindow)
{
    StartAndLogIn();
    EXPECT_EQ(theApp.m_strAccountSet, kSet);
    EXPECT_EQ(theApp.m_nViewMode, 1);
    EXPECT_EQ(theApp.Document()->GetPathName(), program.Home() + QStringLiteral("/帐套/演示账套/支票/样张.che"));
    EXPECT_EQ(theDatabase.GetDatabasePath(), program.Home() + QStringLiteral("/帐套/演示账套/记录/DATA.db"));
    const QImage shot = theApp.MainFrame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("main-window"))));
}

} // namespace
