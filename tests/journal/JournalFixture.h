/*
 * Adds to AccountSetDb what journal code reads from its surroundings: the user in AppState, the
 * current time and the period settings in the account set's settings file. A test constructs
 * JournalDb first, then sets periods and adds accounts and rows, and only then calls the code it
 * tests. The helpers write by SQL through the shared theDatabase connection and not through the
 * models, so a test can also store values a model would not write. A failed helper is reported
 * with EXPECT and the test runs on.
 */
#pragma once
// A real account-set database for journal tests: a temporary program folder
// with one account set, the login state (user, account set) kept for the test,
// a fixed clock, and helpers that write accounts and rows as stored values.

#include "AccountSetDb.h"
#include "ClockAt.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

class JournalDb : public AccountSetDb {
public:
    static inline const QString kUser = QStringLiteral("出纳员");

    // The base class is constructed before m_clock and this body, so the account set already
    // exists when the user is set.
    explicit JournalDb(const QDate& today = QDate(2025, 3, 15)) : m_clock(today, QTime(10, 30))
    {
        AppState().m_strUserName = kUser;
        AppState().m_nRights = 0;
    }

    QString SettingsFile() const { return GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile; }

    // Write these before the code under test runs. The tests use 26 and 25 for periods from the
    // 26th to the 25th, and 0 and 0 for calendar months.
    void SetPeriods(int period1, int period2) const
    {
        Profile::WriteInt(SettingsFile(), QStringLiteral("Period"), QStringLiteral("Period1"), period1);
        Profile::WriteInt(SettingsFile(), QStringLiteral("Period"), QStringLiteral("Period2"), period2);
    }

    struct Account {
        int bookType = 0;
        double preBalance = 0;
        double bankPreBalance = 0;
        double preDebit = 0;
        double preCredit = 0;
        QDate createDate{2025, 1, 1};
        QDate closeOffDate{2025, 3, 1};
    };
    int AddAccount(const Account& a) const
    {
        QSqlQuery q(theDatabase.GetConnection());
        q.prepare(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, PreBalance, BankPreBalance, PreDebit, "
                                 "PreCredit, CreateDate, CloseOffDate, UsedFlag, IsBasic) VALUES (?,?,?,?,?,?,?,?,1,0)"));
        // Bound by position, so this order must follow the column list above. UsedFlag and IsBasic
        // are fixed in the SQL: each account is enabled and none is a basic one.
        for (const QVariant& v : QVariantList{QStringLiteral("账户"), a.bookType, a.preBalance, a.bankPreBalance,
                                              a.preDebit, a.preCredit, a.createDate.toString(Qt::ISODate),
                                              a.closeOffDate.toString(Qt::ISODate)})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.lastInsertId().toInt();
    }

    struct Row {
        QDate date;
        // In yuan, as stored; the queries multiply by 100 to get fen. The sign is written as given
        // and is not derived from direct.
        double money = 0;
        std::optional<int> direct;  // nullopt: stored as null
        QString voucher;
        QString summary;
        int chequeType = 0;
        bool audited = false;
        int checkOff = 0;
    };
    int AddRow(int account, int book, const Row& r) const
    {
        QSqlQuery q(theDatabase.GetConnection());
        q.prepare(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Money, MoneyDirect, "
                                 "VoucherID, Summary, ChequeType, Audited, CheckOffFlag) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // The same positional rule as in AddAccount. A missing direct is bound as a null of type
        // Int, so the column holds null and not 0, which would be a real direction.
        for (const QVariant& v :
             QVariantList{account, book, r.date.toString(Qt::ISODate), r.money,
                          r.direct ? QVariant(*r.direct) : QVariant(QMetaType(QMetaType::Int)), r.voucher, r.summary,
                          r.chequeType, r.audited ? 1 : 0, r.checkOff})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.lastInsertId().toInt();
    }

    // A statement run as it is (test set-up: triggers, reconciliation flags).
    void Exec(const QString& sql) const
    {
        QSqlQuery q(theDatabase.GetConnection());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    // Returns the first column of the first row. Without a row the check fails and the result is
    // an invalid QVariant, which toInt turns into 0.
    QVariant Value(const QString& sql) const
    {
        QSqlQuery q(theDatabase.GetConnection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }

private:
    // Held as a member so that the fixed time lasts as long as the database object; by default it
    // is 2025-03-15, 10:30.
    ClockAt m_clock;
};
