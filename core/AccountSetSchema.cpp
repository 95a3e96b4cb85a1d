#include "core/AccountSetSchema.h"

#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <algorithm>
#include <initializer_list>

namespace {

// ---------------------------------------------------------------------------
// Shared pieces of table layouts

const QString kCounterKey = QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT");
// Counters that start at 10 have their sequence set to one below.
constexpr int kTenCounterSeed = 9;
const QString kDefaultQueryName = QStringLiteral("默认查询");
const QString kAscending = QStringLiteral("升序");
// Field names longer than this are refused by the field map.
constexpr int kFieldNameWidth = 64;

CSql tenCounterSeed(const QString& table)
{
    return CSql(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, kTenCounterSeed});
}

QString columnName(int dispOrder) { return QStringLiteral("Col%1").arg(dispOrder); }

CSql fieldMapRow(const QString& fieldMap, int dispOrder, const RecordField& field)
{
    return CSql(QStringLiteral("INSERT INTO %1 (OuterName, InnerName, DispOrder, IsRecording, CustomType, DigitNum) "
                               "VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(CAdoDatabase::QuoteName(fieldMap)),
                {field.outerName, columnName(dispOrder), dispOrder, field.isRecording, field.customType,
                 field.digitNum});
}

// A table of fields Col1..Coln behind the given key column, and its field map.
std::vector<CSql> tableWithFieldMap(const QString& table, const QString& keyColumn,
                                    const std::vector<RecordField>& fields)
{
    QString columns = keyColumn;
    for (std::size_t i = 0; i < fields.size(); ++i)
        columns += QStringLiteral(", %1 %2").arg(columnName(int(i) + 1), fields[i].sqlType);
    const QString fieldMap = table + QStringLiteral("_FMap");
    std::vector<CSql> statements{
        CSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(CAdoDatabase::QuoteName(table), columns)),
        CSql(QStringLiteral("CREATE TABLE %1 (%2, OuterName TEXT NOT NULL UNIQUE CHECK (length(OuterName) <= %3), "
                            "InnerName TEXT NOT NULL UNIQUE, DispOrder INTEGER NOT NULL UNIQUE, "
                            "IsRecording INTEGER NOT NULL DEFAULT 0, CustomType INTEGER NOT NULL DEFAULT 1, "
                            "DigitNum INTEGER NOT NULL DEFAULT 0)")
                 .arg(CAdoDatabase::QuoteName(fieldMap), kCounterKey)
                 .arg(kFieldNameWidth)),
        tenCounterSeed(fieldMap),
    };
    for (std::size_t i = 0; i < fields.size(); ++i)
        statements.push_back(fieldMapRow(fieldMap, int(i) + 1, fields[i]));
    return statements;
}

