#pragma once
// The account set's database schema, in one place: every fixed table with its
// seed rows, the tables made at run time per template or account (their
// statements only), the creation of a new account set's database and the
// schema upgrade that brings an older database up to date.
//
// Column conventions (SQLite here, where the tables were once Jet's):
// - Counter keys are INTEGER PRIMARY KEY AUTOINCREMENT, so a number is never
//   handed out twice; a counter that starts at 10 gets its sqlite_sequence
//   row set to 9 when its table is made.
// - Texts are TEXT. Jet's widths are not declared (SQLite would not hold to
//   them); only the width a caller relies on being refused is checked.
// - Numbers of money are REAL, whole numbers INTEGER.
// - Dates are DATETIME columns holding text: "yyyy-MM-dd" for journal dates,
//   "yyyy-MM-dd HH:mm:ss" where the time of day counts. Text in that form
//   orders and compares as the dates do.
// - Jet yes/no columns (ChequeType.BuildIn, AccountBookInfo.IsBasic and
//   UsedFlag, BookOfAccount.Audited) are BOOLEAN columns holding 1 or 0,
//   never null and checked, so that "=TRUE" and "=FALSE" (SQLite's 1 and 0)
//   find every row. Columns that hold the words '是' and '否' (record tables)
//   stay TEXT.

#include "core/CAdoDatabase.h"

#include <QString>
#include <QStringList>

#include <vector>

inline const QString kSqlText = QStringLiteral("TEXT");
inline const QString kSqlInteger = QStringLiteral("INTEGER");
inline const QString kSqlReal = QStringLiteral("REAL");
inline const QString kSqlDateTime = QStringLiteral("DATETIME");
inline const QString kSqlYesNo = QStringLiteral("BOOLEAN");

// Creates a new account-set database file at path (its folder must exist) with
// every table and the seed rows; refuses an existing non-empty file. false +
// error text on failure (the partial file removed).
bool CreateAccountSetDatabase(const QString& path, QString* error = nullptr);

// The schema upgrade on an open database: 1 when every step is done or not
// needed, 0 when the database did not open or a step failed (message boxes
// caption "升级", error icon, through ShowMessage). Each step tests first and
// runs in one transaction, so a failed step leaves nothing behind and the
// next start resumes at it.
int UpgradeAccountSetDatabase(CAdoDatabase& db);

// Every fixed table of a new account set's database, in creation order.
QStringList FixedTableNames();

// One field of a template's record table: its column Col<DispOrder> and its
// field-map row.
struct RecordField {
    QString outerName;
    QString sqlType;  // column type with its default, as written after the column name
    int isRecording = 0;
    int customType = 1;  // 1 text, 2 number, 3 date, 4 money
    int digitNum = 0;
};

// Column types of record fields by kind.
inline const QString kRecordNumberType = kSqlReal;
inline const QString kRecordTextType = kSqlText;
inline const QString kRecordDateType = kSqlDateTime;

// The six fields every record table starts with, in DispOrder 1 to 6.
const std::vector<RecordField>& FixedRecordFields();
// Whether a name is one of those six (已打印, 保存日期, 打印日期, 已作废, 已记账,
// 备注): a part may not bear it, as its field would clash in the field map.
bool IsFixedRecordField(const QString& name);

// Statements that make a template's record table (ID and Col1..Coln) and its
// field map (<table>_FMap, IDs from 10) with one row per field, DispOrder 1..n.
// Run them in one transaction.
std::vector<CSql> RecordTableStatements(const QString& recordTable, const std::vector<RecordField>& fields);
// Statements that add one field to a record table as Col<dispOrder>. A field
// with a default that is not a constant cannot be added this way (SQLite).
std::vector<CSql> RecordColumnStatements(const QString& recordTable, int dispOrder, const RecordField& field);

// The companion tables of a record table: <table>_Qry, _Cond and _Sort.
std::vector<CSql> QueryTableStatements(const QString& recordTable);
std::vector<CSql> ConditionTableStatements(const QString& recordTable);
std::vector<CSql> SortTableStatements(const QString& recordTable);

// An account's bill list, the table "AcctChe_" + account name.
std::vector<CSql> AccountBillsTableStatements(const QString& accountName);

// The cheque book's saved filters, ChequeBookQry_Cond, made when first needed.
inline const QString kChequeBookFilterTable = QStringLiteral("ChequeBookQry_Cond");
std::vector<CSql> ChequeBookFilterTableStatements();
