#pragma once
// Opening the link to an outside accounting database at start-up, from the
// current account set's UpLink.ini. The application object calls
// ConnectExternalDatabase with theLinkDatabase.
//
// The outside system "金蝶KIS标准版" keeps its accounts in Jet files, opened
// through ODBC with an MDB driver. Its settings are the installation's, in
// KisLink.ini in the program folder, section KisLink:
//   DataFolder        the folder of its account files (default empty)
//   Driver            the ODBC driver that reads Jet files (default "MDBTools";
//                     names that are not ASCII need its Unicode build,
//                     given by its library path: .../odbc/libmdbodbcW.so)
//   WorkgroupUser     the workgroup account's user (default "morningstar")
//   WorkgroupPassword its password (default "qatremolinduvx"; may be stored
//                     protected like the server passwords)

#include <QString>

class CSqlServerConnection;

inline const QString kNoLinkSystem = QStringLiteral("（无）");
inline const QString kKisSystem = QStringLiteral("金蝶KIS标准版");
inline const QString kKisLinkIniFile = QStringLiteral("KisLink.ini");

struct KisLinkSettings {
    QString DataFolder;
    QString Driver = QStringLiteral("MDBTools");
    QString WorkgroupUser = QStringLiteral("morningstar");
    QString WorkgroupPassword = QStringLiteral("qatremolinduvx");
};

QString KisLinkIniPath();
KisLinkSettings ReadKisLinkSettings();

// False only when the SQL Server link of UpLink.ini fails to open (after its
// own message); no link configured, or the Jet-file system, gives true.
bool ConnectExternalDatabase(CSqlServerConnection& link);

// Opens the Jet account file accountFile of the outside system's data folder
// as the link. A failure shows only the connection's own message.
void ConnectKisDatabase(CSqlServerConnection& link, const QString& accountFile);

// The ODBC connection string of ConnectKisDatabase, without the login; the
// MDB driver reads its values without ODBC's braces, so a path holding ";",
// "{" or "}" (or spaces at its ends) gives an empty text.
QString KisConnectionString(const KisLinkSettings& settings, const QString& accountFile);
