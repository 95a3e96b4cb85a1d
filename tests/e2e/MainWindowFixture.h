#pragma once
// What every test on the real main window starts from: a program folder
// seeded from the build with one account set of 北京市, the administrator's
// password, and no splash window; the program ends after each test.

#include "ClockAt.h"
#include "Interceptors.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/AccountSetCreation.h"
#include "accounts/UserStore.h"
#include "app/CChequeApp.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CModeTabCtrl.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

inline const QString kSet = QStringLiteral("演示账套");
inline const QString kPassword = QStringLiteral("口令pw");

// Screenshots are kept in the build tree.
inline QString ScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELLIX_BINARY_DIR "/e2e");
    QDir().mkpath(folder);
    return folder + '/' + name + QStringLiteral(".png");
}

// The visible toolbar button of a command, once the command is enabled;
// nullptr, with the reason as a failure, when there is none to press.
inline QWidget* EnabledToolbarButton(const CMainFrame& frame, int commandId)
{
    QAction* action = frame.ToolbarAction(commandId);
    if (!action) {
        ADD_FAILURE() << "no toolbar action for command " << commandId;
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return action->isEnabled(); })) {
        ADD_FAILURE() << "command " << commandId << " stays disabled";
        return nullptr;
    }
    QWidget* button = nullptr;
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(action); w && w->isVisible())
            button = w;
    return button;
}

class MainWindowFixture : public ::testing::Test {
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
        // The splash window would sit over the main window for its seconds.
        program.WriteFile(QStringLiteral("splash.ini"), QByteArray());
    }

    void TearDown() override
    {
        theApp.ExitInstance();
        OpenRegistry()->clear();
    }

    // Starts the program as a user does and logs in as the administrator;
    // the main window is shown when it returns.
    void StartAndLogIn()
    {
        ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, kPassword); });
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
        ASSERT_NE(theApp.MainFrame(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(theApp.MainFrame()));
    }

    // As StartAndLogIn; then the window takes the whole screen and the focus,
    // as a maximised window has them: Xvfb has no window manager to do it.
    void StartAndLogInOnTheWholeScreen()
    {
        StartAndLogIn();
        if (HasFatalFailure())
            return;
        theApp.MainFrame()->setGeometry(theApp.MainFrame()->screen()->availableGeometry());
        theApp.MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(theApp.MainFrame()));
    }

    // A mode tab clicked with the mouse.
    static void ClickModeTab(int mode)
    {
        CModeTabCtrl* tabs = theApp.MainFrame()->ModeTab();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(mode).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return GetChequeView()->GetViewMode() == mode; }));
    }

    // A menu entry chosen as the menu would: its action triggered when enabled.
    static void ChooseMenuEntry(int id)
    {
        QAction* action = theApp.MainFrame()->MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); })) << id;
        action->trigger();
    }

    LoginStateScope loginState;
    TempProgram program;
};

// The main window with the program's clock stopped at 9:00 on one day.
class MainWindowOnDayFixture : public MainWindowFixture {
protected:
    explicit MainWindowOnDayFixture(QDate today) : m_today(today) {}
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_clock.emplace(m_today, QTime(9, 0));
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        m_clock.reset();
    }

private:
    QDate m_today;
    std::optional<ClockAt> m_clock;
};
