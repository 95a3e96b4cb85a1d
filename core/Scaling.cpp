#include "core/Scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Out-of-range and non-finite values (a zero divisor) must not reach the
// undefined float-to-int conversion.
int clampedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return int(std::clamp(value, lo, hi));
}

int rounded(double value) { return clampedToInt(std::round(value)); }
int truncated(double value) { return clampedToInt(std::trunc(value)); }

constexpr std::uint32_t kLow16Bits = 0xFFFF;
constexpr int kHighWordShift = 16;
} // namespace

int ZeroInts(std::span<std::int32_t> values)
{
    std::fill(values.begin(), values.end(), 0);
    return 0;
}

bool RectContains(int outerLeft, int outerTop, int outerRight, int outerBottom,
                  int innerLeft, int innerTop, int innerRight, int innerBottom)
{
    return innerLeft >= outerLeft && innerTop >= outerTop && innerRight <= outerRight && innerBottom <= outerBottom;
}

std::uint32_t PackPoint(int x, int y)
{
    const std::uint32_t low = x < 0 ? 0 : std::uint32_t(x) & kLow16Bits;
    const std::uint32_t high = y < 0 ? 0 : std::uint32_t(y) & kLow16Bits;
    return low | (high << kHighWordShift);
}

CRect ScaleRect(int left, int top, int right, int bottom, double factor)
{
    return CRect(rounded(left * factor), rounded(top * factor), rounded(right * factor), rounded(bottom * factor));
}

CPoint ScalePoint(int x, int y, double factor) { return CPoint(truncated(x * factor), truncated(y * factor)); }

CPoint DividePoint(int x, int y, double factor) { return CPoint(truncated(x / factor), truncated(y / factor)); }

CRect DivideRect(int left, int top, int right, int bottom, double factor)
{
    return CRect(truncated(left / factor), truncated(top / factor), truncated(right / factor), truncated(bottom / factor));
}

void ScalePointToScreen(POINT& point) { point = ScalePoint(point.x, point.y, kScreenUnitsPerTemplateUnit); }

void ScaleRectToScreen(RECT& rect)
{
    rect = ScaleRect(rect.left, rect.top, rect.right, rect.bottom, kScreenUnitsPerTemplateUnit);
}
