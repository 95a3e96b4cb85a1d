#pragma once
// What the record-table tests share: a fresh account set whose database the
// program's own schema code made and theDatabase points at, small templates
// built part by part and saved in the set, and reading rows back.

#include "Interceptors.h"
#include "ClockAt.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/CDesignEdit.h"
#include "model/DesignKinds.h"
#include "platform/Clock.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/ViewModeRules.h"

#include <QDateTime>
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

// The program's clock held at one moment while it lives.
class FixedClock : public ClockAt {
public:
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(14, 30, 5)};
    FixedClock() : ClockAt(kNow) {}
};

// A bill of the given parts saved in the set, shown in a bill view.
class SavedBill {
public:
    explicit SavedBill(const RecordDatabase& db, const QString& name = QStringLiteral("转账支票"))
        : m_path(db.TemplatePath(name))
    {
        m_doc.OnNewDocument();
        // Parts made while the view exists get their input windows on it.
        m_view = std::make_unique<CChequeView>(m_doc);
    }
    CFormDoc& Form() { return m_doc.GetFormDoc(); }
    // The view of the bill, saved under its path the first time.
    CChequeView& View()
    {
        if (m_doc.GetPathName().isEmpty())
            SaveNewBill(m_doc, m_path);
        return *m_view;
    }
    const QString& Path() const { return m_path; }
    QString Table() const { return GetRecordTableName(m_path); }
    // The stored value of a field of row id.
    QVariant Stored(int id, const QString& field) const
    {
        const QString column = GetFieldInnerName(GetFieldMapTableName(Table()), field);
        EXPECT_FALSE(column.isEmpty()) << field.toStdString();
        const std::vector<QVariantList> rows =
            RecordDatabase::Rows(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, Table()), {id});
        return rows.empty() ? QVariant(QStringLiteral("<no row>")) : rows[0][0];
    }

private:
    QString m_path;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
};

// An edit box with its text, recorded in the bill's table or not.
inline CDesignEdit* AddEdit(CFormDoc& form, const QString& name, bool numeric, const QString& text, bool recorded)
{
    auto* edit = AddPart<CDesignEdit>(form, kKindEdit, name);
    edit->m_bNumeric = numeric ? 1 : 0;
    edit->m_bRecord = recorded ? 1 : 0;
    edit->SetText(text);
    return edit;
}

// Another writer on a record table: each row written with 备注 empty is
// followed at once by a row of its own. The statement's result.
inline int AddOtherWriter(const QString& table)
{
    const QString remark = GetFieldInnerName(GetFieldMapTableName(table), "备注");
    return theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER other_writer AFTER INSERT ON %1 WHEN NEW.%2 IS NULL "
                                                   "BEGIN INSERT INTO %1 (%2) VALUES ('另一行'); END")
                                        .arg(table, remark)));
}

// A bare template saved at path, with a payment password part.
inline void SavePasswordTemplate(const QString& path)
{
    CFormDoc form;
    form.m_nPageWidth = 1000;
    form.m_nPageHeight = 500;
    AddPart(form, kKindPassword, "支付密码");
    EXPECT_TRUE(form.SaveToFile(path));
}

// A column added to a record table: its outer name and type, then the
// recorded flag, kind and digits as the field map keeps them.
struct NewRecordColumn {
    const char* name;
    QString type;
    int recorded;
    int kind;
    int digits;
};

// Creates the record tables of the template at path and adds the columns in
// order, from Col7 on; the record table's name.
inline QString MakeRecordTable(const QString& path, const std::vector<NewRecordColumn>& columns)
{
    EXPECT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    for (const NewRecordColumn& c : columns)
        EXPECT_EQ(AddRecordColumn(table, map, c.name, c.type, c.recorded, c.kind, c.digits), 1) << c.name;
    return table;
}

// A new bill in a bill view in fill mode, the user holding every right while
// the test runs.
class FillModeBillTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_rights = AppState().m_nRights;
        AppState().m_nRights = kAllRights;
        m_doc.OnNewDocument();
        // Parts are added while the view exists, so they have their input windows.
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->m_nViewMode = kModeFill;
    }
    void TearDown() override { AppState().m_nRights = m_rights; }

    CFormDoc& Form() { return m_doc.GetFormDoc(); }

    RecordDatabase m_db;
    std::int16_t m_rights = 0;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
};
