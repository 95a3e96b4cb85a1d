#pragma once
// The import of one table of an Access database into chosen columns of a
// caller's grid: the database and its tables, the pairs of target column and
// table field, the mode, and the import. Every record becomes one grid row;
// every value is written as text (NULL as an empty cell).
//
// Pairs are cleared when another table is chosen (they named fields by
// position). The table is read whole before the grid is touched, so a table
// that cannot be read leaves the grid as it was.
//
// Window-free: CImportDatabaseDlg is a thin widget over it.

#include "records/AccessDatabase.h"
#include "records/ImportTarget.h"

#include <map>

class GridCells;

class CImportDatabaseModel {
public:
    CImportDatabaseModel() = default;

    void SetTarget(GridCells* target) { m_target = target; }
    GridCells* Target() const { return m_target; }
    void SetMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }

    // Entry k stands for target column k + 1 (there is no "none" entry).
    QStringList TargetEntries() const;

    // Told while the database is read; not owned.
    void SetWatcher(AccessDatabase::Watcher* watcher) { m_db.SetWatcher(watcher); }
    // Whether the last failure was the user stopping the read.
    bool Cancelled() const { return m_cancelled; }

    // Opens a database file and lists its tables; on failure the database
    // and tables chosen before stay and *error says why.
    bool OpenDatabase(const QString& path, QString* error);
    bool HasDatabase() const { return m_db.IsOpen(); }
    const QStringList& Tables() const { return m_tables; }

    // Chooses a table: its fields become the field entries and the pairs
    // are cleared. false and *error when its fields cannot be read.
    bool ChooseTable(const QString& table, QString* error);
    const QString& Table() const { return m_table; }
    // "(无)" followed by the fields of the chosen table.
    QStringList FieldEntries() const;

    // Pairs target entry t with field entry v (v <= 0 removes the pair).
    void Pair(int targetEntry, int fieldEntry);
    // The field entry paired with target entry t, 0 when none.
    int FieldOf(int targetEntry) const;
    const std::map<int, int>& Pairs() const { return m_pairs; }
    // 确定 is offered only when a table is chosen and a pair is made.
    bool CanImport() const { return !m_table.isEmpty() && !m_pairs.empty(); }

    // Imports every record of the chosen table. false and *error when the
    // table cannot be read: the grid is then untouched.
    bool Import(QString* error);
    const ImportOutcome& Outcome() const { return m_outcome; }

private:
    GridCells* m_target = nullptr;
    int m_mode = kImportAppend;
    AccessDatabase m_db;
    bool m_cancelled = false;
    QStringList m_tables;
    QString m_table;
    QStringList m_fields;
    std::map<int, int> m_pairs;  // target entry -> field entry
    ImportOutcome m_outcome;
};