void append(std::vector<CSql>& to, std::vector<CSql> from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// ---------------------------------------------------------------------------
// Print records: the registry and the account query's working table

// The account query's working table, its fields in column order.
const QString kAccountQueryTable = QStringLiteral("AcctChe");
// The window of the account query owns these saved-query rows.
constexpr int kAccountQueryUseWhere = 2;
constexpr int kMoneyDigits = 2;

std::vector<RecordField> accountQueryFields()
{
    const QString posted = kSqlText + QStringLiteral(" DEFAULT '否'");
    return {
        {QStringLiteral("打印日期"), kSqlDateTime, 1, 3, 0},
        {QStringLiteral("票据名称"), kSqlText, 1, 1, 0},
        {QStringLiteral("票据号码"), kSqlText, 1, 1, 0},
        {QStringLiteral("用途"), kSqlText, 1, 1, 0},
        {QStringLiteral("对方单位"), kSqlText, 1, 1, 0},
        {QStringLiteral("对方账号"), kSqlText, 1, 1, 0},
        {QStringLiteral("借方"), kSqlReal, 1, 2, kMoneyDigits},
        {QStringLiteral("贷方"), kSqlReal, 1, 2, kMoneyDigits},
        {QStringLiteral("银行账号"), kSqlText, 1, 1, 0},
        {QStringLiteral("已记账"), posted, 1, 1, 0},
    };
}

// Condition slots of a saved query, in their order.
const char* const kConditionSlots[] = {"PrintCond", "BlankoutCond", "PrintDateCond", "StrCond1", "StrCond2",
                                       "NumCond1",  "NumCond2",     "DateCond1",     "DateCond2"};
constexpr int kSortSlots = 5;

std::vector<CSql> recordTablesBase()
{
    std::vector<CSql> s{
        CSql(QStringLiteral("CREATE TABLE ChequeTblNames (%1, OuterName TEXT NOT NULL, InnerName TEXT NOT NULL)")
                 .arg(kCounterKey)),
    };
    // The working table keeps the IDs of the records it copies, which two bills
    // may share, so its ID is no key.
    const std::vector<RecordField> fields = accountQueryFields();
    append(s, tableWithFieldMap(kAccountQueryTable, QStringLiteral("ID INTEGER"), fields));
    append(s, QueryTableStatements(kAccountQueryTable));
    append(s, ConditionTableStatements(kAccountQueryTable));
    append(s, SortTableStatements(kAccountQueryTable));
    const QString qry = CAdoDatabase::QuoteName(kAccountQueryTable + QStringLiteral("_Qry"));
    for (std::size_t i = 0; i < fields.size(); ++i)
        s.push_back(CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, OuterName, IsDisp, DispOrder, ColWidth) "
                                        "VALUES (?, ?, ?, 1, ?, -1)")
                             .arg(qry),
                         {kDefaultQueryName, kAccountQueryUseWhere, fields[i].outerName, int(i) + 1}));
    const QString cond = CAdoDatabase::QuoteName(kAccountQueryTable + QStringLiteral("_Cond"));
    for (const char* slot : kConditionSlots)
        s.push_back(CSql(QStringLiteral("INSERT INTO %1 (UseWhere, QueryName, CondName) VALUES (?, ?, ?)").arg(cond),
                         {kAccountQueryUseWhere, kDefaultQueryName, QString::fromLatin1(slot)}));
    const QString sort = CAdoDatabase::QuoteName(kAccountQueryTable + QStringLiteral("_Sort"));
    for (int i = 1; i <= kSortSlots; ++i)
        s.push_back(CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, SortItem, Rule) VALUES (?, ?, ?, ?)")
                             .arg(sort),
                         {kDefaultQueryName, kAccountQueryUseWhere, QStringLiteral("Sort%1").arg(i), kAscending}));
    return s;
}

// ---------------------------------------------------------------------------
// Cheque books

struct ChequeBookColumn {
    const char* displayName;
    const char* column;
    int customType;
    int digitNum;
    int width;  // -1: the grid's default
};

// The register's columns in grid order (grid column = DispOrder). The display
// names are the headings of the older file-based cheque books, so that their
// documents import by heading; the reminder comes with the upgrade step below.
const ChequeBookColumn kChequeBookColumns[] = {
    {"支票模板", "ChequeTempl", 1, 0, 80}, {"支票号码", "ChequeNo", 1, 0, 80},  {"收款单位", "RecvCo", 1, 0, 80},
    {"金额", "Cash", 2, kMoneyDigits, 60}, {"用途", "Purpose", 1, 0, 80},       {"使用日期", "UseDate", 3, 0, 70},
    {"核销日期", "VerifyDate", 3, 0, 70},  {"状态", "State", 1, 0, 40},         {"领用人", "UseMan", 1, 0, 60},
    {"限额", "CashLimit", 1, 0, 40},       {"支票密码", "PsWd", 1, 0, -1},      {"备注", "Remark", 1, 0, -1},
};

// The upgrade's first change to the cheque book: the reminder column with its
// field-map and display rows. The display row names neither query nor account;
// the table's defaults put it into the register's one query.
std::vector<CSql> chequeBookReminderRows()
{
    return {
        CSql("INSERT INTO ChequeBook_FMap (OuterName, InnerName, CustomType, DigitNum) VALUES ('提醒期限', 'RemindDate', 3, 0)"),
        CSql("INSERT INTO ChequeBook_Qry (OuterName, IsDisp, DispOrder, ColWidth) VALUES ('提醒期限', 1, 13, 51)"),
    };
}

