// The account set's Users and Levels, and the rights columns of its users.
#include "accounts/AccountSetUsers.h"
#include "accounts/CAccountSetInfo.h"

#include "FileSizeLimit.h"
#include "TempProgram.h"
#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("甲公司");

QString InfoPath(const QString& set) { return CAccountSetInfo().GetInfoPath(set); }

void StoreLists(const QString& set, const QString& users, const QString& levels)
{
    ASSERT_TRUE(Profile::WriteString(InfoPath(set), set, "Users", users));
    ASSERT_TRUE(Profile::WriteString(InfoPath(set), set, "Levels", levels));
}

QString Listed(const QList<AccountSetUser>& users)
{
    QStringList parts;
    for (const AccountSetUser& u : users)
        parts << u.name + '=' + QString::number(u.rights);
    return parts.join(' ');
}

TEST(AccountSetUserList, NamesTakeTheLevelAtTheirPosition)
{
    TempProgram program;
    program.MakeAccountSet(kSet);
    const struct {
        const char* what;
        const char* users;
        const char* levels;
        int maxChars;
        const char* expected;
    } rows[] = {
        {"paired by position", "amy,bob", "9,48", -1, "amy=9 bob=48"},
        {"a missing level counts 0", "amy,bob,carl", "3", -1, "amy=3 bob=0 carl=0"},
        {"a level that is not a number counts 0", "amy,bob", "x,7", -1, "amy=0 bob=7"},
        {"digits up to the first other character", "amy", "12abc", -1, "amy=12"},
        {"empty names are nobody, positions kept", "amy,,bob", "1,2,3", -1, "amy=1 bob=3"},
        {"no users at all", "", "", -1, ""},
        // "amy,bob" cut to 5 characters leaves "amy,b"; "1,2" stays whole.
        {"each value cut to maxChars", "amy,bob", "1,2", 5, "amy=1 b=2"},
        // Users "a,b" fits in 4; Levels "11,22" cut to 4 leaves "11,2".
        {"the levels are cut too", "a,b", "11,22", 4, "a=11 b=2"},
    };
    for (const auto& row : rows) {
        StoreLists(kSet, QString::fromUtf8(row.users), QString::fromUtf8(row.levels));
        EXPECT_EQ(Listed(ReadAccountSetUserList(kSet, row.maxChars)), QString::fromUtf8(row.expected)) << row.what;
    }
    EXPECT_TRUE(ReadAccountSetUserList(QStringLiteral("没有的账套"), kLoginUserListChars).isEmpty());
}

TEST(AccountSetUserList, WritesBothListsAlignedOrNothing)
{
    TempProgram program;
    program.MakeAccountSet(kSet);
    const QString file = InfoPath(kSet);
    ASSERT_TRUE(WriteAccountSetUserList(kSet, {{"amy", 9}, {"张三", 48}}));
    EXPECT_EQ(Profile::GetString(file, kSet, "Users"), QStringLiteral("amy,张三"));
    EXPECT_EQ(Profile::GetString(file, kSet, "Levels"), QStringLiteral("9,48"));

    // A name with "," would read back as two users holding each other's levels.
    EXPECT_FALSE(WriteAccountSetUserList(kSet, {{"amy", 1}, {"a,b", 2}}));
    EXPECT_FALSE(WriteAccountSetUserList(kSet, {{QString(), 2}}));
    EXPECT_EQ(Profile::GetString(file, kSet, "Users"), QStringLiteral("amy,张三"));

    ASSERT_TRUE(WriteAccountSetUserList(kSet, {}));
    EXPECT_TRUE(Profile::HasKey(file, kSet, "Users"));
    EXPECT_EQ(Profile::GetString(file, kSet, "Users", "-"), QString());
    EXPECT_EQ(Profile::GetString(file, kSet, "Levels", "-"), QString());

    // A set without a folder cannot be written, and says so.
    EXPECT_FALSE(WriteAccountSetUserList(QStringLiteral("没有的账套"), {{"amy", 1}}));
}

