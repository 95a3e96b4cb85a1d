// The entry statements on a real database: what each writes (and the user as
// operator), texts kept as typed, and a row that is gone or a database that
// cannot be opened reported instead of passing silently.

#include "Interceptors.h"
#include "JournalFixture.h"
#include "journal/JournalStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The column name is pasted into the SQL as it stands, so a bracketed name such as [Date] works
// and no bound parameter is involved. A row that does not exist and a NULL column both come back
// as an empty text, so an expected value has to be non-empty to prove a write.
QString Field(const JournalDb& db, int id, const char* column)
{
    return db.Value(QStringLiteral("SELECT %1 FROM BookOfAccount WHERE ID=%2").arg(QString::fromLatin1(column)).arg(id))
        .toString();
}

TEST(JournalStore, EachStatementWritesItsColumnsAndTheOperator)
{
    // Each case wraps one store call behind the same signature, so a single loop can check the
    // column it writes and the operator. An optional without a value means success; otherwise it
    // holds the error text.
    const struct {
        const char* name;
        std::function<std::optional<QString>(JournalStore&, int)> run;
        const char* column;
        const char* stored;
    } cases[] = {
        {"post", [](JournalStore& s, int id) { return s.Post(id, QStringLiteral("王五")); }, "Audited", "1"},
        {"unpost", [](JournalStore& s, int id) { return s.Unpost(id, QStringLiteral("王五")); }, "Audited", "0"},
        {"move", [](JournalStore& s, int id) { return s.Move(id, QDate(2025, 3, 21), QStringLiteral("王五")); },
         "[Date]", "2025-03-21"},
        {"post all", [](JournalStore& s, int id) { return s.PostAll({id}, QStringLiteral("王五")); }, "Audited", "1"},
        {"update", [](JournalStore& s, int id) {
             // Starting from the stored entry keeps the fields this case does not set. The
             // dereference relies on the loop having added the row just before.
             CBoaEntry e = *s.ReadEntry(id);
             e.m_strSummary = QStringLiteral("它's \"引号\"");
             e.m_nDebit = 0;
             e.m_nCredit = 1;
             return s.Update(e, QStringLiteral("王五"));
         },
         "Summary", "它's \"引号\""},
    };
    for (const auto& c : cases) {
        JournalDb db;
        // The row starts in the opposite posting state where that matters: for "unpost" it is
        // inserted as audited, so the 0 read back comes from the statement. The comparison with a
        // QString compares characters, not pointers.
        const int id = db.AddRow(1, 1, {QDate(2025, 3, 2), 5.00, kDebitSide, "1", "", 0, c.stored == QString("0")});
        JournalStore store(theDatabase);
        EXPECT_FALSE(c.run(store, id)) << c.name;
        EXPECT_EQ(Field(db, id, c.column), QString::fromUtf8(c.stored)) << c.name;
        EXPECT_EQ(Field(db, id, "Operator"), QStringLiteral("王五")) << c.name;
    }
}

TEST(JournalStore, AnUpdatedAmountIsStoredWithItsSide)
{
    JournalDb db;
    // The row begins as a debit of 5.00, so the update below has to change both the amount and the
    // side.
    const int id = db.AddRow(1, 1, {QDate(2025, 3, 2), 5.00, kDebitSide});
    JournalStore store(theDatabase);
    CBoaEntry e = *store.ReadEntry(id);
    e.m_nDebit = 0;
    e.m_nCredit = 1;
    ASSERT_FALSE(store.Update(e, JournalDb::kUser));
    // A debit of 0 and a credit of 1 fen are stored as 0 - 0.01 = -0.01. The comparison is exact,
    // so the stored value must be the very double that -0.01 denotes.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Money FROM BookOfAccount WHERE ID=%1").arg(id)).toDouble(), -0.01);
    EXPECT_EQ(Field(db, id, "MoneyDirect"), QStringLiteral("1"));
    EXPECT_EQ(store.ReadEntry(id)->m_nCredit, 1);
}

TEST(JournalStore, ARowThatIsGoneIsReportedByEveryStatement)
{
    JournalDb db;
    JournalStore store(theDatabase);
    // Update takes its row from the entry itself, so an entry with nothing but an unknown ID is
    // enough here.
    CBoaEntry gone;
    gone.m_nID = 4711;
    // SQL does not treat an UPDATE or DELETE that matches no row as an error, so these calls
    // return a text only if the missing row is noticed separately.
    EXPECT_TRUE(store.Post(4711, JournalDb::kUser));
    EXPECT_TRUE(store.Unpost(4711, JournalDb::kUser));
    EXPECT_TRUE(store.Move(4711, QDate(2025, 3, 3), JournalDb::kUser));
    EXPECT_TRUE(store.Delete(4711));
    EXPECT_TRUE(store.Update(gone, JournalDb::kUser));
    EXPECT_TRUE(store.PostAll({4711}, JournalDb::kUser));
    // The two readers have no error text to return; a missing row shows as an optional without a
    // value.
    EXPECT_FALSE(store.ReadEntry(4711));
    EXPECT_FALSE(store.CheckOffFlag(4711));
}

TEST(JournalStore, ADatabaseThatCannotBeOpenedIsAConnectionError)
{
    JournalDb db;
    // The connection is closed before the path changes, so the store has to open the database anew
    // at the unusable path.
    theDatabase.Close();
    theDatabase.SetDatabasePath(db.Program().Root() + QStringLiteral("/没有.db"));
    MessageLog messages;  // Open reports its own failure
    JournalStore store(theDatabase);
    CBoaEntry entry;
    EXPECT_EQ(store.Insert(1, 1, JournalDb::kUser, entry), JournalStore::kConnectError);
    EXPECT_EQ(store.Post(1, JournalDb::kUser), JournalStore::kConnectError);
    EXPECT_FALSE(store.CheckOffFlag(1));
    // A failed Insert must not hand out an ID, or a caller could take the entry for a stored one.
    EXPECT_EQ(entry.m_nID, 0);
}

} // namespace
