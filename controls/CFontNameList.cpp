/*
 * Keeps one array in which copies of the recently chosen faces stand before the full list, with
 * m_nRecentCount marking where the copies end.
 */
#include "controls/CFontNameList.h"

void CFontNameList::Reset(const QStringList& faces)
{
    m_arrFaces = faces;
    m_nRecentCount = 0;
}

QString CFontNameList::FaceAt(int index) const
{
    return index >= 0 && index < Count() ? m_arrFaces[index] : QString();
}

void CFontNameList::Choose(int index)
{
    if (index < 0 || index >= Count())
        return;
    // A copy, because the array is changed below.
    const QString face = m_arrFaces[index];
    for (int i = 0; i < m_nRecentCount; ++i) {
        if (m_arrFaces[i] == face) {
            m_arrFaces.removeAt(i);
            m_arrFaces.insert(0, face);
            return;
        }
    }
    m_arrFaces.insert(0, face);
    if (++m_nRecentCount > kMaxRecent) {
        // A sixth recent face sits at index 5 and is the oldest; the full list behind it stays
        // whole.
        m_arrFaces.removeAt(kMaxRecent);
        m_nRecentCount = kMaxRecent;
    }
}

int CFontNameList::Find(const QString& face) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_arrFaces[i].compare(face, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
