#include "platform/OleDate.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMinValue = -657434.0;   // 1 January 100
constexpr double kMaxValue = 2958466.0;   // 1 January 10000 (exclusive)
} // namespace

double ToOleDate(const QDateTime& dt)
{
    const qint64 days = kEpoch.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / (kSecondsPerDay * 1000.0);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime FromOleDate(double value)
{
    if (!std::isfinite(value) || value < kMinValue || value >= kMaxValue)
        return QDateTime();
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    qint64 msecs = qint64(std::llround(fraction * kSecondsPerDay * 1000.0));
    qint64 days = qint64(whole);
    if (msecs >= qint64(kSecondsPerDay) * 1000) {  // rounding reached midnight
        msecs = 0;
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
