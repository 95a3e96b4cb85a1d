#pragma once
// Which system users may open an account set, and with which rights: the keys
// Users (names joined by ",") and Levels (their rights masks in decimal, same
// order) of the set's section in its ZTInfo.ini. The login and the account
// set's users dialog both read and write them through these helpers.

#include "core/Paths.h"

#include <QList>
#include <QString>
#include <QStringList>

inline const QString kUsersKey = QStringLiteral("Users");
inline const QString kLevelsKey = QStringLiteral("Levels");
inline const QChar kUserListSeparator = QLatin1Char(',');

// How many characters of each value the readers take, as their fixed buffers did.
inline constexpr int kLoginUserListChars = 599;
inline constexpr int kRightsDialogUserListChars = 1023;

struct AccountSetUser {
    QString name;
    int rights = 0;
};

// Users and Levels of the set's section in its ZTInfo.ini, paired by
// position: a missing Levels entry counts 0, and so does one that does not
// start with a number. maxChars cuts each raw value first. Empty names
// (",," or an empty value) are nobody and are left out. A missing or
// unreadable file gives an empty list.
QList<AccountSetUser> ReadAccountSetUserList(const QString& accountSet, int maxChars);

// Writes Users and Levels together (one replacement of the file, so the two
// lists never fall out of step). False on a failed write, and without writing
// when a name is empty or holds "," (it would read back as other users).
bool WriteAccountSetUserList(const QString& accountSet, const QList<AccountSetUser>& users);

// A name that can stand in a set's Users list: not empty, no ",".
bool FitsAccountSetUserList(const QString& name);

// Takes a user out of every account set's Users and Levels (names compared
// without the case of Latin letters), so that nobody later given the same
// name inherits his rights. The names of the sets whose file could not be
// written; empty when all went well.
QStringList RemoveUserFromAccountSets(const QString& userName);

// The rights dialog's columns of one user.
enum RightsLevel : int { LevelNone = 0, LevelNormal = 1, LevelAdvanced = 2 };

struct RightsColumns {
    bool design = false;       // 模板设计
    bool print = false;        // 票据打印
    bool chequeBooks = false;  // 支票管理
    int query = LevelNone;     // 票据查询: 无 / 普通 / 高级
    int bookkeeping = LevelNone;  // 账务处理: 无 / 普通 / 高级

    bool operator==(const RightsColumns&) const = default;
};

// What each level of the two level columns grants.
inline constexpr int kMaskQueryNormal = RIGHT_QUERY;
inline constexpr int kMaskQueryAdvanced = RIGHT_QUERY | RIGHT_QUERY_ADVANCED;
inline constexpr int kMaskBookkeepingNormal = RIGHT_BOOKKEEPING;
inline constexpr int kMaskBookkeepingAdvanced = RIGHT_BOOKKEEPING | RIGHT_BOOKKEEPING_ADVANCED;

// What the dialog shows for a stored mask: 票据查询 is 高级 only with both of
// its bits, 账务处理 is 高级 with its advanced bit alone.
RightsColumns ColumnsFromMask(int mask);
// The mask the dialog stores for its columns.
int MaskFromColumns(const RightsColumns& columns);

// The texts of the two level columns' drop-down lists, in level order.
QStringList RightsLevelTexts();
// The level of a drop-down text: exactly "普通" or "高级", anything else 无.
int RightsLevelFromText(const QString& text);
QString RightsLevelText(int level);
