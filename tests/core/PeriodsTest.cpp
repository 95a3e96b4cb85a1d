#include "core/Periods.h"

#include "app/CChequeApp.h"
#include "core/Paths.h"
#include "support/TempProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(Periods, DaysInMonth)
{
    struct Row {
        const char* name;
        unsigned year, month;
        int expected;
    };
    const Row rows[] = {
        {"century not divisible by 400", 1900, 2, 28},
        {"divisible by 400", 2000, 2, 29},
        {"divisible by 4", 2004, 2, 29},
        {"common year", 2023, 2, 28},
        {"month outside the year", 2023, 13, 30},
        {"month 0", 2023, 0, 30},
        {"January", 2023, 1, 31},
        {"April", 2023, 4, 30},
        {"December", 2023, 12, 31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DaysInMonth(row.year, row.month), row.expected);
    }
}

struct BoundaryRow {
    const char* name;
    QDate date;
    int day;  // first day for the start, closing day for the end
    QDate expected;
};

TEST(Periods, GetPeriodStart)
{
    const BoundaryRow rows[] = {
        {"calendar month", {2024, 3, 10}, 0, {2024, 3, 1}},
        {"before the first day: previous month", {2024, 3, 10}, 26, {2024, 2, 26}},
        {"on the first day", {2024, 3, 26}, 26, {2024, 3, 26}},
        {"January date starts in December", {2024, 1, 10}, 26, {2023, 12, 26}},
        {"first day missing in a short previous month is its last day", {2023, 3, 10}, 29, {2023, 2, 28}},
        {"first day 31 after a 30-day month", {2023, 5, 2}, 31, {2023, 4, 30}},
        {"leap February has the 29th", {2024, 3, 10}, 29, {2024, 2, 29}},
    };
    for (const BoundaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        QDateTime date(row.date, QTime(15, 30, 12));
        GetPeriodStart(date, row.day);
        EXPECT_EQ(date, QDateTime(row.expected, QTime(0, 0)));
    }
}

TEST(Periods, GetPeriodEnd)
{
    const BoundaryRow rows[] = {
        {"calendar month", {2024, 2, 10}, 0, {2024, 2, 29}},
        {"on or before the closing day: same month", {2024, 3, 10}, 25, {2024, 3, 25}},
        {"after the closing day: next month", {2024, 3, 26}, 25, {2024, 4, 25}},
        {"December date ends in January", {2024, 12, 30}, 25, {2025, 1, 25}},
        {"after the 28th of a leap February", {2024, 2, 29}, 28, {2024, 3, 28}},
        {"closing day missing in the next month is its last day", {2023, 1, 30}, 28, {2023, 2, 28}},
        {"closing day missing in the same month is its last day", {2023, 2, 10}, 30, {2023, 2, 28}},
    };
    for (const BoundaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        QDateTime date(row.date, QTime(15, 30, 12));
        GetPeriodEnd(date, row.day);
        EXPECT_EQ(date, QDateTime(row.expected, QTime(0, 0)));
    }
}

TEST(Periods, InvalidDateIsLeftAlone)
{
    QDateTime date;
    GetPeriodStart(date, 26);
    EXPECT_FALSE(date.isValid());
    GetPeriodEnd(date, 25);
    EXPECT_FALSE(date.isValid());
}

class PeriodDays : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedAccountSet = theApp.m_strAccountSet;
        theApp.m_strAccountSet = QStringLiteral("甲公司");
        m_program.MakeAccountSet(theApp.m_strAccountSet);
    }
    void TearDown() override { theApp.m_strAccountSet = m_savedAccountSet; }

    TempProgram m_program;
    QString m_savedAccountSet;
};

TEST_F(PeriodDays, ReadFromTheAccountSetsSettings)
{
    m_program.WriteFile(QStringLiteral("帐套/甲公司/setting.ini"), "[Period]\r\nPeriod1=26\r\nPeriod2=25\r\n");
    int first = -1, closing = -1;
    GetPeriodDays(first, closing);
    EXPECT_EQ(first, 26);
    EXPECT_EQ(closing, 25);
}

TEST_F(PeriodDays, CalendarMonthsWithoutSettings)
{
    int first = -1, closing = -1;
    GetPeriodDays(first, closing);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(closing, 0);
}

} // namespace