TEST(AccountSetUserList, AWriteThatFailsHalfwayLeavesBothListsAsTheyWere)
{
    TempProgram program;
    program.MakeAccountSet(kSet);
    const QString file = InfoPath(kSet);
    StoreLists(kSet, "amy", "9");
    const QString users = QStringLiteral("amy,bob"), levels = QStringLiteral("9,48");
    // The file's size after either list alone and after both, each written
    // to a copy: the limit lets either list alone through, never both.
    const auto sizeAfter = [&](const QString& name, const QList<std::pair<QString, QString>>& entries) {
        const QString copy = program.Root() + u'/' + name;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy));
        EXPECT_TRUE(Profile::WriteStrings(copy, kSet, entries));
        return QFileInfo(copy).size();
    };
    const qint64 limit = std::max(sizeAfter("users.ini", {{"Users", users}}), sizeAfter("levels.ini", {{"Levels", levels}}));
    ASSERT_LT(limit, sizeAfter("both.ini", {{"Users", users}, {"Levels", levels}}));

    const int outcome =
        RunWithFileSizeLimit(limit, [&] { return WriteAccountSetUserList(kSet, {{"amy", 9}, {"bob", 48}}) ? 1 : 0; });
    EXPECT_EQ(outcome, 0) << "the failed write is reported";
    EXPECT_EQ(Listed(ReadAccountSetUserList(kSet, -1)), "amy=9");
    EXPECT_EQ(Profile::GetString(file, kSet, "Levels"), "9");
}

TEST(AccountSetUserList, ADeletedUserLeavesEverySet)
{
    TempProgram program;
    const QString a = QStringLiteral("甲"), b = QStringLiteral("乙"), c = QStringLiteral("丙");
    for (const QString& set : {a, b, c})
        program.MakeAccountSet(set);
    StoreLists(a, "amy,Bob,carl", "1,2,4");
    StoreLists(b, "BOB", "72");
    StoreLists(c, "amy", "9");
    EXPECT_TRUE(RemoveUserFromAccountSets(QStringLiteral("bob")).isEmpty());
    EXPECT_EQ(Profile::GetString(InfoPath(a), a, "Users"), QStringLiteral("amy,carl"));
    EXPECT_EQ(Profile::GetString(InfoPath(a), a, "Levels"), QStringLiteral("1,4"));
    EXPECT_EQ(Profile::GetString(InfoPath(b), b, "Users", "-"), QString());
    EXPECT_EQ(Profile::GetString(InfoPath(b), b, "Levels", "-"), QString());
    EXPECT_EQ(Profile::GetString(InfoPath(c), c, "Users"), QStringLiteral("amy"));
    EXPECT_EQ(Profile::GetString(InfoPath(c), c, "Levels"), QStringLiteral("9"));

}

// The columns the rights dialog shows for a stored mask, and what it stores for them.
TEST(RightsColumns, MaskTable)
{
    const struct {
        const char* what;
        int stored;
        RightsColumns shown;
        int saved;
    } rows[] = {
        {"nothing", 0, {}, 0},
        {"design and normal queries", 1 + 8, {true, false, false, LevelNormal, LevelNone}, 9},
        {"the advanced query bit alone shows none", 64, {}, 0},
        {"both query bits show advanced", 8 + 64, {false, false, false, LevelAdvanced, LevelNone}, 72},
        {"the advanced bookkeeping bit alone shows advanced", 32, {false, false, false, LevelNone, LevelAdvanced}, 48},
        {"normal bookkeeping", 16, {false, false, false, LevelNone, LevelNormal}, 16},
        {"both bookkeeping bits", 16 + 32, {false, false, false, LevelNone, LevelAdvanced}, 48},
        {"print and cheque books", 2 + 4, {false, true, true, LevelNone, LevelNone}, 6},
        // Every bit: the columns hold 1+2+4, 高级 (72) and 高级 (48).
        {"the administrator's mask", 4095, {true, true, true, LevelAdvanced, LevelAdvanced}, 1 + 2 + 4 + 72 + 48},
        {"bits outside the columns are not kept", 2048 + 2, {false, true, false, LevelNone, LevelNone}, 2},
    };
    for (const auto& row : rows) {
        const RightsColumns shown = ColumnsFromMask(row.stored);
        EXPECT_EQ(shown, row.shown) << row.what;
        EXPECT_EQ(MaskFromColumns(shown), row.saved) << row.what;
    }
}

TEST(RightsColumns, LevelTextsAreExact)
{
    EXPECT_EQ(RightsLevelTexts(), (QStringList{"无", "普通", "高级"}));
    const struct {
        const char* text;
        int level;
    } rows[] = {{"高级", LevelAdvanced}, {"普通", LevelNormal}, {"无", LevelNone},
                {"", LevelNone},        {"高级 ", LevelNone},  {"普通的", LevelNone}};
    for (const auto& row : rows)
        EXPECT_EQ(RightsLevelFromText(QString::fromUtf8(row.text)), row.level) << row.text;
}

} // namespace
