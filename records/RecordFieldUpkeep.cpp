#include "records/RecordFieldUpkeep.h"

#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "model/CDesignEdit.h"
#include "model/DesignKinds.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <algorithm>
#include <vector>

namespace {

QString Quoted(const QString& name) { return CAdoDatabase::QuoteName(name); }

// The record table of the template of path; empty when it has none.
QString RegisteredTable(const QString& path)
{
    const QString table = GetRecordTableName(path);
    if (table.isEmpty() || !IsTemplateRegistered(table))
        return QString();
    return table;
}

bool IsFixedField(const QString& outerName)
{
    for (const RecordField& field : FixedRecordFields()) {
        if (field.outerName == outerName)
            return true;
    }
    return false;
}

bool HasField(const QString& fieldMap, const QString& outerName)
{
    std::int32_t count = 0;
    return theDatabase.GetRecordCount(
               CSql(QStringLiteral("SELECT ID FROM %1 WHERE OuterName = ?").arg(Quoted(fieldMap)), {outerName}), count)
               == 0
           && count > 0;
}

bool IsEdit(const CDesignObject& part) { return part.m_nType == kKindEdit; }

// A kind with one column of its own (an edit box has two, a label none).
bool HasSingleField(const CDesignObject& part) { return !IsEdit(part) && !GetFieldSqlType(part).isEmpty(); }

struct FieldFlag {
    QString field;
    int recording;
};

// Sets a field's IsRecording and, when it really changes, adds the field to or
// takes it out of the default queries, so that a field is never listed twice
// nor left listed while it is off. A field the map lacks, or a fixed field,
// is left alone. false when the statement fails.
bool SetFieldRecording(const QString& table, const FieldFlag& flag)
{
    if (IsFixedField(flag.field))
        return true;
    const QString fieldMap = GetFieldMapTableName(table);
    const QString current = theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT IsRecording FROM %1 WHERE OuterName = ?").arg(Quoted(fieldMap)), {flag.field}));
    if (current.isEmpty() || current.toInt() == flag.recording)
        return true;
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET IsRecording = ?\tWHERE OuterName = ?").arg(Quoted(fieldMap)),
                                 {flag.recording, flag.field}),
                            true)
        != 0)
        return false;
    if (TableExists(GetQueryTableName(table)))
        UpdateDefaultQueryColumns(table, flag.field, flag.recording ? kQueryColumnAdd : kQueryColumnRemove);
    return true;
}

// Runs the flag changes in one transaction; the field going off first, so the
// default queries lose the old field before they gain the new one.
int SetFieldRecordings(const QString& table, std::vector<FieldFlag> flags)
{
    std::stable_sort(flags.begin(), flags.end(),
                     [](const FieldFlag& a, const FieldFlag& b) { return a.recording < b.recording; });
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return 0;
    for (const FieldFlag& flag : flags) {
        if (!SetFieldRecording(table, flag))
            return 0;
    }
    return transaction.Commit() ? 1 : 0;
}

} // namespace

int DropRecordColumn(const QString& table, const QString& fieldMap, const QString& outerName)
{
    if (table.isEmpty() || fieldMap != GetFieldMapTableName(table))
        return 0;
    if (!theDatabase.Open())
        return 0;
    // A fixed field is the record table's own: dropping it would lose every
    // bill's printed flag, dates or remark.
    if (IsFixedField(outerName) || !HasField(fieldMap, outerName))
        return 1;
    {
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        const QString column = theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT InnerName FROM %1 WHERE OuterName = ?").arg(Quoted(fieldMap)), {outerName}));
        // Only the program's own column names reach the statement.
        if (!IsRecordColumnName(column))
            return 0;
        if (theDatabase.Execute(
                CSql(QStringLiteral("DELETE FROM %1 WHERE OuterName = ?").arg(Quoted(fieldMap)), {outerName}), true)
            != 0)
            return 0;
        if (theDatabase.Execute(CSql(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Quoted(table), Quoted(column))),
                                true)
            != 0)
            return 0;
        if (!transaction.Commit())
            return 0;
    }
    if (TableExists(GetQueryTableName(table)))
        UpdateDefaultQueryColumns(table, outerName, kQueryColumnRemove);
    return 1;
}

