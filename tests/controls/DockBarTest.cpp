// The dock bar: docked bars edge to edge from the origin, wrapping rows.
#include "controls/CExtDockBar.h"

#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One case of the layout table: the sizes and current places go in, and the placed rectangles,
// break count and total size are what the layout must give back. The cases run the placing rules
// on bare widgets, while the test at the end docks real toolbars to check geometry and background.
struct DockRow {
    const char* name;
    std::vector<CSize> sizes;       // a size of (0, 0) is a row break
    // Indexed like sizes, with row breaks counted too; missing entries mean 0. In a vertical case
    // the value is the top instead of the left.
    std::vector<int> currentLeft;   // where each bar is now (empty: at 0)
    int available;
    bool horizontal;
    std::vector<CRect> placed;      // of the bars, in order
    // Includes breaks that the layout adds itself: three bars in a single row, with no break
    // given, end up with 1.
    int breaks;                     // row breaks in the slot list afterwards
    CSize size;
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const DockRow& row, std::ostream* os) { *os << row.name; }

class DockLayout : public ::testing::TestWithParam<DockRow> {};

} // namespace

TEST_P(DockLayout, PlacesBars)
{
    const DockRow& row = GetParam();
    // The slots hold bare pointers, so this vector has to outlive their use. Growing it does not
    // move the widgets, since each is on the heap.
    std::vector<std::unique_ptr<QWidget>> bars;
    std::vector<CExtDockBar::Slot> slots;
    for (std::size_t i = 0; i < row.sizes.size(); ++i) {
        CExtDockBar::Slot slot;
        // For a (0, 0) size the slot keeps its default bar pointer, and slots without a bar are
        // counted as breaks below.
        if (row.sizes[i] != CSize()) {
            bars.push_back(std::make_unique<QWidget>());
            slot.bar = bars.back().get();
            slot.size = row.sizes[i];
            const int left = i < row.currentLeft.size() ? row.currentLeft[i] : 0;
            // Just the near edge along the bar matters as input, so the rectangle is a mere one
            // pixel in size.
            slot.current = row.horizontal ? CRect(left, 0, left + 1, 1) : CRect(0, left, 1, left + 1);
        }
        slots.push_back(slot);
    }
    const CSize available = row.horizontal ? CSize(row.available, 100) : CSize(100, row.available);
    // The slots are changed in place: the call fills in the placed rectangles and inserts breaks,
    // so the list may be longer afterwards.
    const CSize size = CExtDockBar::LayoutSlots(slots, available, row.horizontal, false);
    std::vector<CRect> placed;
    int breaks = 0;
    for (const auto& slot : slots) {
        if (slot.bar)
            placed.push_back(slot.placed);
        else
            ++breaks;
    }
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(placed.size(), row.placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const CRect& p = placed[i];
        const CRect& e = row.placed[i];
        EXPECT_EQ(p, e) << "bar " << i << ": " << p.left << "," << p.top << "," << p.right << "," << p.bottom;
    }
    EXPECT_EQ(breaks, row.breaks);
    EXPECT_EQ(size, row.size);
}

// Worked cases: at width 180 the third bar would start at 180, which is not below the width, so it
// goes to row y 26 and ends at 26 + 22 = 48. At width 200 it may start at 180; moving it left to
// fit would give 140, but the previous bar ends at 180, so it stays and the size grows to 240. A
// bar of 60 at 300 in 320 reaches 360 and moves left by 40 to 260.
INSTANTIATE_TEST_SUITE_P(
    Rows, DockLayout,
    ::testing::Values(
        DockRow{"edge_to_edge", {{100, 26}, {80, 26}, {60, 22}}, {}, 500, true,
                {{0, 0, 100, 26}, {100, 0, 180, 26}, {180, 0, 240, 22}}, 1, {240, 26}},
        DockRow{"starting_beyond_the_width_wraps_to_x0", {{100, 26}, {80, 26}, {60, 22}}, {}, 180, true,
                {{0, 0, 100, 26}, {100, 0, 180, 26}, {0, 26, 60, 48}}, 2, {180, 48}},
        DockRow{"reaching_beyond_moves_left_but_not_past_the_previous", {{100, 26}, {80, 26}, {60, 22}}, {}, 200,
                true, {{0, 0, 100, 26}, {100, 0, 180, 26}, {180, 0, 240, 22}}, 1, {240, 26}},
        DockRow{"right_justified_within_the_width", {{100, 26}, {60, 22}}, {0, 300}, 320, true,
                {{0, 0, 100, 26}, {260, 0, 320, 22}}, 1, {320, 26}},
        DockRow{"keeps_a_place_further_right", {{100, 26}, {80, 26}}, {0, 150}, 500, true,
                {{0, 0, 100, 26}, {150, 0, 230, 26}}, 1, {230, 26}},
        DockRow{"row_break_starts_a_row", {{100, 26}, {0, 0}, {80, 24}}, {}, 500, true,
                {{0, 0, 100, 26}, {0, 26, 80, 50}}, 2, {100, 50}},
        DockRow{"vertical_stacks_down", {{26, 100}, {26, 80}}, {}, 500, false,
                {{0, 0, 26, 100}, {0, 100, 26, 180}}, 1, {26, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtDockBar, DocksToolbarsEdgeToEdgeAndPaintsLight)
{
    QWidget frame;
    frame.resize(600, 200);
    // Declared after its parent, so it is destroyed first and the frame does not delete it again.
    // The toolbars in turn go before the dock.
    CExtDockBar dock(&frame);
    QToolBar a, b;
    a.addAction(QStringLiteral("一"));
    b.addAction(QStringLiteral("二"));
    dock.DockControlBar(&a);
    dock.DockControlBar(&b);
    // The height is asked for the same width that is then set; with another width the rows could
    // wrap differently.
    dock.setGeometry(0, 0, 600, dock.heightForWidth(600));
    EXPECT_EQ(a.geometry().topLeft(), QPoint(0, 0));
    // Left plus width is used because QRect::right() is one less than that.
    EXPECT_EQ(b.geometry().left(), a.geometry().left() + a.geometry().width());
    EXPECT_EQ(dock.height(), std::max(a.sizeHint().height(), b.sizeHint().height()));
    // A new row goes below.
    QToolBar c;
    c.addAction(QStringLiteral("三"));
    dock.DockControlBar(&c, true);
    // Nothing sets the dock's geometry again, so docking the third bar must itself have laid out
    // the rows. Its top is the total height less its own height, the last row.
    EXPECT_EQ(c.geometry().topLeft(), QPoint(0, dock.heightForWidth(600) - c.sizeHint().height()));
    // The 5 x 5 grab starts at x 590, beyond the short toolbars, so its pixel (2, 2) is bare dock
    // at (592, 2).
    const QImage shot = dock.grab(QRect(590, 0, 5, 5)).toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), ToQColor(CExtDockBar::kBackground));
}
