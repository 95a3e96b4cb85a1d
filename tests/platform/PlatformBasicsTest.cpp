// Geometry with Windows rectangle semantics, folders, the settings store
// groups and the real message box.
#include "platform/Folders.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"
#include "platform/Registry.h"

#include "Interceptors.h"
#include "TempProgram.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RightAndBottomEdgesAreOutside)
{
    // Width is 30 - 10 = 20, so the columns run from 10 to 29 and column 30 is outside.
    const CRect r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 49)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 49)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 50)));
    // Qt's rectangle holds the same pixels; its right() is the last pixel inside.
    EXPECT_EQ(r.ToQRect().right(), 29);
    // The way back has to add the one that QRect::right() leaves out: 29 becomes 30 again.
    EXPECT_EQ(CRect::FromQRect(r.ToQRect()), r);
}

TEST(Geometry, IntersectionAndUnion)
{
    CRect out;
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    // Touching edges share no pixel.
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    // A failed intersection also clears the target, which held (5, 5, 10, 10) until here.
    EXPECT_TRUE(out.IsRectNull());
    // The empty rectangle is ignored; taking the smallest and largest edges of both would give (0,
    // 0, 3, 4).
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 0, 0), CRect(1, 2, 3, 4)));
    EXPECT_EQ(out, CRect(1, 2, 3, 4));
    // Left 30 lies to the right of 10, so this counts as empty until NormalizeRect() swaps the
    // edges.
    CRect flipped(30, 40, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(10, 20, 30, 40));
}

TEST(Geometry, ColourComponents)
{
    constexpr COLORREF c = RGB(134, 153, 211);
    // Red sits in the lowest byte: 134 is 0x86, 153 is 0x99 and 211 is 0xD3.
    EXPECT_EQ(c, 0x00D39986u);
    EXPECT_EQ(GetRValue(c), 134);
    EXPECT_EQ(GetGValue(c), 153);
    EXPECT_EQ(GetBValue(c), 211);
    EXPECT_EQ(FromQColor(ToQColor(c)), c);
}

TEST(Folders, EnvironmentDecidesAndDefaultsFollowXdg)
{
    {
        TempProgram program;
        EXPECT_EQ(ProgramFolder(), program.Home());
        EXPECT_EQ(SystemFolder(), program.System());
    }
    // Saved because the defaults show only while the variables are unset; it is put back below if
    // it had a value.
    const QByteArray home = qgetenv("VELLIX_HOME");
    qunsetenv("VELLIX_HOME");
    qunsetenv("VELLIX_SYSTEM_DIR");
    EXPECT_EQ(ProgramFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/Vellix");
    EXPECT_EQ(SystemFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Vellix");
    if (!home.isEmpty())
        qputenv("VELLIX_HOME", home);
    // The empty part is dropped and the slash already in "b/" is not doubled.
    EXPECT_EQ(JoinPath({"a", "", "b/", "c"}), "a/b/c");
}

TEST(Folders, SeedingNeverOverwrites)
{
    TempProgram program;
    QDir().mkpath(program.Root() + "/res/Skins");
    QFile seed(program.Root() + "/res/Skins/button.bmp");
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("new");
    seed.close();
    // Must be set before SeedProgramFolder() runs; it names the folder holding the "new"
    // button.bmp that competes with the "old" one already in place.
    qputenv("VELLIX_RESOURCES", (program.Root() + "/res").toUtf8());
    const QString mine = program.WriteFile("Skins/frameTL.bmp", "mine");
    program.WriteFile("Skins/button.bmp", "old");
    EXPECT_TRUE(SeedProgramFolder());
    qunsetenv("VELLIX_RESOURCES");
    QFile button(program.Home() + "/Skins/button.bmp");
    ASSERT_TRUE(button.open(QIODevice::ReadOnly));
    EXPECT_EQ(button.readAll(), "old");
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo(program.System()).isDir());
}

TEST(Registry, WindowsKeysBecomeGroups)
{
    // QSettings separates groups with a slash, so backslashes are turned round, and those at
    // either end are dropped.
    EXPECT_EQ(RegistryGroup(QStringLiteral("帐套\\甲\\常用票据")), QStringLiteral("帐套/甲/常用票据"));
    EXPECT_EQ(RegistryGroup(QStringLiteral("\\帐套\\")), QStringLiteral("帐套"));
    auto settings = OpenRegistry();
    settings->setValue(RegistryGroup(QStringLiteral("帐套\\甲")) + "/RecentFile", "/x.che");
    EXPECT_EQ(OpenRegistry()->value(QStringLiteral("帐套/甲/RecentFile")).toString(), "/x.che");
    settings->clear();
}

// The real box: a click on "否" answers IDNO, closing it unanswered cancels.
TEST(Messages, RealBoxAnswersWithTheButtonPressed)
{
    // Without an interceptor ShowMessage() opens a real QMessageBox, which the timers below need.
    SetMessageInterceptor({});
    QString seenTitle;
    // Queued first because ShowMessage() blocks until the box is answered; the lambda runs inside
    // the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("否"))
                b->click();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("继续吗？"), QString(), MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seenTitle, QCoreApplication::applicationName());

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(ShowMessage(QStringLiteral("保存吗？"), QStringLiteral("提示"), MB_YESNOCANCEL), IDCANCEL);
    InstallUnexpectedWindowGuards();
}

TEST(Messages, InterceptorsSeeEveryBoxAndDialog)
{
    MessageLog messages(IDYES);
    // Queued answers are used first: the first box gets IDNO, the second falls back to IDYES.
    messages.QueueAnswer(IDNO);
    EXPECT_EQ(ShowMessage("a", "提示", MB_YESNO), IDNO);
    EXPECT_EQ(ShowMessage("b"), IDYES);
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_YESNO));
    EXPECT_EQ(messages.Messages()[1].caption, QCoreApplication::applicationName());

    // The handler's return value becomes the result of RunModal(), so nobody has to close the
    // dialog.
    ModalLog dialogs([](QDialog&) { return int(IDOK); });
    QDialog dialog;
    EXPECT_EQ(RunModal(dialog), IDOK);
    EXPECT_EQ(dialogs.Dialogs(), QStringList{"QDialog"});
}

} // namespace
