#pragma once
// Drawing and text-measuring helpers shared by the template parts and the bill
// view. Font heights are in template units (0.1 mm); the drawing functions put
// the context's pen and brush back before they return.

#include "platform/Dc.h"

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

// Moves the font height towards 0 until the text fits the box (screen units).
// The loop stops at height 0, so a box of negative size ends there too.
void FitFontToScreenBox(LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
// The same on dc; the box is in design-view screen units and is scaled to the
// device first.
void FitFontToBox(Dc& dc, LOGFONT& font, int left, int top, int right, int bottom, const QString& text);
