#pragma once
// Day numbers as the stored data and formulas use them: days since
// 30 December 1899, the fraction being the time of day. Before that day the
// whole part counts back while the fraction still counts forward
// (-1.25 is 29 December 1899, 06:00).

#include <QDateTime>

double ToOleDate(const QDateTime& dt);
// An invalid QDateTime for values outside the years 100 to 9999.
QDateTime FromOleDate(double value);
