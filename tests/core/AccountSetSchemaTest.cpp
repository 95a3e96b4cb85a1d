#include "core/AccountSetSchema.h"

#include "Interceptors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>

// Texts and rows printed readably when an expectation fails.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
[[maybe_unused]] static void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << "\n    " << lines.join(QStringLiteral("\n    ")).toStdString();
}

namespace {

// ---------------------------------------------------------------------------
// Reading a database file through a connection of the test's own

class RawConnection {
public:
    explicit RawConnection(const QString& path)
    {
        static int counter = 0;
        m_name = QStringLiteral("schema-test-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~RawConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return m_open; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }

    // Runs one statement; fails the test with the database's text when it fails.
    void Exec(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q(Db());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        for (const QVariant& v : params)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // Every row as "a|b|c".
    QStringList Rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList rows;
        QSqlQuery q(Db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            return {QStringLiteral("ERROR ") + q.lastError().text()};
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (!q.exec())
            return {QStringLiteral("ERROR ") + q.lastError().text()};
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << fields.join('|');
        }
        return rows;
    }

    QStringList Tables()
    {
        return Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name");
    }

    QStringList Columns(const QString& table) { return Rows("SELECT name FROM pragma_table_info(?)", {table}); }

    // Tables with their columns (name, type, not null, default, key) and indexes.
    QStringList Layout()
    {
        QStringList out;
        for (const QString& table : Tables()) {
            out << QStringLiteral("table ") + table;
            out << Rows("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)", {table});
            out << Rows("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY name", {table});
        }
        return out;
    }

    // Every row of every table, counters included.
    QStringList Contents()
    {
        QStringList out = Rows("SELECT name, seq FROM sqlite_sequence ORDER BY name");
        for (const QString& table : Tables()) {
            out << QStringLiteral("rows of ") + table;
            out << Rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(CAdoDatabase::QuoteName(table)));
        }
        return out;
    }

    // Everything: the schema's own text, the layout and the rows.
    QStringList Dump()
    {
        return Rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name") + Layout() + Contents();
    }

private:
    QString m_name;
    bool m_open = false;
};

QString Created(const QTemporaryDir& dir, const QString& name = QStringLiteral("DATA.db"))
{
    const QString path = dir.path() + '/' + name;
    QString error;
    EXPECT_TRUE(CreateAccountSetDatabase(path, &error)) << error.toStdString();
    return path;
}

// The database of a set made before any upgrade step: what a new set got as a
// copy of the template database. Tables the upgrade does not touch are copied
// from a new database; those it changes are written here in their old form.
QString OldestDatabase(const QTemporaryDir& dir)
{
    const QString fresh = Created(dir, QStringLiteral("fresh.db"));
    const QString path = dir.path() + QStringLiteral("/oldest.db");
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RawConnection c(path);
    EXPECT_TRUE(c.IsOpen());
    c.Exec("ATTACH DATABASE ? AS src", {fresh});
    c.Exec("BEGIN");
    struct Copy {
        const char* table;
        const char* rows;  // which rows were there before any upgrade
    };
    const Copy copies[] = {
        {"ChequeTblNames", "1"},     {"AcctChe", "1"},
        {"AcctChe_FMap", "1"},       {"AcctChe_Qry", "1"},
        {"AcctChe_Cond", "1"},       {"AcctChe_Sort", "1"},
        {"AccountBookInfo", "1"},    {"CurrencyType", "1"},
        {"ChequeType", "ID <= 6"},  // the six kinds of the template database
        {"ChequeBook_FMap", "InnerName <> 'RemindDate'"},
        {"ChequeBook_Qry", "OuterName <> '提醒期限'"},
    };
    for (const Copy& copy : copies) {
        const QString table = QString::fromLatin1(copy.table);
        const QStringList sql = c.Rows("SELECT sql FROM src.sqlite_master WHERE type = 'table' AND name = ?", {table});
        EXPECT_EQ(sql.size(), 1) << copy.table;
        c.Exec(sql.value(0));
        c.Exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1 WHERE %2").arg(table, QString::fromUtf8(copy.rows)));
    }
    // Copying no rows still leaves a counter of 0 behind, which a table that never held a row lacks.
    c.Exec("DELETE FROM sqlite_sequence WHERE seq = 0");
    // Before the reminder, the settlement-type columns and the summary's new name.
    c.Exec("CREATE TABLE ChequeBook (ID INTEGER PRIMARY KEY AUTOINCREMENT, AcctID INTEGER, ChequeNo TEXT, RecvCo TEXT, "
           "Cash REAL, Purpose TEXT, State TEXT, UseMan TEXT, PsWd TEXT, ChequeTempl TEXT, Remark TEXT, "
           "UseDate DATETIME, VerifyDate DATETIME, CashLimit TEXT)");
    c.Exec("CREATE TABLE BookOfAccount (ID INTEGER PRIMARY KEY AUTOINCREMENT, AccountBookID INTEGER, "
           "BookType INTEGER DEFAULT 0, Date DATETIME, VoucherID TEXT, ChequeType INTEGER DEFAULT 0, ChequeID TEXT, "
           "Summary TEXT, Money REAL DEFAULT 0, Operator TEXT, "
           "Audited BOOLEAN NOT NULL DEFAULT 0 CHECK (Audited IN (0, 1)), CheckOffFlag INTEGER NOT NULL DEFAULT 0, "
           "CheckOffID INTEGER NOT NULL DEFAULT 0)");
    c.Exec("CREATE TABLE AccountSummary (ID INTEGER PRIMARY KEY AUTOINCREMENT, Summary TEXT)");
    c.Exec("COMMIT");
    c.Exec("DETACH DATABASE src");
    return path;
}

int Upgrade(const QString& path)
{
    CAdoDatabase db;
    db.SetDatabasePath(path);
    return UpgradeAccountSetDatabase(db);
}

// The tables the upgrade makes when they are missing.
const QStringList kMadeByUpgrade = {"SetNotePwdMachine", "AccountSummary", "IndexTable", "UnitTable", "DeptTable",
                                    "OwnerTable",        "ItemTable",      "CashTable",  "ChequeUseUnit"};

// ---------------------------------------------------------------------------
// A new account set's database

TEST(AccountSetSchema, NewDatabaseHoldsEveryFixedTableWithTheColumnsInUse)
{
    QTemporaryDir dir;
    RawConnection c(Created(dir));
    ASSERT_TRUE(c.IsOpen());
    EXPECT_EQ(c.Rows("SELECT sqlite_version() >= '3.35'"), QStringList{"1"});

    QStringList fixed = FixedTableNames();
    fixed.sort();
    EXPECT_EQ(c.Tables(), fixed);

    struct Expected {
        const char* table;
        QStringList columns;  // the columns the program reads or writes, in the table's order
    };
    const Expected tables[] = {
        {"ChequeTblNames", {"ID", "OuterName", "InnerName"}},
        {"ChequeBook",
         {"ID", "AcctID", "ChequeNo", "RecvCo", "Cash", "Purpose", "State", "UseMan", "PsWd", "ChequeTempl", "Remark",
          "UseDate", "VerifyDate", "CashLimit", "RemindDate"}},
        {"ChequeBook_FMap", {"ID", "OuterName", "InnerName", "DispOrder", "IsRecording", "CustomType", "DigitNum"}},
        {"ChequeBook_Qry", {"ID", "QueryName", "Account", "OuterName", "IsDisp", "DispOrder", "ColWidth"}},
        {"ChequeUseUnit", {"ID", "Name"}},
        {"AcctChe", {"ID", "Col1", "Col2", "Col3", "Col4", "Col5", "Col6", "Col7", "Col8", "Col9", "Col10"}},
        {"AcctChe_FMap", {"ID", "OuterName", "InnerName", "DispOrder", "IsRecording", "CustomType", "DigitNum"}},
        {"AcctChe_Qry", {"ID", "QueryName", "UseWhere", "OuterName", "IsDisp", "DispOrder", "ColWidth"}},
        {"AcctChe_Cond", {"ID", "UseWhere", "QueryName", "CondName", "OuterName", "Value1", "Value2", "Extend"}},
        {"AcctChe_Sort", {"ID", "QueryName", "UseWhere", "SortItem", "OuterName", "Rule"}},
        {"AccountBookInfo",
         {"ID", "BookName", "Description", "BookType", "MoneyType", "PreBalance", "BankPreBalance", "PreDebit",
          "PreCredit", "BankAccount", "BankName", "CompanyName", "IsBasic", "UsedFlag", "CreateDate", "Creator",
          "CloseOffDate"}},
        {"BookOfAccount",
         {"ID", "AccountBookID", "BookType", "Date", "VoucherID", "ChequeType", "ChequeID", "Summary", "Money",
          "Operator", "Audited", "CheckOffFlag", "CheckOffID", "MoneyDirect", "Dept", "OppCo", "Payee", "Item",
          "CFItem"}},
        {"ChequeType", {"ID", "Name", "BuildIn"}},
        {"CurrencyType", {"ID", "Name"}},
        {"SetNotePwdMachine", {"NoteID", "UseStatus"}},
        {"AccountSummary", {"ID", "摘要"}},
        {"IndexTable", {"ID", "Name", "TableName"}},
        {"UnitTable", {"ID", "对方单位"}},
        {"DeptTable", {"ID", "部门名称"}},
        {"OwnerTable", {"ID", "姓名", "所属部门"}},
        {"ItemTable", {"ID", "名称"}},
        {"CashTable", {"ID", "项目名称", "项目分类", "流动方向", "是否统计"}},
    };
    for (const Expected& t : tables)
        EXPECT_EQ(c.Columns(QString::fromLatin1(t.table)), t.columns) << t.table;
    EXPECT_EQ(std::size(tables), std::size_t(fixed.size()));
}

TEST(AccountSetSchema, NewDatabaseHasItsSeedRows)
{
    QTemporaryDir dir;
    RawConnection c(Created(dir));

    EXPECT_EQ(c.Rows("SELECT ID, Name, TableName FROM IndexTable ORDER BY ID"),
              (QStringList{"1|对方单位表|UnitTable", "2|部门表|DeptTable", "3|报销人|OwnerTable",
                           "4|项目名称表|ItemTable", "5|资金性质表|CashTable", "6|摘要表|AccountSummary"}));
    // Six kinds of the first database, the cash cheque first, and the four later built-ins.
    EXPECT_EQ(c.Rows("SELECT ID, BuildIn FROM ChequeType ORDER BY ID"),
              (QStringList{"1|1", "2|1", "3|1", "4|1", "5|1", "6|1", "7|1", "8|1", "9|1", "10|1"}));
    EXPECT_EQ(c.Rows("SELECT Name FROM ChequeType WHERE ID IN (1, 7, 8, 9, 10) ORDER BY ID"),
              (QStringList{"现金支票", "电汇凭证", "信汇凭证", "本票申请书", "汇票申请书"}));
    // Currencies are list positions: 0, 1, 2, ... without gaps.
    EXPECT_EQ(c.Rows("SELECT MIN(ID), MAX(ID) + 1 = COUNT(*) FROM CurrencyType"), QStringList{"0|1"});

    // The register's columns in grid order, the reminder last.
    const QStringList shown = c.Rows(
        "SELECT q.DispOrder, q.OuterName, f.InnerName, f.CustomType FROM ChequeBook_Qry q "
        "JOIN ChequeBook_FMap f ON f.OuterName = q.OuterName "
        "WHERE q.QueryName = '默认查询' AND q.Account = '所有账户' AND q.IsDisp = 1 ORDER BY q.DispOrder");
    ASSERT_EQ(shown.size(), 13);
    const char* const columns[] = {"ChequeTempl", "ChequeNo", "RecvCo",    "Cash", "Purpose", "UseDate",   "VerifyDate",
                                   "State",       "UseMan",   "CashLimit", "PsWd", "Remark",  "RemindDate"};
    for (int i = 0; i < 13; ++i) {
        const QStringList f = shown[i].split('|');
        EXPECT_EQ(f[0].toInt(), i + 1);
        EXPECT_EQ(f[2], QString::fromLatin1(columns[i]));
    }
    for (const char* name : {"状态", "支票号码", "金额"})
        EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM ChequeBook_FMap WHERE OuterName = ?", {QString::fromUtf8(name)}),
                  QStringList{"1"})
            << name;
    EXPECT_EQ(c.Rows("SELECT InnerName, CustomType, DigitNum FROM ChequeBook_FMap WHERE OuterName = '提醒期限'"),
              QStringList{"RemindDate|3|0"});
    EXPECT_EQ(c.Rows("SELECT DispOrder, ColWidth FROM ChequeBook_Qry WHERE OuterName = '提醒期限'"), QStringList{"13|51"});

