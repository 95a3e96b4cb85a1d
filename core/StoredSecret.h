#pragma once
// Passwords that settings files must keep (server logins) are stored
// protected: encrypted and authenticated with libsodium's secretbox under a
// key of this desktop user, kept in the system folder in a file only its
// owner may read (mode 0600), made on first use. The key never leaves that
// file and this module; nothing here logs a value.
//
// A protected value is the mark followed by the base64 of nonce and box.
// A value without the mark is a plain value of an older installation: it is
// read as it stands, and the next write of it stores it protected. An empty
// password is stored empty: there is nothing to hide.

#include <QString>

#include <optional>

inline const QString kStoredSecretKeyFile = QStringLiteral("StoredSecret.key");
inline const QString kProtectedSecretMark = QStringLiteral("$vxbox1$");

// The key file's path in the system folder.
QString StoredSecretKeyPath();

// True when the stored value carries the mark of a protected value.
bool IsProtectedSecret(const QString& stored);

// The stored form of a password; nothing when the key file cannot be made
// or read (the caller must then store nothing rather than the plain text).
std::optional<QString> ProtectSecret(const QString& plain);

// The password a stored value holds: a plain value as it stands, a protected
// one decrypted; nothing when a protected value is damaged, was made under
// another key, or the key file cannot be read.
std::optional<QString> UnprotectSecret(const QString& stored);
