#include "core/Paths.h"

#include "app/CChequeApp.h"
#include "support/TempProgram.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Each test sets the login state it needs and gets the old one back after.
class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {theApp.m_nRights, theApp.m_strUserName, theApp.m_strAccountSet};
    }
    void TearDown() override
    {
        theApp.m_nRights = m_saved.rights;
        theApp.m_strUserName = m_saved.user;
        theApp.m_strAccountSet = m_saved.accountSet;
    }

    struct Login {
        std::int16_t rights;
        QString user, accountSet;
    } m_saved;
    TempProgram m_program;
};

TEST_F(Paths, NoAccountSetChosenGivesTheRootFolder)
{
    theApp.m_strAccountSet.clear();
    EXPECT_EQ(GetAppFolder(), m_program.Home());
    EXPECT_EQ(GetAccountSetDir(), QStringLiteral("帐套"));
    EXPECT_EQ(GetAccountSetPath(), m_program.Home() + QStringLiteral("/帐套"));
    EXPECT_EQ(GetDatabasePath(), m_program.Home() + QStringLiteral("/帐套/记录/DATA.db"));
    EXPECT_EQ(GetAccountSetName(), QString());
}

TEST_F(Paths, ChosenAccountSet)
{
    theApp.m_strAccountSet = QStringLiteral("甲公司");
    theApp.m_strUserName = QStringLiteral("张三");
    const QString folder = m_program.MakeAccountSet(theApp.m_strAccountSet);

    EXPECT_EQ(GetAccountSetDir(), QStringLiteral("帐套/甲公司"));
    EXPECT_EQ(GetAccountSetPath(), folder);
    EXPECT_EQ(GetDatabasePath(), folder + QStringLiteral("/记录/DATA.db"));
    EXPECT_EQ(GetAccountSetName(), QStringLiteral("甲公司"));
    EXPECT_EQ(GetLoginUserName(), QStringLiteral("张三"));
}

TEST_F(Paths, HasRight)
{
    struct Row {
        const char* name;
        std::int16_t rights;
        int mask;
        bool granted;
    };
    const Row rows[] = {
        {"one of two requested bits suffices", RIGHT_QUERY, RIGHT_QUERY | RIGHT_QUERY_ADVANCED, true},
        {"advanced level alone is not held", RIGHT_QUERY, RIGHT_QUERY_ADVANCED, false},
        {"administrator holds management", kAllRights, RIGHT_ADMINISTRATION, true},
        {"no rights", 0, RIGHT_PRINT, false},
        {"a negative stored value widens with its sign", -1, 0x10000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        theApp.m_nRights = row.rights;
        EXPECT_EQ(HasRight(row.mask) != 0, row.granted);
        EXPECT_EQ(HasRight(row.mask), row.mask & row.rights) << "the granted bits themselves";
    }
}

TEST_F(Paths, GetTemplateTitle)
{
    struct Row {
        const char* name;
        QString path, expected;
    };
    const Row rows[] = {
        {"backslashes, extension in capitals", QStringLiteral("C:\\a\\支票.CHE"), QStringLiteral("支票")},
        {"slashes", QStringLiteral("/home/u/帐套/甲/进账单.che"), QStringLiteral("进账单")},
        {"the last separator of either kind", QStringLiteral("a\\b/c\\d.che"), "d"},
        {"another extension is kept", "a.chex", "a.chex"},
        {"no folder", "name.che", "name"},
        {"only the final extension goes", "x.che.che", "x.che"},
        {"path ending in a separator", "dir/", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetTemplateTitle(row.path), row.expected);
    }
}

TEST_F(Paths, FileExists)
{
    const QString file = m_program.WriteFile("InitData/a.ini", "x");
    struct Row {
        const char* name;
        QString path;
        bool expected;
    };
    const Row rows[] = {
        {"existing file", file, true},
        {"folder", m_program.Home() + "/InitData", false},
        {"nothing", m_program.Home() + "/none.ini", false},
        {"empty path", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileExists(row.path), row.expected);
    }
}

} // namespace
