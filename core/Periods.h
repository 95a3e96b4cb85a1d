#pragma once
// Accounting months. An account set may close its months on a day other than
// the month's end; its setting.ini, section [Period], holds the first day of
// an accounting month (Period1) and its closing day (Period2). Both 0 mean
// calendar months. The pair is written together: closing day D, first day D + 1.

#include <QDateTime>
#include <QString>

inline const QString kPeriodSection = QStringLiteral("Period");
inline const QString kPeriodFirstDayKey = QStringLiteral("Period1");
inline const QString kPeriodClosingDayKey = QStringLiteral("Period2");

// 28 to 31; 30 for a month outside 1 to 12.
int DaysInMonth(unsigned year, unsigned month);

// The current account set's first day and closing day (0 when not set).
void GetPeriodDays(int& firstDay, int& closingDay);

// Moves date to 00:00 of the first day of the accounting month it lies in.
// firstDay 0 (or less) means calendar months. A first day the month does not
// have becomes that month's last day. An invalid date is left as it is.
void GetPeriodStart(QDateTime& date, int firstDay);

// Moves date to 00:00 of the closing day of the accounting month it lies in.
// closingDay 0 (or less) means calendar months; a closing day the month does
// not have becomes that month's last day. An invalid date is left as it is.
void GetPeriodEnd(QDateTime& date, int closingDay);