    // The account query's working table: every column it addresses by name, in
    // its saved query of window 2, numbers as kind 2.
    const QStringList query = c.Rows(
        "SELECT q.DispOrder, q.OuterName, f.CustomType FROM AcctChe_Qry q JOIN AcctChe_FMap f ON f.OuterName = q.OuterName "
        "WHERE q.QueryName = '默认查询' AND q.UseWhere = 2 AND q.IsDisp = 1 ORDER BY q.DispOrder");
    EXPECT_EQ(query, (QStringList{"1|打印日期|3", "2|票据名称|1", "3|票据号码|1", "4|用途|1", "5|对方单位|1",
                                  "6|对方账号|1", "7|借方|2", "8|贷方|2", "9|银行账号|1", "10|已记账|1"}));
    EXPECT_EQ(c.Rows("SELECT COUNT(*), MIN(ID) FROM AcctChe_Cond WHERE QueryName = '默认查询' AND UseWhere = 2"),
              QStringList{"9|10"});
    EXPECT_EQ(c.Rows("SELECT SortItem, Rule FROM AcctChe_Sort WHERE UseWhere = 2 ORDER BY ID"),
              (QStringList{"Sort1|升序", "Sort2|升序", "Sort3|升序", "Sort4|升序", "Sort5|升序"}));

