// The journal's rows are read by account, book and day through an index that
// every account set has: a new one from the start, an older one after the
// upgrade, and the sheet's reads use it.

#include "JournalFixture.h"

#include <gtest/gtest.h>

namespace {

// The index's definition; empty when it is missing.
QString IndexSql()
{
    QSqlQuery q(theDatabase.GetConnection());
    if (q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name='BookOfAccountByDay'")) &&
        q.next())
        return q.value(0).toString();
    return QString();
}
bool HasIndex() { return !IndexSql().isEmpty(); }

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
    // So do a day's rows in voucher order, the list form's balances.
    EXPECT_TRUE(Plan(QStringLiteral("SELECT ID, CAST(ROUND(Money * 100) AS INTEGER) FROM BookOfAccount WHERE "
                                    "AccountBookID=1 AND BookType=1 AND [Date]>='2025-03-01' AND [Date]<'2025-03-02' "
                                    "ORDER BY VoucherID, ID"))
                    .contains(QStringLiteral("COVERING INDEX BookOfAccountByDay")));
}

TEST(JournalIndex, AnIndexWithoutTheVoucherNumberIsRebuiltByTheUpgrade)
{
    JournalDb db;
    db.Exec(QStringLiteral("DROP INDEX BookOfAccountByDay"));
    db.Exec(QStringLiteral("CREATE INDEX BookOfAccountByDay ON BookOfAccount "
                           "(AccountBookID, BookType, [Date], MoneyDirect, Money)"));
    ASSERT_FALSE(IndexSql().contains(QStringLiteral("VoucherID")));
    EXPECT_EQ(UpgradeAccountSetDatabase(theDatabase), 1);
    EXPECT_TRUE(IndexSql().contains(QStringLiteral("VoucherID")));
    // An upgrade of a set that has it already leaves it alone.
    const QString sql = IndexSql();
    EXPECT_EQ(UpgradeAccountSetDatabase(theDatabase), 1);
    EXPECT_EQ(IndexSql(), sql);
}

} // namespace
