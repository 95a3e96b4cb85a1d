#include "accounts/UserStore.h"

#include "TempProgram.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace {

TEST(UserStore, UsersAreListedInFileOrderAndFoundWithoutLatinCase)
{
    TempProgram program;
    EXPECT_TRUE(ListSystemUsers().isEmpty());
    ASSERT_TRUE(WriteUser(QStringLiteral("张三"), QStringLiteral("pw")));
    ASSERT_TRUE(WriteUser(QStringLiteral("abc"), QString()));
    EXPECT_EQ(ListSystemUsers(), (QStringList{QStringLiteral("张三"), QStringLiteral("abc")}));
    EXPECT_TRUE(IsSystemUser(QStringLiteral("ABC")));
    EXPECT_FALSE(IsSystemUser(QStringLiteral("李四")));
    EXPECT_FALSE(IsSystemUser(QString()));
    ASSERT_TRUE(RemoveUser(QStringLiteral("ABC")));
    EXPECT_EQ(ListSystemUsers(), QStringList{QStringLiteral("张三")});
}

TEST(UserStore, StoredPasswordsAreVerifiersThatMatchByTheUsersRule)
{
    TempProgram program;
    ASSERT_TRUE(WriteUser(QStringLiteral("张三"), QStringLiteral("Secret1")));
    const CUserEntry entry = ReadUserEntry(QStringLiteral("张三"));
    EXPECT_EQ(entry.Name, QStringLiteral("张三"));
    EXPECT_TRUE(IsPasswordVerifier(entry.Password));
    EXPECT_FALSE(entry.Password.contains(QStringLiteral("ecret")));
    const struct {
        const char* entered;
        bool matches;
    } rows[] = {{"Secret1", true}, {"SECRET1", true}, {"secret1", true}, {"Secret2", false}, {"", false}};
    for (const auto& row : rows)
        EXPECT_EQ(UserPasswordMatches(QString::fromUtf8(row.entered), entry.Password), row.matches) << row.entered;
    // A fresh salt each time.
    EXPECT_NE(MakePasswordVerifier(QStringLiteral("x")), MakePasswordVerifier(QStringLiteral("x")));
}

TEST(UserStore, PlainValuesOfOlderInstallationsStillMatch)
{
    const struct {
        const char* entered;
        const char* stored;
        bool fold;
        bool matches;
    } rows[] = {
        {"abc", "ABC", true, true},   {"abc", "ABC", false, false}, {"", "", true, true},
        {"x", "", true, false},       {"密码", "密码", false, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PasswordMatches(QString::fromUtf8(row.entered), QString::fromUtf8(row.stored), row.fold), row.matches)
            << row.entered << " / " << row.stored;
    }
}

TEST(UserStore, AdministratorPasswordLivesBesideTheUsersFile)
{
    TempProgram program;
    OpenRegistry()->remove("Init");
    EXPECT_TRUE(AdministratorPasswordIsEmpty());
    EXPECT_TRUE(AdministratorPasswordMatches(QString()));
    // An older installation's plain value in the per-user settings still counts.
    OpenRegistry()->setValue("Init", QByteArray("Old\0", 4));
    EXPECT_TRUE(AdministratorPasswordMatches(QStringLiteral("Old")));
    EXPECT_FALSE(AdministratorPasswordMatches(QStringLiteral("old")));
    EXPECT_FALSE(AdministratorPasswordIsEmpty());
    ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("New")));
    OpenRegistry()->remove("Init");
    EXPECT_TRUE(IsPasswordVerifier(Profile::GetString(AdministratorFilePath(), "Administrator", "Init")));
    EXPECT_TRUE(AdministratorPasswordMatches(QStringLiteral("New")));
    EXPECT_FALSE(AdministratorPasswordMatches(QStringLiteral("NEW")));
}

} // namespace
