#pragma once
// Reads tables of an Access database file (.mdb, .accdb) through mdbtools'
// libmdb. Read only.
//
// libmdb can crash on a damaged file (it follows pointers from the file
// unchecked), so every read runs in a child process of its own, under a time
// limit and a memory limit (no core dump), and hands back its result in a
// checked form: a file that makes the child fail in any way is refused as
// damaged and the program goes on.

#include <QString>
#include <QStringList>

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
    // A memo longer than this (UTF-8 bytes) is refused, never cut.
    static constexpr qint64 kMaxMemoBytes = 256 * 1024;
    // All texts of one table together (UTF-8 bytes).
    static constexpr qint64 kMaxTextBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kMaxReplyBytes = 256LL * 1024 * 1024;
    // What the reading child may allocate beyond what it inherits.
    static constexpr qint64 kChildMemoryBytes = 512LL * 1024 * 1024;
    static constexpr int kTimeoutMs = 60'000;

    // Told while a read runs in its child, so that a window can stay
    // responsive and offer to stop it.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // Called about every kWatchIntervalMs with the time waited so far;
        // false stops the read, which then fails as cancelled.
        virtual bool Waiting(qint64 elapsedMs) = 0;
        // The read has ended, whichever way.
        virtual void Finished() = 0;
    };
    static constexpr int kWatchIntervalMs = 50;
    // Without a watcher a read blocks until it ends. Not owned.
    void SetWatcher(Watcher* watcher) { m_watcher = watcher; }
    Watcher* GetWatcher() const { return m_watcher; }
    // Whether the last failed call was stopped through the watcher.
    bool Cancelled() const { return m_cancelled; }

    // Opens a file and reads its list of tables; false and *error (a Chinese
    // sentence, then the detail) when it is not a database that can be read.
    bool Open(const QString& path, QString* error);
    void Close();
    bool IsOpen() const { return !m_path.isEmpty(); }
    QString Path() const { return m_path; }

    // Names of the tables, in the file's catalogue order.
    QStringList TableNames() const { return m_tables; }
    // The field names of a table; nullopt and *error when it cannot be read.
    std::optional<QStringList> Fields(const QString& table, QString* error) const;
    // Every record of a table. Numbers read as decimal text without trailing
    // zeros, dates as yyyy-MM-dd (with the time when it is not midnight),
    // yes/no fields as 是/否.
    std::optional<Table> Read(const QString& table, QString* error) const;

private:
    QString m_path;
    QStringList m_tables;
    Watcher* m_watcher = nullptr;
    mutable bool m_cancelled = false;
};
