// Against a real PostgreSQL server: the private cluster the tests start.
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/StoredSecret.h"
#include "core/TemplateServerSchema.h"
#include "platform/Profile.h"

#include "Interceptors.h"
#include "PostgresServer.h"
#include "TempProgram.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const QString kRole = QStringLiteral("vellix_sa");
const QString kPassword = QStringLiteral("口令;p}w{d=1");

// server.ini of the program folder pointing at the cluster.
void WriteServerIni(const PostgresServer& server, const QString& database, const QString& storedPassword)
{
    const QString file = ServerIniPath();
    const QString section = QStringLiteral("Server");
    Profile::WriteString(file, section, QStringLiteral("driver"), QStringLiteral("QPSQL"));
    Profile::WriteString(file, section, QStringLiteral("dbserver"), server.Host() + ',' + QString::number(server.Port()));
    Profile::WriteString(file, section, QStringLiteral("dbname"), database);
    Profile::WriteString(file, section, QStringLiteral("dbuser"), kRole);
    Profile::WriteString(file, section, QStringLiteral("dbpw"), storedPassword);
}

class TemplateServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_POSTGRES(server);
        pg = server;
        QString error;
        ASSERT_TRUE(pg->EnsureLogin(kRole, kPassword, &error)) << error.toStdString();
        database = pg->CreateFreshDatabase(kRole, &error);
        ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    }

    TempProgram program;
    PostgresServer* pg = nullptr;
    QString database;
};

TEST_F(TemplateServerTest, OpenNoteServerLogsInWithTheProtectedPasswordOfServerIni)
{
    const std::optional<QString> stored = ProtectSecret(kPassword);
    ASSERT_TRUE(stored.has_value());
    WriteServerIni(*pg, database, *stored);

    CSqlServerConnection connection;
    ASSERT_TRUE(OpenNoteServer(connection));
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_TRUE(connection.IsPostgres());
    {
        QSqlQuery query(connection.GetConnection());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT current_user, current_database()")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), kRole);
        EXPECT_EQ(query.value(1).toString(), database);
    }
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(TemplateServerTest, APlainPasswordOfAnOlderInstallationStillLogsIn)
{
    WriteServerIni(*pg, database, kPassword);
    CSqlServerConnection connection;
    EXPECT_TRUE(OpenNoteServer(connection));
}

TEST_F(TemplateServerTest, AWrongPasswordIsRefusedWithOneMessage)
{
    WriteServerIni(*pg, database, *ProtectSecret(QStringLiteral("wrong")));
    MessageLog messages;
    CSqlServerConnection connection;
    EXPECT_FALSE(OpenNoteServer(connection));
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("打开数据库失败\n")));
    EXPECT_TRUE(messages.Messages().first().text.contains(kRole));
}

TEST_F(TemplateServerTest, TemplateRowsRoundTripByteForByte)
{
    WriteServerIni(*pg, database, *ProtectSecret(kPassword));
    CSqlServerConnection connection;
    ASSERT_TRUE(OpenNoteServer(connection));
    QSqlDatabase db = connection.GetConnection();
    QString error;
    ASSERT_TRUE(CreateTemplateServerTables(db, &error)) << error.toStdString();
    ASSERT_TRUE(CreateTemplateServerTables(db, &error)) << "a second run must find the tables: " << error.toStdString();

    // Every byte value, zero bytes inside and at both ends, high bytes.
    QByteArray bytes;
    bytes.append('\0');
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append(QByteArray(3, '\0'));
    bytes.append("\xff\xfe\x80\x00\x7f", 5);

    NoteTemplateRow row;
    row.TmpName = QStringLiteral("转账支票 O'Neil");
    row.AcctName = QStringLiteral("甲公司");
    row.TmpData = bytes;
    row.UpdateDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    row.UpdateHost = QString();  // NULL
    const std::optional<int> id = WriteTemplateRow(db, row, &error);
    ASSERT_TRUE(id.has_value()) << error.toStdString();

    std::optional<NoteTemplateRow> back = ReadTemplateRow(db, *id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ID, *id);
    EXPECT_EQ(back->TmpName, row.TmpName);
    EXPECT_EQ(back->AcctName, row.AcctName);
    EXPECT_EQ(back->TmpData.size(), bytes.size());
    EXPECT_EQ(back->TmpData, bytes);
    EXPECT_EQ(back->UpdateDate, row.UpdateDate);
    EXPECT_TRUE(back->UpdateHost.isNull());

    // The same name in the same account set replaces that row's data.
    row.TmpData = QByteArray("\x00\x01", 2);
    row.UpdateHost = QStringLiteral("二楼出纳");
    row.UpdateDate = QDateTime(QDate(2024, 3, 6), QTime(9, 0, 0));
    EXPECT_EQ(WriteTemplateRow(db, row, &error), id);
    back = ReadTemplateRow(db, *id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->TmpData, QByteArray("\x00\x01", 2));
    EXPECT_EQ(back->UpdateHost, QStringLiteral("二楼出纳"));
    EXPECT_EQ(back->UpdateDate, row.UpdateDate);

    // The same name from another account set is a row of its own.
    row.AcctName = QStringLiteral("乙公司");
    row.TmpData.clear();  // an empty file stores the row without data
    const std::optional<int> other = WriteTemplateRow(db, row, &error);
    ASSERT_TRUE(other.has_value()) << error.toStdString();
    EXPECT_NE(*other, *id);
    back = ReadTemplateRow(db, *other);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->TmpData.isEmpty());
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), COUNT(TmpData) FROM NoteTemplet")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 2);
        EXPECT_EQ(query.value(1).toInt(), 1);
    }
    EXPECT_FALSE(ReadTemplateRow(db, *other + 100).has_value());
    db = QSqlDatabase();
}

} // namespace