std::vector<CSql> chequeBookBase()
{
    std::vector<CSql> s{
        CSql(QStringLiteral("CREATE TABLE ChequeBook (%1, AcctID INTEGER, ChequeNo TEXT, RecvCo TEXT, Cash REAL, "
                            "Purpose TEXT, State TEXT, UseMan TEXT, PsWd TEXT, ChequeTempl TEXT, Remark TEXT, "
                            "UseDate DATETIME, VerifyDate DATETIME, CashLimit TEXT, RemindDate DATETIME)")
                 .arg(kCounterKey)),
        // Field map of the form of the record tables', except that DispOrder may
        // be empty: the reminder's row was added without one.
        CSql(QStringLiteral("CREATE TABLE ChequeBook_FMap (%1, OuterName TEXT NOT NULL UNIQUE, "
                            "InnerName TEXT NOT NULL UNIQUE, DispOrder INTEGER, IsRecording INTEGER NOT NULL DEFAULT 0, "
                            "CustomType INTEGER NOT NULL DEFAULT 1, DigitNum INTEGER NOT NULL DEFAULT 0)")
                 .arg(kCounterKey)),
        CSql(QStringLiteral("CREATE TABLE ChequeBook_Qry (%1, QueryName TEXT DEFAULT '默认查询', "
                            "Account TEXT DEFAULT '所有账户', OuterName TEXT, IsDisp INTEGER DEFAULT 1, "
                            "DispOrder INTEGER DEFAULT 0, ColWidth INTEGER DEFAULT -1)")
                 .arg(kCounterKey)),
    };
    int order = 0;
    for (const ChequeBookColumn& c : kChequeBookColumns) {
        ++order;
        const QString name = QString::fromUtf8(c.displayName);
        s.push_back(CSql("INSERT INTO ChequeBook_FMap (OuterName, InnerName, DispOrder, IsRecording, CustomType, "
                         "DigitNum) VALUES (?, ?, ?, 1, ?, ?)",
                         {name, QString::fromLatin1(c.column), order, c.customType, c.digitNum}));
        s.push_back(CSql("INSERT INTO ChequeBook_Qry (QueryName, Account, OuterName, IsDisp, DispOrder, ColWidth) "
                         "VALUES ('默认查询', '所有账户', ?, 1, ?, ?)",
                         {name, order, c.width}));
    }
    append(s, chequeBookReminderRows());
    return s;
}

// ---------------------------------------------------------------------------
// Cash and bank journal

