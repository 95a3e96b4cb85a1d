#pragma once
// The sheets of the journal window's grid and what each shows: sheet 0 the
// journal ("日记账"), every further sheet one query ("查询%d") with its own
// account, book, range and statement, so that switching sheets shows the
// query again without asking. The list keeps itself; the window inserts and
// deletes the grid sheets it names.

#include "journal/BoaQueryConditions.h"

#include <QString>

#include <optional>
#include <vector>

struct BoaQueryEntry {
    int sheet = 0;
    QString name;
    BoaQuery query;  // for sheet 0: no statement, the account and month shown
};

class BoaQueryList {
public:
    static const QString kJournalName;  // "日记账"

    // Copies the entry's values into the entry of its sheet; adds it at the
    // end when there is none. True when it was added.
    bool UpdateOrAdd(const BoaQueryEntry& entry);
    // The entry of a sheet, or nothing.
    std::optional<BoaQueryEntry> Get(int sheet) const;
    bool Find(int sheet) const { return Get(sheet).has_value(); }
    // Takes the entry of a query sheet out; the entries above move down one
    // sheet. Sheet 0 stays. True when one was removed.
    bool Remove(int sheet);
    int Count() const { return int(m_entries.size()); }
    const std::vector<BoaQueryEntry>& Entries() const { return m_entries; }

    // A new query's entry on the given sheet, named with the next number
    // (numbers only grow while the list lives).
    BoaQueryEntry NewQuery(int sheet, const BoaQuery& query);

private:
    std::vector<BoaQueryEntry> m_entries;
    int m_counter = 0;
};
