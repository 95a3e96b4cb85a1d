#include "records/AccountBookLookups.h"

#include "core/CAdoDatabase.h"

QString GetCompanyNameByAccount(const QString& account)
{
    if (!theDatabase.Open())
        return QString();
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT CompanyName FROM AccountBookInfo WHERE BankAccount = ? LIMIT 1"), {account}));
}
