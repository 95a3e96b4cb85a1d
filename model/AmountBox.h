#pragma once
// The amount box of a Chinese bill: a row of digit columns, one per place
// value from 分 (0) up to 十亿 (11), shown from the highest column down to the
// lowest, left to right. The amount part draws and prints it and its in-place
// window paints it, all with these helpers, so that the screen shows what the
// paper gets.

#include "platform/Dc.h"

#include <QString>

// Place values of the columns.
inline constexpr int kPlaceFen = 0;       // 分
inline constexpr int kPlaceHighestMax = 11;

// The label of a place value's column (分 角 元 十 百 千 万 十 百 千 亿 十); empty
// for any other value.
QString PlaceLabel(int place);

// The digit text of an amount: the integer part followed by exactly two
// decimals, leading '0' characters removed. A number is first rounded to whole
// fen as its figures and words are (RoundAmountText: 12.345 gives 1235); any
// other text is cut or padded as it stands. 1234.5 gives 123450, 0.05 gives 5,
// 0 gives the empty text.
QString AmountDigits(const QString& amount);

// False for the empty text; true when every character is '-', a digit or
// '.', with at most one '.'.
bool IsAmountText(const QString& text);

// 零 to 玖 for 0 to 9; the empty text for anything else.
QString CapitalDigit(int digit);

// The columns of a box of the given left edge and width: column width
// width / count, the remainder spread one unit at a time over the leftmost
// columns. Columns are counted from 1 at the left; column k shows place value
// highest - k + 1. A box whose highest column lies below its lowest keeps one
// column, so that no setting divides by zero.
struct AmountColumns {
    AmountColumns(int left, int width, int highest, int lowest);

    int Count() const { return m_count; }
    // x of the separator after column k (1 to Count() - 1).
    int SeparatorX(int k) const;
    // The horizontal span of column k's slot.
    int SlotLeft(int k) const;
    int SlotRight(int k) const;
    // The column showing a place value; 0 when the box does not show it.
    int ColumnOf(int place) const;

private:
    int Spread(int k) const;

    int m_left;
    int m_highest;
    int m_lowest;
    int m_count;
    int m_width;       // of one column
    int m_remainder;
};

// How a box shows its amount.
struct AmountFace {
    int highest = 9;
    int lowest = 0;
    bool capital = false;        // digits as capital numerals
    bool currencySign = true;    // the sign before the highest digit
    QString sign;                // the currency sign's text
    int limitPlace = -1;         // where the sign stands while there is no amount; -1 none
};

// Column separators from the box's top to its bottom and, with a header row
// of the given height, the header line and the place labels above it.
void DrawAmountColumns(Dc& dc, const CRect& box, int highest, int lowest, bool header, int headerHeight);

// The amount's digits centred in their columns of the digit area (a digit
// wider than its column keeps the column's slot), and the currency sign in the
// column before the highest digit (or at the limit place while there are no
// digits), widened as DrawInColumn does. Places below the lowest column are
// left out. A negative amount, an amount whose digits go beyond the highest
// column and a text that is no amount show nothing: a box never shows a '-' as
// a digit or an amount cut short at its top.
void DrawAmountDigits(Dc& dc, const CRect& area, const AmountFace& face, const QString& amount);

// text centred in the slot of column k of the area, the slot widened to the
// left when the text is wider (the currency sign).
void DrawInColumn(Dc& dc, const CRect& area, const AmountColumns& columns, int k, const QString& text);
// A digit centred in the slot of column k of the area, never widened.
void DrawDigitInColumn(Dc& dc, const CRect& area, const AmountColumns& columns, int k, const QString& text);
