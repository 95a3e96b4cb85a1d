#pragma once
// Look-ups in the account set's table of bank accounts (AccountBookInfo).

#include <QString>

// The company name kept for a bank account number; empty when no account has
// that number or the database cannot be opened.
QString GetCompanyNameByAccount(const QString& account);
