#pragma once
// An account of the cash and bank journal written straight into the open
// account set's database, as the account management would have stored it.

#include <QString>
#include <QVariant>

// Opened on 1 January 2026 with its open month March, in use and basic; a
// value left null is not written, so the column keeps its default.
struct JournalAccountRow {
    QString name = QStringLiteral("基本户");
    int bookType = 1;  // 1 bank, 0 cash
    QVariant moneyType;
    QVariant preBalance;  // yuan
    QVariant bankPreBalance;
    QVariant preDebit;
    QVariant preCredit;
    QVariant bankAccount;
    QString createDate = QStringLiteral("2026-01-01");
    QString closeOffDate = QStringLiteral("2026-03-01");
    bool used = true;
    bool basic = true;
};

// The new account's ID; 0 (and a test failure) when the insert fails.
int InsertJournalAccount(const JournalAccountRow& row);
