#pragma once
// Drawing and text-measuring helpers shared by the template parts and the bill
// view. Font heights are in template units (0.1 mm); the drawing functions put
// the context's pen and brush back before they return.

#include "platform/Dc.h"

#include <algorithm>

// Size of text on the screen at zoom 1 (screen units); a font height of 0
// measures 0 x 0.
CSize GetTextSize(const LOGFONT& font, const QString& text);
// Size of text on dc, in its device units; a font height of 0 measures 0 x 0.
CSize GetPrintTextSize(Dc& dc, const LOGFONT& font, const QString& text);

// A black dotted frame, unfilled.
void DrawDottedRect(Dc& dc, int left, int top, int right, int bottom);
// A five-pointed star spanning the rectangle, tip up, outlined in penColor
// and filled with fillColor under the context's fill mode.
void DrawStar(Dc& dc, int left, int top, int right, int bottom, COLORREF penColor, COLORREF fillColor);
// One character per equal slot across the rectangle, each centred in its slot
// with the context's font and colours.
void DrawSpacedText(Dc& dc, int left, int top, int right, int bottom, const QString& text);

// The font height that shrinking one unit at a time toward 0 reaches for text
// of size measure(h) at height h in a box of width x boxHeight: height itself
// when the text fits there; else the largest height nearer 0 whose magnitude
// is above floor and fits; else the first height whose magnitude is not above
// floor (floor, or one unit in from height when that is already at or below
// it). A height of 0 that does not fit stays 0 with a floor of 0 and becomes 1
// otherwise.
//
// Every measurement makes a font of its own size, so magnitudes above
// kSteppedFitHeights are not tried one by one: the size at height scaled down
// to the box gives a first guess, which is checked and moved by growing steps,
// then halved in on. That takes the text to fit at every smaller magnitude of
// that range once it fits at one (text grows with its font); the answer is
// then the one the unit-by-unit loop reaches, in a handful of measurements.
// Smaller magnitudes are still tried one at a time from the top: there a
// height can come to 0 device units and be measured at the default size.
inline constexpr int kSteppedFitHeights = 16;

template <typename Measure>
int FitFontHeight(int height, int floor, int width, int boxHeight, Measure measure)
{
    const auto fits = [&](int h) {
        const CSize size = measure(h);
        return size.cx <= width && size.cy <= boxHeight;
    };
    const CSize atHeight = measure(height);
    if (atHeight.cx <= width && atHeight.cy <= boxHeight)
        return height;
    if (height == 0)
        return floor == 0 ? 0 : 1;
    const int sign = height > 0 ? 1 : -1;
    // The magnitude, kept as a long long: -INT_MIN does not fit an int.
    const long long first = (height > 0 ? static_cast<long long>(height) : -static_cast<long long>(height)) - 1;
    if (first <= floor)
        return sign * int(first);
    const long long bottom = std::max<long long>(floor, kSteppedFitHeights);
    // Largest magnitude in (bottom, first] that fits, bottom when none does:
    // low fits (or is bottom), up does not (or is first + 1).
    long long low = bottom;
    long long up = first + 1;
    if (first > bottom) {
        // Text scales with its font: the share of the box it overfills.
        const auto share = [](long long room, long long used) {
            return used > 0 ? std::max(0.0, double(room) / double(used)) : room >= 0 ? 1.0 : 0.0;
        };
        const double scale = std::min(share(width, atHeight.cx), share(boxHeight, atHeight.cy));
        const long long guess =
            std::clamp(static_cast<long long>(double(first + 1) * scale), bottom + 1, first);
        if (fits(sign * int(guess))) {
            low = guess;
            for (long long step = 1; low + step < up; step *= 2) {
                if (!fits(sign * int(low + step))) {
                    up = low + step;
                    break;
                }
                low += step;
            }
        } else {
            up = guess;
            for (long long step = 1; up - step > low; step *= 2) {
                if (fits(sign * int(up - step))) {
                    low = up - step;
                    break;
                }
                up -= step;
            }
        }
        while (up - low > 1) {
            const long long mid = low + (up - low) / 2;
            if (fits(sign * int(mid)))
                low = mid;
            else
                up = mid;
        }
    }
    if (low > bottom || bottom == floor)
        return sign * int(low);
    for (long long m = std::min(bottom, first); m > floor; --m)
        if (fits(sign * int(m)))
            return sign * int(m);
    return sign * floor;
}

// FitFontHeight for text in font on the screen (GetTextSize), from height
// start (template units) in a box of width x boxHeight screen units. The
// answers are remembered: an in-place window fits the same text in the same
// box again each time the view places it.
int FitScreenFontHeight(const LOGFONT& font, int start, int floor, int width, int boxHeight, const QString& text);

// Moves the font height towards 0 until the text fits the box (screen units).
// The loop stops at height 0, so a box of negative size ends there too.
void FitFontToScreenBox(LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
// The same on dc; the box is in design-view screen units and is scaled to the
// device first.
void FitFontToBox(Dc& dc, LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
