#pragma once
// How cell values are shown and how typed text is read back, by value type.

#include "controls/grid/GridTypes.h"

#include <QString>

namespace Grid {

// The text shown for a number under a cell's look: general and text cells
// show the shortest form, number cells their decimals, money cells their
// decimals with grouping and sign by money style, date cells the date of the
// day number by date style.
QString FormatNumber(double value, const CellStyle& style);
// A day number (days since 30 December 1899) as a date: style 12 as
// "2024年3月5日", any other style as "2024-03-05". Empty when out of range.
QString FormatDate(double serial, int dateStyle);

// A typed number: blanks, thousands separators and a leading currency sign
// are allowed around the digits.
bool ParseNumberInput(const QString& text, double& value);
// A typed date ("2024-03-05", "2024/3/5", "2024年3月5日", "20240305", each
// optionally followed by a time "hh:mm[:ss]") as a day number.
bool ParseDateInput(const QString& text, double& serial);

} // namespace Grid
