#pragma once
// Where the current account set keeps its files, who is logged in and what he
// may do. Everything is read from the application object's login state and
// the program folder on each call; nothing is cached.
//
// Layout below the program folder:
//   帐套/<account set>/            the current account set (帐套 alone while none is chosen)
//   帐套/<account set>/记录/DATA.db its database
//   帐套/<account set>/setting.ini its settings (accounting period and more)

#include <QString>

inline const QString kAccountSetRootFolder = QStringLiteral("帐套");
inline const QString kRecordsFolder = QStringLiteral("记录");
inline const QString kDatabaseFileName = QStringLiteral("DATA.db");
inline const QString kAccountSetSettingsFile = QStringLiteral("setting.ini");

// Rights bits of the logged-in user (CChequeApp::m_nRights).
enum UserRight : int {
    RIGHT_TEMPLATE_DESIGN = 1,
    RIGHT_PRINT = 2,
    RIGHT_CHEQUE_BOOKS = 4,
    RIGHT_QUERY = 8,
    RIGHT_BOOKKEEPING = 16,
    RIGHT_BOOKKEEPING_ADVANCED = 32,  // granted together with RIGHT_BOOKKEEPING
    RIGHT_QUERY_ADVANCED = 64,        // granted together with RIGHT_QUERY
    RIGHT_ADMINISTRATION = 2048,      // account sets and users
};
// Every right; the administrator holds them all.
inline constexpr int kAllRights = 4095;

// The program folder, the root of every other path.
QString GetAppFolder();
// "帐套", followed by "/<name>" once an account set is chosen; relative to the program folder.
QString GetAccountSetDir();
// The current account set's folder (the 帐套 folder while none is chosen).
QString GetAccountSetPath();
// The current account set's database file.
QString GetDatabasePath();

QString GetAccountSetName();
QString GetLoginUserName();

// The requested bits that the logged-in user holds: non-zero when at least
// one of them is granted.
int HasRight(int mask);

// A template file's title: the name after the last "/" or "\", without a
// final ".che" in any letter case.
QString GetTemplateTitle(const QString& filePath);

// True when the path names an existing file (not a folder).
bool FileExists(const QString& path);
