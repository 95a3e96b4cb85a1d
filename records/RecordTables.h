#pragma once
// The record tables of the bill templates in the account set's database
// (theDatabase): the registry ChequeTblNames that maps a template's name to
// its record table Cheque<ID>, the record table with one row per printed or
// saved bill, and its field map <table>_FMap that says which column Col<n>
// holds which field of the template, of which kind and whether it is
// recorded. Free functions: the name helpers touch no database; the lookups
// give an empty text or 0 when the database cannot be opened or no row
// matches; the creating operations return 1 on success and 0 on failure and
// leave the database as it was when they fail.
//
// Every name or value taken from a template or a user is bound as a
// parameter; table names are quoted, column names are the program's own.

#include <QString>

class CDesignObject;

// --- names (no database) -------------------------------------------------------

// The template name of a template path: the file name (after the last "/" or
// "\"), without a trailing ".che" in any letter case.
QString GetTemplateName(const QString& path);
QString GetTblNamesTableName();
QString GetFieldMapTableName(const QString& table);
QString GetQueryTableName(const QString& table);
QString GetConditionTableName(const QString& table);
QString GetSortTableName(const QString& table);
QString AppendNumSuffix(const QString& name);
QString AppendStrSuffix(const QString& name);
QString GetNumberColumnType();
QString GetTextColumnType();

// A part's single column by its kind: column type (empty for kinds without
// columns), kind (1 text, 2 number, 3 date), decimals and record flag. An edit
// box answers for its text column here; its two columns are asked below.
QString GetFieldSqlType(const CDesignObject& part);
int GetFieldCustomType(const CDesignObject& part);
// Edit box: its decimals when numeric, else 0; amount box and spaced edit box:
// 2 when the lowest column is 分, 1 when it is 角, else 0; other kinds 0.
int GetFieldDigitNum(const CDesignObject& part);
int IsFieldRecorded(const CDesignObject& part);
// For an edit box: whether its "_num" or its "_str" column is the recorded
// one; 0 for every other kind.
int IsNumberColumnRecorded(const CDesignObject& part);
int IsTextColumnRecorded(const CDesignObject& part);

// True for a column name of the program's own, "Col" and a number: the only
// record-table column names that are written into statements.
bool IsRecordColumnName(const QString& column);

// --- lookups -----------------------------------------------------------------------

// 1 when the registry holds name as a template name or as a record-table name.
int IsTemplateRegistered(const QString& name);
// The record table of the template of path (the first registry row of its name).
QString GetRecordTableName(const QString& path);
// 1 when the table exists; "数据库连接失败" when the database cannot be opened.
int TableExists(const QString& table);
QString GetFieldInnerName(const QString& fieldMap, const QString& outerName);
int GetFieldCustomTypeByName(const QString& fieldMap, const QString& outerName);
int GetFieldDigitNumByName(const QString& fieldMap, const QString& outerName);

// --- creation and change -------------------------------------------------------------

// Registers the template of path and creates its record table and field map
// with the six fixed fields, in one transaction. A template that is already
// registered is refused (0): it keeps its one set of tables.
int CreateRecordTables(const QString& path);
// The same for the template open in the bill view, followed by the columns
// of all its parts, in one transaction. Refuses, with a message, a path of
// another template; a registered template keeps its tables and gives 1.
int CreateCurrentTemplateTables(const QString& path);
// Adds the columns of one part to the registered template of path (an edit
// box two, labels, pictures, rectangles, lines and seals none).
int AddRecordField(const QString& path, const CDesignObject& part);
// Adds one field as the column after the largest in the field map. sqlType is
// one of the record column types (number, text, date).
int AddRecordColumn(const QString& table, const QString& fieldMap, const QString& outerName,
                    const QString& sqlType, int isRecording, int customType, int digitNum);
// Renames the registry rows of oldName; 0 only when the statement fails.
int RenameTemplateRecord(const QString& oldName, const QString& newName);
// Removes the record tables of the template of path: its registry row, the
// record table and the field map in one transaction (0 and nothing changed
// when one of them fails or the template is not registered), then the saved
// query, condition and sort tables where they exist, each failure shown and
// passed over.
int DropTemplateTables(const QString& path);
