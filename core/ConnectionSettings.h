#pragma once
// The settings files of the server connections, read anew on each call:
// - server.ini in the program folder, section Server: the template server;
// - UpLink.ini in the account set's folder, section UpLink: the link to an
//   outside accounting database;
// - Host.ini in the program folder, section Host: this computer's site name.
// Passwords are stored protected (core/StoredSecret.h); a plain value of an
// older installation is read as it stands and stored protected at the next
// write. A stored password that can no longer be decrypted reads as empty,
// so the server refuses the login and the user enters it again.

#include <QString>

class CSqlServerConnection;

inline const QString kServerIniFile = QStringLiteral("server.ini");
inline const QString kUpLinkIniFile = QStringLiteral("UpLink.ini");
inline const QString kHostIniFile = QStringLiteral("Host.ini");

// The template server's database; the network configuration always writes it.
inline const QString kNoteServerDatabase = QStringLiteral("vellix5");

// server.ini, section Server.
struct ServerSettings {
    QString dbserver = QStringLiteral("(local)");
    QString dbname = kNoteServerDatabase;
    QString dbuser = QStringLiteral("sa");
    QString dbpw;                       // the password in plain text
    QString driver = QStringLiteral("FreeTDS");  // "QPSQL", or the ODBC driver of a SQL Server
};

// UpLink.ini, section UpLink.
struct UpLinkSettings {
    QString SysName;   // outside system; "（无）" or empty: no link
    QString DBServer;
    QString DBName;
    QString DBUser;
    QString DBPW;      // the password in plain text
    QString ZhangTao;  // account file name of the Jet-file system
    // How the server is reached (read only; no dialog writes it): "QPSQL",
    // "QSQLITE" or the ODBC driver of a SQL Server, FreeTDS by default.
    QString Driver = QStringLiteral("FreeTDS");
};

// Host.ini, section Host.
struct HostSettings {
    QString HostName;
    int SynMode = 0;   // 0 "实时", 1 "异步"
};

QString ServerIniPath();
QString HostIniPath();
QString UpLinkIniPath(const QString& accountSetFolder);

ServerSettings ReadServerSettings();
// Writes dbserver, dbuser, the protected dbpw and dbname "vellix5"; the
// driver key is left as it is. False when the password cannot be protected
// (then nothing is written) or the file cannot be written.
bool WriteNoteServerSettings(const QString& server, const QString& login, const QString& password);

UpLinkSettings ReadUpLinkSettings(const QString& accountSetFolder);
// Writes the six keys, DBPW protected; Driver is left as it is. False as for WriteNoteServerSettings.
bool WriteUpLinkSettings(const QString& accountSetFolder, const UpLinkSettings& settings);

HostSettings ReadHostSettings();
bool WriteHostSettings(const HostSettings& settings);

// The name by which this computer is known on the template server: HostName
// of Host.ini, else the computer's network name (empty when it has none).
QString GetLocalHostName();

// Opens the connection on the template server of server.ini.
bool OpenNoteServer(CSqlServerConnection& connection);

// A stored password as plain text: protected values decrypted, plain values
// of older installations as they stand, a value that cannot be decrypted as
// empty; cut to maxChars like the other values of its file.
QString ReadStoredPassword(const QString& file, const QString& section, const QString& key, int maxChars);
// Stores a password protected. False when it cannot be protected or written.
bool WriteStoredPassword(const QString& file, const QString& section, const QString& key, const QString& password);
