/*
 * Fills small accounting databases for tests, either as SQLite files in a temporary folder or as
 * databases in a PostgreSQL cluster. Make opens a short-lived Qt connection, hands the statements
 * to Run and removes the connection again, so a caller opens its own link afterwards. The free
 * functions supply the statement lists, which go through DropThen so that a database can be filled
 * again under the same name.
 */
#include "OutsideDatabases.h"

#include "PostgresServer.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Make registers this name and removes it in the same call. Two overlapping calls would fight over
// one connection, so databases are made one after the other.
const QString kConnection = QStringLiteral("vellix-test-outside");

// Puts the drops in front of the given statements. IF EXISTS lets the same list run on an empty
// database as well as on one filled before.
QStringList DropThen(const QStringList& tables, const QStringList& statements)
{
    QStringList all;
    for (const QString& t : tables)
        all << QStringLiteral("DROP TABLE IF EXISTS %1").arg(t);
    return all + statements;
}
} // namespace

OutsideDatabases::OutsideDatabases() = default;

OutsideDatabases::OutsideDatabases(PostgresServer& server) : m_pg(&server) {}

QString OutsideDatabases::Server() const
{
    // A cluster is given as host, comma, port, so localhost and 5433 become "localhost,5433"; for
    // SQLite the folder stands in for the server.
    return m_pg ? QStringLiteral("%1,%2").arg(m_pg->Host()).arg(m_pg->Port()) : m_dir.path();
}

bool OutsideDatabases::Make(const QString& database, const QStringList& statements, QString* error)
{
    {
        // The handle lives in this inner block because Qt wants no QSqlDatabase copy left when
        // removeDatabase is called further down.
        QSqlDatabase db;
        if (m_pg) {
            // The login comes first because EnsureDatabase is given its name. A failure may return
            // here directly, as no connection has been registered yet.
            if (!m_pg->EnsureLogin(kLogin, kPassword, error) || !m_pg->EnsureDatabase(database, kLogin, error))
                return false;
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
            db.setHostName(m_pg->Host());
            db.setPort(m_pg->Port());
            db.setDatabaseName(database);
            db.setUserName(kLogin);
            db.setPassword(kPassword);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
            // Each database is a file of its own, so KvSystem becomes KvSystem.db in the folder;
            // SQLite creates it on opening.
            db.setDatabaseName(QDir(m_dir.path()).filePath(database + QStringLiteral(".db")));
        }
        // A failed open only records its reason. Control goes on to the clean-up below, and isOpen
        // then makes the result false.
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        }
    }
    // Passing false keeps database() from trying to open a closed connection again. If it is not
    // open, Run is skipped and the error from open stays in place.
    const bool ok = QSqlDatabase::database(kConnection, false).isOpen() && Run(kConnection, statements, error);
    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
    return ok;
}

