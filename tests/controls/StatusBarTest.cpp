// The status bar: panes, separators and the dotted size grip.
#include "controls/CExtStatusBar.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QMainWindow>

#include <gtest/gtest.h>

using namespace drawtest;
using namespace SystemLook;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

std::vector<CExtStatusBar::Pane> ThreePanes()
{
    return {{QStringLiteral("就绪"), SBPS_STRETCH, 0, {}},
            {QStringLiteral("NUM"), SBPS_NORMAL, 40, {}},
            {QStringLiteral("CAP"), SBPS_NORMAL, 30, {}}};
}

int GripDots(const Dc& dc)
{
    int n = 0;
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::FillSolidRect && r.rect.Width() == 2 && r.rect.Height() == 2 && r.bkColor == kWhite)
            ++n;
    return n;
}

} // namespace

TEST(ExtStatusBar, PanesTextsAndSeparators)
{
    auto dc = RecordingDc();
    const CRect client(0, 0, 400, 22);
    CExtStatusBar::Paint(*dc, client, ThreePanes(), true, true);
    EXPECT_TRUE(HasFill(*dc, client, CExtStatusBar::kFace));
    std::vector<CExtStatusBar::Pane> panes = ThreePanes();
    CExtStatusBar::LayoutPanes(panes, client, true);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    // The last pane is its width and three edges wide; pane 1 likewise; pane 0 takes the rest.
    EXPECT_EQ(panes[2].rect.Width(), 30 + 3 * edge);
    EXPECT_EQ(panes[1].rect.Width(), 40 + 3 * edge);
    EXPECT_EQ(panes[0].rect.left, 0);
    EXPECT_EQ(panes[1].rect.left, panes[0].rect.right);
    EXPECT_EQ(panes[2].rect.left, panes[1].rect.right);

    const DcRecord* ready = FindText(*dc, QStringLiteral("就绪"));
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->rect.left, 3);
    EXPECT_EQ(ready->flags, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_LEFT);
    EXPECT_EQ(ready->textColor, CExtStatusBar::kInk);
    EXPECT_EQ(ready->bkMode, TRANSPARENT);
    const DcRecord* num = FindText(*dc, QStringLiteral("NUM"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->rect, panes[1].rect);
    EXPECT_EQ(num->flags, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_CENTER);
    for (const auto& pane : panes) {
        const CRect& r = pane.rect;
        EXPECT_TRUE(HasFill(*dc, CRect(r.right, r.top, r.right + 1, r.bottom - 1), CExtStatusBar::kInk));
        EXPECT_TRUE(HasFill(*dc, CRect(r.right + 1, r.top, r.right + 2, r.bottom - 1), kWhite));
    }
}

TEST(ExtStatusBar, StretchingLastPaneReachesTheGrip)
{
    std::vector<CExtStatusBar::Pane> panes = {{QString(), SBPS_NORMAL, 50, {}}, {QString(), SBPS_STRETCH, 0, {}}};
    CExtStatusBar::LayoutPanes(panes, CRect(0, 0, 300, 20), true);
    EXPECT_EQ(panes[1].rect.right, 300 - GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXSMICON));
    CExtStatusBar::LayoutPanes(panes, CRect(0, 0, 300, 20), false);
    EXPECT_EQ(panes[1].rect.right, 300);
}

namespace {

struct GripRow {
    const char* name;
    bool sizeGrip, maximized;
    int dots;
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const GripRow& row, std::ostream* os) { *os << row.name; }

class StatusBarGrip : public ::testing::TestWithParam<GripRow> {};

} // namespace

TEST_P(StatusBarGrip, DotsOnlyInARestoredResizableWindow)
{
    const GripRow& row = GetParam();
    auto dc = RecordingDc();
    CExtStatusBar::Paint(*dc, CRect(0, 0, 400, 22), {}, row.sizeGrip, row.maximized);
    EXPECT_EQ(GripDots(*dc), row.dots);
    if (row.dots == 0)
        return;
    // Rows of 1, 2 and 3 dots from (397, 12), each 4 lower and starting 4 further left.
    const std::vector<CPoint> dots = {{397, 12}, {393, 16}, {397, 16}, {389, 20}, {393, 20}, {397, 20}};
    for (const CPoint& p : dots) {
        EXPECT_TRUE(HasFill(*dc, CRect(p.x, p.y, p.x + 2, p.y + 2), kWhite)) << p.x << "," << p.y;
        EXPECT_TRUE(HasFill(*dc, CRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1), CExtStatusBar::kInk));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StatusBarGrip,
                         ::testing::Values(GripRow{"restored_with_grip", true, false, 6},
                                           GripRow{"maximized", true, true, 0},
                                           GripRow{"fixed_size_window", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtStatusBar, GripFollowsWhetherTheWindowResizes)
{
    QMainWindow frame;
    auto* bar = new CExtStatusBar;
    frame.setStatusBar(bar);   // the frame owns it
    EXPECT_TRUE(bar->HasSizeGrip());
    frame.setFixedSize(300, 200);
    EXPECT_FALSE(bar->HasSizeGrip());
    bar->SetIndicators(2);
    bar->SetPaneText(1, QStringLiteral("NUM"));
    EXPECT_EQ(bar->GetPaneText(1), QStringLiteral("NUM"));
    EXPECT_EQ(bar->GetPaneText(5), QString());
}
