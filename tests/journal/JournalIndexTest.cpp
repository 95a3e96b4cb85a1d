// The journal's rows are read by account, book and day through an index that
// every account set has: a new one from the start, an older one after the
// upgrade, and the sheet's reads use it.

#include "JournalFixture.h"

#include <gtest/gtest.h>

namespace {

bool HasIndex()
{
    QSqlQuery q(theDatabase.GetConnection());
    return q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name='BookOfAccountByDay'")) &&
           q.next();
}

QString Plan(const QString& sql)
{
    QSqlQuery q(theDatabase.GetConnection());
    EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) << q.lastError().text().toStdString();
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    return plan;
}

TEST(JournalIndex, NewAndUpgradedAccountSetsHaveItAndTheReadsUseIt)
{
    JournalDb db;
    EXPECT_TRUE(HasIndex());
    db.Exec(QStringLiteral("DROP INDEX BookOfAccountByDay"));
    ASSERT_FALSE(HasIndex());
    EXPECT_EQ(UpgradeAccountSetDatabase(theDatabase), 1);
    EXPECT_TRUE(HasIndex());
    // The sum before a month reads only the index.
    EXPECT_TRUE(Plan(QStringLiteral("SELECT SUM(CAST(ROUND(Money * 100) AS INTEGER)) FROM BookOfAccount WHERE "
                                    "AccountBookID=1 AND BookType=1 AND [Date]<'2025-03-01' AND [Date]>='2021-01-01'"))
                    .contains(QStringLiteral("COVERING INDEX BookOfAccountByDay")));
}

} // namespace
