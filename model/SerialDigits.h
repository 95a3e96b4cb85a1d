#pragma once
// The row of one-character columns of the serial-edit part: its places, the
// column layout, and how its value is kept and shown. In amount mode each
// column is a decimal place from 分 (0) up to 十亿 (11) and the value is a
// count of cents in decimal digits; in text mode the columns hold the
// characters of a text, right-aligned. The part's drawing and its digit-box
// window share these rules, so the screen shows what the paper gets.

#include "platform/Geometry.h"

#include <QString>

inline constexpr int kSerialPlaceCount = 12;
inline constexpr int kSerialHighestPlace = kSerialPlaceCount - 1;

enum SerialMode : int {
    kSerialAmount = 0,   // "大写金额"
    kSerialText = 1,     // "无"
};

// The place's name in the property sheet's lists (分 角 元 十 百 千 万 十万 百万
// 千万 亿 十亿); empty outside 0 to 11.
QString SerialPlaceName(int place);
// The label drawn in the place's column: 分 角 元 十 百 千 万 十 百 千 亿 十 in
// amount mode, nothing in text mode.
QString SerialPlaceLabel(int place, int mode);

// Column k from the left (place highest - k) of a rectangle divided into the
// places highest down to lowest. Every column is width / n + 1 wide: the first
// width mod n columns lie side by side from the left edge, each later one
// overlaps its left neighbour by one pixel, and the last ends at the right
// edge. A rectangle whose right lies left of its left spreads no remainder:
// every column starts one pixel left of its share.
CRect SerialColumn(const CRect& r, int highest, int lowest, int k);
// Where the character of a column goes (its left editWidth units) and where
// its label goes (the rest).
CRect SerialCharacterArea(const CRect& column, int editWidth);
CRect SerialLabelArea(const CRect& column, int editWidth);

// The value kept for a text: text mode the text itself; amount mode the text
// read as a number (atof) in cents without leading zeros ("-050" for -0.5),
// empty for an amount below 0.001 in size.
QString SerialValueFromText(int mode, const QString& text);
// The text of a value: text mode the value; amount mode the cents as an
// amount with two decimals ("0.00" for the empty value).
QString SerialTextFromValue(int mode, const QString& value);

// The capital numeral of a one-character digit text (零 to 玖, 负 for "-");
// empty for anything else.
QString SerialCapitalDigit(const QString& text);

// The place that takes the currency guard glyph in amount mode: the first
// place above the digits, as the amount box places its sign, when the box
// shows it; -1 when there are no digits or no shown place above them.
int SerialGuardPlace(int valueLength, int highest, int lowest);

// What a place's box shows for a value: the box's own text (the character)
// and the overlay's (its display form, or the guard glyph).
struct SerialPlaceText {
    QString box;
    QString overlay;
    bool guard = false;   // the overlay shows the guard glyph in its symbol face
};
SerialPlaceText SerialTextAtPlace(int mode, const QString& value, int place, int highest, int lowest);

// The text after a digit was written into place: the current text (GetText),
// its point removed in amount mode, padded with "0" on the left up to the
// place, the places below the lowest set to "0", the place's character
// replaced; in amount mode read back as cents. The result goes to
// SerialValueFromText.
QString SerialWriteDigit(int mode, const QString& currentText, int place, int lowest, QChar digit);
