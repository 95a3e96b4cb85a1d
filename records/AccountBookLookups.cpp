#include "records/AccountBookLookups.h"

#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kAccountBillsPrefix = QStringLiteral("AcctChe_");

// The account fields a look-up may read; the column never comes from a caller's text.
QString ValueByAccount(const char* column, const QString& account)
{
    if (!theDatabase.Open())
        return QString();
    return theDatabase.QueryValue(CSql(
        QStringLiteral("SELECT %1 FROM AccountBookInfo WHERE BankAccount = ? LIMIT 1").arg(QLatin1String(column)),
        {account}));
}

// The bracketed name of the original cannot hold a closing bracket; such a
// name names no bill list here either.
bool IsUsableAccountName(const QString& accountName) { return !accountName.contains(QLatin1Char(']')); }

}  // namespace

QString GetCompanyNameByAccount(const QString& account) { return ValueByAccount("CompanyName", account); }
QString GetBookNameByAccount(const QString& account) { return ValueByAccount("BookName", account); }
QString GetBankNameByAccount(const QString& account) { return ValueByAccount("BankName", account); }

QString GetBankAccountById(int id)
{
    if (!theDatabase.Open())
        return QString();
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT BankAccount FROM AccountBookInfo WHERE ID = ? LIMIT 1"), {id}));
}

QString GetAccountBillsTableName(const QString& accountName) { return kAccountBillsPrefix + accountName; }

QString GetAccountQueryTableName() { return QStringLiteral("AcctChe"); }

int CreateAccountBillsTable(const QString& accountName)
{
    if (!IsUsableAccountName(accountName) || !theDatabase.Open())
        return 0;
    // The table and its counter seed together, so a failure leaves no half table.
    CAdoDatabase::Transaction transaction(theDatabase);
    for (const CSql& statement : AccountBillsTableStatements(accountName)) {
        if (theDatabase.Execute(statement, true) != 0)
            return 0;
    }
    transaction.Commit();
    return 0;
}

void LoadAccountBills(const QString& accountName, QStringList& list)
{
    if (!IsUsableAccountName(accountName) || !theDatabase.Open())
        return;
    QSqlQuery query(theDatabase.GetConnection());
    const QString sql = QStringLiteral("SELECT ChequeName FROM %1")
                            .arg(CAdoDatabase::QuoteName(GetAccountBillsTableName(accountName)));
    if (!query.exec(sql)) {
        ShowMessage(query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                               : query.lastError().databaseText());
        return;
    }
    while (query.next()) {
        if (!query.value(0).isNull())
            list << query.value(0).toString();
    }
}
