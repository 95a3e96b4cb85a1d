/*
 * Checks CAdoDatabase against a real SQLite file in a temporary directory. The fixture seeds a
 * Payee table through a separate Qt connection, opens the same file through the object under test,
 * and the tests then write with Execute or ExecuteBatch and read the outcome back with the query
 * methods. Return codes differ by method: Execute and ExecuteBatch give 0 or -1, GetRecordCount
 * gives 0 or 1, and QueryDate gives 1 for a row read and 0 for no row. MessageLog collects the
 * messages, so a test can tell a silent failure from a reported one.
 */
#include "core/CAdoDatabase.h"
#include "ClockAt.h"

#include "Interceptors.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fresh database file with one table, opened through the object under test.
class AdoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/记录/DATA.db");
        QDir().mkpath(dir.path() + QStringLiteral("/记录"));
        {
            // The file has to exist before db.Open(), which refuses a missing one, so a plain Qt
            // connection creates it. Naming that connection keeps it apart from Qt's default
            // connection.
            QSqlDatabase seed = QSqlDatabase::addDatabase("QSQLITE", "seed");
            seed.setDatabaseName(path);
            ASSERT_TRUE(seed.open());
            QSqlQuery q(seed);
            ASSERT_TRUE(q.exec("CREATE TABLE Payee (ID INTEGER PRIMARY KEY, Name TEXT, Made TEXT)"));
            seed.close();
        }
        // Qt wants a connection removed only after the QSqlDatabase and QSqlQuery objects using it
        // are gone, hence the inner block that ends just above.
        QSqlDatabase::removeDatabase("seed");
        db.SetDatabasePath(path);
        ASSERT_TRUE(db.Open());
    }

    // Reads through db itself, so a count taken inside an open transaction includes the rows that
    // transaction has written so far.
    int Count() { return db.QueryValue("SELECT COUNT(*) FROM Payee").toInt(); }

    // Members are destroyed in reverse order: db goes before dir, so the object is gone when the
    // directory is deleted.
    QTemporaryDir dir;
    QString path;
    CAdoDatabase db;
};

TEST_F(AdoDatabaseTest, OpenTwiceOpensOnceAndReconnectsAfterClose)
{
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Open());
    // Success is 0, not the number of rows written. The row also proves after the reopening that
    // the same file was opened again.
    ASSERT_EQ(db.Execute(CSql("INSERT INTO Payee (Name) VALUES (?)", {QStringLiteral("甲")})), 0);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(Count(), 1);
}

// Uses no fixture, because SetUp would create the very file that has to be missing here.
TEST(AdoDatabase, MissingFileIsReportedAndNotCreated)
{
    QTemporaryDir dir;
    MessageLog messages;
    CAdoDatabase db;
    db.SetDatabasePath(dir.path() + "/记录/DATA.db");
    EXPECT_FALSE(db.Open());
    EXPECT_FALSE(db.IsOpen());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("打开数据库失败\n")));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/记录/DATA.db"));
}

TEST_F(AdoDatabaseTest, FailedExecuteRollsBackAndKeepsTheReason)
{
    MessageLog messages;
    EXPECT_EQ(db.Execute("INSERT INTO NoSuchTable VALUES (1)"), -1);
    // Without the second argument a failure shows nothing; the caller learns of it from -1 and
    // GetLastError().
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(db.GetLastError().contains("NoSuchTable"));

    EXPECT_EQ(db.Execute("INSERT INTO Payee (ID, Name) VALUES (1, 'a')"), 0);
    // The second insert fails on the key: nothing of it stays, and it is shown when asked.
    EXPECT_EQ(db.Execute("INSERT INTO Payee (ID, Name) VALUES (1, 'b')", true), -1);
    ASSERT_EQ(messages.Messages().size(), 1);
    // The text shown to the user is the stored error itself, with nothing added.
    EXPECT_EQ(messages.Texts().front(), db.GetLastError());
    EXPECT_EQ(db.QueryValue("SELECT Name FROM Payee WHERE ID = 1"), "a");
}

