#include "core/CSqlServerConnection.h"

#include "Interceptors.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace {

// Reads an ODBC connection string as a driver manager does: KEY=value pairs
// split at ";", a value starting with "{" running to the "}" that is not
// doubled, "}}" inside it standing for "}".
QList<std::pair<QString, QString>> ParseOdbc(const QString& text)
{
    QList<std::pair<QString, QString>> pairs;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i);
        QString value;
        i = eq + 1;
        if (i < text.size() && text[i] == QLatin1Char('{')) {
            ++i;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('}')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? text.size() : end;
        }
        pairs.append({key, value});
        if (i < text.size() && text[i] == QLatin1Char(';'))
            ++i;
    }
    return pairs;
}

TEST(OdbcQuoting, ValuesAreBracedWithClosingBracesDoubled)
{
    const struct {
        const char* name;
        QString value;
        QString quoted;
    } rows[] = {
        {"plain", QStringLiteral("sa"), QStringLiteral("{sa}")},
        {"empty", QString(), QStringLiteral("{}")},
        {"semicolon", QStringLiteral("a;b"), QStringLiteral("{a;b}")},
        {"equals", QStringLiteral("a=b"), QStringLiteral("{a=b}")},
        {"opening brace", QStringLiteral("{a"), QStringLiteral("{{a}")},
        {"closing brace", QStringLiteral("a}"), QStringLiteral("{a}}}")},
        {"two closing braces", QStringLiteral("}}"), QStringLiteral("{}}}}}")},
        {"added key", QStringLiteral("x};DRIVER={Nope"), QStringLiteral("{x}};DRIVER={Nope}")},
        {"chinese", QStringLiteral("财务库"), QStringLiteral("{财务库}")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QuoteOdbcValue(row.value), row.quoted);
    }
}

TEST(OdbcQuoting, NoValueCanAddOrChangeAKey)
{
    const QString hostile[] = {
        QStringLiteral("x;DRIVER=Nope"),
        QStringLiteral("x};DRIVER={Nope}"),
        QStringLiteral("x}};PWD={y"),
        QStringLiteral("}"),
        QStringLiteral("{"),
        QStringLiteral("=;="),
        QStringLiteral("a}b}c;SERVER={evil};"),
    };
    for (const QString& value : hostile) {
        SCOPED_TRACE(value.toStdString());
        const QList<std::pair<QString, QString>> attributes = {
            {QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")},
            {QStringLiteral("SERVER"), value},
            {QStringLiteral("UID"), value},
            {QStringLiteral("PWD"), value},
            {QStringLiteral("DATABASE"), QStringLiteral("vellix5")},
        };
        EXPECT_EQ(ParseOdbc(BuildOdbcConnectionString(attributes)), attributes);
    }
}

TEST(ServerName, LocalNamesPortsAndInstances)
{
    const struct {
        const char* name;
        QString server;
        QString host;
        int port;
    } rows[] = {
        {"local", QStringLiteral("(local)"), QStringLiteral("localhost"), -1},
        {"local any case", QStringLiteral("(LOCAL)"), QStringLiteral("localhost"), -1},
        {"dot", QStringLiteral("."), QStringLiteral("localhost"), -1},
        {"empty", QString(), QStringLiteral("localhost"), -1},
        {"local instance", QStringLiteral("(local)\\SQLEXPRESS"), QStringLiteral("localhost\\SQLEXPRESS"), -1},
        {"host", QStringLiteral(" db.example.com "), QStringLiteral("db.example.com"), -1},
        {"host and port", QStringLiteral("10.0.0.5,1433"), QStringLiteral("10.0.0.5"), 1433},
        {"local and port", QStringLiteral("(local),5432"), QStringLiteral("localhost"), 5432},
        {"not a port", QStringLiteral("host,abc"), QStringLiteral("host,abc"), -1},
        {"port zero", QStringLiteral("host,0"), QStringLiteral("host,0"), -1},
        {"port too large", QStringLiteral("host,70000"), QStringLiteral("host,70000"), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ServerAddress address = ParseServerName(row.server);
        EXPECT_EQ(address.host, row.host);
        EXPECT_EQ(address.port, row.port);
    }
}

TEST(SqlServerConnection, DriverSettingChoosesTheServerKind)
{
    CSqlServerConnection connection;
    EXPECT_EQ(connection.GetDriver(), QStringLiteral("FreeTDS"));
    EXPECT_FALSE(connection.IsPostgres());
    connection.SetDriver(QStringLiteral("qpsql"));
    EXPECT_TRUE(connection.IsPostgres());
    connection.SetDriver(QStringLiteral("  "));
    EXPECT_EQ(connection.GetDriver(), QStringLiteral("FreeTDS"));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.GetConnection().isValid());
}

// Nothing listens on port 1 of the loopback: the open fails at once.
TEST(SqlServerConnection, AFailedOpenIsReportedOnceWithTheReason)
{
    for (const QString& driver : {QStringLiteral("FreeTDS"), QStringLiteral("QPSQL")}) {
        SCOPED_TRACE(driver.toStdString());
        MessageLog messages;
        CSqlServerConnection connection;
        connection.SetDriver(driver);
        EXPECT_FALSE(connection.Open(QStringLiteral("127.0.0.1,1"), QStringLiteral("vellix5"), QStringLiteral("sa"),
                                     QStringLiteral("pw")));
        EXPECT_FALSE(connection.IsOpen());
        ASSERT_EQ(messages.Messages().size(), 1);
        const QString text = messages.Messages().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("打开数据库失败\n")));
        EXPECT_GT(text.size(), QStringLiteral("打开数据库失败\n").size());
        EXPECT_EQ(text.mid(8), connection.GetLastError());
        EXPECT_FALSE(text.contains(QStringLiteral("pw")));
        connection.Close();  // closing what is not open does nothing
        EXPECT_EQ(messages.Messages().size(), 1);
    }
}

// The real driver manager reads the string: a password that tries to name
// another driver must reach FreeTDS as a password, so the failure is
// FreeTDS's own and not the driver manager's "Can't open lib".
TEST(SqlServerConnection, TheDriverManagerSeesQuotedValuesAsValues)
{
    MessageLog messages;
    CSqlServerConnection connection;
    if (connection.Open(QStringLiteral("127.0.0.1,1"), QString(), QString(), QString()) ||
        !connection.GetLastError().contains(QStringLiteral("FreeTDS")))
        GTEST_SKIP() << "the FreeTDS ODBC driver is not registered here: " << connection.GetLastError().toStdString();
    for (const QString& value : {QStringLiteral("x};DRIVER={Nope};"), QStringLiteral("x;DRIVER=Nope")}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_FALSE(connection.Open(QStringLiteral("127.0.0.1,1"), value, value, value));
        EXPECT_TRUE(connection.GetLastError().contains(QStringLiteral("FreeTDS")));
        EXPECT_FALSE(connection.GetLastError().contains(QStringLiteral("Nope")));
    }
}

} // namespace
