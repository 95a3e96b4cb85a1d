// The account set's users dialog without its window: what it lists, how
// users move between the list and the grid rows, and what "确认" stores.
#include "accounts/AccountSetUsersModel.h"
#include "accounts/CAccountSetInfo.h"
#include "accounts/UserStore.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "platform/Profile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("甲公司");

class AccountSetUsersFixture : public testing::Test {
protected:
    void SetUp() override { program.MakeAccountSet(kSet); }

    // Users as the users file holds them (plain values: no hashing needed here).
    static void AddSystemUsers(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(Profile::WriteString(UsersFilePath(), name, "Name", name));
    }
    static void StoreLists(const QString& users, const QString& levels)
    {
        const QString file = CAccountSetInfo().GetInfoPath(kSet);
        ASSERT_TRUE(Profile::WriteString(file, kSet, "Users", users));
        ASSERT_TRUE(Profile::WriteString(file, kSet, "Levels", levels));
    }
    static QString Stored(const char* key)
    {
        return Profile::GetString(CAccountSetInfo().GetInfoPath(kSet), kSet, key, "<missing>");
    }
    static QStringList RowNames(const AccountSetUsersModel& model)
    {
        QStringList names;
        for (const auto& row : model.Rows())
            names << row.name;
        return names;
    }

    TempProgram program;
};

TEST_F(AccountSetUsersFixture, OpeningListsTheOthersAndShowsTheStoredRights)
{
    AddSystemUsers({"carl", "amy", "bob", "Dan", "eve"});
    // "gone" is no longer a system user; BOB is bob in another letter case.
    StoreLists("amy,gone,BOB", "9,1,32");
    AccountSetUsersModel model(kSet);
    model.Load();
    EXPECT_EQ(RowNames(model), (QStringList{"amy", "BOB"}));
    EXPECT_EQ(model.Rows()[0].columns, (RightsColumns{true, false, false, LevelNormal, LevelNone}));
    EXPECT_EQ(model.Rows()[1].columns, (RightsColumns{false, false, false, LevelNone, LevelAdvanced}));
    EXPECT_EQ(model.ListEntries(), (QStringList{"carl", "Dan", "eve"}));
    EXPECT_EQ(model.ListSelection(), 0);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_TRUE(model.CanAdd());
    EXPECT_TRUE(model.CanAddAll());
    EXPECT_TRUE(model.CanRemove());
    EXPECT_TRUE(model.CanRemoveAll());

    // Saved unchanged: 9 stays 9, 32 becomes 48, and gone is dropped.
    MessageLog log;
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Stored("Users"), "amy,BOB");
    EXPECT_EQ(Stored("Levels"), "9,48");
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(AccountSetUsersFixture, AMaskWithTheAdvancedQueryBitAloneIsSavedAsNothing)
{
    AddSystemUsers({"amy"});
    StoreLists("amy", "64");
    AccountSetUsersModel model(kSet);
    model.Load();
    EXPECT_EQ(model.Rows()[0].columns, RightsColumns{});
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Stored("Levels"), "0");
}

