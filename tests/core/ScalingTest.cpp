#include "core/Scaling.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

struct RectRow {
    const char* name;
    CRect in;
    double factor;
    CRect expected;
};

TEST(Scaling, ScaleRectRoundsHalvesAwayFromZero)
{
    const RectRow rows[] = {
        {"2.5, 7.5 and 12.5 round up", {1, 2, 3, 5}, 2.5, {3, 5, 8, 13}},
        {"-2.5 rounds down", {-1, 0, 0, 0}, 2.5, {-3, 0, 0, 0}},
        {"0.4 rounds 2.8 to the nearest", {7, -7, 7, -7}, 0.4, {3, -3, 3, -3}},
        {"factor 1 keeps the rectangle", {-10, 20, 30, 40}, 1.0, {-10, 20, 30, 40}},
    };
    for (const RectRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScaleRect(row.in.left, row.in.top, row.in.right, row.in.bottom, row.factor), row.expected);
    }
}

TEST(Scaling, DivideRectCutsTowardZero)
{
    const RectRow rows[] = {
        {"quotients are truncated", {5, -5, 9, 10}, 2.5, {2, -2, 3, 4}},
        {"screen units back to template units", {2, 4, 6, 8}, 0.4, {5, 10, 15, 20}},
    };
    for (const RectRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DivideRect(row.in.left, row.in.top, row.in.right, row.in.bottom, row.factor), row.expected);
    }
}

struct PointRow {
    const char* name;
    CPoint in;
    double factor;
    CPoint expected;
};

TEST(Scaling, ScalePointCutsTowardZero)
{
    const PointRow rows[] = {
        {"2.8 and -2.8 are cut", {7, -7}, 0.4, {2, -2}},
        {"exact products stay", {4, 10}, 2.5, {10, 25}},
    };
    for (const PointRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScalePoint(row.in.x, row.in.y, row.factor), row.expected);
    }
}

TEST(Scaling, DividePointCutsTowardZero)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const PointRow rows[] = {
        {"3.5 and -3.5 are cut", {7, -7}, 2.0, {3, -3}},
        {"a zero divisor clamps instead of overflowing", {5, -5}, 0.0, {kMax, kMin}},
        {"zero over zero gives zero", {0, 0}, 0.0, {0, 0}},
    };
    for (const PointRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DividePoint(row.in.x, row.in.y, row.factor), row.expected);
    }
}

TEST(Scaling, ToScreenInPlaceUsesEachHelpersRounding)
{
    RECT rect{1, 2, 3, 7};  // 0.4, 0.8, 1.2, 2.8
    ScaleRectToScreen(rect);
    EXPECT_EQ(CRect(rect), CRect(0, 1, 1, 3));

    POINT point{7, -7};
    ScalePointToScreen(point);
    EXPECT_EQ(CPoint(point), CPoint(2, -2));
}

TEST(Scaling, PackPoint)
{
    struct Row {
        const char* name;
        int x, y;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {"negative x counts as 0", -5, 10, 10u * 65536u},
        {"negative y counts as 0", 3, -1, 3u},
        {"only the low 16 bits of a coordinate are kept", 0x12345, 1, 0x00012345u},
        {"largest coordinates fill the value", 0xFFFF, 0xFFFF, 0xFFFFFFFFu},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PackPoint(row.x, row.y), row.expected);
    }
}

TEST(Scaling, RectContains)
{
    struct Row {
        const char* name;
        CRect outer, inner;
        bool expected;
    };
    const Row rows[] = {
        {"same rectangle", {0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {"strictly inside", {0, 0, 10, 10}, {2, 2, 8, 8}, true},
        {"left edge outside", {0, 0, 10, 10}, {-1, 2, 8, 8}, false},
        {"top edge outside", {0, 0, 10, 10}, {2, -1, 8, 8}, false},
        {"right edge outside", {0, 0, 10, 10}, {2, 2, 11, 8}, false},
        {"bottom edge outside", {0, 0, 10, 10}, {2, 2, 8, 11}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RectContains(row.outer.left, row.outer.top, row.outer.right, row.outer.bottom,
                               row.inner.left, row.inner.top, row.inner.right, row.inner.bottom),
                  row.expected);
    }
}

TEST(Scaling, ZeroIntsClearsOnlyTheCountGiven)
{
    std::array<std::int32_t, 4> values{1, -2, 3, 4};
    EXPECT_EQ(ZeroInts(std::span(values).first(3)), 0);
    EXPECT_EQ(values, (std::array<std::int32_t, 4>{0, 0, 0, 4}));
}

TEST(Scaling, Times4)
{
    EXPECT_EQ(Times4(25), 100);
    EXPECT_EQ(Times4(-3), -12);
}

} // namespace
