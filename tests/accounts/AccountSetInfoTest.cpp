#include "accounts/CAccountSetInfo.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(AccountSetInfo, ListsFoldersButNotTheRecycleFolder)
{
    TempProgram program;
    program.MakeAccountSet(QStringLiteral("甲公司"));
    program.MakeAccountSet(QStringLiteral("abc"));
    program.MakeAccountSet(kRecycleFolderName);
    CAccountSetInfo info;
    QStringList names;
    info.ListAccountSets(names);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("abc"), QStringLiteral("甲公司")}));
    EXPECT_TRUE(info.AccountSetExists(QStringLiteral("ABC")));
    EXPECT_FALSE(info.AccountSetExists(kRecycleFolderName));
}

TEST(AccountSetInfo, NamesThatWouldLeaveTheFolderAreRefused)
{
    const struct {
        const char* name;
        bool ok;
    } rows[] = {
        {"甲公司", true},  {"A B", true},   {"", false},     {".", false},         {"..", false},
        {"a/b", false},    {"a\\b", false}, {"../x", false}, {"x\x01y", false},     {".hidden", false},
        {"x.", false},     {" x", false},   {"x ", false},   {"帐套回收站", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AccountSetNameProblem(QString::fromUtf8(row.name)).isEmpty(), row.ok) << row.name;
    }
    TempProgram program;
    CAccountSetInfo info;
    CAccountSetFields fields;
    fields.Name = QStringLiteral("../逃逸");
    EXPECT_FALSE(info.WriteInfo(fields));
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/逃逸"));
}

TEST(AccountSetInfo, WriteCreatesTheFolderAndReadGivesItBack)
{
    TempProgram program;
    CAccountSetInfo info;
    CAccountSetFields fields;
    fields.Name = QStringLiteral("甲公司");
    fields.Unitname = QStringLiteral("甲有限公司");
    fields.Telephone = QStringLiteral("010-1234");
    ASSERT_TRUE(info.WriteInfo(fields));
    const QString file = info.GetInfoPath(fields.Name);
    EXPECT_EQ(file, program.Home() + "/帐套/甲公司/ZTInfo.ini");
    EXPECT_EQ(Profile::GetString(file, fields.Name, "Unitname"), fields.Unitname);
    CAccountSetFields read;
    ASSERT_TRUE(info.ReadInfo(fields.Name, read));
    EXPECT_EQ(read.Name, fields.Name);
    EXPECT_EQ(read.Telephone, fields.Telephone);
    EXPECT_TRUE(read.Email.isEmpty());
}

TEST(AccountSetInfo, ReadFallsBackToTheOldFileAndUnknownName)
{
    TempProgram program;
    CAccountSetInfo info;
    CAccountSetFields read;
    EXPECT_FALSE(info.ReadInfo(QString(), read));
    program.MakeAccountSet(QStringLiteral("旧"));
    ASSERT_TRUE(Profile::WriteString(program.System() + "/ZhangTaoInfo.ini", "旧", "Fax", "123"));
    ASSERT_TRUE(info.ReadInfo(QStringLiteral("旧"), read));
    EXPECT_EQ(read.Fax, "123");
    EXPECT_EQ(read.Name, kUnknownAccountSetName);
}

TEST(AccountSetInfo, DeleteMovesToTheRecycleFolderOnlyWhenConfirmed)
{
    TempProgram program;
    CAccountSetInfo info;
    const QString folder = program.MakeAccountSet(QStringLiteral("乙"));
    {
        MessageLog log(IDCANCEL);
        EXPECT_EQ(info.DeleteAccountSet(QStringLiteral("乙")), 0);
        EXPECT_TRUE(QFileInfo::exists(folder));
    }
    {
        MessageLog log(IDOK);
        EXPECT_EQ(info.DeleteAccountSet(QStringLiteral("乙")), 1);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFileInfo::exists(program.Home() + "/帐套/帐套回收站/乙"));
    }
    // A second set of the same name cannot go to the recycle folder: it stays.
    program.MakeAccountSet(QStringLiteral("乙"));
    {
        MessageLog log(IDOK);
        EXPECT_EQ(info.DeleteAccountSet(QStringLiteral("乙")), -2);
        ASSERT_EQ(log.Messages().size(), 2);
        EXPECT_EQ(log.Messages().back().text, QStringLiteral("移动到回收站失败"));
        EXPECT_TRUE(info.AccountSetExists(QStringLiteral("乙")));
    }
    MessageLog log;
    EXPECT_EQ(info.DeleteAccountSet(QString()), -1);
    EXPECT_EQ(log.Messages().front().text, QStringLiteral("账套信息错误"));
}

} // namespace