TEST_F(AccountSetUsersFixture, MovingOneUserAtATime)
{
    AddSystemUsers({"amy", "bob", "carl"});
    AccountSetUsersModel model(kSet);
    model.Load();
    EXPECT_TRUE(model.Rows().isEmpty());
    EXPECT_EQ(model.CurrentRow(), 0);
    EXPECT_FALSE(model.CanRemove());
    EXPECT_FALSE(model.CanRemoveAll());
    // "<" on the label row removes nothing.
    EXPECT_FALSE(model.Remove());

    // ">" on the last entry: the selection moves to the new last entry.
    model.SetListSelection(2);
    ASSERT_TRUE(model.Add());
    EXPECT_EQ(RowNames(model), QStringList{"carl"});
    EXPECT_EQ(model.Rows()[0].columns, RightsColumns{});
    EXPECT_EQ(model.ListEntries(), (QStringList{"amy", "bob"}));
    EXPECT_EQ(model.ListSelection(), 1);
    EXPECT_EQ(model.CurrentRow(), 1);

    // ">" on the first entry: the selection stays at index 0.
    model.SetListSelection(0);
    ASSERT_TRUE(model.Add());
    EXPECT_EQ(RowNames(model), (QStringList{"carl", "amy"}));
    EXPECT_EQ(model.ListSelection(), 0);
    EXPECT_EQ(model.CurrentRow(), 2);
    ASSERT_TRUE(model.Add());
    EXPECT_TRUE(model.ListEntries().isEmpty());
    EXPECT_EQ(model.ListSelection(), -1);
    EXPECT_FALSE(model.CanAdd());
    EXPECT_FALSE(model.CanAddAll());
    // A double click with no selection does nothing.
    EXPECT_FALSE(model.Add());
    EXPECT_EQ(model.Rows().size(), 3);

    // "<" on a middle row: the row number stays, the user is selected in the list.
    model.SetCurrentRow(2);
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ(RowNames(model), (QStringList{"carl", "bob"}));
    EXPECT_EQ(model.ListEntries(), QStringList{"amy"});
    EXPECT_EQ(model.ListSelection(), 0);
    EXPECT_EQ(model.CurrentRow(), 2);
    // "<" on the last row: the row before becomes current.
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ(RowNames(model), QStringList{"carl"});
    EXPECT_EQ(model.ListEntries(), (QStringList{"amy", "bob"}));
    EXPECT_EQ(model.ListSelection(), 1);
    EXPECT_EQ(model.CurrentRow(), 1);
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ(model.CurrentRow(), 0);
    EXPECT_EQ(model.ListEntries(), (QStringList{"amy", "bob", "carl"}));
    EXPECT_EQ(model.ListSelection(), 2);
    EXPECT_FALSE(model.Remove());
}

TEST_F(AccountSetUsersFixture, MovingEveryone)
{
    AddSystemUsers({"bob", "amy", "carl"});
    StoreLists("carl", "1");
    AccountSetUsersModel model(kSet);
    model.Load();
    model.SetCurrentRow(0);
    model.AddAll();
    EXPECT_EQ(RowNames(model), (QStringList{"carl", "amy", "bob"}));
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_TRUE(model.ListEntries().isEmpty());
    EXPECT_EQ(model.ListSelection(), -1);

    model.RemoveAll();
    EXPECT_TRUE(model.Rows().isEmpty());
    EXPECT_EQ(model.ListEntries(), (QStringList{"amy", "bob", "carl"}));
    EXPECT_EQ(model.ListSelection(), 0);
    EXPECT_EQ(model.CurrentRow(), 0);

    // Confirming with no users leaves both lists empty: nobody can log in.
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Stored("Users"), "");
    EXPECT_EQ(Stored("Levels"), "");
}

TEST_F(AccountSetUsersFixture, TheColumnsHandedBackAreWhatIsStored)
{
    AddSystemUsers({"amy", "bob"});
    AccountSetUsersModel model(kSet);
    model.Load();
    model.AddAll();
    model.SetColumns(1, {false, true, true, LevelAdvanced, LevelNone});
    model.SetColumns(2, {true, false, false, LevelNone, LevelNormal});
    ASSERT_EQ(model.Save(), std::nullopt);
    EXPECT_EQ(Stored("Users"), "amy,bob");
    EXPECT_EQ(Stored("Levels"), QString("%1,%2").arg(2 + 4 + 72).arg(1 + 16));
}

TEST_F(AccountSetUsersFixture, ANameWithACommaIsNeverOffered)
{
    // Such a name (from an older installation) would read back as two users.
    AddSystemUsers({"amy", "a,b"});
    AccountSetUsersModel model(kSet);
    model.Load();
    EXPECT_EQ(model.ListEntries(), QStringList{"amy"});
}

TEST_F(AccountSetUsersFixture, AFailedWriteIsReportedAndNothingIsClosed)
{
    AddSystemUsers({"amy"});
    const QString file = CAccountSetInfo().GetInfoPath(kSet);
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be
    AccountSetUsersModel model(kSet);
    model.Load();
    model.AddAll();
    EXPECT_EQ(model.Save(), std::optional<QString>("账套用户信息保存失败"));
}

} // namespace
