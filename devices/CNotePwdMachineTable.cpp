/*
 * Keeps one flag per bill template in the account set's database and reads the flags back. Both
 * setters end in SetStatus, which looks for the row and then updates or inserts it, so no row has
 * to be prepared beforehand. SaveSelection runs the setters over two lists and collects the names
 * that failed. The readers open the database on demand and answer a failure with an empty result,
 * leaving the error text alone.
 */
#include "devices/CNotePwdMachineTable.h"

#include "core/CAdoDatabase.h"

#include <QSqlQuery>

namespace {
const QString kUsed = QStringLiteral("1");
const QString kUnused = QStringLiteral("0");
} // namespace

CNotePwdMachineTable::CNotePwdMachineTable(CAdoDatabase* database) : m_db(database ? *database : theDatabase) {}

int CNotePwdMachineTable::SetStatus(const QString& name, const QString& status)
{
    if (!m_db.Open()) {
        m_strLastError = kSaveFailed;
        return -1;
    }
    const bool exists =
        m_db.HasRecords(CSql(QStringLiteral("SELECT NoteID FROM SetNotePwdMachine WHERE NoteID = ?"), {name}));
    // The bound values follow the placeholders: status comes first in the UPDATE, the name first
    // in the INSERT.
    const CSql sql = exists ? CSql(QStringLiteral("UPDATE SetNotePwdMachine SET UseStatus = ? WHERE NoteID = ?"),
                                   {status, name})
                            : CSql(QStringLiteral("INSERT INTO SetNotePwdMachine (NoteID, UseStatus) VALUES (?, ?)"),
                                   {name, status});
    if (m_db.Execute(sql) != 0) {
        m_strLastError = kSaveFailed;
        return -1;
    }
    return 0;
}

int CNotePwdMachineTable::SetUsed(const QString& name) { return SetStatus(name, kUsed); }

int CNotePwdMachineTable::SetUnused(const QString& name) { return SetStatus(name, kUnused); }

QString CNotePwdMachineTable::GetUseStatus(const QString& name)
{
    if (!m_db.IsOpen() && !m_db.Open())
        return QString();
    // The exact name: a template must not take the status of another whose
    // name merely ends with it (支票 and 转账支票).
    return m_db.QueryValue(CSql(QStringLiteral("SELECT UseStatus FROM SetNotePwdMachine WHERE NoteID = ?"), {name}))
        .trimmed();
}

QStringList CNotePwdMachineTable::GetUsedNotes()
{
    QStringList names;
    AppendUsedNotes(names);
    return names;
}

void CNotePwdMachineTable::AppendUsedNotes(QStringList& names)
{
    // On a failure the caller's list stays as it was, so an unreachable database looks the same as
    // no used templates.
    if (!m_db.IsOpen() && !m_db.Open())
        return;
    QSqlQuery query(m_db.GetConnection());
    if (!query.prepare(QStringLiteral("SELECT NoteID FROM SetNotePwdMachine WHERE TRIM(UseStatus) = ?")))
        return;
    query.addBindValue(kUsed);
    if (!query.exec())
        return;
    while (query.next())
        names << query.value(0).toString().trimmed();
}

QStringList CNotePwdMachineTable::SaveSelection(const QStringList& unused, const QStringList& used)
{
    QStringList failed;
    for (const QString& name : unused) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && SetUnused(trimmed) != 0)
            failed << trimmed;
    }
    // This pass must come second: a name in both lists, such as a bill removed and then chosen
    // again, is written as "0" and then "1" and so ends up used.
    for (const QString& name : used) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && SetUsed(trimmed) != 0)
            failed << trimmed;
    }
    return failed;
}