QString yesNoColumn(const char* name)
{
    return QStringLiteral("%1 %2 NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(QString::fromLatin1(name), kSqlYesNo);
}

// The six settlement types every database starts with; 1 is the cash cheque,
// which a withdrawal's bank row takes.
const char* const kFirstSettlementTypes[] = {"现金支票", "转账支票", "银行汇票", "银行本票", "商业汇票", "委托收款"};
// Currencies by ID 0, 1, 2, ...: the account editor stores a list position.
const char* const kCurrencies[] = {"人民币", "美元", "欧元", "日元", "港币"};

std::vector<CSql> journalBase()
{
    std::vector<CSql> s{
        CSql(QStringLiteral("CREATE TABLE AccountBookInfo (%1, BookName TEXT, Description TEXT, "
                            "BookType INTEGER DEFAULT 0, MoneyType INTEGER DEFAULT 0, PreBalance REAL DEFAULT 0, "
                            "BankPreBalance REAL DEFAULT 0, PreDebit REAL DEFAULT 0, PreCredit REAL DEFAULT 0, "
                            "BankAccount TEXT, BankName TEXT, CompanyName TEXT, %2, %3, CreateDate DATETIME, "
                            "Creator TEXT, CloseOffDate DATETIME)")
                 .arg(kCounterKey, yesNoColumn("IsBasic"), yesNoColumn("UsedFlag"))),
        // The columns after CheckOffID are those the upgrade adds to older databases.
        CSql(QStringLiteral("CREATE TABLE BookOfAccount (%1, AccountBookID INTEGER, BookType INTEGER DEFAULT 0, "
                            "Date DATETIME, VoucherID TEXT, ChequeType INTEGER DEFAULT 0, ChequeID TEXT, Summary TEXT, "
                            "Money REAL DEFAULT 0, Operator TEXT, %2, CheckOffFlag INTEGER NOT NULL DEFAULT 0, "
                            "CheckOffID INTEGER NOT NULL DEFAULT 0, MoneyDirect INTEGER, Dept TEXT, OppCo TEXT, "
                            "Payee TEXT, Item TEXT, CFItem TEXT)")
                 .arg(kCounterKey, yesNoColumn("Audited"))),
        // Settlement types are numbered by the program (built-ins below 50), not by a counter.
        CSql(QStringLiteral("CREATE TABLE ChequeType (ID INTEGER PRIMARY KEY, Name TEXT, %1)").arg(yesNoColumn("BuildIn"))),
        CSql("CREATE TABLE CurrencyType (ID INTEGER PRIMARY KEY, Name TEXT)"),
    };
    int id = 0;
    for (const char* name : kFirstSettlementTypes)
        s.push_back(CSql("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, TRUE)", {++id, QString::fromUtf8(name)}));
    id = 0;
    for (const char* name : kCurrencies)
        s.push_back(CSql("INSERT INTO CurrencyType (ID, Name) VALUES (?, ?)", {id++, QString::fromUtf8(name)}));
    return s;
}

// The tables of the database as it is made, before the upgrade adds its own.
std::vector<CSql> baseStatements()
{
    std::vector<CSql> s = recordTablesBase();
    append(s, chequeBookBase());
    append(s, journalBase());
    return s;
}

const char* const kBaseTables[] = {
    "ChequeTblNames", "AcctChe",    "AcctChe_FMap",    "AcctChe_Qry",   "AcctChe_Cond",  "AcctChe_Sort",
    "ChequeBook",     "ChequeBook_FMap", "ChequeBook_Qry", "AccountBookInfo", "BookOfAccount", "ChequeType",
    "CurrencyType",
};

// ---------------------------------------------------------------------------
// The upgrade

const QString kUpgradeCaption = QStringLiteral("升级");

struct PresetTable {
    const char* name;
    const char* create;
    const char* message;
};

// The preset data tables the upgrade makes when missing, in step order.
const PresetTable kPresetTables[] = {
    {"UnitTable", "CREATE TABLE UnitTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, 对方单位 TEXT)", "对方单位表升级错误"},
    {"DeptTable", "CREATE TABLE DeptTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, 部门名称 TEXT)", "部门表升级错误"},
    {"OwnerTable", "CREATE TABLE OwnerTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, 姓名 TEXT, 所属部门 TEXT)",
     "报销人表升级错误"},
    {"ItemTable", "CREATE TABLE ItemTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名称 TEXT)", "项目名称表"},
    {"CashTable",
     "CREATE TABLE CashTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, 项目名称 TEXT, 项目分类 TEXT, 流动方向 TEXT, "
     "是否统计 INTEGER)",
     "资金性质表"},
};

// IndexTable's rows: display name and table, giving IDs 1 to 6.
const char* const kIndexRows[][2] = {
    {"对方单位表", "UnitTable"}, {"部门表", "DeptTable"},     {"报销人", "OwnerTable"},
    {"项目名称表", "ItemTable"}, {"资金性质表", "CashTable"}, {"摘要表", "AccountSummary"},
};

// Built-in settlement types that came with later versions, two per step.
struct SettlementTypePair {
    int firstId;
    const char* names[2];
};
const SettlementTypePair kSettlementTypeSteps[] = {
    {7, {"电汇凭证", "信汇凭证"}},
    {9, {"本票申请书", "汇票申请书"}},
};
// User-made settlement types live from here up.
constexpr int kFirstUserSettlementType = 50;

class SchemaUpgrade {
public:
    // interactive: failures are shown as message boxes; otherwise kept as text.
    SchemaUpgrade(CAdoDatabase& db, bool interactive) : m_db(db), m_interactive(interactive) {}

    bool Run();
    const QString& Error() const { return m_error; }

private:
    bool Fail(const QString& message);
    bool Single(const CSql& sql, const QString& message);
    bool Batch(const std::vector<CSql>& statements, const QString& message);
    bool CreateIfMissing(const QString& table, const CSql& create, const QString& message);
    bool CreateIndexTable();
    bool AddSettlementTypes(const SettlementTypePair& pair);

    CAdoDatabase& m_db;
    bool m_interactive;
    QString m_error;
};

bool SchemaUpgrade::Fail(const QString& message)
{
    if (m_interactive) {
        ShowMessage(message, kUpgradeCaption, MB_OK | MB_ICONERROR);
    } else {
        m_error = message;
        if (!m_db.GetLastError().isEmpty())
            m_error += '\n' + m_db.GetLastError();
    }
    return false;
}

// One statement; a failure shows the database's own text first.
bool SchemaUpgrade::Single(const CSql& sql, const QString& message)
{
    return m_db.Execute(sql, m_interactive) == 0 || Fail(message);
}

bool SchemaUpgrade::Batch(const std::vector<CSql>& statements, const QString& message)
{
    return m_db.ExecuteBatch(statements) == 0 || Fail(message);
}

bool SchemaUpgrade::CreateIfMissing(const QString& table, const CSql& create, const QString& message)
{
    return m_db.HasTable(table) || Single(create, message);
}

// The table and its six rows together: a table left without its rows would
// never be filled, since an existing table is not seeded again.
bool SchemaUpgrade::CreateIndexTable()
{
    CAdoDatabase::Transaction transaction(m_db);
    if (!transaction.IsActive())
        return Fail(QStringLiteral("索引表升级错误"));
    if (!Single("CREATE TABLE IndexTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, TableName TEXT)",
                QStringLiteral("索引表升级错误")))
        return false;
    std::vector<CSql> rows;
    for (const auto& row : kIndexRows)
        rows.push_back(CSql("INSERT INTO IndexTable (Name, TableName) VALUES (?, ?)",
                            {QString::fromUtf8(row[0]), QString::fromLatin1(row[1])}));
    if (!Batch(rows, QStringLiteral("索引表插入数据错误")))
        return false;
    return transaction.Commit() || Fail(QStringLiteral("索引表插入数据错误"));
}

// Puts the two built-in types at firstId and firstId + 1. User types that hold
// those numbers (anything between the older built-ins and 50) move above every
// existing number from 50 up, and the journal rows that use them follow. All
// in one transaction.
bool SchemaUpgrade::AddSettlementTypes(const SettlementTypePair& pair)
{
    const QString message = QStringLiteral("结算方式表升级错误");
    const int lastOlder = pair.firstId - 1;
    const QString nameA = m_db.QueryValue(CSql("SELECT Name FROM ChequeType WHERE ID = ?", {pair.firstId}));
    const QString nameB = m_db.QueryValue(CSql("SELECT Name FROM ChequeType WHERE ID = ?", {pair.firstId + 1}));
    const int largest = m_db.QueryValue("SELECT MAX(ID) FROM ChequeType").toInt();
    const bool endsBefore = largest == lastOlder;
    if (!endsBefore && nameA == QString::fromUtf8(pair.names[0]) && nameB == QString::fromUtf8(pair.names[1]))
        return true;

    CAdoDatabase::Transaction transaction(m_db);
    if (!transaction.IsActive())
        return Fail(message);
    if (!endsBefore) {
        std::vector<int> moving;
        {
            QSqlQuery query(m_db.GetConnection());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT ID FROM ChequeType WHERE ID > ? AND ID < ? ORDER BY ID ASC"));
            query.addBindValue(lastOlder);
            query.addBindValue(kFirstUserSettlementType);
            if (!query.exec())
                return Fail(message);
            while (query.next())
                moving.push_back(query.value(0).toInt());
        }
        int next = std::max(kFirstUserSettlementType, largest + 1);
        for (const int old : moving) {
            if (!Single(CSql("UPDATE BookOfAccount SET ChequeType = ? WHERE ChequeType = ?", {next, old}), message) ||
                !Single(CSql("UPDATE ChequeType SET ID = ? WHERE ID = ?", {next, old}), message))
                return false;
            ++next;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!Single(CSql("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, TRUE)",
                         {pair.firstId + i, QString::fromUtf8(pair.names[i])}),
                    message))
            return false;
    }
    return transaction.Commit() || Fail(message);
}

bool SchemaUpgrade::Run()
{
    // Device use per template. A failure is not the upgrade's: without the
    // table each template is simply asked about again.
    if (!m_db.HasTable(QStringLiteral("SetNotePwdMachine")))
        m_db.Execute("CREATE TABLE SetNotePwdMachine (NoteID TEXT NOT NULL, UseStatus TEXT NOT NULL, PRIMARY KEY (NoteID))");

    if (!m_db.HasRecords("SELECT ID FROM ChequeBook_FMap WHERE InnerName = 'RemindDate'")) {
        std::vector<CSql> reminder = chequeBookReminderRows();
        reminder.push_back(CSql("ALTER TABLE ChequeBook ADD COLUMN RemindDate DATETIME"));
        if (!Batch(reminder, QStringLiteral("支票簿升级错误")))
            return false;
    }

    if (m_db.HasColumn(QStringLiteral("AccountSummary"), QStringLiteral("Summary")) &&
        !Batch({CSql("ALTER TABLE AccountSummary ADD COLUMN 摘要 TEXT"), CSql("UPDATE AccountSummary SET 摘要 = Summary"),
                CSql("ALTER TABLE AccountSummary DROP COLUMN Summary")},
               QStringLiteral("日记账摘要表列名升级错误")))
        return false;

    if (!CreateIfMissing(QStringLiteral("AccountSummary"),
                         "CREATE TABLE AccountSummary (ID INTEGER PRIMARY KEY AUTOINCREMENT, 摘要 TEXT)",
                         QStringLiteral("日记账摘要表升级错误")))
        return false;

    if (!m_db.HasTable(QStringLiteral("IndexTable")) && !CreateIndexTable())
        return false;

    for (const PresetTable& t : kPresetTables) {
        if (!CreateIfMissing(QString::fromLatin1(t.name), CSql(t.create), QString::fromUtf8(t.message)))
            return false;
    }

    for (const SettlementTypePair& pair : kSettlementTypeSteps) {
        if (!AddSettlementTypes(pair))
            return false;
    }

    if (!m_db.HasColumn(QStringLiteral("BookOfAccount"), QStringLiteral("MoneyDirect")) &&
        !Batch({CSql("ALTER TABLE BookOfAccount ADD COLUMN MoneyDirect INTEGER"),
                CSql("UPDATE BookOfAccount SET MoneyDirect = 1 WHERE Money < 0"),
                CSql("UPDATE BookOfAccount SET MoneyDirect = 0 WHERE Money >= 0")},
               QStringLiteral("日记账升级错误")))
        return false;

    if (!m_db.HasColumn(QStringLiteral("BookOfAccount"), QStringLiteral("Dept"))) {
        std::vector<CSql> columns;
        for (const char* column : {"Dept", "OppCo", "Payee", "Item", "CFItem"})
            columns.push_back(CSql(QStringLiteral("ALTER TABLE BookOfAccount ADD COLUMN %1 TEXT").arg(QString::fromLatin1(column))));
        if (!Batch(columns, QStringLiteral("日记账升级错误2")))
            return false;
    }

    // The journal reads a book by day and sums its amounts before a day; this
    // index answers both without reading the table, and a query by voucher
    // number (the auditor's usual question) or a day's rows in voucher order
    // reads the table only for the rows it lists. Sets made before the
    // voucher number joined it get it rebuilt. Without it the journal is
    // only slower, so a failure is not the upgrade's.
    {
        QSqlQuery q(m_db.GetConnection());
        if (q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name='BookOfAccountByDay'")) &&
            q.next() && !q.value(0).toString().contains(QLatin1String("VoucherID"))) {
            q.finish();
            m_db.Execute("DROP INDEX BookOfAccountByDay");
        }
    }
    m_db.Execute("CREATE INDEX IF NOT EXISTS BookOfAccountByDay ON BookOfAccount "
                 "(AccountBookID, BookType, [Date], VoucherID, MoneyDirect, Money)");

    return CreateIfMissing(QStringLiteral("ChequeUseUnit"),
                           "CREATE TABLE ChequeUseUnit (ID TEXT NOT NULL PRIMARY KEY, Name TEXT)",
                           QStringLiteral("Quillam票据领用公司信息升级错误.."));
}

const char* const kUpgradeTables[] = {
    "SetNotePwdMachine", "AccountSummary", "IndexTable", "UnitTable", "DeptTable",
    "OwnerTable",        "ItemTable",      "CashTable",  "ChequeUseUnit",
};

// Every table and seed row on an empty, open database; the reason on failure.
QString buildSchema(CAdoDatabase& db)
{
    const QString failed = QStringLiteral("建立数据库表失败：");
    // One transaction: the file is written once, not once per statement.
    CAdoDatabase::Transaction transaction(db);
    if (!transaction.IsActive())
        return failed + db.GetConnection().lastError().text();
    for (const CSql& sql : baseStatements()) {
        if (db.Execute(sql) != 0)
            return failed + db.GetLastError();
    }
    SchemaUpgrade upgrade(db, false);
    if (!upgrade.Run())
        return failed + upgrade.Error();
    if (!transaction.Commit())
        return failed + db.GetConnection().lastError().text();
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------

QStringList FixedTableNames()
{
    QStringList names;
    for (const char* name : kBaseTables)
        names << QString::fromLatin1(name);
    for (const char* name : kUpgradeTables)
        names << QString::fromLatin1(name);
    return names;
}

const std::vector<RecordField>& FixedRecordFields()
{
    static const std::vector<RecordField> fields = [] {
        const QString no = QStringLiteral(" DEFAULT '否'");
        return std::vector<RecordField>{
            {QStringLiteral("已打印"), kSqlText + no, 1, 1, 0},
            // The moment the row is stored, in local time like every other date.
            {QStringLiteral("保存日期"), kSqlDateTime + QStringLiteral(" DEFAULT (datetime('now', 'localtime'))"), 1, 3, 0},
            {QStringLiteral("打印日期"), kSqlDateTime, 1, 3, 0},
            {QStringLiteral("已作废"), kSqlText + no, 1, 1, 0},
            {QStringLiteral("已记账"), kSqlText + no, 1, 1, 0},
            {QStringLiteral("备注"), kSqlText, 1, 1, 0},
        };
    }();
    return fields;
}

bool IsFixedRecordField(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const RecordField& field : FixedRecordFields()) {
        if (field.outerName == trimmed)
            return true;
    }
    return false;
}

std::vector<CSql> RecordTableStatements(const QString& recordTable, const std::vector<RecordField>& fields)
{
    return tableWithFieldMap(recordTable, kCounterKey, fields);
}

std::vector<CSql> RecordColumnStatements(const QString& recordTable, int dispOrder, const RecordField& field)
{
    return {
        fieldMapRow(recordTable + QStringLiteral("_FMap"), dispOrder, field),
        CSql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(CAdoDatabase::QuoteName(recordTable), columnName(dispOrder), field.sqlType)),
    };
}

