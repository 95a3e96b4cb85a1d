#pragma once
// A fresh account set whose database the program's own schema code made,
// opened as theDatabase for one test, with helpers to put accounts and
// journal rows in and read rows back.

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <gtest/gtest.h>

#include <vector>

class AccountTestDatabase {
public:
    AccountTestDatabase()
    {
        m_set = m_program.MakeAccountSet(QStringLiteral("测试"));
        m_path = m_set + QStringLiteral("/记录/DATA.db");
        QString error;
        EXPECT_TRUE(CreateAccountSetDatabase(m_path, &error)) << error.toStdString();
        theDatabase.Close();
        theDatabase.SetDatabasePath(m_path);
        EXPECT_TRUE(theDatabase.Open());
    }
    ~AccountTestDatabase()
    {
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    AccountTestDatabase(const AccountTestDatabase&) = delete;
    AccountTestDatabase& operator=(const AccountTestDatabase&) = delete;

    const QString& SetFolder() const { return m_set; }
    const TempProgram& Program() const { return m_program; }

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

    // Every row of a statement, each as its list of values.
    static std::vector<QVariantList> Rows(const QString& sql, const QVariantList& params = {})
    {
        std::vector<QVariantList> rows;
        QSqlQuery query(theDatabase.GetConnection());
        EXPECT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant& v : params)
            query.addBindValue(v);
        EXPECT_TRUE(query.exec()) << sql.toStdString();
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows.push_back(row);
        }
        return rows;
    }
    static QString Value(const QString& sql, const QVariantList& params = {})
    {
        return theDatabase.QueryValue(CSql(sql, params));
    }

private:
    TempProgram m_program;
    QString m_set;
    QString m_path;
};
