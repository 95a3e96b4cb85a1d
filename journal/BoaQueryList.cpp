/*
 * Keeps one entry per grid sheet and renumbers them as sheets go; a new query is only built by
 * NewQuery and has to be handed to UpdateOrAdd to be kept.
 */
#include "journal/BoaQueryList.h"

#include <algorithm>

const QString BoaQueryList::kJournalName = QStringLiteral("日记账");

bool BoaQueryList::UpdateOrAdd(const BoaQueryEntry& entry)
{
    for (BoaQueryEntry& e : m_entries)
        if (e.sheet == entry.sheet) {
            e = entry;
            return false;
        }
    m_entries.push_back(entry);
    return true;
}

std::optional<BoaQueryEntry> BoaQueryList::Get(int sheet) const
{
    for (const BoaQueryEntry& e : m_entries)
        if (e.sheet == sheet)
            return e;
    return std::nullopt;
}

bool BoaQueryList::Remove(int sheet)
{
    if (sheet <= 0)
        return false;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [sheet](const BoaQueryEntry& e) { return e.sheet == sheet; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    // Follows the grid once its sheet is deleted: with sheets 1, 2 and 3, removing 2 turns 3 into
    // 2.
    for (BoaQueryEntry& e : m_entries)
        if (e.sheet > sheet)
            --e.sheet;
    return true;
}

BoaQueryEntry BoaQueryList::NewQuery(int sheet, const BoaQuery& query)
{
    BoaQueryEntry entry;
    entry.sheet = sheet;
    entry.name = QStringLiteral("查询%1").arg(++m_counter);
    entry.query = query;
    return entry;
}