bool OutsideDatabases::Run(const QString& connection, const QStringList& statements, QString* error)
{
    // The query is local, so it is gone before Make closes and removes the connection.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    for (const QString& sql : statements) {
        // Stops at the first failing statement and puts its text before the driver's reason. No
        // transaction is begun here, so earlier statements keep their effect.
        if (!query.exec(sql)) {
            if (error)
                *error = sql + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
}

QStringList NorvikSystemTables()
{
    // 001 stands in QZ_Account once for each of two years, and its 2008 periods come before the
    // 2007 one, so neither unique accounts nor sorted years can be assumed.
    return DropThen(
        {QStringLiteral("QZ_Account"), QStringLiteral("QZ_Period"), QStringLiteral("QZ_Period_Ex")},
        {
            QStringLiteral("CREATE TABLE QZ_Account (AcctSetId varchar(20), AcctSetName varchar(60), FiscalYear int)"),
            QStringLiteral("CREATE TABLE QZ_Period (AcctSetId varchar(20), FiscalYear int, Period int)"),
            QStringLiteral("CREATE TABLE QZ_Period_Ex (AcctSetId varchar(20), FiscalYear int)"),
            // 001 has its years in QZ_Period, 002 only in QZ_Period_Ex, 003 in neither.
            QStringLiteral("INSERT INTO QZ_Account VALUES ('001', '某_公司', 2007), ('001', '某_公司', 2008), "
                           "('002', '乙公司', 2009), ('003', '丙公司', 2010)"),
            QStringLiteral("INSERT INTO QZ_Period VALUES ('001', 2008, 1), ('001', 2008, 2), ('001', 2007, 12)"),
            QStringLiteral("INSERT INTO QZ_Period_Ex VALUES ('002', 2009), ('001', 1999)"),
        });
}

QStringList KisProSystemTables()
{
    return DropThen({QStringLiteral("t_kdaccount_gl")},
                    {
                        QStringLiteral("CREATE TABLE t_kdaccount_gl (cacc_name varchar(60), cdbname varchar(60))"),
                        QStringLiteral("INSERT INTO t_kdaccount_gl VALUES ('演示账套', 'AIS20080101'), "
                                       "('测试账套', 'AIS20090101')"),
                    });
}

QStringList PartnerTables()
{
    // The rows differ on purpose in how they lack data: the second supplier holds NULLs, the
    // second t_Organization row holds empty strings. CustPostCode is an int, unlike the other
    // postcodes, so that a number has to be turned into text.
    return DropThen(
        {QStringLiteral("Suppliers"), QStringLiteral("Customers"), QStringLiteral("t_Supplier"),
         QStringLiteral("t_Organization"), QStringLiteral("GLObj"), QStringLiteral("GLCust")},
        {
            QStringLiteral("CREATE TABLE Suppliers (SupID int, SupName varchar(60), SupAddress varchar(60), "
                           "SupPostCode varchar(10), SupBank varchar(60), SupAccount varchar(40), "
                           "SupContact varchar(20), SupPhone varchar(20), SupFax varchar(20))"),
            QStringLiteral("INSERT INTO Suppliers VALUES "
                           "(1, '甲供应商', '北京路1号', '100001', '工行北京路支行', '6222 0001', '张三', '010-1', '010-2'), "
                           "(2, '乙供应商', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            QStringLiteral("CREATE TABLE Customers (CustName varchar(60), CustAddress varchar(60), "
                           "CustPostCode int, CustBank varchar(60), CustAccount varchar(40), "
                           "CustContact varchar(20), CustPhone varchar(20), CustFax varchar(20))"),
            QStringLiteral("INSERT INTO Customers VALUES "
                           "('丙客户', '上海路2号', 200002, '建行', '4367 0002', '李四', '021-1', '021-2')"),
            QStringLiteral("CREATE TABLE t_Supplier (FItemID int, FName varchar(60), FAddress varchar(60), "
                           "FPostalCode varchar(10), FBank varchar(60), FAccount varchar(40), "
                           "FContact varchar(20), FPhone varchar(20), FFax varchar(20))"),
            QStringLiteral("INSERT INTO t_Supplier VALUES "
                           "(7, '丁供应商', '广州路3号', '510003', '农行', '6228 0003', '王五', '020-1', NULL)"),
            QStringLiteral("CREATE TABLE t_Organization (FName varchar(60), FAddress varchar(60), "
                           "FPostalCode varchar(10), FBank varchar(60), FAccount varchar(40), "
                           "FContact varchar(20), FPhone varchar(20), FFax varchar(20))"),
            QStringLiteral("INSERT INTO t_Organization VALUES "
                           "('戊客户', '深圳路4号', '518004', '招行', '6225 0004', '赵六', '0755-1', '0755-2'), "
                           "('己客户', '', '', '', '', '', '', '')"),
            // The first two rows are passed over; class 2 ends the list.
            QStringLiteral("CREATE TABLE GLObj (FClsID int, FObjID int, FObjName varchar(60), FDeleted int)"),
            QStringLiteral("INSERT INTO GLObj VALUES (0, 0, '全部', 0), (1, 0, '客户', 0), "
                           "(1, 10, '甲单位', 0), (1, 11, '已删单位', 1), (1, 12, '丙单位', 0), "
                           "(1, 13, '丁单位', 0), (2, 20, '财务部', 0), (1, 14, '戊单位', 0)"),
            // In another order than GLObj, one list row without an entry and
            // one entry of no list row.
            QStringLiteral("CREATE TABLE GLCust (FClsID int, FObjID int, FAddress varchar(60), FZip varchar(10), "
                           "FContact varchar(20), FPhone varchar(20), FFax varchar(20))"),
            QStringLiteral("INSERT INTO GLCust VALUES (1, 13, '丁地址', '300013', '丁联系人', '13-1', '13-2'), "
                           "(1, 99, '无此单位', '999999', '无', '99', '99'), "
                           "(1, 11, '已删地址', '300011', '已删', '11', '11'), "
                           "(1, 10, '甲地址', '300010', '甲联系人', '10-1', '10-2')"),
        });
}
