// The preview's arithmetic: page sizes, zoom, scroll bars and scroll steps,
// and the stepping through the batch rows.
#include "printing/PreviewPageStepper.h"
#include "printing/PreviewRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PreviewRules;

TEST(PreviewRules, PageSizes)
{
    // 0.4 pixel per 0.1 mm, cut.
    EXPECT_EQ(PageAt100(CSize(2100, 2970)), CSize(840, 1188));
    // 1753 x 0.4 is 701.2 and 932 x 0.4 is 372.8; rounding instead of cutting would give 373 for
    // the height.
    EXPECT_EQ(PageAt100(CSize(1753, 932)), CSize(701, 372));
    // A 360 x 180 dot-matrix page of 8.5 x 11 inches: 3060 x 1980 dots;
    // each axis by its own resolution (x 1.41732 and y 0.70866 dots per 0.1 mm).
    EXPECT_EQ(PrinterPageTenths(3060, 1980, 360, 180), CSize(int(3060 / 1.41732), int(1980 / 0.70866)));
    EXPECT_EQ(PrinterPageTenths(3060, 1980, 360, 180), CSize(2159, 2794));
    // A printer reporting no resolution must yield an empty size instead of a division by zero.
    EXPECT_EQ(PrinterPageTenths(100, 100, 0, 0), CSize(0, 0));
}

TEST(PreviewRules, ZoomOfEachItem)
{
    const QStringList items = ZoomItems();
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items[kFitPageItem], QStringLiteral("整页"));
    EXPECT_EQ(items[kHundredPercentItem], QStringLiteral("100%"));
    const CSize page(840, 1188);
    struct Row {
        const char* name;
        int item;
        CSize client;
        double expected;
    };
    // The page of 840 x 1188 needs 850 x 1198 with its margin. A client of 1000 x 599 allows 1.18
    // across but 0.5 down, so 0.5 wins. The percentage items ignore the client, which is why 10 x
    // 10 serves for them.
    const Row rows[] = {
        // The whole page with 10 pixels to spare each way: the tighter axis decides.
        {"FitTallPage", kFitPageItem, CSize(1000, 599), 599.0 / 1198.0},
        {"FitWidePage", kFitPageItem, CSize(425, 2000), 425.0 / 850.0},
        {"TwoHundred", 1, CSize(10, 10), 2.0},
        {"Hundred", kHundredPercentItem, CSize(10, 10), 1.0},
        {"SeventyFive", 4, CSize(10, 10), 0.75},
        {"One", 14, CSize(10, 10), 0.01},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(ZoomOf(row.item, items, row.client, page), row.expected);
    }
    EXPECT_EQ(Zoomed(page, 0.75), CSize(630, 891));
    // 701 x 0.5 is 350.5 and is cut to 350, as in the page sizes.
    EXPECT_EQ(Zoomed(CSize(701, 372), 0.5), CSize(350, 186));
}

TEST(PreviewRules, IsotropicMappingTakesTheSmallerRatio)
{
    // Cutting can make the axes differ slightly, so one scale, the smaller, serves both: 50/100
    // against 80/100 gives 0.5. A page without width gives 1.0, which avoids dividing by zero.
    EXPECT_DOUBLE_EQ(IsotropicScale(CSize(840, 1188), Zoomed(CSize(840, 1188), 0.75)), 630.0 / 840.0);
    EXPECT_DOUBLE_EQ(IsotropicScale(CSize(100, 100), CSize(50, 80)), 0.5);
    EXPECT_DOUBLE_EQ(IsotropicScale(CSize(0, 100), CSize(50, 80)), 1.0);
}

