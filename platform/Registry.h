#pragma once
// The per-user settings store, under the organisation "Brindle" and the
// application "HollenQuillam". Sub-keys are groups: the key "帐套\name" is
// the group "帐套/name".

#include <QSettings>

#include <memory>

inline constexpr const char* kRegistryOrganization = "Brindle";
inline constexpr const char* kRegistryApplication = "HollenQuillam";

// A settings object on the application key, in the native format of the system.
std::unique_ptr<QSettings> OpenRegistry();

// "帐套\name\常用票据" -> "帐套/name/常用票据".
QString RegistryGroup(const QString& windowsSubKey);
