// What a fill-mode start renders before the bill is painted: the page picture
// once, at the bill's zoom, and not the design grid's picture, which is made
// when a design-mode paint with the grid on first needs it.

#include "MainWindowFixture.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QImage>

using namespace Cmd;

namespace {

class StartupPaintE2e : public MainWindowFixture {};

int BlackPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 0);
    return count;
}

TEST_F(StartupPaintE2e, AFillModeStartRendersThePageOnceAndNotTheGrid)
{
    StartAndLogIn();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewMode(), kModeFill);
    ASSERT_TRUE(QTest::qWaitFor([&] { return theApp.MainFrame()->DesignBarsMade(); }));
    EXPECT_EQ(view->PagePictures().Builds(), 1);
    EXPECT_FALSE(view->PagePictures().GridMade());

    // The user turns to design and shows the grid (the design copy's 网格; this
    // copy's menu has none, so the command goes through the frame's router):
    // its dots appear on the page.
    ClickModeTab(kModeDesign);
    QApplication::processEvents();
    const QImage before = view->viewport()->grab().toImage();
    EXPECT_FALSE(view->PagePictures().GridMade());
    ASSERT_TRUE(theApp.MainFrame()->Router().Route(ID_VIEW_GRID));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->PagePictures().GridMade(); }));
    const QImage after = view->viewport()->grab().toImage();
    EXPECT_GT(BlackPixels(after), BlackPixels(before) + 100);
}

} // namespace