    // Data tables start empty.
    for (const char* table : {"ChequeTblNames", "AcctChe", "ChequeBook", "ChequeUseUnit", "AccountBookInfo",
                              "BookOfAccount", "SetNotePwdMachine", "AccountSummary", "UnitTable", "DeptTable",
                              "OwnerTable", "ItemTable", "CashTable"})
        EXPECT_EQ(c.Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), QStringList{"0"})
            << table;
}

TEST(AccountSetSchema, YesNoColumnsHoldOneOrZeroAndAnswerTrueAndFalse)
{
    QTemporaryDir dir;
    RawConnection c(Created(dir));
    c.Exec("INSERT INTO AccountBookInfo (BookName, BookType) VALUES ('基本户', 1)");
    c.Exec("INSERT INTO AccountBookInfo (BookName, BookType) VALUES ('现金', 0)");
    // New rows are disabled and not basic.
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM AccountBookInfo WHERE UsedFlag=FALSE AND IsBasic=FALSE"), QStringList{"2"});
    c.Exec("UPDATE AccountBookInfo SET UsedFlag=TRUE WHERE ID=1");
    c.Exec("UPDATE AccountBookInfo SET IsBasic=TRUE WHERE ID=1");
    EXPECT_EQ(c.Rows("SELECT BookName FROM AccountBookInfo WHERE IsBasic=TRUE AND UsedFlag=TRUE"), QStringList{"基本户"});
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM AccountBookInfo WHERE UsedFlag=0"), QStringList{"1"});

    // A journal row written with only its account and amount takes the defaults.
    c.Exec("INSERT INTO BookOfAccount (AccountBookID, Date, Money) VALUES (1, '2024-03-15', -12.5)");
    EXPECT_EQ(c.Rows("SELECT BookType, ChequeType, Audited, CheckOffFlag, CheckOffID, MoneyDirect FROM BookOfAccount"),
              QStringList{"0|0|0|0|0|NULL"});
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM BookOfAccount WHERE Audited=FALSE AND [Date]<='2024-03-15'"), QStringList{"1"});

    // A yes/no column refuses anything but 1 and 0, so TRUE always finds a set flag.
    QSqlQuery q(c.Db());
    for (const char* sql : {"UPDATE BookOfAccount SET Audited=-1", "UPDATE AccountBookInfo SET UsedFlag=2",
                            "INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (11, 'x', NULL)"})
        EXPECT_FALSE(q.exec(QString::fromLatin1(sql))) << sql;
}

