#pragma once
// Keeps a template's record tables in step with design changes of its parts:
// a deleted part takes its columns, a renamed part renames its fields, and a
// change of a part's record flag, of an edit box's number flag or of its
// decimals changes the field map and the default queries. Each operation
// returns 1 on success and 0 on failure; a template without record tables
// gives 0 and nothing changes. The values of the columns that stay are kept.
//
// The six fixed fields of every record table (已打印, 保存日期, ...) belong to
// no part: a part whose name equals one of them has no field of its own, so
// these operations leave the fixed fields alone.

#include <QString>

class CDesignObject;

// Removes the fields of one part (an edit box both of its fields, in one transaction).
int RemoveObjectFields(const QString& path, const CDesignObject& part);
// Renames the fields of one part from oldName to the part's current name.
int RenameObjectFields(const QString& path, const QString& oldName, const CDesignObject& part);
// Sets IsRecording of the part's fields from its record flag (for an edit box
// the recorded one follows its number flag, the other is off).
int SetObjectRecording(const QString& path, const CDesignObject& part);
// Moves the recorded field of a recorded edit box between "_num" and "_str"
// after its number flag changed.
int UpdateEditFieldKind(const QString& path, const CDesignObject& part);
// Sets DigitNum of the part's number field from the part's decimals.
int SetObjectDigitNum(const QString& path, const CDesignObject& part);

// Removes one field: its field-map row and its column, in one transaction.
int DropRecordColumn(const QString& table, const QString& fieldMap, const QString& outerName);
// Renames one field; the column keeps its name and its values.
int RenameRecordColumn(const QString& table, const QString& oldName, const QString& newName);
