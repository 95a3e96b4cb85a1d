#pragma once
// Names that come from data or from a user and end up as a file name or an
// ini section (a list name, an outside account file, an outside account-set
// id in a database name) are held to a small set of characters, so that no
// name can reach another folder, hide itself or split an ini line.

#include <QString>

// At most this many characters.
inline constexpr int kMaxSafeNameChars = 100;

// True when the name is not empty, not longer than kMaxSafeNameChars, does
// not start with "." or a space, does not end with a space, and holds only
// letters and digits of any script, spaces and the signs _ - . ( ) （ ）.
bool IsSafeName(const QString& name);
