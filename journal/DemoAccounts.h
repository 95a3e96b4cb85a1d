#pragma once
// The demo account set's two accounts: a bank account "基本账户" and a cash
// account "现金", both enabled from the first day of the month, so that the
// cheque book and the journal can be tried at once. Works on theDatabase.

#include <QDate>
#include <QString>

#include <optional>

// nullopt when both accounts were made and enabled, else the reason.
std::optional<QString> AddDemoAccounts(const QDate& today, const QString& companyName);
