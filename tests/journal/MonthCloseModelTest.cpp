// Month-end closing: the accounting month's bounds, what blocks a closing,
// and refusals that leave CloseOffDate as it was.

#include "JournalFixture.h"
#include "journal/MonthCloseModel.h"

#include <gtest/gtest.h>

namespace {

TEST(MonthClosePeriod, BoundsOfTheAccountingMonth)
{
    // The pair 0, 0 stands for calendar months. Otherwise the period runs from day period1 of the
    // previous month to day period2 of the named month: March 2008 with 26 and 25 is 2008-02-26 to
    // 2008-03-25, and January reaches back into the previous year.
    const struct {
        QDate month;
        int period1;
        int period2;
        QDate start;
        QDate end;
    } cases[] = {
        {{2008, 12, 1}, 0, 0, {2008, 12, 1}, {2008, 12, 31}},
        {{2008, 2, 1}, 0, 0, {2008, 2, 1}, {2008, 2, 29}},
        {{2009, 2, 1}, 0, 0, {2009, 2, 1}, {2009, 2, 28}},
        {{2008, 4, 1}, 0, 0, {2008, 4, 1}, {2008, 4, 30}},
        {{2008, 3, 1}, 26, 25, {2008, 2, 26}, {2008, 3, 25}},
        {{2008, 1, 1}, 26, 25, {2007, 12, 26}, {2008, 1, 25}},
        {{2009, 3, 1}, 29, 28, {2009, 2, 28}, {2009, 3, 28}},   // no 29 February: its last day
        {{2008, 3, 1}, 29, 28, {2008, 2, 29}, {2008, 3, 28}},
        {{2008, 5, 1}, 29, 28, {2008, 4, 29}, {2008, 5, 28}},
        {{2008, 3, 1}, 21, 20, {2008, 2, 21}, {2008, 3, 20}},
    };
    for (const auto& c : cases) {
        // The result is unpacked by position, start first and end second; both are inclusive days.
        const auto [start, end] = MonthCloseModel::PeriodBounds(c.month, c.period1, c.period2);
        EXPECT_EQ(start, c.start) << c.month.toString(Qt::ISODate).toStdString() << " " << c.period1;
        EXPECT_EQ(end, c.end) << c.month.toString(Qt::ISODate).toStdString() << " " << c.period2;
    }
}

class MonthCloseTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so accounts and rows of one test do
    // not reach the next.
    JournalDb db;

    QDate CloseOff(int id) const
    {
        // The first ten characters are the ISO date; cutting there drops a time part if the column
        // holds one. An account that is not found gives an invalid date, which equals none of the
        // expected ones.
        return QDate::fromString(
            db.Value(QStringLiteral("SELECT CloseOffDate FROM AccountBookInfo WHERE ID = %1").arg(id)).toString().left(10),
            Qt::ISODate);
    }
};

