// The splash window: switched off by splash.ini, the picture from sp.dat or
// the built-in one, 1500 ms, and a key or click that closes it and is taken.
#include "controls/CSplashWnd.h"

#include "TempProgram.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

class Splash : public ::testing::Test {
protected:
    void SetUp() override { CSplashWnd::EnableSplash(true); }
    void TearDown() override
    {
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplash(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void WritePicture(int w, int h) const
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(program.Home() + QStringLiteral("/sp.dat"), "BMP"));
    }
    TempProgram program;
};

} // namespace

TEST_F(Splash, SplashIniInTheProgramFolderSwitchesItOff)
{
    EXPECT_FALSE(CSplashWnd::SwitchedOffByFile());
    program.WriteFile(QStringLiteral("splash.ini"), QByteArray());
    EXPECT_TRUE(CSplashWnd::SwitchedOffByFile());
}

TEST_F(Splash, WithoutSpDatTheBuiltInPictureShows)
{
    CSplashWnd::ShowSplash(nullptr);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->Picture(), CSplashWnd::BuiltInPicture());
    EXPECT_EQ(splash->size(), CSplashWnd::BuiltInPicture().size());
}

TEST_F(Splash, SpDatShowsAtItsOwnSizeCentred)
{
    WritePicture(120, 70);
    CSplashWnd::ShowSplash(nullptr);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(120, 70));
    EXPECT_EQ(splash->Picture().pixelColor(5, 5), QColor(Qt::darkBlue));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(std::abs(splash->geometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(splash->geometry().center().y() - centre.y()), 1);
}

TEST_F(Splash, SpDatThatIsNoBitmapShowsNothing)
{
    program.WriteFile(QStringLiteral("sp.dat"), QByteArray("not a picture"));
    CSplashWnd::ShowSplash(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(Splash, SwitchedOffOrAlreadyShownDoesNothing)
{
    CSplashWnd::EnableSplash(false);
    CSplashWnd::ShowSplash(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(nullptr);
    CSplashWnd* first = CSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    CSplashWnd::ShowSplash(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), first);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
}

TEST_F(Splash, ClosesWhenItsTimerOf1500MsFires)
{
    CSplashWnd::ShowSplash(nullptr);
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(splash);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].timerId, splash->TimerId());
    EXPECT_EQ(timers[0].interval, 1500);
    QTimerEvent tick(splash->TimerId());
    QCoreApplication::sendEvent(splash, &tick);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(Splash, AKeyClosesItAndIsTaken)
{
    QLineEdit edit;
    edit.show();
    CSplashWnd::ShowSplash(&edit);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClick(&edit, Qt::Key_B);   // once it is gone keys pass
    EXPECT_EQ(edit.text(), QStringLiteral("b"));
}

TEST_F(Splash, AClickClosesItAndIsTaken)
{
    QPushButton button(QStringLiteral("确定"));
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    CSplashWnd::ShowSplash(&button);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Splash, OtherEventsAndNoSplashPassThrough)
{
    QEvent press(QEvent::MouseButtonPress);
    EXPECT_FALSE(CSplashWnd::FilterMessage(&press));
    CSplashWnd::ShowSplash(nullptr);
    QEvent show(QEvent::Show);
    EXPECT_FALSE(CSplashWnd::FilterMessage(&show));
    EXPECT_NE(CSplashWnd::Current(), nullptr);
}
