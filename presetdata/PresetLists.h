#pragma once
// What the preset data manager adds to the customer-data lists of
// view/CustomerDataLists.h: the lists the account set brings with it, the
// per-user locks of varnel.dat, reading a list by name, and whole-text
// look-ups.

#include <QString>
#include <QStringList>

class GridModel;

namespace PresetLists {

// Lists the account set brings with it; they cannot be deleted.
inline const QString kRemitters = QStringLiteral("汇款人列表");
inline const QString kPayees = QStringLiteral("收款人列表");
inline const QString kPurposes = QStringLiteral("用途表");
// The per-user switch file of the program folder: section the user, key a
// list name, 1 locks that list for that user.
inline const QString kLockFile = QStringLiteral("varnel.dat");

bool IsBuiltInList(const QString& name);
// True when varnel.dat locks the list for that user (value 1).
bool IsListLocked(const QString& user, const QString& list);

// Reads a list's document into a fresh model; false with a message for the
// user when the name is refused or the file is missing or damaged.
bool ReadList(const QString& name, GridModel& target, QString* error = nullptr);

// The index of the first entry equal to text as a whole, ignoring case; -1
// when none is. Never a prefix match.
int FindWhole(const QStringList& entries, const QString& text);

} // namespace PresetLists