TEST(AccountSetSchema, CreationRefusesAnExistingDatabaseAndAMissingFolder)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/DATA.db");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not empty");
    }
    QString error;
    EXPECT_FALSE(CreateAccountSetDatabase(path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not empty"));
    file.close();

    error.clear();
    const QString missing = dir.path() + QStringLiteral("/记录/DATA.db");
    EXPECT_FALSE(CreateAccountSetDatabase(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // An empty file is taken over; nothing but the database is left in the folder.
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_TRUE(CreateAccountSetDatabase(path, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"DATA.db"});
    RawConnection c(path);
    EXPECT_EQ(c.Tables().size(), FixedTableNames().size());
}

// ---------------------------------------------------------------------------
// Tables made at run time

TEST(AccountSetSchema, RecordTablesStartWithTheSixFixedFields)
{
    QTemporaryDir dir;
    const QString path = Created(dir);
    CAdoDatabase db;
    db.SetDatabasePath(path);
    ASSERT_TRUE(db.Open());
    ASSERT_EQ(db.ExecuteBatch(RecordTableStatements(QStringLiteral("Cheque1"), FixedRecordFields())), 0);

    RawConnection c(path);
    EXPECT_EQ(c.Columns("Cheque1"), (QStringList{"ID", "Col1", "Col2", "Col3", "Col4", "Col5", "Col6"}));
    EXPECT_EQ(c.Rows("SELECT ID, OuterName, InnerName, DispOrder, IsRecording, CustomType, DigitNum FROM Cheque1_FMap "
                     "ORDER BY ID"),
              (QStringList{"10|已打印|Col1|1|1|1|0", "11|保存日期|Col2|2|1|3|0", "12|打印日期|Col3|3|1|3|0",
                           "13|已作废|Col4|4|1|1|0", "14|已记账|Col5|5|1|1|0", "15|备注|Col6|6|1|1|0"}));

    // A stored row is unprinted, not void, not posted, saved now.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    c.Exec("INSERT INTO Cheque1 (Col6) VALUES ('备注')");
    const QStringList row = c.Rows("SELECT ID, Col1, Col2, Col3, Col4, Col5 FROM Cheque1");
    ASSERT_EQ(row.size(), 1);
    const QStringList f = row[0].split('|');
    EXPECT_EQ(f[0], "1");
    EXPECT_EQ(f[1], "否");
    const QDateTime saved = QDateTime::fromString(f[2], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(saved.isValid()) << f[2].toStdString();
    EXPECT_GE(saved, before.addSecs(-1));
    EXPECT_EQ(f[3], "NULL");
    EXPECT_EQ(f[4], "否");
    EXPECT_EQ(f[5], "否");

    // A field added later takes the next column.
    const RecordField edit{QStringLiteral("Edit3_num"), kRecordNumberType, 0, 2, 2};
    ASSERT_EQ(db.ExecuteBatch(RecordColumnStatements(QStringLiteral("Cheque1"), 7, edit)), 0);
    EXPECT_EQ(c.Columns("Cheque1").last(), "Col7");
    EXPECT_EQ(c.Rows("SELECT ID, InnerName, DispOrder, CustomType, DigitNum FROM Cheque1_FMap WHERE OuterName = 'Edit3_num'"),
              QStringList{"16|Col7|7|2|2"});

    // Field names are unique and at most 64 characters; a refused field adds no column.
    struct Case {
        const char* what;
        QString name;
        bool accepted;
    };
    const Case cases[] = {
        {"64 characters", QString(64, QChar(0x5B57)), true},
        {"65 characters", QString(65, QChar(0x5B57)), false},
        {"a name taken", QStringLiteral("备注"), false},
    };
    int order = 8;
    for (const Case& k : cases) {
        const RecordField field{k.name, kRecordTextType, 1, 1, 0};
        EXPECT_EQ(db.ExecuteBatch(RecordColumnStatements(QStringLiteral("Cheque1"), order, field)) == 0, k.accepted)
            << k.what;
        EXPECT_EQ(db.HasColumn(QStringLiteral("Cheque1"), QStringLiteral("Col%1").arg(order)), k.accepted) << k.what;
        if (k.accepted)
            ++order;
    }
}

TEST(AccountSetSchema, CompanionTablesCountFromTenWithTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = Created(dir);
    CAdoDatabase db;
    db.SetDatabasePath(path);
    ASSERT_TRUE(db.Open());
    // An account name with characters that would end a quoted name.
    const QString account = QStringLiteral("基本户\"]'");
    for (const auto& statements : {QueryTableStatements(QStringLiteral("Cheque1")),
                                   ConditionTableStatements(QStringLiteral("Cheque1")),
                                   SortTableStatements(QStringLiteral("Cheque1")), AccountBillsTableStatements(account),
                                   ChequeBookFilterTableStatements()})
        ASSERT_EQ(db.ExecuteBatch(statements), 0);

    RawConnection c(path);
    c.Exec("INSERT INTO Cheque1_Qry (QueryName, OuterName) VALUES ('默认查询', '已打印')");
    EXPECT_EQ(c.Rows("SELECT ID, UseWhere, IsDisp, DispOrder, ColWidth FROM Cheque1_Qry"), QStringList{"10|0|1|0|-1"});
    c.Exec("INSERT INTO Cheque1_Cond (QueryName, CondName) VALUES ('默认查询', 'PrintCond')");
    EXPECT_EQ(c.Rows("SELECT ID, UseWhere, OuterName FROM Cheque1_Cond"), QStringList{"10|0|NULL"});
    c.Exec("INSERT INTO Cheque1_Sort (QueryName, SortItem) VALUES ('默认查询', 'Sort1')");
    EXPECT_EQ(c.Rows("SELECT ID, UseWhere, Rule FROM Cheque1_Sort"), QStringList{"10|0|升序"});

    const QString bills = CAdoDatabase::QuoteName(QStringLiteral("AcctChe_") + account);
    c.Exec(QStringLiteral("INSERT INTO %1 (ChequeName) VALUES ('转账支票')").arg(bills));
    EXPECT_EQ(c.Rows(QStringLiteral("SELECT ID, ChequeName FROM %1").arg(bills)), QStringList{"10|转账支票"});
    QSqlQuery q(c.Db());
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO %1 (ChequeName) VALUES ('转账支票')").arg(bills)));

    c.Exec("INSERT INTO ChequeBookQry_Cond (InnerName) VALUES ('ChequeNo')");
    EXPECT_EQ(c.Rows("SELECT ID, AcctID, QueryName, IsUse, Value1 FROM ChequeBookQry_Cond"),
              QStringList{"10|-1|默认查询|0|NULL"});
}

// ---------------------------------------------------------------------------
// The upgrade

TEST(SchemaUpgrade, OldestDatabaseEndsAsANewOneAndASecondRunChangesNothing)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    {
        RawConnection c(oldest);
        for (const QString& table : kMadeByUpgrade)
            EXPECT_EQ(c.Tables().contains(table), table == "AccountSummary") << table.toStdString();
    }
    MessageLog messages;
    EXPECT_EQ(Upgrade(oldest), 1);
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join(" / ").toStdString();

    RawConnection upgraded(oldest);
    RawConnection fresh(Created(dir, QStringLiteral("new.db")));
    EXPECT_EQ(upgraded.Layout(), fresh.Layout());
    EXPECT_EQ(upgraded.Contents(), fresh.Contents());

    // An up-to-date database: nothing but the tests run.
    const QStringList before = upgraded.Dump();
    EXPECT_EQ(Upgrade(oldest), 1);
    EXPECT_EQ(upgraded.Dump(), before);
    const QStringList freshBefore = fresh.Dump();
    EXPECT_EQ(Upgrade(dir.path() + QStringLiteral("/new.db")), 1);
    EXPECT_EQ(fresh.Dump(), freshBefore);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(SchemaUpgrade, OlderColumnsKeepTheirDataInOneRun)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    {
        RawConnection c(oldest);
        c.Exec("INSERT INTO AccountSummary (Summary) VALUES ('提现'), ('货款')");
        c.Exec("INSERT INTO ChequeBook (AcctID, ChequeNo, State) VALUES (1, 'NO0098', '未用')");
        c.Exec("INSERT INTO BookOfAccount (AccountBookID, Money) VALUES (1, -150.5), (1, 80), (1, 0)");
    }
    MessageLog messages;
    EXPECT_EQ(Upgrade(oldest), 1);
    EXPECT_TRUE(messages.Messages().isEmpty());

    RawConnection c(oldest);
    EXPECT_EQ(c.Rows("SELECT ID, 摘要 FROM AccountSummary ORDER BY ID"), (QStringList{"1|提现", "2|货款"}));
    EXPECT_EQ(c.Columns("AccountSummary"), (QStringList{"ID", "摘要"}));
    EXPECT_EQ(c.Rows("SELECT ChequeNo, State, RemindDate FROM ChequeBook"), QStringList{"NO0098|未用|NULL"});
    // The side of each older amount follows its sign; the new texts are empty.
    EXPECT_EQ(c.Rows("SELECT Money, MoneyDirect, Dept, OppCo, Payee, Item, CFItem FROM BookOfAccount ORDER BY ID"),
              (QStringList{"-150.5|1|NULL|NULL|NULL|NULL|NULL", "80|0|NULL|NULL|NULL|NULL|NULL",
                           "0|0|NULL|NULL|NULL|NULL|NULL"}));
}

TEST(SchemaUpgrade, UserSettlementTypesMoveAboveFiftyWithTheirJournalRows)
{
    struct Type {
        int id;
        const char* name;
        int buildIn;
    };
    const std::vector<Type> firstSix = {{1, "现金支票", 1}, {2, "转账支票", 1}, {3, "银行汇票", 1},
                                        {4, "银行本票", 1}, {5, "商业汇票", 1}, {6, "委托收款", 1}};
    const std::vector<Type> laterFour = {{7, "电汇凭证", 1}, {8, "信汇凭证", 1}, {9, "本票申请书", 1}, {10, "汇票申请书", 1}};
    auto with = [](std::vector<Type> a, const std::vector<Type>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<Type> before;
        std::vector<int> journal;  // ChequeType of the journal rows
        std::vector<Type> after;
        std::vector<int> journalAfter;
    };
    const Case cases[] = {
        {"ends at six: the four built-ins are added, nothing moves", firstSix, {1, 6, 0},
         with(firstSix, laterFour), {1, 6, 0}},
        {"user kinds at 7, 8 and 9 move to 50, 51 and 52",
         with(firstSix, {{7, "甲", 0}, {8, "乙", 0}, {9, "丙", 0}}), {7, 8, 9, 1},
         with(with(firstSix, laterFour), {{50, "甲", 0}, {51, "乙", 0}, {52, "丙", 0}}), {50, 51, 52, 1}},
        {"a user kind at 7 moves above the kinds already at 50 and 51",
         with(firstSix, {{7, "甲", 0}, {50, "乙", 0}, {51, "丙", 0}}), {7, 50, 51},
         with(with(firstSix, laterFour), {{50, "乙", 0}, {51, "丙", 0}, {52, "甲", 0}}), {52, 50, 51}},
        {"after older built-ins 7 and 8, a user kind at 9 moves above the one at 50",
         with(firstSix, {{7, "电汇凭证", 1}, {8, "信汇凭证", 1}, {9, "丙", 0}, {50, "乙", 0}}), {9, 50, 8},
         with(with(firstSix, laterFour), {{50, "乙", 0}, {51, "丙", 0}}), {51, 50, 8}},
        {"up to date: nothing changes", with(with(firstSix, laterFour), {{50, "乙", 0}}), {50, 10},
         with(with(firstSix, laterFour), {{50, "乙", 0}}), {50, 10}},
    };
    auto rows = [](const std::vector<Type>& types) {
        QStringList out;
        for (const Type& t : types)
            out << QStringLiteral("%1|%2|%3").arg(t.id).arg(QString::fromUtf8(t.name)).arg(t.buildIn);
        return out;
    };
    auto numbers = [](const std::vector<int>& values) {
        QStringList out;
        for (int v : values)
            out << QString::number(v);
        return out;
    };
    QTemporaryDir dir;
    const QString pristine = OldestDatabase(dir);
    int n = 0;
    for (const Case& k : cases) {
        const QString oldest = dir.path() + QStringLiteral("/case%1.db").arg(++n);
        ASSERT_TRUE(QFile::copy(pristine, oldest));
        {
            RawConnection c(oldest);
            c.Exec("BEGIN");
            c.Exec("DELETE FROM ChequeType");
            for (const Type& t : k.before)
                c.Exec("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, ?)",
                       {t.id, QString::fromUtf8(t.name), t.buildIn});
            for (int type : k.journal)
                c.Exec("INSERT INTO BookOfAccount (AccountBookID, ChequeType, Money) VALUES (1, ?, 1)", {type});
            c.Exec("COMMIT");
        }
        MessageLog messages;
        EXPECT_EQ(Upgrade(oldest), 1) << k.what;
        EXPECT_TRUE(messages.Messages().isEmpty()) << k.what << ": " << messages.Texts().join(" / ").toStdString();
        RawConnection c(oldest);
        EXPECT_EQ(c.Rows("SELECT ID, Name, BuildIn FROM ChequeType ORDER BY ID"), rows(k.after)) << k.what;
        EXPECT_EQ(c.Rows("SELECT ChequeType FROM BookOfAccount ORDER BY ID"), numbers(k.journalAfter)) << k.what;
    }
}

// The last message of a failed step: its own text under the caption 升级 with the error icon.
void ExpectStepMessage(const MessageLog& messages, const QString& text)
{
    ASSERT_FALSE(messages.Messages().isEmpty());
    const MessageRecord& last = messages.Messages().last();
    EXPECT_EQ(last.text, text);
    EXPECT_EQ(last.caption, QStringLiteral("升级"));
    EXPECT_EQ(last.flags, unsigned(MB_OK | MB_ICONERROR));
}

TEST(SchemaUpgrade, AFailedBatchStepLeavesNoTraceAndStopsTheUpgrade)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    {
        // The reminder column is there, its field-map row is not: adding it again fails.
        RawConnection c(oldest);
        c.Exec("ALTER TABLE ChequeBook ADD COLUMN RemindDate DATETIME");
    }
    MessageLog messages;
    EXPECT_EQ(Upgrade(oldest), 0);
    ASSERT_EQ(messages.Messages().size(), 1);
    ExpectStepMessage(messages, QStringLiteral("支票簿升级错误"));

    RawConnection c(oldest);
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM ChequeBook_FMap WHERE InnerName = 'RemindDate'"), QStringList{"0"});
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM ChequeBook_Qry WHERE OuterName = '提醒期限'"), QStringList{"0"});
    // The device-use table came before the failed change; nothing after it was made.
    EXPECT_TRUE(c.Tables().contains("SetNotePwdMachine"));
    EXPECT_EQ(c.Columns("AccountSummary"), (QStringList{"ID", "Summary"}));
    EXPECT_FALSE(c.Tables().contains("IndexTable"));
    EXPECT_EQ(c.Rows("SELECT MAX(ID) FROM ChequeType"), QStringList{"6"});
}

TEST(SchemaUpgrade, AFailedTableStopsTheUpgradeUntilTheNextStart)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    {
        // A view in the way of the partners table.
        RawConnection c(oldest);
        c.Exec("CREATE VIEW UnitTable AS SELECT 1 AS x");
    }
    MessageLog messages;
    EXPECT_EQ(Upgrade(oldest), 0);
    // The database's own text first, then the step's.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Texts().first().contains("UnitTable")) << messages.Texts().first().toStdString();
    ExpectStepMessage(messages, QStringLiteral("对方单位表升级错误"));
    {
        RawConnection c(oldest);
        const QStringList tables = c.Tables();
        for (const char* done : {"SetNotePwdMachine", "AccountSummary", "IndexTable"})
            EXPECT_TRUE(tables.contains(QString::fromLatin1(done))) << done;
        for (const char* notYet : {"DeptTable", "OwnerTable", "ItemTable", "CashTable", "ChequeUseUnit"})
            EXPECT_FALSE(tables.contains(QString::fromLatin1(notYet))) << notYet;
        EXPECT_FALSE(c.Columns("BookOfAccount").contains("MoneyDirect"));
        c.Exec("DROP VIEW UnitTable");
    }
    messages.Clear();
    EXPECT_EQ(Upgrade(oldest), 1);
    EXPECT_TRUE(messages.Messages().isEmpty());
    RawConnection c(oldest);
    QStringList fixed = FixedTableNames();
    fixed.sort();
    EXPECT_EQ(c.Tables(), fixed);
    EXPECT_EQ(c.Rows("SELECT MAX(ID) FROM ChequeType"), QStringList{"10"});
}

TEST(SchemaUpgrade, AFailedRenumberingLeavesTypesAndJournalAsTheyWere)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    {
        RawConnection c(oldest);
        c.Exec("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (7, '甲', 0)");
        c.Exec("INSERT INTO BookOfAccount (AccountBookID, ChequeType, Money) VALUES (1, 7, 1)");
        // The second built-in cannot be stored.
        c.Exec("CREATE TRIGGER RefuseEight BEFORE INSERT ON ChequeType WHEN NEW.ID = 8 "
               "BEGIN SELECT RAISE(ABORT, 'refused eight'); END");
    }
    MessageLog messages;
    EXPECT_EQ(Upgrade(oldest), 0);
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Texts().first().contains("refused eight"));
    ExpectStepMessage(messages, QStringLiteral("结算方式表升级错误"));

    RawConnection c(oldest);
    EXPECT_EQ(c.Rows("SELECT ID, Name FROM ChequeType WHERE ID > 6 ORDER BY ID"), QStringList{"7|甲"});
    EXPECT_EQ(c.Rows("SELECT ChequeType FROM BookOfAccount"), QStringList{"7"});
    EXPECT_FALSE(c.Columns("BookOfAccount").contains("MoneyDirect"));
    EXPECT_FALSE(c.Tables().contains("ChequeUseUnit"));
}

