#pragma once
// The five sort rules (Sort1 to Sort5) of the default query of a record
// table: each a column (shown without its "_str"/"_num" suffix) and a rule,
// "升序" or "降序". Loaded from and written back to <table>_Sort.

#include "records/ColumnMarks.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct SortRow {
    QString column;  // shown name; empty: no rule
    QString rule = QStringLiteral("升序");
};

inline const QStringList kSortRules{QStringLiteral("升序"), QStringLiteral("降序")};
inline constexpr int kSortRowCount = 5;

class CSortColumnsModel {
public:
    void SetTemplatePath(const QString& path) { m_templatePath = path; }
    void SetUseWhere(int useWhere) { m_useWhere = useWhere; }
    // Every display name of the caller, of any kind.
    void SetColumns(const QStringList& outerNames);

    void LoadSortItems(const QString& table, int useWhere, const QString& queryName);
    // Writes the five rules of the default query; a refused statement is shown
    // and the others are still written.
    void SaveSortItems();

    std::array<SortRow, kSortRowCount>& Rows() { return m_rows; }
    const std::array<SortRow, kSortRowCount>& Rows() const { return m_rows; }
    // Starts with the empty entry.
    const std::vector<MarkedColumn>& Columns() const { return m_columns; }
    QString GetColumnName(const QString& shown) const;

private:
    QString m_templatePath;
    QString m_table;
    int m_useWhere = 0;
    std::array<SortRow, kSortRowCount> m_rows;
    std::vector<MarkedColumn> m_columns{MarkedColumn{}};
};
