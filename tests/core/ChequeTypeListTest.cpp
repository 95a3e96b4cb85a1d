// The settlement types of a real account-set database: their order, names by
// ID and IDs by name, and a database that cannot be read.

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Points the global theDatabase at a freshly created account set for each test. CChequeTypeList
// takes no database argument, so this has to be done before a list is built.
class ChequeTypeListTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = m_program.MakeAccountSet(QStringLiteral("测试")) + QStringLiteral("/记录/DATA.db");
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(path, &error)) << error.toStdString();
        // Open() on an open connection just returns true, so a connection left open has to be
        // closed before the new path can count.
        theDatabase.Close();
        theDatabase.SetDatabasePath(path);
        ASSERT_TRUE(theDatabase.Open());
        // Two types of the user's, added out of ID order; one begins another's name.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, FALSE)",
                                           {61, QStringLiteral("Abc")})), 0);
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, FALSE)",
                                           {55, QStringLiteral("转账")})), 0);
    }
    void TearDown() override
    {
        // Runs while m_program still exists, and clears the path so that the global object does
        // not keep pointing into a temporary directory that is about to go.
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    TempProgram m_program;
};

} // namespace

TEST_F(ChequeTypeListTest, WalksTheTypesInIdOrderWithTheirBuiltInFlag)
{
    const CChequeTypeList list;
    QList<int> ids;
    QStringList names;
    QList<bool> builtIn;
    for (const CChequeTypeList::Entry& e : list.Entries()) {
        ids << e.id;
        names << e.name;
        builtIn << e.buildIn;
    }
    // The built-in types come first in ID order, then the user's.
    QList<int> stored;
    // The expected IDs are read straight from the table, past the class under test. The limit of
    // 50 separates the built-in types from the user's 55 and 61.
    QSqlQuery query(theDatabase.GetConnection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT ID FROM ChequeType WHERE ID < 50")));
    while (query.next())
        stored << query.value(0).toInt();
    // The query has no ORDER BY, so the rows may come in another order than the list promises.
    std::sort(stored.begin(), stored.end());
    // Stops the test if the table is nearly empty, when the comparisons below would prove little.
    ASSERT_GE(stored.size(), 6);
    EXPECT_EQ(ids, stored + QList<int>({55, 61}));
    EXPECT_EQ(names.mid(0, 2), (QStringList{"现金支票", "转账支票"}));
    EXPECT_EQ(names.mid(stored.size()), (QStringList{"转账", "Abc"}));
    EXPECT_EQ(builtIn, QList<bool>(stored.size(), true) + QList<bool>({false, false}));
}

TEST_F(ChequeTypeListTest, NamesByIdAndIdsByExactName)
{
    const CChequeTypeList list;
    const struct {
        int id;
        bool known;
        const char* name;
    } names[] = {{0, true, " "}, {2, true, "转账支票"}, {55, true, "转账"}, {40, false, ""}, {-1, false, ""}};
    // ID 0 is known and has a single space as its name, while 40 and -1 are unknown and give
    // false.
    for (const auto& row : names) {
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(list.GetName(row.id, name), row.known) << row.id;
        if (row.known) {
            EXPECT_EQ(name, QString::fromUtf8(row.name)) << row.id;
        }
    }
    const struct {
        const char* name;
        // The result 0 means both the blank type and no match. Letter case counts, so \"abc\"
        // misses \"Abc\", and \"转账支\" finds neither \"转账\" nor \"转账支票\".
        int id;
    } ids[] = {{"转账支票", 2}, {"转账", 55}, {"Abc", 61}, {"abc", 0}, {"", 0}, {"转账支", 0}, {" ", 0}};
    for (const auto& row : ids)
        EXPECT_EQ(list.FindId(QString::fromUtf8(row.name)), row.id) << row.name;
}

TEST_F(ChequeTypeListTest, AnUnreadableDatabaseIsReportedAndLeavesTheListEmpty)
{
    // Closing first makes the list open the new path, whose folder does not exist.
    theDatabase.Close();
    theDatabase.SetDatabasePath(m_program.Root() + QStringLiteral("/nowhere/DATA.db"));
    MessageLog messages;
    const CChequeTypeList list;
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_FALSE(messages.Messages().isEmpty());
    // Looks at the last message, since the failed opening may report something of its own before
    // it.
    EXPECT_EQ(messages.Messages().last().text, QStringLiteral("连接数据库错误"));
    QString name;
    // The blank name of ID 0 does not come from the table, so it is there even when the list holds
    // no entries.
    EXPECT_TRUE(list.GetName(0, name));
    EXPECT_FALSE(list.GetName(1, name));
}
