#pragma once
// Look-ups in the account set's table of bank accounts (AccountBookInfo), and
// the per-account bill lists of the account query ("AcctChe_" + account name).

#include <QString>
#include <QStringList>

// The company name kept for a bank account number; empty when no account has
// that number or the database cannot be opened.
QString GetCompanyNameByAccount(const QString& account);
// BookName and BankName of the account with that number, the same way.
QString GetBookNameByAccount(const QString& account);
QString GetBankNameByAccount(const QString& account);
// BankAccount of the account with that ID; empty when none.
QString GetBankAccountById(int id);

// "AcctChe_" + the account name.
QString GetAccountBillsTableName(const QString& accountName);
// The account query's working table.
QString GetAccountQueryTableName();
// Creates the account's bill list (a database error is shown). Returns 0 in
// every case; callers learn of the table through TableExists.
int CreateAccountBillsTable(const QString& accountName);
// Appends every non-null template name of the account's bill list to list,
// in the database's order. A missing table shows the database error.
void LoadAccountBills(const QString& accountName, QStringList& list);
