#include "controls/CComboFilter.h"

CComboFilter::Step CComboFilter::OnEditChange(const QString& text, const QStringList& items)
{
    Step step;
    if (text.isEmpty()) {
        step.closeList = true;
        return step;
    }
    if (!m_arrItems.isEmpty()) {
        // A filter is on: narrow the kept list afresh; with no match the list
        // closes and keeps what it shows.
        const QStringList matching = Matching(m_arrItems, text);
        if (matching.isEmpty())
            step.closeList = true;
        else
            step.filtered = matching;
        return step;
    }
    // The first edit keeps the whole list aside, matched or not.
    m_arrItems = items;
    const QStringList matching = Matching(items, text);
    if (!matching.isEmpty())
        step.filtered = matching;
    return step;
}

QStringList CComboFilter::Matching(const QStringList& items, const QString& text)
{
    QStringList out;
    for (const QString& item : items) {
        if (item.contains(text, Qt::CaseSensitive))
            out.append(item);
    }
    return out;
}
