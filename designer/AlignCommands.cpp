#include "designer/AlignCommands.h"

#include "model/CFormDoc.h"
#include "view/CommandIds.h"

#include <QList>

namespace AlignCommands {

namespace {

struct CommandCode {
    int id;
    int code;
};

constexpr CommandCode kCommands[] = {
    {Cmd::ID_ALIGN_LEFT, kAlignLeft},     {Cmd::ID_ALIGN_TOP, kAlignTop},     {Cmd::ID_ALIGN_RIGHT, kAlignRight},
    {Cmd::ID_ALIGN_BOTTOM, kAlignBottom}, {Cmd::ID_SAME_WIDTH, kSameWidth},   {Cmd::ID_SAME_HEIGHT, kSameHeight},
    {Cmd::ID_SAME_SIZE, kSameSize},       {Cmd::ID_SPACE_HORZ, kSpaceAcross}, {Cmd::ID_SPACE_VERT, kSpaceDown},
};

bool IsSpacing(int nCode) { return nCode == kSpaceAcross || nCode == kSpaceDown; }

// The part's rectangle after an edge or size command, by the reference's (L, T, R, B).
CRect Aligned(const CRect& part, const CRect& ref, int nCode)
{
    CRect r = part;
    switch (nCode) {
    case kAlignLeft:
        r.right += ref.left - r.left;
        r.left = ref.left;
        break;
    case kAlignTop:
        r.bottom += ref.top - r.top;
        r.top = ref.top;
        break;
    case kAlignRight:
        r.left += ref.right - r.right;
        r.right = ref.right;
        break;
    case kAlignBottom:
        r.top += ref.bottom - r.bottom;
        r.bottom = ref.bottom;
        break;
    case kSameWidth:
        r.right = r.left + ref.Width();
        break;
    case kSameHeight:
        r.bottom = r.top + ref.Height();
        break;
    case kSameSize:
        r.right = r.left + ref.Width();
        r.bottom = r.top + ref.Height();
        break;
    default:
        break;
    }
    return r;
}

void AlignToReference(CFormDoc& doc, int nCode)
{
    const QList<CDesignObject*> selection = doc.GetMultiSelection();
    const CDesignObject* reference = doc.GetCurrentObject();
    if (!reference)
        return;
    const CRect ref = reference->m_rcScreen;
    // The group holds exactly the parts that change, so that one undo takes
    // back all of them even when the reference is not among the selection.
    int changed = 0;
    for (const CDesignObject* part : selection)
        if (part != reference)
            ++changed;
    for (CDesignObject* part : selection) {
        if (part == reference)
            continue;
        const CRect r = Aligned(part->m_rcScreen, ref, nCode);
        doc.PushUndo(doc.GetObjectIndex(part), kUndoChanged, changed, *part, QString());
        part->SetScreenRect(r);
    }
}

// Along the axis of the spacing: start and end of a rectangle.
int Start(const CRect& r, bool across) { return across ? r.left : r.top; }
int End(const CRect& r, bool across) { return across ? r.right : r.bottom; }

void Space(CFormDoc& doc, bool across)
{
    // Sorted by their start edge; each place takes the first smallest of the
    // rest, so parts that start alike keep their selection order.
    QList<CDesignObject*> rest = doc.GetMultiSelection();
    const int n = int(rest.size());
    int total = 0;
    for (const CDesignObject* part : rest)
        total += End(part->m_rcScreen, across) - Start(part->m_rcScreen, across);
    QList<CDesignObject*> sorted;
    while (!rest.isEmpty()) {
        qsizetype smallest = 0;
        for (qsizetype j = 1; j < rest.size(); ++j)
            if (Start(rest[j]->m_rcScreen, across) < Start(rest[smallest]->m_rcScreen, across))
                smallest = j;
        sorted.append(rest.takeAt(smallest));
    }

    // Truncated toward zero; the remainder is left to the last gap.
    const int gap = (End(sorted.last()->m_rcScreen, across) - Start(sorted.first()->m_rcScreen, across) - total) / (n - 1);
    for (int j = 0; j < n; ++j) {
        CDesignObject* part = sorted[j];
        doc.PushUndo(doc.GetObjectIndex(part), kUndoChanged, n, *part, QString());
        if (j == 0 || j == n - 1)
            continue;
        CRect r = part->m_rcScreen;
        const int start = End(sorted[j - 1]->m_rcScreen, across) + gap;
        if (across)
            r.OffsetRect(start - r.left, 0);
        else
            r.OffsetRect(0, start - r.top);
        part->SetScreenRect(r);
    }
}

} // namespace

int CodeOfCommand(int id)
{
    for (const CommandCode& c : kCommands)
        if (c.id == id)
            return c.code;
    return -1;
}

bool IsEnabled(const CFormDoc& doc, int nCode)
{
    if (nCode < kAlignLeft || nCode > kSpaceDown)
        return false;
    return doc.GetMultiSelection().size() >= (IsSpacing(nCode) ? kMinPartsToSpace : kMinPartsToAlign);
}

void OnAlignCommand(CFormDoc& doc, int nCode)
{
    if (!IsEnabled(doc, nCode))
        return;
    if (IsSpacing(nCode))
        Space(doc, nCode == kSpaceAcross);
    else
        AlignToReference(doc, nCode);
}

} // namespace AlignCommands
