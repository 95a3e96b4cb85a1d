#pragma once
// The account set's database (SQLite at 记录/DATA.db), the one object
// theDatabase. Callers call Open first (it does nothing when open), then run
// their statements through the operations below. Every value reaches SQL as a
// bound parameter: a statement is a CSql, SQL text with "?" placeholders plus
// the values, so building SQL by pasting values into text is never needed.
// Names of tables and columns that come from data go through QuoteName.
//
// An SQLite file has no password of its own, so opening it takes none.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <vector>

class QComboBox;
class QSqlQuery;

// One statement: SQL text with "?" placeholders and the values bound to them.
struct CSql {
    CSql(const char* text) : m_text(QString::fromUtf8(text)) {}
    CSql(QString text, QVariantList params = {}) : m_text(std::move(text)), m_params(std::move(params)) {}
    QString m_text;
    QVariantList m_params;
};

class CAdoDatabase {
public:
    CAdoDatabase();
    ~CAdoDatabase();
    CAdoDatabase(const CAdoDatabase&) = delete;
    CAdoDatabase& operator=(const CAdoDatabase&) = delete;

    // Takes effect at the next Open after a Close.
    void SetDatabasePath(const QString& path) { m_strDbPath = path; }
    const QString& GetDatabasePath() const { return m_strDbPath; }

    bool IsOpen() const;
    // Opens the file (which must exist). On failure shows
    // "打开数据库失败\n" + the reason and returns false.
    bool Open();
    void Close();

    // One statement, all or nothing: 0 done, -1 failed (rolled back, the reason
    // in GetLastError, shown when showError). Inside a caller's Transaction it
    // nests as a savepoint, so its failure undoes only its own work.
    int Execute(const CSql& sql, bool showError = false);
    // Several statements, all or nothing: 0 all done, -1 failed (everything
    // undone, nothing shown, GetLastError unchanged).
    int ExecuteBatch(const std::vector<CSql>& statements);

    // First field of the first row as text; empty on no row, null or error.
    QString QueryValue(const CSql& sql);
    // 1 when a row was read (a null field gives the current date and time),
    // else 0 with value untouched.
    int QueryDate(const CSql& sql, QDateTime& value);
    // 0 with the number of rows, 1 on error (count 0).
    int GetRecordCount(const CSql& sql, std::int32_t& count);
    bool HasRecords(const CSql& sql);
    // Adds the text column of every row to the combo box, the key column as
    // the item's data (the whole value). 0 rows added, 1 no row, negative on error.
    // condition is the text after WHERE, with its own bound values.
    int FillComboBox(QComboBox& combo, const QString& keyColumn, const QString& textColumn,
                     const QString& table, const CSql& condition);
    // Exact, case-sensitive name comparison.
    bool HasTable(const QString& table);
    bool HasColumn(const QString& table, const QString& column);

    // For callers that need their own queries: the open connection.
    QSqlDatabase GetConnection() const;

    const QString& GetLastError() const { return m_strLastError; }

    // A table or column name as an SQL identifier, quoted so that no name can
    // change what the statement does.
    static QString QuoteName(const QString& name);

    // A caller's transaction; statements run through the database object inside
    // it are undone together unless Commit is called. Transactions nest.
    class Transaction {
    public:
        explicit Transaction(CAdoDatabase& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool IsActive() const { return m_active; }
        bool Commit();
        void Rollback();

    private:
        CAdoDatabase& m_db;
        QString m_name;
        bool m_active = false;
    };

private:
    bool Run(QSqlQuery& query, const CSql& sql);
    bool BeginSavepoint(QString& name);
    bool ReleaseSavepoint(const QString& name);
    void RollbackSavepoint(const QString& name);

    QString m_strDbPath;
    QString m_strConnectionName;
    QString m_strLastError;
    bool m_bOpened = false;
    bool m_bConnectionAdded = false;
    int m_nSavepointCounter = 0;
};

extern CAdoDatabase theDatabase;