TEST(SchemaUpgrade, TheIndexTableIsNotLeftWithoutItsRows)
{
    QTemporaryDir dir;
    const QString oldest = OldestDatabase(dir);
    MessageLog messages;
    {
        CAdoDatabase db;
        db.SetDatabasePath(oldest);
        ASSERT_TRUE(db.Open());
        // A temporary table of the same name on this connection takes the rows and refuses them.
        ASSERT_EQ(db.Execute("CREATE TEMP TABLE IndexTable (ID INTEGER PRIMARY KEY, Name TEXT CHECK (Name IS NULL), "
                             "TableName TEXT)"),
                  0);
        EXPECT_EQ(UpgradeAccountSetDatabase(db), 0);
    }
    ASSERT_EQ(messages.Messages().size(), 1);
    ExpectStepMessage(messages, QStringLiteral("索引表插入数据错误"));
    {
        // The table went with its rows, so the next start makes and fills it.
        RawConnection c(oldest);
        EXPECT_FALSE(c.Tables().contains("IndexTable"));
        EXPECT_FALSE(c.Tables().contains("UnitTable"));
    }
    messages.Clear();
    EXPECT_EQ(Upgrade(oldest), 1);
    RawConnection c(oldest);
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM IndexTable"), QStringList{"6"});
}

TEST(SchemaUpgrade, ADatabaseThatDoesNotOpenIsReported)
{
    QTemporaryDir dir;
    MessageLog messages;
    EXPECT_EQ(Upgrade(dir.path() + QStringLiteral("/记录/DATA.db")), 0);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("打开数据库失败\n")));
}

} // namespace
