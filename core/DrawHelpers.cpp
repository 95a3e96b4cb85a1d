#include "core/DrawHelpers.h"

#include "core/CWideString.h"
#include "core/Scaling.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The star in unit coordinates: tips on radius 10, the notches between them
// on the radius that puts every edge on a line through two tips.
constexpr int kStarPoints = 10;
constexpr double kStarOuterRadius = 10.0;
constexpr double kStarFirstAngle = 90.0;   // degrees; point 0 is the top tip
constexpr double kStarAngleStep = 36.0;
constexpr double kStarNotchAngle = 18.0;
// Unit coordinates to a fraction of the rectangle: radius 10 reaches its edge.
constexpr double kStarUnitToExtent = 0.05;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Font height in template units -> device units of dc (cut toward zero).
int PrintFontHeight(const Dc& dc, int height)
{
    // In double: height x dpi passes the int range for huge heights.
    const double dots = double(height) * dc.GetDeviceCaps(LOGPIXELSY) * kInchesPerTemplateUnit;
    return int(std::clamp(dots, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

CSize MeasureWithHeight(Dc& dc, const LOGFONT& font, int height, const QString& text)
{
    LOGFONT scaled = font;
    scaled.lfHeight = height;
    const LOGFONT old = dc.SelectFont(scaled);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectFont(old);
    return size;
}

// Shrinks the height while measure() exceeds the box; at height 0 nothing is
// left to shrink.
template <typename Measure>
void FitHeight(LOGFONT& font, int width, int height, Measure measure)
{
    LOGFONT trial = font;
    font.lfHeight = FitFontHeight(font.lfHeight, 0, width, height, [&](int h) {
        trial.lfHeight = h;
        return measure(trial);
    });
}

// What a fit on the screen depends on.
struct ScreenFitKey {
    LOGFONT font;   // at the starting height
    int floor = 0;
    int width = 0;
    int height = 0;
    QString text;
    bool fixedMetrics = false;

    friend bool operator==(const ScreenFitKey&, const ScreenFitKey&) = default;
};

struct ScreenFitKeyHash {
    size_t operator()(const ScreenFitKey& k) const noexcept
    {
        return qHashMulti(0, k.font.lfFaceName, k.font.lfHeight, k.font.lfWeight, k.font.lfItalic, k.font.lfUnderline,
                          k.font.lfStrikeOut, k.floor, k.width, k.height, k.text, k.fixedMetrics);
    }
};

// Emptied when full: a template has a few hundred fitted windows at most.
constexpr size_t kScreenFitsKept = 4096;

std::unordered_map<ScreenFitKey, int, ScreenFitKeyHash>& ScreenFits()
{
    static std::unordered_map<ScreenFitKey, int, ScreenFitKeyHash> fits;
    return fits;
}

} // namespace

int FitScreenFontHeight(const LOGFONT& font, int start, int floor, int width, int boxHeight, const QString& text)
{
    ScreenFitKey key{font, floor, width, boxHeight, text, Dc::ScreenDc().UsesFixedTextMetrics()};
    key.font.lfHeight = start;
    auto& fits = ScreenFits();
    if (const auto found = fits.find(key); found != fits.end())
        return found->second;
    LOGFONT trial = key.font;
    const int fitted = FitFontHeight(start, floor, width, boxHeight, [&](int h) {
        trial.lfHeight = h;
        return GetTextSize(trial, text);
    });
    if (fits.size() >= kScreenFitsKept)
        fits.clear();
    fits.emplace(std::move(key), fitted);
    return fitted;
}

CSize GetTextSize(const LOGFONT& font, const QString& text)
{
    if (font.lfHeight == 0)
        return CSize(0, 0);
    return MeasureWithHeight(Dc::ScreenDc(), font, int(font.lfHeight * kScreenUnitsPerTemplateUnit), text);
}

CSize GetPrintTextSize(Dc& dc, const LOGFONT& font, const QString& text)
{
    if (font.lfHeight == 0)
        return CSize(0, 0);
    return MeasureWithHeight(dc, font, PrintFontHeight(dc, font.lfHeight), text);
}

void DrawDottedRect(Dc& dc, int left, int top, int right, int bottom)
{
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(HOLLOW_BRUSH));
    const DcPen oldPen = dc.SelectPen(DcPen{PS_DOT, 1, RGB(0, 0, 0)});
    dc.Rectangle(left, top, right, bottom);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawStar(Dc& dc, int left, int top, int right, int bottom, COLORREF penColor, COLORREF fillColor)
{
    const double innerRadius =
        kStarOuterRadius * std::sin(Radians(kStarNotchAngle)) / std::cos(Radians(2 * kStarNotchAngle));
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    std::array<CPoint, kStarPoints> points;
    for (int k = 0; k < kStarPoints; ++k) {
        const double r = k % 2 == 0 ? kStarOuterRadius : innerRadius;
        const double theta = Radians(kStarFirstAngle - kStarAngleStep * k);
        const double u = r * std::cos(theta);
        const double v = -r * std::sin(theta);
        points[k] = CPoint(int(cx + (right - left) * u * kStarUnitToExtent),
                           int(cy + (bottom - top) * v * kStarUnitToExtent));
    }
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(fillColor));
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, penColor});
    dc.Polygon(points);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawSpacedText(Dc& dc, int left, int top, int right, int bottom, const QString& text)
{
    if (text.isEmpty())
        return;
    const CWideString wide(text);
    // Characters as (start, length): a surrogate pair is one character.
    std::vector<std::pair<int, int>> characters;
    const char16_t* buffer = wide.GetBuffer();
    for (int i = 0; i < wide.GetLength(); ++i) {
        const bool pair = QChar::isHighSurrogate(buffer[i]) && i + 1 < wide.GetLength()
                       && QChar::isLowSurrogate(buffer[i + 1]);
        characters.emplace_back(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    const double slot = double(right - left) / double(characters.size());
    for (size_t k = 0; k < characters.size(); ++k) {
        const CRect box(left + int(double(k) * slot), top, left + int(double(k + 1) * slot), bottom);
        const QString character = wide.Mid(characters[k].first, characters[k].second).ToString();
        dc.DrawText(character, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void FitFontToScreenBox(LOGFONT& font, int left, int top, int right, int bottom, const QString& text)
{
    font.lfHeight = FitScreenFontHeight(font, font.lfHeight, 0, right - left, bottom - top, text);
}

void FitFontToBox(Dc& dc, LOGFONT& font, int left, int top, int right, int bottom, const QString& text)
{
    const double factor = kTemplateUnitsPerScreenUnit * dc.GetDeviceCaps(LOGPIXELSY) * kInchesPerTemplateUnit;
    const CRect box = ScaleRect(left, top, right, bottom, factor);
    FitHeight(font, box.Width(), box.Height(),
              [&dc, &text](const LOGFONT& f) { return GetPrintTextSize(dc, f, text); });
}
