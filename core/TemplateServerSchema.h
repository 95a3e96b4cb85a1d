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
//
// Rights on the server. The client's own check of the upload right (the
// administrator right, or a NoteLogonInfo row with "上传模板") only decides
// what the program offers; the server enforces who may write. Each user (or
// each computer) logs in with a login of its own in server.ini, and that
// login is a member of one of two roles that hold the only rights it needs:
// - vellix_template_reader: SELECT on NoteTemplet and NoteLogonInfo; enough
//   to list and download templates;
// - vellix_template_uploader: the same, and INSERT and UPDATE on NoteTemplet
//   (its ID is an identity column, so no grant on a sequence is needed).
// Nobody but the tables' owner may DELETE rows or change NoteLogonInfo. The
// server's administrator runs TemplateServerRoles...() once, as the tables'
// owner with the right to create roles, and GrantTemplateServerRight...()
// for each login. An upload by a reader login is refused by the server with
// "permission denied" (SQLSTATE 42501; SQL Server error 229), reported to the
// user as such, and nothing is written.
//
// PostgreSQL, as statements:
//   CREATE ROLE vellix_template_reader NOLOGIN;
//   CREATE ROLE vellix_template_uploader NOLOGIN;
//   GRANT SELECT ON NoteTemplet, NoteLogonInfo TO vellix_template_reader;
//   GRANT SELECT, INSERT, UPDATE ON NoteTemplet TO vellix_template_uploader;
//   GRANT SELECT ON NoteLogonInfo TO vellix_template_uploader;
//   GRANT vellix_template_reader TO "<login>";      -- or the uploader role
// SQL Server, in the template database:
//   CREATE ROLE [vellix_template_reader];
//   CREATE ROLE [vellix_template_uploader];
//   GRANT SELECT ON NoteTemplet TO [vellix_template_reader];
//   GRANT SELECT ON NoteLogonInfo TO [vellix_template_reader];
//   GRANT SELECT, INSERT, UPDATE ON NoteTemplet TO [vellix_template_uploader];
//   GRANT SELECT ON NoteLogonInfo TO [vellix_template_uploader];
//   ALTER ROLE [vellix_template_reader] ADD MEMBER [<database user>];

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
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

// The two roles of the template server.
inline const QString kTemplateReaderRole = QStringLiteral("vellix_template_reader");
inline const QString kTemplateUploaderRole = QStringLiteral("vellix_template_uploader");

enum class TemplateServerRight { Download, Upload };

// The statements that create both roles where missing and grant them their
// rights on the tables (which must exist), for each server kind.
QStringList TemplateServerRolesPostgres();
QStringList TemplateServerRolesSqlServer();
// The statement that makes a login (a database user on SQL Server) a member
// of the role of the right. The name is quoted as an identifier.
QStringList GrantTemplateServerRightPostgres(const QString& login, TemplateServerRight right);
QStringList GrantTemplateServerRightSqlServer(const QString& user, TemplateServerRight right);
// Runs the statements on the open connection, all or nothing.
bool CreateTemplateServerRoles(QSqlDatabase db, QString* error = nullptr);
bool GrantTemplateServerRight(QSqlDatabase db, const QString& login, TemplateServerRight right,
                              QString* error = nullptr);

// True when the server refused a statement for want of a right.
bool IsPermissionDenied(const QSqlError& error);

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
// on success; nothing (the reason in error) on failure; refused is set when
// the server refused the write for want of a right.
std::optional<int> WriteTemplateRow(QSqlDatabase db, const NoteTemplateRow& row, QString* error = nullptr,
                                    bool* refused = nullptr);

// The row with this ID; nothing when there is none or the query fails.
std::optional<NoteTemplateRow> ReadTemplateRow(QSqlDatabase db, int id, QString* error = nullptr);
