#pragma once
// The entries of the font-name combo: every face of the machine, with the
// five faces chosen last kept at the top, most recent first. A face chosen
// again moves to the top; the sixth recent face pushes the oldest out. The
// recent faces also stay at their own places further down.

#include <QStringList>

class CFontNameList {
public:
    static constexpr int kMaxRecent = 5;

    // All faces, none recent.
    void Reset(const QStringList& faces);

    const QStringList& Faces() const { return m_arrFaces; }
    int RecentCount() const { return m_nRecentCount; }
    int Count() const { return int(m_arrFaces.size()); }
    // The face of an entry; empty out of range.
    QString FaceAt(int index) const;

    // The user chose an entry: its face becomes entry 0 (the entry to select).
    void Choose(int index);
    // The first entry whose face equals face ignoring case; -1 when none.
    int Find(const QString& face) const;

    // The separator under the recent faces: a line across the bottom of the
    // last recent entry and across the top of the entry after it.
    bool HasLineBelow(int index) const { return m_nRecentCount != 0 && index == m_nRecentCount - 1; }
    bool HasLineAbove(int index) const { return m_nRecentCount != 0 && index == m_nRecentCount; }

private:
    QStringList m_arrFaces;
    int m_nRecentCount = 0;
};
