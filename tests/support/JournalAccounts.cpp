#include "JournalAccounts.h"

#include "core/CAdoDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

int InsertJournalAccount(const JournalAccountRow& row)
{
    QStringList columns{QStringLiteral("BookName"), QStringLiteral("BookType"), QStringLiteral("CreateDate"),
                        QStringLiteral("CloseOffDate"), QStringLiteral("UsedFlag"), QStringLiteral("IsBasic")};
    QVariantList values{row.name, row.bookType, row.createDate, row.closeOffDate, row.used ? 1 : 0, row.basic ? 1 : 0};
    const struct {
        const char* column;
        const QVariant& value;
    } optional[] = {{"MoneyType", row.moneyType},   {"PreBalance", row.preBalance}, {"BankPreBalance", row.bankPreBalance},
                    {"PreDebit", row.preDebit},     {"PreCredit", row.preCredit},   {"BankAccount", row.bankAccount}};
    for (const auto& o : optional) {
        if (o.value.isNull())
            continue;
        columns << QString::fromLatin1(o.column);
        values << o.value;
    }
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("INSERT INTO AccountBookInfo (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        ADD_FAILURE() << "account not inserted: " << query.lastError().text().toStdString();
        return 0;
    }
    return query.lastInsertId().toInt();
}