TEST(PreviewRules, ScrollBars)
{
    struct Row {
        const char* name;
        int client;
        int content;
        ScrollBar expected;
    };
    // Equal sizes need no bar, yet still compute one step: range 100, page 100. A client of 0
    // counts as 1 for the steps, 30 / 1 x 100 = 3000, while the page size uses the real 0.
    const Row rows[] = {
        {"ContentFits", 900, 850, {false, 0, 0}},
        {"ContentEqual", 850, 850, {false, 100, 100}},
        // Steps 1198 / 500 = 2; range 0..200; page 500 x 200 / 1198 = 83.
        {"TwiceTheClient", 500, 1198, {true, 200, 83}},
        {"NoClientCountsAsOne", 0, 30, {true, 3000, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScrollBarFor(row.client, row.content), row.expected);
    }
}

TEST(PreviewRules, ScrollSteps)
{
    // A page 1188 tall in a container 500 tall; range 200, page step 83.
    const ScrollBar bar{true, 200, 83};
    struct Row {
        const char* name;
        ScrollAction action;
        int position;
        int thumb;
        int pageTop;
        int expectedTop;
        int expectedPosition;
    };
    // The position counts bar units and the top counts pixels. A page step moves as little as a
    // line step, 5 pixels and one unit. At either end the top is set outright: 5 at the start, 500
    // - 5 - 1188 = -693 at the end, whatever it was before.
    const Row rows[] = {
        {"LineBackAtTheTopRestsAtTheMargin", ScrollAction::LineBack, 0, 0, -30, 5, 0},
        // 1188 / 200 = 5 pixels a step.
        {"LineBackMovesDown", ScrollAction::LineBack, 10, 0, -45, -40, 9},
        {"PageBackMovesDown", ScrollAction::PageBack, 10, 0, -45, -40, 9},
        {"LineForwardMovesUp", ScrollAction::LineForward, 10, 0, -45, -50, 11},
        // At the end (200 - 83 = 117) the bottom goes 5 above the container's bottom.
        {"LineForwardAtTheEnd", ScrollAction::LineForward, 117, 0, -600, 500 - 5 - 1188, 118},
        {"ThumbToZero", ScrollAction::Thumb, 50, 0, -300, 5, 0},
        // (60 - 20) x 1188 / 200 = 237.
        {"ThumbMovesByItsShare", ScrollAction::Thumb, 20, 60, -100, -337, 60},
        {"ThumbPastTheEnd", ScrollAction::Thumb, 20, 150, -100, 500 - 5 - 1188, 150},
        {"TopLeavesThePage", ScrollAction::Top, 20, 0, -100, -100, 20},
        {"EndLeavesThePage", ScrollAction::End, 20, 0, -100, -100, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // ScrollPage changes the position through its argument, so each row needs a copy that can
        // be written.
        int position = row.position;
        EXPECT_EQ(ScrollPage(row.action, position, row.thumb, bar, row.pageTop, 1188, 500), row.expectedTop);
        EXPECT_EQ(position, row.expectedPosition);
    }
}

// A grid of rows (row 0 the headings) whose empty rows are listed.
PreviewPageStepper Stepper(int rows, std::set<int> empty)
{
    // The set is captured by value because the stepper keeps the function after this helper's
    // parameter is gone.
    return PreviewPageStepper(rows, [empty](int row) { return empty.count(row) > 0; },
                              PreviewPageStepper::IsSinglePage(rows));
}

TEST(PreviewPageStepper, AHeadingAndOneRowIsOnePage)
{
    EXPECT_TRUE(PreviewPageStepper::IsSinglePage(2));
    EXPECT_FALSE(PreviewPageStepper::IsSinglePage(3));
    // With a single page both steps must refuse and leave the page at 1, the first row below the
    // headings.
    PreviewPageStepper stepper = Stepper(2, {});
    EXPECT_EQ(stepper.Page(), 1);
    EXPECT_FALSE(stepper.CanGoBack());
    EXPECT_FALSE(stepper.CanGoForward());
    EXPECT_FALSE(stepper.Next());
    EXPECT_FALSE(stepper.Previous());
    EXPECT_EQ(stepper.Page(), 1);
}

TEST(PreviewPageStepper, StepsOverEmptyRowsBothWays)
{
    // Rows 1..6; 2, 3 and 5 empty.
    PreviewPageStepper stepper = Stepper(7, {2, 3, 5});
    // Row 0 holds the headings and does not count as a page, so row 1 has nothing before it.
    EXPECT_FALSE(stepper.CanGoBack());
    EXPECT_TRUE(stepper.CanGoForward());
    // Passes over 2 and 3 to land on 4; the next step passes over 5 to 6, the last row.
    ASSERT_TRUE(stepper.Next());
    EXPECT_EQ(stepper.Page(), 4);
    EXPECT_TRUE(stepper.CanGoBack());
    EXPECT_TRUE(stepper.CanGoForward());
    ASSERT_TRUE(stepper.Next());
    EXPECT_EQ(stepper.Page(), 6);
    EXPECT_FALSE(stepper.CanGoForward());
    EXPECT_FALSE(stepper.Next());
    ASSERT_TRUE(stepper.Previous());
    EXPECT_EQ(stepper.Page(), 4);
    ASSERT_TRUE(stepper.Previous());
    EXPECT_EQ(stepper.Page(), 1);
    EXPECT_FALSE(stepper.CanGoBack());
    EXPECT_TRUE(stepper.CanGoForward());
}

TEST(PreviewPageStepper, OnlyEmptyRowsAheadChangeNothing)
{
    PreviewPageStepper stepper = Stepper(5, {2, 3, 4});
    // The search runs through 2, 3 and 4 to the end of the grid; the page must stay at 1 rather
    // than rest on an empty row.
    EXPECT_FALSE(stepper.Next());
    EXPECT_EQ(stepper.Page(), 1);
    EXPECT_FALSE(stepper.CanGoForward());
    EXPECT_FALSE(stepper.CanGoBack());
}

TEST(PreviewPageStepper, OnlyEmptyRowsBehindChangeNothing)
{
    // Row 1 itself empty: the preview starts there, and going back from row 3 finds nothing.
    PreviewPageStepper stepper = Stepper(4, {1, 2});
    // The first row is shown without an emptiness test, but once left it counts as empty: from 3
    // the way back passes 2 and 1 and finds no page.
    ASSERT_TRUE(stepper.Next());
    EXPECT_EQ(stepper.Page(), 3);
    EXPECT_FALSE(stepper.Previous());
    EXPECT_EQ(stepper.Page(), 3);
    EXPECT_FALSE(stepper.CanGoBack());
}

} // namespace
