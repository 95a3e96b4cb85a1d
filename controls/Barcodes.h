#pragma once
// Bar codes drawn with libzint: the ten kinds a template can choose, in the
// fixed order whose index the template stores, with their names, sample
// texts and notes, and the drawing of a text as bars into a rectangle of a
// drawing context. A text the kind cannot encode draws no bars.

#include "platform/Dc.h"

#include <QString>

// The kinds, by the index a template stores.
enum BarcodeKind : int {
    kBarcodeUpcE = 0,
    kBarcodeEan13 = 1,
    kBarcodeEan8 = 2,
    kBarcodeInterleaved25 = 3,
    kBarcodeCode39 = 4,
    kBarcodeJan = 5,
    kBarcodePdf417 = 6,
    kBarcodeCode11 = 7,
    kBarcodeCodabar = 8,
    kBarcodeMsi = 9,
};
inline constexpr int kBarcodeKindCount = 10;

// Empty texts for an index out of range.
QString BarcodeKindName(int kind);
QString BarcodeKindSample(int kind);
QString BarcodeKindNote(int kind);

// True when the kind can encode the text.
bool CanEncodeBarcode(int kind, const QString& text);

// Fills rect with the background colour and draws the text's bars over it in
// the bar colour, the symbol stretched to the rectangle. False, with nothing
// drawn, when the kind cannot encode the text or the rectangle is empty.
bool DrawBarcode(Dc& dc, int kind, const QString& text, const CRect& rect, COLORREF barColour = RGB(0, 0, 0),
                 COLORREF backgroundColour = RGB(255, 255, 255));
