#include "core/Periods.h"

#include "core/Paths.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {
constexpr int kMonthsPerYear = 12;
constexpr int kDaysInMonth[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysOfUnknownMonth = 30;

bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Day `day` of the month, or the month's last day when it is shorter.
QDate clampedDay(int year, int month, int day)
{
    return QDate(year, month, std::clamp(day, 1, DaysInMonth(unsigned(year), unsigned(month))));
}

// Keeps the date's time zone; only the day and the time change.
void setMidnight(QDateTime& date, const QDate& day)
{
    date.setDate(day);
    date.setTime(QTime(0, 0));
}
} // namespace

int DaysInMonth(unsigned year, unsigned month)
{
    if (month < 1 || month > unsigned(kMonthsPerYear))
        return kDaysOfUnknownMonth;
    if (month == 2 && isLeapYear(year))
        return kDaysInMonth[1] + 1;
    return kDaysInMonth[month - 1];
}

void GetPeriodDays(int& firstDay, int& closingDay)
{
    const QString file = GetAccountSetPath() + '/' + kAccountSetSettingsFile;
    firstDay = Profile::GetInt(file, kPeriodSection, kPeriodFirstDayKey, 0);
    closingDay = Profile::GetInt(file, kPeriodSection, kPeriodClosingDayKey, 0);
}

void GetPeriodStart(QDateTime& date, int firstDay)
{
    if (!date.isValid())
        return;
    const QDate d = date.date();
    if (firstDay <= 0) {
        setMidnight(date, QDate(d.year(), d.month(), 1));
    } else if (d.day() >= firstDay) {
        setMidnight(date, clampedDay(d.year(), d.month(), firstDay));
    } else {
        const QDate previous = d.addMonths(-1);
        setMidnight(date, clampedDay(previous.year(), previous.month(), firstDay));
    }
}

void GetPeriodEnd(QDateTime& date, int closingDay)
{
    if (!date.isValid())
        return;
    const QDate d = date.date();
    if (closingDay <= 0) {
        setMidnight(date, QDate(d.year(), d.month(), d.daysInMonth()));
    } else if (closingDay >= d.day()) {
        setMidnight(date, clampedDay(d.year(), d.month(), closingDay));
    } else {
        const QDate next = d.addMonths(1);
        setMidnight(date, clampedDay(next.year(), next.month(), closingDay));
    }
}
