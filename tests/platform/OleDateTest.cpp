/*
 * Checks that FromOleDate() and ToOleDate() undo each other for a table of day numbers counted
 * from 30 December 1899, and that values beyond the range give an invalid date.
 */
#include "platform/OleDate.h"

#include <gtest/gtest.h>

namespace {

struct OleCase {
    const char* name;
    double value;
    QDateTime when;
};

TEST(OleDate, ConvertsBothWays)
{
    // -1.25 means day -1, then a quarter day forward: 29 December, 6:00. Adding -1.25 days plainly
    // would land on 28 December, 18:00.
    const OleCase cases[] = {
        {"Epoch", 0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"NoonOfEpoch", 0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {"DayBeforeAtSixCountsFractionForward", -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {"LeapDay2004", 38046.0, QDateTime(QDate(2004, 2, 29), QTime(0, 0))},
        {"NumberUsedInFormulas", 38027.0, QDateTime(QDate(2004, 2, 10), QTime(0, 0))},
        {"EveningIn2024", 45366.75, QDateTime(QDate(2024, 3, 15), QTime(18, 0))},
    };
    for (const OleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromOleDate(c.value), c.when);
        EXPECT_DOUBLE_EQ(ToOleDate(c.when), c.value);
    }
}

TEST(OleDate, OutOfRangeIsInvalid)
{
    EXPECT_FALSE(FromOleDate(1e12).isValid());
    EXPECT_FALSE(FromOleDate(-1e9).isValid());
    EXPECT_FALSE(FromOleDate(std::numeric_limits<double>::quiet_NaN()).isValid());
}

} // namespace
