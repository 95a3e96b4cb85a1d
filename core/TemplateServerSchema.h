#pragma once
// The template server's tables and one template row.
//
// NoteTemplet keeps the shared templates: ID (assigned by the server),
// TmpName, AcctName, TmpData (the template file's bytes), UpdateDate and
// UpdateHost (may be NULL); one row per template name and account set.
// NoteLogonInfo (ID, AcctName, LogonName, PurView) lists who may upload; its
// rows are kept by the server's administrators.
//
// Names are written unquoted, so the same statements run on SQL Server and on
// PostgreSQL (which keeps them in lower case; QtSql finds record fields
// without regard to case). Every value is a bound parameter.

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The statements that create the tables where missing, for each server kind.
QStringList TemplateServerTablesPostgres();
QStringList TemplateServerTablesSqlServer();

// Creates the tables missing on the open connection (PostgreSQL through
// QPSQL, else SQL Server). False with the reason in error on failure; the
// tables are then as they were.
bool CreateTemplateServerTables(QSqlDatabase db, QString* error = nullptr);

struct NoteTemplateRow {
    int ID = 0;
    QString TmpName;
    QString AcctName;
    QByteArray TmpData;
    QDateTime UpdateDate;
    QString UpdateHost;   // a null text stands for NULL
};

// Stores the row of (TmpName, AcctName): a new row when there is none, else
// that row's TmpData, UpdateDate and UpdateHost. All or nothing. The row's ID
// on success; nothing (the reason in error) on failure.
std::optional<int> WriteTemplateRow(QSqlDatabase db, const NoteTemplateRow& row, QString* error = nullptr);

// The row with this ID; nothing when there is none or the query fails.
std::optional<NoteTemplateRow> ReadTemplateRow(QSqlDatabase db, int id, QString* error = nullptr);