std::vector<CSql> QueryTableStatements(const QString& recordTable)
{
    const QString table = recordTable + QStringLiteral("_Qry");
    return {
        CSql(QStringLiteral("CREATE TABLE %1 (%2, QueryName TEXT, UseWhere INTEGER DEFAULT 0, OuterName TEXT, "
                            "IsDisp INTEGER DEFAULT 1, DispOrder INTEGER DEFAULT 0, ColWidth INTEGER DEFAULT -1)")
                 .arg(CAdoDatabase::QuoteName(table), kCounterKey)),
        tenCounterSeed(table),
    };
}

std::vector<CSql> ConditionTableStatements(const QString& recordTable)
{
    const QString table = recordTable + QStringLiteral("_Cond");
    return {
        CSql(QStringLiteral("CREATE TABLE %1 (%2, UseWhere INTEGER DEFAULT 0, QueryName TEXT NOT NULL, "
                            "CondName TEXT NOT NULL, OuterName TEXT, Value1 TEXT, Value2 TEXT, Extend TEXT)")
                 .arg(CAdoDatabase::QuoteName(table), kCounterKey)),
        tenCounterSeed(table),
    };
}

std::vector<CSql> SortTableStatements(const QString& recordTable)
{
    const QString table = recordTable + QStringLiteral("_Sort");
    return {
        CSql(QStringLiteral("CREATE TABLE %1 (%2, QueryName TEXT, UseWhere INTEGER DEFAULT 0, SortItem TEXT, "
                            "OuterName TEXT, Rule TEXT DEFAULT '升序')")
                 .arg(CAdoDatabase::QuoteName(table), kCounterKey)),
        tenCounterSeed(table),
    };
}

