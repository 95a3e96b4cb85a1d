/*
 * Checks the free helper functions that prepare a CGridlet2000: resetting it, colouring title
 * rows, striping data rows and moving to or appending a row. Each test builds its own grid, calls
 * one helper and reads the result back through the grid's getters. Colours are compared as RGB
 * values, with white standing for a cell the helper left alone.
 */
#include "controls/CGridlet2000.h"
#include "controls/GridSetup.h"
#include "controls/grid/GridView.h"

#include <gtest/gtest.h>

namespace {

// Cells store a palette index, not a colour. Resolving it here keeps the tests independent of
// where a colour lands in the palette.
COLORREF Back(const CGridlet2000& grid, int col, int row)
{
    return grid.GetPaletteColor(grid.GetCellBackColor(col, row, 0));
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTitle = RGB(184, 220, 254);
constexpr COLORREF kOdd = RGB(255, 255, 225);
constexpr COLORREF kEven = RGB(227, 237, 140);

} // namespace

// The grid starts with a larger size, a text and redraw switched off, so these expected values can
// only come from the reset.
TEST(GridSetup, InitLeavesOneEmptyLabelCell)
{
    CGridlet2000 grid;
    grid.SetRows(5, 0);
    grid.SetCols(4, 0);
    grid.SetCellText(0, 0, 0, "旧");
    grid.SetRedraw(false);
    InitGridControl(&grid);
    EXPECT_EQ(grid.GetSheetCount(), 1);
    EXPECT_EQ(grid.GetRows(0), 1);
    EXPECT_EQ(grid.GetCols(0), 1);
    EXPECT_EQ(grid.GetCellText(0, 0, 0), QString());
    EXPECT_EQ(grid.GetCurrentSheet(), 0);
    EXPECT_EQ(grid.View()->SelectionMode(), 2);
    EXPECT_EQ(grid.View()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid.IsRedrawOn());
}

// The painted block is row 0 plus the title rows: with titleRows 2 the last painted row is 2, and
// with 0 only row 0 is painted. Rows below must stay white.
TEST(GridSetup, ColorTitleRows)
{
    struct Case { const char* what; int titleRows; int lastPainted; };
    const Case cases[] = {
        {"no title rows: row 0 only", 0, 0},
        {"two title rows: rows 0 to 2", 2, 2},
    };
    for (const Case& c : cases) {
        CGridlet2000 grid;
        grid.SetRows(5, 0);
        grid.SetCols(4, 0);
        grid.Model().SetFixedRowsCols(0, 0, c.titleRows);
        ColorGridTitleRows(&grid, kTitle);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(Back(grid, col, r), r <= c.lastPainted ? kTitle : kWhite) << c.what << " " << col << "," << r;
    }
}

// Stripes begin under the label row: of rows 0 to 3, row 0 stays white, 1 and 3 take the odd
// colour and 2 the even one.
TEST(GridSetup, StripeRows)
{
    CGridlet2000 single;
    single.SetCols(3, 0);
    StripeGridRows(&single, kOdd, kEven);
    EXPECT_EQ(Back(single, 1, 0), kWhite) << "a grid with one row changes nothing";

    CGridlet2000 grid;
    grid.SetRows(4, 0);
    grid.SetCols(3, 0);
    StripeGridRows(&grid, kOdd, kEven);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(Back(grid, col, 0), kWhite);
        EXPECT_EQ(Back(grid, col, 1), kOdd);
        EXPECT_EQ(Back(grid, col, 2), kEven);
        EXPECT_EQ(Back(grid, col, 3), kOdd);
    }
}

// The row index is passed by reference and comes back on the last row. With four rows, starting at
// 3 adds a row and gives 4, while starting at 1 adds nothing and gives 3.
TEST(GridSetup, AppendRow)
{
    struct Case { const char* what; int start; int rowsAfter; int indexAfter; };
    const Case cases[] = {
        {"on the last row: one row appended, index on it", 3, 5, 4},
        {"two rows above the last: nothing appended, index on the last", 1, 4, 3},
    };
    for (const Case& c : cases) {
        CGridlet2000 grid;
        grid.SetRows(4, 0);
        grid.SetCols(2, 0);
        int row = c.start;
        AppendGridRow(&grid, row);
        EXPECT_EQ(grid.GetRows(0), c.rowsAfter) << c.what;
        EXPECT_EQ(row, c.indexAfter) << c.what;
    }
}

// Each helper must accept a null grid, and AppendGridRow must then leave the caller's index as it
// was.
TEST(GridSetup, NullGridDoesNothing)
{
    int row = 7;
    InitGridControl(nullptr);
    ColorGridTitleRows(nullptr, kTitle);
    StripeGridRows(nullptr, kOdd, kEven);
    AppendGridRow(nullptr, row);
    EXPECT_EQ(row, 7);
}
