#pragma once
// The customer-data lists: grid documents named after the list in the
// account set's folder 客户资料, row 0 the column names, data from row 1 and
// column 1. Anyone who reads or writes a list by its name goes through here,
// so a name taken from a template or typed by a user never builds a path
// outside that folder.

#include <QString>
#include <QStringList>

class GridModel;

namespace CustomerData {

inline const QString kFolder = QStringLiteral("客户资料");
inline const QString kExtension = QStringLiteral(".gdl");
// Lists the account set brings with it; they cannot be deleted.
inline const QString kRemitters = QStringLiteral("汇款人列表");
inline const QString kPayees = QStringLiteral("收款人列表");
inline const QString kPurposes = QStringLiteral("用途表");
// A name the program keeps for itself.
inline const QString kReservedName = QStringLiteral("收款人");
// The per-user switch file of the program folder: section the user, key a
// list name, 1 locks that list for that user.
inline const QString kLockFile = QStringLiteral("varnel.dat");
inline constexpr int kMaxNameLength = 60;

// The account set's folder 客户资料.
QString FolderPath();
// The file of a list; empty when the name could reach outside the folder
// (a path separator, a leading ".", a drive colon, a control character).
QString ListPath(const QString& name);
// The titles of every list of the folder, sorted.
QStringList ListNames();
bool ListExists(const QString& name);
bool IsBuiltInList(const QString& name);

// A name fit for a new list: it becomes a file name and an ini key, so only
// letters and digits of any script, inner blanks, "_", "-" and round
// brackets (also full-width) are allowed, up to kMaxNameLength characters.
bool IsSafeListName(const QString& name);
// What the user is told when a typed name has other characters.
QString UnsafeNameMessage();

// True when varnel.dat locks the list for that user (value 1).
bool IsListLocked(const QString& user, const QString& list);

// Reads a list's document into a fresh model; false with a message for the
// user when the name is refused or the file is missing or damaged.
bool ReadList(const QString& name, GridModel& target, QString* error = nullptr);
// The texts of one column of a list, found by its row-0 name (compared
// whole, ignoring case), rows 1 onward, empty texts left out. Empty when
// the list or column is missing.
QStringList ColumnTexts(const QString& list, const QString& column);

// The index of the first entry equal to text as a whole, ignoring case; -1
// when none is. Never a prefix match.
int FindWhole(const QStringList& entries, const QString& text);

} // namespace CustomerData
