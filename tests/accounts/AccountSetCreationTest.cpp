// Creating an account set without dialogs: the folder layout, the description,
// the copies from InitData, the recent file, and the refusals.

#include "accounts/AccountSetCreation.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"

#include "InitDataFixture.h"
#include "TempProgram.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString RecentFileOf(const QString& set)
{
    return OpenRegistry()->value(QStringLiteral("帐套/") + set + QStringLiteral("/RecentFile")).toString();
}

void ForgetSettingsOf(const QString& set) { OpenRegistry()->remove(QStringLiteral("帐套/") + set); }

TEST(AccountSetCreation, MakesTheLayoutCopiesTheSeedAndSetsTheRecentFile)
{
    TempProgram program;
    WriteInitData(program);
    ForgetSettingsOf(QStringLiteral("甲"));
    CAccountSetFields fields;
    fields.Name = QStringLiteral("甲");
    fields.Unitname = QStringLiteral("甲有限公司");
    fields.Builder = QStringLiteral("张三");
    QString error;
    ASSERT_TRUE(CreateAccountSet(fields, {QStringLiteral("北京市")}, &error)) << error.toStdString();

    const QString set = program.Home() + "/帐套/甲";
    const QString info = set + "/ZTInfo.ini";
    EXPECT_EQ(Profile::GetString(info, "甲", "Name"), QStringLiteral("甲"));
    EXPECT_EQ(Profile::GetString(info, "甲", "Unitname"), QStringLiteral("甲有限公司"));
    EXPECT_EQ(Profile::GetString(info, "甲", "Builder"), QStringLiteral("张三"));

    const struct {
        const char* path;
        QByteArray content;
    } copies[] = {
        {"支票/样张.che", "sample"},
        {"支票/通用.che", "common"},
        {"支票/北京市/京.che", "beijing"},
        {"支票/北京市/转账/京转.che", "beijing transfer"},
        {"记录/seed.txt", "records"},
        {"记录/查询/q.txt", "query"},
        {"客户资料/客户.gdl", "customers"},
        {"客户资料/旧/old.gdl", "old customers"},
        {"setting.ini", "[Period]\r\nPeriod1=0\r\n"},
        {"ShortBar.INI", "bar"},
    };
    for (const auto& copy : copies)
        EXPECT_EQ(ReadAll(set + '/' + QString::fromUtf8(copy.path)), copy.content) << copy.path;
    // Only the chosen province.
    EXPECT_FALSE(QFileInfo::exists(set + "/支票/上海市"));
    for (const char* folder : {"支票簿", "票据", "预打票据"})
        EXPECT_TRUE(QFileInfo(set + '/' + QString::fromUtf8(folder)).isDir()) << folder;
    EXPECT_EQ(QDir(set + "/支票簿").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    EXPECT_EQ(RecentFileOf(QStringLiteral("甲")), set + "/支票/样张.che");
    ForgetSettingsOf(QStringLiteral("甲"));

    // The set's database is made from the schema, with its seed rows.
    CAdoDatabase db;
    db.SetDatabasePath(set + "/记录/DATA.db");
    ASSERT_TRUE(db.Open());
    for (const QString& table : FixedTableNames())
        EXPECT_TRUE(db.HasTable(table)) << table.toStdString();
    EXPECT_EQ(db.QueryValue(CSql("SELECT Name FROM ChequeType WHERE ID=2")), QStringLiteral("转账支票"));
    EXPECT_EQ(UpgradeAccountSetDatabase(db), 1);
}

TEST(AccountSetCreation, NamesAreCheckedBeforeAnythingIsWritten)
{
    TempProgram program;
    program.MakeAccountSet(QStringLiteral("abc"));
    const struct {
        const char* what;
        const char* name;
        QString refusal;
    } rows[] = {
        {"empty", "", QStringLiteral("请输入完整信息！")},
        {"taken in another letter case", "ABC", QStringLiteral("账套名称冲突，请重新输入账套名称！")},
        {"leaves the folder", "../逃逸", AccountSetNameProblem(QStringLiteral("../逃逸"))},
        {"the recycle folder", "帐套回收站", AccountSetNameProblem(QStringLiteral("帐套回收站"))},
        {"free", "新账套", QString()},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        EXPECT_EQ(NewAccountSetRefusal(name), row.refusal) << row.what;
        if (row.refusal.isEmpty())
            continue;
        CAccountSetFields fields;
        fields.Name = name;
        QString error;
        EXPECT_FALSE(CreateAccountSet(fields, {}, &error)) << row.what;
        EXPECT_EQ(error, row.refusal) << row.what;
    }
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/逃逸"));
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/帐套/abc/ZTInfo.ini"));
}

TEST(AccountSetCreation, UnknownProvinceIsRefusedBeforeAnythingIsWritten)
{
    TempProgram program;
    WriteInitData(program);
    CAccountSetFields fields;
    fields.Name = QStringLiteral("乙");
    QString error;
    EXPECT_FALSE(CreateAccountSet(fields, {QStringLiteral("北京市"), QStringLiteral("../../外")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/帐套/乙"));
}

TEST(AccountSetCreation, FolderThatCannotBeMadeFailsTheCreation)
{
    // A file named 票据 lying in InitData is copied into the set folder, where
    // the folder 票据 then cannot be made.
    TempProgram program;
    WriteInitData(program);
    program.WriteFile("InitData/票据", "not a folder");
    ForgetSettingsOf(QStringLiteral("丙"));
    CAccountSetFields fields;
    fields.Name = QStringLiteral("丙");
    QString error;
    EXPECT_FALSE(CreateAccountSet(fields, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("票据"))) << error.toStdString();
    // Nothing is removed, and the set gets no recent file.
    EXPECT_TRUE(QFileInfo(program.Home() + "/帐套/丙/ZTInfo.ini").isFile());
    EXPECT_TRUE(RecentFileOf(QStringLiteral("丙")).isEmpty());
}

TEST(AccountSetCreation, MissingSeedFoldersStillGiveACompleteLayout)
{
    TempProgram program;
    ForgetSettingsOf(QStringLiteral("丁"));
    CAccountSetFields fields;
    fields.Name = QStringLiteral("丁");
    QString error;
    ASSERT_TRUE(CreateAccountSet(fields, {QStringLiteral("上海市")}, &error)) << error.toStdString();
    const QString set = program.Home() + "/帐套/丁";
    for (const char* folder : {"支票", "支票/上海市", "记录", "客户资料", "支票簿", "票据", "预打票据"})
        EXPECT_TRUE(QFileInfo(set + '/' + QString::fromUtf8(folder)).isDir()) << folder;
    ForgetSettingsOf(QStringLiteral("丁"));
}

} // namespace
