#pragma once
// Which bill templates use the payment-password device: the account set's
// table SetNotePwdMachine (NoteID the template's name, UseStatus "1" used,
// "0" not used; no row means not decided yet). Names always reach SQL as
// bound values.

#include <QString>
#include <QStringList>

class CAdoDatabase;

class CNotePwdMachineTable {
public:
    // Works on the account set's database, theDatabase, unless given another.
    explicit CNotePwdMachineTable(CAdoDatabase* database = nullptr);

    // 0, or -1 with the error text kept (GetLastError).
    int SetUsed(const QString& name);
    int SetUnused(const QString& name);
    // UseStatus of the row of exactly this name, trimmed; empty when there is
    // no such row or no database.
    QString GetUseStatus(const QString& name);
    // The names, trimmed, of every row whose UseStatus is "1".
    QStringList GetUsedNotes();
    void AppendUsedNotes(QStringList& names);
    // SetUnused for every non-empty name of the first list, then SetUsed for
    // every one of the second; the names that could not be stored.
    QStringList SaveSelection(const QStringList& unused, const QStringList& used);

    const QString& GetLastError() const { return m_strLastError; }

    inline static const QString kSaveFailed = QStringLiteral("选择的票据保存失败!");

private:
    int SetStatus(const QString& name, const QString& status);
    CAdoDatabase& m_db;
    QString m_strLastError;
};