int RenameRecordColumn(const QString& table, const QString& oldName, const QString& newName)
{
    if (table.isEmpty() || !theDatabase.Open())
        return 0;
    const QString fieldMap = GetFieldMapTableName(table);
    // A renamed part that had no field (or bore a fixed field's name) changes nothing.
    if (IsFixedField(oldName) || !HasField(fieldMap, oldName))
        return 1;
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ? WHERE OuterName = ?").arg(Quoted(fieldMap)),
                                 {newName, oldName}),
                            true)
        != 0)
        return 0;
    if (TableExists(GetQueryTableName(table)))
        UpdateDefaultQueryColumns(table, newName, kQueryColumnRename, oldName);
    return 1;
}

int RemoveObjectFields(const QString& path, const CDesignObject& part)
{
    const QString table = RegisteredTable(path);
    if (table.isEmpty())
        return 0;
    const QString fieldMap = GetFieldMapTableName(table);
    if (IsEdit(part)) {
        if (!theDatabase.Open())
            return 1;
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        if (!DropRecordColumn(table, fieldMap, AppendNumSuffix(part.m_strName))
            || !DropRecordColumn(table, fieldMap, AppendStrSuffix(part.m_strName)))
            return 0;
        return transaction.Commit() ? 1 : 0;
    }
    if (HasSingleField(part))
        return DropRecordColumn(table, fieldMap, part.m_strName);
    return 1;
}

int RenameObjectFields(const QString& path, const QString& oldName, const CDesignObject& part)
{
    const QString table = RegisteredTable(path);
    if (table.isEmpty())
        return 0;
    if (IsEdit(part)) {
        if (!theDatabase.Open())
            return 1;
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        if (!RenameRecordColumn(table, AppendNumSuffix(oldName), AppendNumSuffix(part.m_strName))
            || !RenameRecordColumn(table, AppendStrSuffix(oldName), AppendStrSuffix(part.m_strName)))
            return 0;
        return transaction.Commit() ? 1 : 0;
    }
    if (HasSingleField(part))
        return RenameRecordColumn(table, oldName, part.m_strName);
    return 1;
}

int SetObjectRecording(const QString& path, const CDesignObject& part)
{
    const QString table = RegisteredTable(path);
    if (table.isEmpty())
        return 0;
    if (!theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库连接失败"));
        return 0;
    }
    // An edit box's two fields both follow the part, so that a box switched
    // off and to numbers at once keeps no recorded text field.
    if (IsEdit(part))
        return SetFieldRecordings(table, {{AppendNumSuffix(part.m_strName), IsNumberColumnRecorded(part)},
                                          {AppendStrSuffix(part.m_strName), IsTextColumnRecorded(part)}});
    if (HasSingleField(part))
        return SetFieldRecordings(table, {{part.m_strName, IsFieldRecorded(part)}});
    return 1;
}

int UpdateEditFieldKind(const QString& path, const CDesignObject& part)
{
    const QString table = RegisteredTable(path);
    if (table.isEmpty() || !theDatabase.Open())
        return 0;
    if (!IsEdit(part) || !IsFieldRecorded(part))
        return 1;
    return SetFieldRecordings(table, {{AppendNumSuffix(part.m_strName), IsNumberColumnRecorded(part)},
                                      {AppendStrSuffix(part.m_strName), IsTextColumnRecorded(part)}});
}

int SetObjectDigitNum(const QString& path, const CDesignObject& part)
{
    const QString table = RegisteredTable(path);
    if (table.isEmpty())
        return 0;
    if (!theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库连接失败"));
        return 0;
    }
    QString field;
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(&part)) {
        if (!edit->m_bNumeric)
            return 1;
        field = AppendNumSuffix(part.m_strName);
    } else if (part.m_nType == kKindCurrency || part.m_nType == kKindSerialEdit) {
        field = part.m_strName;
    } else {
        return 1;
    }
    if (IsFixedField(field))
        return 1;
    return theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET DigitNum = ? WHERE OuterName = ?")
                                        .arg(Quoted(GetFieldMapTableName(table))),
                                    {GetFieldDigitNum(part), field}),
                               true)
                   == 0
               ? 1
               : 0;
}