TEST_F(AdoDatabaseTest, ExecuteNestsInsideACallersTransaction)
{
    {
        CAdoDatabase::Transaction t(db);
        ASSERT_TRUE(t.IsActive());
        EXPECT_EQ(db.Execute("INSERT INTO Payee (ID, Name) VALUES (1, 'a')"), 0);
        // The key 1 is taken by the row above, so this insert fails inside the caller's
        // transaction without ending it.
        EXPECT_EQ(db.Execute("INSERT INTO Payee (ID, Name) VALUES (1, 'dup')"), -1);
        // The failed statement undid only itself.
        EXPECT_EQ(Count(), 1);
        // No commit: the caller's transaction is undone as a whole.
    }
    EXPECT_EQ(Count(), 0);
    {
        // Starting again on the same object shows that the undone transaction left nothing open
        // behind it.
        CAdoDatabase::Transaction t(db);
        EXPECT_EQ(db.Execute("INSERT INTO Payee (ID, Name) VALUES (2, 'b')"), 0);
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(Count(), 1);
}

TEST_F(AdoDatabaseTest, BatchIsAllOrNothing)
{
    // Plants a known error text that names NoSuchTable. The batch below fails on the table
    // Missing, so if a batch recorded its own error the two texts would differ.
    db.Execute("INSERT INTO NoSuchTable VALUES (1)");
    const QString lastError = db.GetLastError();
    const std::vector<CSql> batch = {
        CSql("INSERT INTO Payee (Name) VALUES (?)", {QStringLiteral("一")}),
        CSql("INSERT INTO Payee (Name) VALUES (?)", {QStringLiteral("二")}),
        CSql("INSERT INTO Missing (Name) VALUES ('三')"),
    };
    // The first two inserts are good and the third fails, so a count of 0 afterwards means the
    // good ones were undone as well.
    EXPECT_EQ(db.ExecuteBatch(batch), -1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(db.GetLastError(), lastError);

    EXPECT_EQ(db.ExecuteBatch({batch[0], batch[1]}), 0);
    EXPECT_EQ(Count(), 2);
}

TEST_F(AdoDatabaseTest, QueriesOnNoRowAndNull)
{
    // No row, a null value and a failed statement give the same empty text, so a caller cannot
    // tell them apart by the value.
    EXPECT_EQ(db.QueryValue("SELECT Name FROM Payee"), QString());
    db.Execute("INSERT INTO Payee (ID, Name, Made) VALUES (1, NULL, NULL)");
    EXPECT_EQ(db.QueryValue("SELECT Name FROM Payee"), QString());
    EXPECT_EQ(db.QueryValue("SELECT broken syntax"), QString());

    QDateTime when(QDate(2000, 1, 1), QTime(0, 0));
    // Row 2 does not exist: the result is 0 and the caller's date keeps what it held before the
    // call.
    EXPECT_EQ(db.QueryDate("SELECT Made FROM Payee WHERE ID = 2", when), 0);
    EXPECT_EQ(when, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // A null date reads as now: the program's clock, stopped for the test.
    {
        const QDateTime now(QDate(2031, 12, 31), QTime(23, 59, 59));
        // Declared outside the block so that the result is checked after ClockAt has gone out of
        // scope.
        int read = 0;
        {
            ClockAt clock(now);
            read = db.QueryDate("SELECT Made FROM Payee WHERE ID = 1", when);
        }
        EXPECT_EQ(read, 1);
        EXPECT_EQ(when, now);
    }

    db.Execute(CSql("UPDATE Payee SET Made = ? WHERE ID = 1", {QStringLiteral("2024-03-15 08:30:00")}));
    EXPECT_EQ(db.QueryDate("SELECT Made FROM Payee WHERE ID = 1", when), 1);
    EXPECT_EQ(when, QDateTime(QDate(2024, 3, 15), QTime(8, 30)));
}

TEST_F(AdoDatabaseTest, CountsAndExistence)
{
    // Starts at -1, so the 0 expected for the empty table must have been written by the call.
    std::int32_t count = -1;
    EXPECT_EQ(db.GetRecordCount("SELECT * FROM Payee", count), 0);
    EXPECT_EQ(count, 0);
    db.ExecuteBatch({CSql("INSERT INTO Payee (Name) VALUES ('a')"), CSql("INSERT INTO Payee (Name) VALUES ('b')")});
    EXPECT_EQ(db.GetRecordCount("SELECT * FROM Payee", count), 0);
    EXPECT_EQ(count, 2);
    // Failure is 1 here, not -1, and the count goes from 2 back to 0 instead of keeping the
    // earlier answer.
    EXPECT_EQ(db.GetRecordCount("SELECT * FROM Nothing", count), 1);
    EXPECT_EQ(count, 0);

    EXPECT_TRUE(db.HasRecords("SELECT * FROM Payee"));
    EXPECT_FALSE(db.HasRecords("SELECT * FROM Payee WHERE 0"));
    EXPECT_TRUE(db.HasTable("Payee"));
    EXPECT_FALSE(db.HasTable("payee"));  // letter case counts
    EXPECT_TRUE(db.HasColumn("Payee", "Name"));
    // SQLite itself matches table and column names without regard to letter case, so a trial
    // SELECT would accept this name; the exact match has to come from a comparison of the names.
    EXPECT_FALSE(db.HasColumn("Payee", "name"));
    EXPECT_FALSE(db.HasColumn("payee", "Name"));
}

TEST_F(AdoDatabaseTest, ValuesAreBoundNotPasted)
{
    // Pasted between quotes, this text would end the literal and start a second statement. Bound,
    // it is stored and compared as plain text.
    const QString hostile = QStringLiteral("x'); DROP TABLE Payee; --");
    ASSERT_EQ(db.Execute(CSql("INSERT INTO Payee (Name) VALUES (?)", {hostile})), 0);
    EXPECT_EQ(db.QueryValue(CSql("SELECT Name FROM Payee WHERE Name = ?", {hostile})), hostile);
    EXPECT_TRUE(db.HasTable("Payee"));

    // A name from data is quoted as a name.
    const QString odd = QStringLiteral("表 \"1\"");
    // The name holds a space and double quotes. QuoteName prepares it for the statement, while
    // HasTable takes the raw name.
    ASSERT_EQ(db.Execute(CSql("CREATE TABLE " + CAdoDatabase::QuoteName(odd) + " (a)")), 0);
    EXPECT_TRUE(db.HasTable(odd));
}

TEST_F(AdoDatabaseTest, FillComboBoxKeepsWholeKeysAndSkipsNullTexts)
{
    QComboBox combo;
    // The result has three outcomes: 0 when rows were found, 1 when there were none, negative when
    // the query failed.
    EXPECT_EQ(db.FillComboBox(combo, "ID", "Name", "Payee", CSql("ID > ?", {0})), 1);
    EXPECT_EQ(combo.count(), 0);

    // Three rows match but two items are expected, since ID 5 has no text. 70000 lies above 65535,
    // so a key kept in 16 bits would come back as 4464.
    db.ExecuteBatch({CSql("INSERT INTO Payee (ID, Name) VALUES (70000, '大键')"),
                     CSql("INSERT INTO Payee (ID, Name) VALUES (5, NULL)"),
                     CSql("INSERT INTO Payee (ID, Name) VALUES (6, '小键')")});
    EXPECT_EQ(db.FillComboBox(combo, "ID", "Name", "Payee", CSql("ID > ? ORDER BY ID DESC", {0})), 0);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("大键"));
    EXPECT_EQ(combo.itemData(0).toLongLong(), 70000);  // not cut to 16 bits
    EXPECT_EQ(combo.itemText(1), QStringLiteral("小键"));

    // A failed query leaves the two items of the earlier fill in place.
    EXPECT_LT(db.FillComboBox(combo, "ID", "Name", "Nowhere", CSql("1")), 0);
    EXPECT_EQ(combo.count(), 2);
}

} // namespace
