#pragma once
// The account-set database of AccountSetDb with helpers to put accounts in
// and read values back.

#include "AccountSetDb.h"
#include "Interceptors.h"

#include <QDate>

class AccountTestDatabase : public AccountSetDb {
public:
    // An account row as another part of the system could have left it; its ID.
    static int AddAccount(const QString& name, int bookType, bool enabled, int moneyType = 0)
    {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, UsedFlag, "
                                                          "MoneyType, CreateDate, CloseOffDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                           {name, bookType, enabled ? 1 : 0, moneyType, QStringLiteral("2024-01-01"),
                                            QStringLiteral("2024-01-01")})),
                  0);
        return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    }

    static QString Value(const QString& sql, const QVariantList& params = {})
    {
        return theDatabase.QueryValue(CSql(sql, params));
    }
};