TEST_F(MonthCloseTest, UnpostedRowsOfTheMonthBlockAndOthersDoNot)
{
    // One row at a time is placed inside, on the edge of, or outside the closing month. With
    // Period2 = 25 the month of March covers 2008-02-26 to 2008-03-25, so both of those days block
    // while 02-25 and 03-26 do not. Unposted rows of book 2, the statement, do not block either.
    const struct {
        const char* name;
        int period;        // Period2, Period1 = +1; 0 calendar months
        int book;
        QDate date;
        bool audited;
        bool blocks;
    } cases[] = {
        {"unposted in the month", 0, 1, {2008, 3, 12}, false, true},
        {"unposted cash row", 0, 0, {2008, 3, 1}, false, true},
        {"on the last day", 0, 1, {2008, 3, 31}, false, true},
        {"posted", 0, 1, {2008, 3, 12}, true, false},
        {"statement row", 0, 2, {2008, 3, 12}, false, false},
        {"before the start date", 0, 1, {2008, 1, 5}, false, false},
        {"after the month", 0, 1, {2008, 4, 1}, false, false},
        {"period start", 25, 1, {2008, 2, 26}, false, true},
        {"period end", 25, 1, {2008, 3, 25}, false, true},
        {"after the period", 25, 1, {2008, 3, 26}, false, false},
        {"before the period", 25, 1, {2008, 2, 25}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case are removed first, so the outcome depends on this case's row
        // alone. The accounts stay, but each case closes its own new one.
        JournalDb::Run(QStringLiteral("DELETE FROM BookOfAccount"));
        const int id = db.AddAccount({1, 0, 0, 0, 0, {2008, 1, 10}, {2008, 3, 1}});
        db.AddRow(id, c.book, {c.date, 10.0, 0, {}, {}, 0, c.audited});
        // Period1 is the day after Period2, so 25 gives 26. Zero has to stay zero, because 1 and 0
        // would no longer be the pair for calendar months.
        const int p1 = c.period ? c.period + 1 : 0;
        const CloseOutcome outcome = MonthCloseModel::Close(id, QDate(2008, 3, 1), p1, c.period);
        EXPECT_EQ(outcome.closed, !c.blocks);
        EXPECT_EQ(outcome.text, c.blocks ? MonthCloseModel::kUnposted : MonthCloseModel::kDone);
        // The stored date is checked as well as the outcome: a blocked closing leaves 2008-03-01,
        // a successful one moves it to 2008-04-01.
        EXPECT_EQ(CloseOff(id), c.blocks ? QDate(2008, 3, 1) : QDate(2008, 4, 1));
    }
}

TEST_F(MonthCloseTest, EachClosingMovesOneMonthAcrossTheYear)
{
    const int id = db.AddAccount({1, 0, 0, 0, 0, {2008, 1, 1}, {2008, 12, 1}});
    // A second account with the same dates shows that a closing touches just the account it was
    // asked for.
    const int other = db.AddAccount({0, 0, 0, 0, 0, {2008, 1, 1}, {2008, 12, 1}});
    QDate month(2008, 12, 1);
    // Each round closes the month that the round before returned: December 2008 gives 2009-01-01,
    // and closing that gives 2009-02-01.
    for (const QDate& expected : {QDate(2009, 1, 1), QDate(2009, 2, 1)}) {
        const CloseOutcome outcome = MonthCloseModel::Close(id, month, 0, 0);
        // This must stop the test, since the next round takes its month from the outcome.
        ASSERT_TRUE(outcome.closed) << outcome.text.toStdString();
        EXPECT_EQ(outcome.closeOffDate, expected);
        EXPECT_EQ(CloseOff(id), expected);
        month = outcome.closeOffDate;
    }
    EXPECT_EQ(CloseOff(other), QDate(2008, 12, 1));
    const auto accounts = MonthCloseModel::ReadAccounts();
    ASSERT_TRUE(accounts);
    ASSERT_EQ(accounts->size(), 2);
    // The cash account was added second, yet it is listed first, so the list does not simply
    // follow the IDs. The bank account closed above is therefore at index 1.
    EXPECT_EQ(accounts->at(0).id, other);   // cash accounts first
    EXPECT_EQ(MonthCloseModel::MonthText(accounts->at(1).closeOffDate), QStringLiteral("2009年02月"));
}

TEST_F(MonthCloseTest, NothingChangesWhenTheCountOrTheUpdateFails)
{
    const int id = db.AddAccount({1, 0, 0, 0, 0, {2008, 1, 1}, {2008, 3, 1}});
    // Each case breaks one step of the closing: the renamed table makes the count of unposted rows
    // fail, and the trigger lets the count succeed but refuses the update of the account.
    const struct {
        const char* name;
        const char* breakIt;
        const char* repair;
        QString text;
    } cases[] = {
        {"count cannot be read", "ALTER TABLE BookOfAccount RENAME TO BookOfAccountAway",
         "ALTER TABLE BookOfAccountAway RENAME TO BookOfAccount", QStringLiteral("无法读取未过账账目的数目，不能结账。")},
        {"update refused",
         "CREATE TRIGGER refuse_close BEFORE UPDATE ON AccountBookInfo BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER refuse_close", MonthCloseModel::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec(QString::fromUtf8(c.breakIt));
        const CloseOutcome outcome = MonthCloseModel::Close(id, QDate(2008, 3, 1), 0, 0);
        // The repair comes straight after the call and before the checks, because the second case
        // needs BookOfAccount under its own name again to get past the count.
        db.Exec(QString::fromUtf8(c.repair));
        EXPECT_FALSE(outcome.closed);
        // Only the beginning is compared, so the message may go on with further detail after this
        // text.
        EXPECT_TRUE(outcome.text.startsWith(c.text)) << outcome.text.toStdString();
        EXPECT_EQ(outcome.caption, QStringLiteral("错误"));
        // The refusal must also hold in the database: the month that could not be closed is still
        // the open one.
        EXPECT_EQ(CloseOff(id), QDate(2008, 3, 1));
    }
}

} // namespace
