#pragma once
// Reads tables of an Access database file (.mdb, .accdb) through mdbtools'
// libmdb. Read only. Every call checks what the library returns, so a
// damaged file is refused with a reason rather than read half.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class AccessDatabase {
public:
    // One table read whole: its field names in field order and its records,
    // one text per field (a NULL field reads as an empty text).
    struct Table {
        QStringList fields;
        std::vector<QStringList> records;
    };

    // Bounds on what is read, so that a damaged file cannot exhaust memory.
    static constexpr int kMaxRecords = 1'000'000;
    static constexpr qint64 kMaxCells = 32LL * 1024 * 1024;

    AccessDatabase();
    ~AccessDatabase();
    AccessDatabase(const AccessDatabase&) = delete;
    AccessDatabase& operator=(const AccessDatabase&) = delete;
    AccessDatabase(AccessDatabase&&) noexcept;
    AccessDatabase& operator=(AccessDatabase&&) noexcept;

    // Opens a file read only; false and *error (a Chinese sentence, then the
    // detail) when it is not a database that can be read.
    bool Open(const QString& path, QString* error);
    void Close();
    bool IsOpen() const;
    QString Path() const { return m_path; }

    // Names of the tables, in the file's catalogue order.
    QStringList TableNames() const;
    // The field names of a table; nullopt and *error when it cannot be read.
    std::optional<QStringList> Fields(const QString& table, QString* error) const;
    // Every record of a table. Numbers read as the shortest decimal text,
    // dates as yyyy-MM-dd (with the time when it is not midnight), yes/no
    // fields as 是/否.
    std::optional<Table> Read(const QString& table, QString* error) const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_path;
};
