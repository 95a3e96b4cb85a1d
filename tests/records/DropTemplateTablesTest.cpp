// Removing a template's record tables on a real account set's database: the
// registry row, the record table and its field map go together or not at
// all; the saved-query tables follow, each failure reported on its own.
#include "records/RecordTables.h"

#include "RecordFixtures.h"
#include "records/SavedQueries.h"

#include <QSqlQuery>

namespace {

QStringList RegistryNames()
{
    return RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM ChequeTblNames ORDER BY ID"));
}

// A registered template with its saved-query tables; gives its record table.
QString RegisterWithQueries(const RecordDatabase& db, const QString& name)
{
    const int id = RecordDatabase::NextRegistryId();
    EXPECT_EQ(CreateRecordTables(db.TemplatePath(name)), 1);
    const QString table = QStringLiteral("Cheque%1").arg(id);
    EXPECT_EQ(CreateQueryTable(table), 1);
    EXPECT_EQ(CreateConditionTable(table), 1);
    EXPECT_EQ(CreateSortTable(table), 1);
    return table;
}

} // namespace

TEST(DropTemplateTables, RemovesTheTemplatesTablesAndRegistryRowOnly)
{
    RecordDatabase db;
    MessageLog messages;
    const QString gone = RegisterWithQueries(db, QStringLiteral("转账支票"));
    const QString kept = RegisterWithQueries(db, QStringLiteral("现金支票"));

    EXPECT_EQ(DropTemplateTables(QStringLiteral("/elsewhere/转账支票.che")), 1);

    EXPECT_EQ(RegistryNames(), QStringList{QStringLiteral("现金支票")});
    for (const QString& table : {gone, GetFieldMapTableName(gone), GetQueryTableName(gone),
                                 GetConditionTableName(gone), GetSortTableName(gone)})
        EXPECT_FALSE(theDatabase.HasTable(table)) << table.toStdString();
    for (const QString& table : {kept, GetFieldMapTableName(kept), GetQueryTableName(kept),
                                 GetConditionTableName(kept), GetSortTableName(kept)})
        EXPECT_TRUE(theDatabase.HasTable(table)) << table.toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(DropTemplateTables, AnUnregisteredTemplateChangesNothing)
{
    RecordDatabase db;
    const QString table = RegisterWithQueries(db, QStringLiteral("转账支票"));
    // A name that only looks like a table's, or tries to end the statement.
    for (const char* path : {"/x/现金支票.che", "/x/Cheque1.che'; DROP TABLE ChequeTblNames; --.che"}) {
        EXPECT_EQ(DropTemplateTables(QString::fromUtf8(path)), 0) << path;
        EXPECT_EQ(RegistryNames(), QStringList{QStringLiteral("转账支票")});
        EXPECT_TRUE(theDatabase.HasTable(table));
    }
}

TEST(DropTemplateTables, AFailingDropUndoesTheRegistryRowAndTheRecordTable)
{
    RecordDatabase db;
    const QString table = RegisterWithQueries(db, QStringLiteral("转账支票"));
    // Without its field map the third statement fails.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("DROP TABLE %1").arg(GetFieldMapTableName(table)))), 0);

    EXPECT_EQ(DropTemplateTables(db.TemplatePath(QStringLiteral("转账支票"))), 0);

    EXPECT_EQ(RegistryNames(), QStringList{QStringLiteral("转账支票")});
    EXPECT_TRUE(theDatabase.HasTable(table));
    EXPECT_TRUE(theDatabase.HasTable(GetQueryTableName(table)));
}

TEST(DropTemplateTables, AQueryTableThatCannotBeDroppedIsReportedAndTheRestGoes)
{
    RecordDatabase db;
    MessageLog messages;
    const QString table = RegisterWithQueries(db, QStringLiteral("转账支票"));
    const QString sortTable = GetSortTableName(table);
    // A row of another table that refers to a condition row keeps that table
    // from being dropped while foreign keys are enforced.
    const QString condTable = GetConditionTableName(table);
    ASSERT_EQ(CreateDefaultConditions(table, kUseBillQuery, kDefaultQuery), 1);
    QSqlQuery pragma(theDatabase.GetConnection());  // outside any transaction, where it takes effect
    ASSERT_TRUE(pragma.exec("PRAGMA foreign_keys = ON"));
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TABLE Guard (Cond INTEGER REFERENCES %1(ID))")
                                           .arg(CAdoDatabase::QuoteName(condTable)))),
              0);
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO Guard SELECT ID FROM %1")
                                           .arg(CAdoDatabase::QuoteName(condTable)))),
              0);

    EXPECT_EQ(DropTemplateTables(db.TemplatePath(QStringLiteral("转账支票"))), 1);
    pragma.exec("PRAGMA foreign_keys = OFF");

    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("删除条件表时有问题")});
    EXPECT_TRUE(RegistryNames().isEmpty());
    EXPECT_FALSE(theDatabase.HasTable(table));
    EXPECT_FALSE(theDatabase.HasTable(GetQueryTableName(table)));
    EXPECT_TRUE(theDatabase.HasTable(condTable));
    EXPECT_FALSE(theDatabase.HasTable(sortTable));
}
