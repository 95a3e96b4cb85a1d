/*
 * Keeps the shown account's bill names in memory alongside their database table. ShowAccount must
 * come first, since it sets the ID and name from which both edits derive the table. An edit
 * changes the database before the memory list, so a failed statement leaves the list as it was.
 */
#include "records/CAccountBillsModel.h"

#include "core/CAdoDatabase.h"
#include "records/AccountBookLookups.h"
#include "records/RecordTables.h"

void CAccountBillsModel::ShowAccount(int accountId)
{
    m_shownId = accountId;
    m_bills.clear();
    // Goes from ID to account number to book name. An ID of 0 or less skips the database and gives
    // an empty name, which also locks editing.
    m_shownName = accountId > 0 ? GetBookNameByAccount(GetBankAccountById(accountId)) : QString();
    if (m_shownName.isEmpty())
        return;
    const QString table = GetAccountBillsTableName(m_shownName);
    if (!TableExists(table)) {
        CreateAccountBillsTable(m_shownName);
        // A table made just now has no rows, so there is nothing to load.
        return;
    }
    LoadAccountBills(m_shownName, m_bills);
}

std::optional<QString> CAccountBillsModel::AddBill(const QString& templatePath)
{
    const QString name = GetTemplateName(templatePath);
    if (!CanEdit() || name.isEmpty() || !theDatabase.Open())
        return QString();
    // Compared with the list in memory, and case-sensitively: "Abc" does not block "abc".
    if (m_bills.contains(name))
        return QStringLiteral("该账户的票据中已有“%1”。").arg(name);
    const QString table = GetAccountBillsTableName(m_shownName);
    if (!TableExists(table))
        CreateAccountBillsTable(m_shownName);
    // A table name cannot be a bound parameter, so it is quoted into the text, while the bill name
    // is bound.
    if (theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (ChequeName) VALUES (?)").arg(CAdoDatabase::QuoteName(table)),
                                 {name}),
                            true) != 0)
        return QString();
    m_bills << name;
    return std::nullopt;
}

bool CAccountBillsModel::RemoveBill(const QString& billName)
{
    if (!CanEdit() || !theDatabase.Open())
        return false;
    const QString table = GetAccountBillsTableName(m_shownName);
    if (theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE ChequeName = ?").arg(CAdoDatabase::QuoteName(table)),
                                 {billName}),
                            true) != 0)
        return false;
    // The DELETE takes every row with that name, so repeated entries must all leave the memory
    // list too.
    m_bills.removeAll(billName);
    return true;
}
