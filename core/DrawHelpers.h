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

// The font height that shrinking one unit at a time toward 0 reaches: height
// itself when fits(height) holds; else the largest height nearer 0 whose
// magnitude is above floor and fits; else the first height whose magnitude is
// not above floor (floor, or one unit in from height when that is already at
// or below it). A height of 0 that does not fit stays 0 with a floor of 0 and
// becomes 1 otherwise.
//
// Magnitudes above kSteppedFitHeights are found by bisection, which takes fits
// to hold for every smaller magnitude of that range once it holds for one
// (text grows with its font), so a huge height costs a few dozen measurements
// rather than one per unit. Smaller ones are still tried one at a time: there a
// height can come to 0 device units and be measured at the default size.
inline constexpr int kSteppedFitHeights = 16;

template <typename Fits>
int ShrinkFontHeight(int height, int floor, Fits fits)
{
    if (fits(height))
        return height;
    if (height == 0)
        return floor == 0 ? 0 : 1;
    const int sign = height > 0 ? 1 : -1;
    // The magnitude, kept as a long long: -INT_MIN does not fit an int.
    const long long first = (height > 0 ? static_cast<long long>(height) : -static_cast<long long>(height)) - 1;
    if (first <= floor)
        return sign * int(first);
    // Largest magnitude in (bottom, first] that fits, bottom when none does.
    const long long bottom = std::max<long long>(floor, kSteppedFitHeights);
    long long low = bottom;
    long long high = first;
    while (low < high) {
        const long long mid = low + (high - low + 1) / 2;
        if (fits(sign * int(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    if (low > bottom || bottom == floor)
        return sign * int(low);
    for (long long m = std::min(bottom, first); m > floor; --m)
        if (fits(sign * int(m)))
            return sign * int(m);
    return sign * floor;
}

// Moves the font height towards 0 until the text fits the box (screen units).
// The loop stops at height 0, so a box of negative size ends there too.
void FitFontToScreenBox(LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
// The same on dc; the box is in design-view screen units and is scaled to the
// device first.
void FitFontToBox(Dc& dc, LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
