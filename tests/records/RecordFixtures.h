#pragma once
// What the record-table tests share: a fresh account set whose database the
// program's own schema code made and theDatabase points at, small templates
// built part by part and saved in the set, and reading rows back.

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "view/CChequeDoc.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An account set with a new database, opened as theDatabase for the test.
class RecordDatabase {
public:
    RecordDatabase()
    {
        m_set = m_program.MakeAccountSet(QStringLiteral("测试"));
        m_path = m_set + QStringLiteral("/记录/DATA.db");
        QString error;
        m_created = CreateAccountSetDatabase(m_path, &error);
        EXPECT_TRUE(m_created) << error.toStdString();
        theDatabase.Close();
        theDatabase.SetDatabasePath(m_path);
        EXPECT_TRUE(theDatabase.Open());
    }
    ~RecordDatabase()
    {
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    // A template path inside the set.
    QString TemplatePath(const QString& name) const { return m_set + QLatin1Char('/') + name + ".che"; }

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
    // The first column of every row.
    static QStringList Column(const QString& sql, const QVariantList& params = {})
    {
        QStringList values;
        for (const QVariantList& row : Rows(sql, params))
            values << (row[0].isNull() ? QStringLiteral("<null>") : row[0].toString());
        return values;
    }
    static int Count(const QString& table)
    {
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(CAdoDatabase::QuoteName(table))))
            .toInt();
    }
    // The ID the registry hands out next.
    static int NextRegistryId()
    {
        return theDatabase
                   .QueryValue("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'ChequeTblNames'), 0)")
                   .toInt() +
               1;
    }

private:
    TempProgram m_program;
    QString m_set;
    QString m_path;
    bool m_created = false;
};

// A part of a kind with a name.
template <typename T = CDesignObject>
T* AddPart(CFormDoc& form, int kind, const QString& name)
{
    std::unique_ptr<CDesignObject> part = CreateDesignObject(kind);
    EXPECT_NE(part, nullptr) << kind;
    part->m_strName = name;
    T* typed = dynamic_cast<T*>(part.get());
    form.InsertObject(std::move(part));
    return typed;
}

// A new bill saved under path, so that the document bears that path.
inline void SaveNewBill(CChequeDoc& doc, const QString& path)
{
    doc.GetFormDoc().m_nPageWidth = 1000;
    doc.GetFormDoc().m_nPageHeight = 500;
    ASSERT_TRUE(doc.OnSaveDocument(path));
}
