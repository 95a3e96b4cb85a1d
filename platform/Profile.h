#pragma once
// Settings files in the classic "[section] key=value" profile format, with the
// semantics the program's settings rely on:
// - section and key names are compared without regard to case;
// - a missing key gives the default, a key with an empty value gives "";
// - lines starting with ";" are comments;
// - values are trimmed of blanks, and one pair of matching quotes around a
//   value is removed;
// - an update changes the one line in place and keeps every other line,
//   comment and blank line of the file; a new key goes at the end of its
//   section, a new section at the end of the file;
// - text is GB18030 on disk; every write replaces the file atomically.
// Each call reads the file anew: nothing is cached, so two copies of the
// program see each other's changes.

#include <QString>
#include <QStringList>

#include <utility>

namespace Profile {

// The value of key in section, or def (without trailing blanks) when the file,
// section or key is missing. Names are trimmed; an empty name finds nothing.
// maxChars >= 0 cuts the result to that many characters, as a fixed buffer did.
QString GetString(const QString& file, const QString& section, const QString& key,
                  const QString& def = QString(), int maxChars = -1);

// The value read as a decimal integer: optional blanks, an optional sign, then
// digits up to the first non-digit; def when the key is missing or its value
// empty; 0 when the value does not start with a number.
int GetInt(const QString& file, const QString& section, const QString& key, int def);

// True when the key exists in the section (even with an empty value).
bool HasKey(const QString& file, const QString& section, const QString& key);

// Writes key=value, creating the file, the section or the key when missing.
// Returns false when the file cannot be written, and writes nothing when a
// name is empty, a key name holds "=" or starts with "[" or ";", or any text
// holds a line break (it would split the line into other keys).
bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value);
bool WriteInt(const QString& file, const QString& section, const QString& key, int value);
// Writes several keys of one section in a single replacement of the file, so
// values that belong together are never stored half updated. Writes nothing
// when any name or value would be refused by WriteString.
bool WriteStrings(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& entries);

// Removes one key, or a whole section with its keys, comments and blank lines.
// Deleting what is not there succeeds without touching the file.
bool DeleteKey(const QString& file, const QString& section, const QString& key);
bool DeleteSection(const QString& file, const QString& section);

// The section names in file order (as written in the file); a name repeated
// in another letter case is listed once.
QStringList SectionNames(const QString& file);

// The key/value pairs of a section in file order (keys as written, values as
// GetString gives them); a repeated key is listed once, with its first value.
QList<std::pair<QString, QString>> SectionEntries(const QString& file, const QString& section);

} // namespace Profile