std::vector<CSql> AccountBillsTableStatements(const QString& accountName)
{
    const QString table = QStringLiteral("AcctChe_") + accountName;
    return {
        CSql(QStringLiteral("CREATE TABLE %1 (%2, ChequeName TEXT NOT NULL UNIQUE)")
                 .arg(CAdoDatabase::QuoteName(table), kCounterKey)),
        tenCounterSeed(table),
    };
}

std::vector<CSql> ChequeBookFilterTableStatements()
{
    return {
        CSql(QStringLiteral("CREATE TABLE %1 (%2, AcctID INTEGER DEFAULT -1, QueryName TEXT DEFAULT '默认查询', "
                            "InnerName TEXT, IsUse INTEGER DEFAULT 0, Value1 TEXT, Value2 TEXT)")
                 .arg(kChequeBookFilterTable, kCounterKey)),
        tenCounterSeed(kChequeBookFilterTable),
    };
}

int UpgradeAccountSetDatabase(CAdoDatabase& db)
{
    if (!db.Open())
        return 0;
    return SchemaUpgrade(db, true).Run() ? 1 : 0;
}

bool CreateAccountSetDatabase(const QString& path, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("找不到文件夹 %1").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.exists() && (!target.isFile() || target.size() > 0))
        return fail(QStringLiteral("数据库文件 %1 已经存在").arg(QDir::toNativeSeparators(path)));

    // Built beside the target under another name and moved into place only
    // when complete, so a failure never leaves a half-made database behind.
    QString building;
    {
        QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!file.open())
            return fail(QStringLiteral("无法创建数据库文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        file.setAutoRemove(false);
        building = file.fileName();
    }
    QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    auto abandon = [&](const QString& text) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        return fail(text);
    };

    QString failure;
    {
        CAdoDatabase db;
        db.SetDatabasePath(building);
        if (!db.Open())
            return abandon(QStringLiteral("无法打开新建的数据库文件 %1").arg(QDir::toNativeSeparators(building)));
        failure = buildSchema(db);
        db.Close();
    }
    if (!failure.isEmpty())
        return abandon(failure);

    if (target.exists() && !QFile::remove(path))
        return abandon(QStringLiteral("无法替换空的数据库文件 %1").arg(QDir::toNativeSeparators(path)));
    if (!QFile::rename(building, path))
        return abandon(QStringLiteral("无法创建数据库文件 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}
