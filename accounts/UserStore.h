#pragma once
// The users file UserInfo.ini in the system folder (one section per system
// user: Name and Password) and the administrator's password. Every call reads
// or writes the file anew; nothing is cached and no handle stays open.
//
// Passwords are never stored as text: a stored value is an Argon2id verifier
// ("$argon2id$..."). A value without that mark is a plain password of an
// older installation: it is still accepted by comparison and is replaced by
// a verifier the next time that password is set.
//
// System users' passwords match without regard to the case of the Latin
// letters A to Z (the verifier is made over the password with them folded to
// upper case); the administrator's password matches exactly.

#include <QString>
#include <QStringList>

inline const QString kAdministratorName = QStringLiteral("管理员");
inline const QString kUsersFileName = QStringLiteral("UserInfo.ini");
// The administrator's verifier, beside the users file (shared by every
// desktop user of the computer, like the users file).
inline const QString kAdministratorFileName = QStringLiteral("Administrator.ini");
inline constexpr int kAdministratorRights = 4095;

// One user as the dialogs pass it.
struct CUserEntry {
    QString Name;
    QString Password;  // the stored value: a verifier, or a plain value of an older installation
};

QString UsersFilePath();
QString AdministratorFilePath();

// The section names of the users file in file order; empty when the file is
// missing or unreadable.
QStringList ListSystemUsers();
// True when the users file has a section of that name (Latin letters without case).
bool IsSystemUser(const QString& name);
// Name and Password of the user's section (empty texts when missing).
CUserEntry ReadUserEntry(const QString& name);

// Writes Name and the verifier of password into the user's section (creating
// it at the end when new). False when the file could not be written.
bool WriteUser(const QString& name, const QString& password);
// Writes only the Password key (the verifier of password).
bool WriteUserPassword(const QString& name, const QString& password);
// Removes the user's section. False when the file could not be written.
bool RemoveUser(const QString& name);

// The verifier of a password (a fresh random salt each time); empty only when
// the hashing itself failed (out of memory).
QString MakePasswordVerifier(const QString& password);
// True when the stored value carries the verifier's mark.
bool IsPasswordVerifier(const QString& stored);
// Matches an entered password against a stored value (verifier or legacy
// plain text). foldLatinCase: the system users' rule.
bool PasswordMatches(const QString& entered, const QString& stored, bool foldLatinCase);
// A system user's password against his stored value.
bool UserPasswordMatches(const QString& entered, const QString& stored);

// The administrator's stored value: the file beside the users file, else the
// per-user setting "Init" of older installations; empty means no password.
QString ReadAdministratorPassword();
bool AdministratorPasswordMatches(const QString& entered);
// Stores the verifier of the administrator's new password. False on a failed write.
bool WriteAdministratorPassword(const QString& password);
// True when the administrator has no password yet (nothing stored, or an empty plain value).
bool AdministratorPasswordIsEmpty();
