#pragma once
// A fresh account set "测试" whose database the program's own schema code
// made, opened as theDatabase for one test; the login state is kept and put
// back afterwards.

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <gtest/gtest.h>

#include <vector>

class AccountSetDb {
public:
    AccountSetDb()
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        m_set = m_program.MakeAccountSet(AppState().m_strAccountSet);
        m_path = m_set + QStringLiteral("/记录/DATA.db");
        QString error;
        EXPECT_TRUE(CreateAccountSetDatabase(m_path, &error)) << error.toStdString();
        theDatabase.Close();
        theDatabase.SetDatabasePath(m_path);
        EXPECT_TRUE(theDatabase.Open());
    }
    virtual ~AccountSetDb()
    {
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    AccountSetDb(const AccountSetDb&) = delete;
    AccountSetDb& operator=(const AccountSetDb&) = delete;

    const QString& SetFolder() const { return m_set; }
    const QString& DatabasePath() const { return m_path; }
    const TempProgram& Program() const { return m_program; }

    // Runs one statement with its bound values; true when it ran.
    static bool Run(const QString& sql, const QVariantList& params = {})
    {
        return theDatabase.Execute(CSql(sql, params)) == 0;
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

private:
    LoginStateScope m_login;
    TempProgram m_program;
    QString m_set;
    QString m_path;
};
