/*
 * Turns mouse and key input into selection, creation, moving, resizing and undoable changes of the
 * parts on a form template. A press sets one gesture flag (inserting, rubber band, moving the
 * selection or dragging one part), moves update m_ptLast or the part's own tracking, and the
 * release carries the gesture out and clears the flag. Mouse points arrive in view pixels and are
 * converted through zoom and ruler origin to page pixels at 100 %, in which the parts keep
 * m_rcScreen. Changes are recorded as clones on the undo stack; RunStack moves steps between the
 * two stacks and applies them. The owner is told through optional callbacks, which are tested
 * before each call.
 */
#include "designer/CDesignEditor.h"

#include "core/DrawHelpers.h"
#include "core/Scaling.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignPassword.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CDesignSerialEdit.h"
#include "platform/Archive.h"

#include <Qt>

#include <algorithm>
#include <array>

namespace {

// Undo action of an added part (the template records only changes and deletions).
constexpr int kUndoAdded = 0;

// The scratch context the parts draw their own drag feedback on: records only.
constexpr int kScratchDpi = 96;

// Type code of each tool, indexed by tool code.
constexpr std::array<int, kToolCount> kToolKinds = {
    -1, kKindLabel, kKindEdit, kKindDropdown, kKindDate, kKindCurrency, kKindBarCode,
    kKindImage, kKindLine, kKindRect, kKindSeal, kKindPassword, kKindSerialEdit, kKindCheckBox,
};

// One arrow key press moves or resizes by one page pixel at 100 %.
struct ArrowStep {
    int key;
    int dx;
    int dy;
};
constexpr std::array<ArrowStep, 4> kArrowSteps = {{
    {Qt::Key_Left, -1, 0},
    {Qt::Key_Up, 0, -1},
    {Qt::Key_Right, 1, 0},
    {Qt::Key_Down, 0, 1},
}};

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

// An empty rectangle counts as 0. The width is widened before multiplying, so a large rectangle
// does not overflow int.
long long Area(const CRect& r) { return r.IsRectEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height(); }

// Copies every stored setting of source onto target, of the same kind, keeping
// target's identity (its place in the lists and its in-place window).
void CopyObjectFields(CDesignObject& target, const CDesignObject& source)
{
    // A record of another kind would be read back with the wrong layout, so the target is left as
    // it is.
    if (target.m_nType != source.m_nType)
        return;
    CArchive out(CArchive::store);
    // Serialize both stores and loads and is therefore not const; with a storing archive the
    // source is only read, which is what the cast relies on.
    const_cast<CDesignObject&>(source).Serialize(out);
    try {
        CArchive in(CArchive::load, out.Buffer());
        target.Serialize(in);
    } catch (const CArchiveException&) {
        return;   // a part's own record always reads back; nothing to undo here
    }
    // The screen rectangle is kept as it was, not rounded anew from the template's.
    target.m_rcScreen = source.m_rcScreen;
    target.m_rcTemplate = source.m_rcTemplate;
    target.m_bLocked = source.m_bLocked;
    target.m_nTabOrder = source.m_nTabOrder;
    // Comes last, because the child window has to follow the rectangles assigned just above.
    target.RepositionChild();
}

QByteArray StoredBytes(const CDesignObject& part)
{
    CArchive out(CArchive::store);
    const_cast<CDesignObject&>(part).Serialize(out);
    return out.Buffer();
}

// Every stored setting and the place on the screen are the same.
bool SameState(const CDesignObject& a, const CDesignObject& b)
{
    // The bytes are compared last, so two serializations are spent only on parts that IsEqual and
    // the rectangle cannot tell apart.
    return a.IsEqual(&b, 0) && a.m_rcScreen == b.m_rcScreen && StoredBytes(a) == StoredBytes(b);
}

// The part moves from TAB place oldTab to newTab and the part that held
// newTab takes oldTab: the two swap places, the others keep theirs.
void TakeTabPlace(CFormDoc& form, CDesignObject& part, int oldTab, int newTab)
{
    const QList<CDesignObject*>& order = form.GetTabOrder();
    // The real place comes from the list and not from oldTab. A part missing from the list gives
    // -1 and ends up with number 0 below.
    int i = int(order.indexOf(&part));
    if (i < 0 || newTab < 1 || newTab > order.size() || newTab == oldTab) {
        part.m_nTabOrder = std::int32_t(i + 1);   // the number follows the place it holds
        return;
    }
    CDesignObject* a = &part;
    CDesignObject* b = order[newTab - 1];
    int j = newTab - 1;
    if (a == b)
        return;
    // From here on i is the lower place and b is the part that belongs there. Example with A B C D
    // and D going to place 2: i=3, j=1 become i=1, j=3 with b=D and a=B.
    if (i > j) {
        std::swap(i, j);
        std::swap(a, b);
    }
    // Higher index out first and lower index in first, so neither index shifts before it is used.
    // In the example A B C D becomes A B C, A C, A D C and finally A D C B. Another order would
    // put the parts in wrong places.
    form.RemoveTabOrder(j);
    form.RemoveTabOrder(i);
    form.InsertTabOrder(i, b);
    form.InsertTabOrder(j, a);
}

} // namespace

int KindOfTool(int tool)
{
    // Codes outside the table and entry 0 both give -1, which MakePartByTool answers with null.
    if (tool < 0 || tool >= kToolCount)
        return -1;
    return kToolKinds[std::size_t(tool)];
}

std::unique_ptr<CDesignObject> MakePartByTool(int tool, const CRect& r)
{
    switch (KindOfTool(tool)) {
    case kKindLabel: return std::make_unique<CDesignLabel>(r);
    case kKindEdit: return std::make_unique<CDesignEdit>(r);
    case kKindDropdown: return std::make_unique<CDesignDropdown>(r);
    case kKindDate: return std::make_unique<CDesignDate>(r);
    case kKindCurrency: return std::make_unique<CDesignCurrency>(r);
    case kKindBarCode: return std::make_unique<CDesignBarCode>(r);
    case kKindImage: return std::make_unique<CDesignImage>(r);
    // A line takes its four coordinates singly and they may run backwards: OnLButtonUp leaves its
    // rectangle unnormalized so that the start stays the press point.
    case kKindLine: return std::make_unique<CDesignLine>(r.left, r.top, r.right, r.bottom);
    case kKindRect: return std::make_unique<CDesignRect>(r);
    case kKindSeal: return std::make_unique<CDesignSeal>(r);
    case kKindPassword: return std::make_unique<CDesignPassword>(r);
    case kKindSerialEdit: return std::make_unique<CDesignSerialEdit>(r);
    case kKindCheckBox: return std::make_unique<CDesignCheckBox>(r);
    default: return nullptr;
    }
}

// Names differing only in case count as the same. The part given as except is skipped, so a part
// already on the form does not collide with itself; one not yet inserted can be passed as well.
bool IsNameFree(const CFormDoc& form, const QString& name, const CDesignObject* except)
{
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        if (part != except && part->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

// Keeps a name that is set and free. Otherwise it takes the prefix of the kind with the lowest
// free number: if Part0 and part1 exist, the result is Part2, and a gap left by a deleted part is
// filled again. The loop ends because the form holds a finite number of parts.
void EnsureUniqueName(const CFormDoc& form, CDesignObject& part)
{
    if (!part.m_strName.isEmpty() && IsNameFree(form, part.m_strName, &part))
        return;
    const QString prefix =
        IsDesignKind(part.m_nType) ? QString::fromLatin1(kDesignKinds[part.m_nType].namePrefix) : QStringLiteral("Part");
    for (int n = 0;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (IsNameFree(form, candidate, &part)) {
            part.m_strName = candidate;
            return;
        }
    }
}

CDesignEditor::CDesignEditor(CFormDoc& form, CUndoStack& undo, CUndoStack& redo, int& tool)
    : m_form(form)
    , m_undo(undo)
    , m_redo(redo)
    , m_tool(tool)
    , m_scratch(kScratchDpi, kScratchDpi, CSize(1, 1), CRect(), false)
{
}

void CDesignEditor::SetGeometry(double zoom, const CPoint& rulerOrigin)
{
    // Zero, a negative value or NaN falls back to 100 %, since points are later divided by the
    // zoom.
    m_dZoom = zoom > 0 ? zoom : 1.0;
    m_origin = rulerOrigin;
}

// Gives the page in view pixels: template units to screen pixels at 100 %, then the zoom, then the
// shift by the ruler origin. The same last two steps place a part in PartRect.
CRect CDesignEditor::PageRect() const
{
    RECT page{0, 0, m_form.m_nPageWidth, m_form.m_nPageHeight};
    ScaleRectToScreen(page);
    CRect r = ScaleRect(page.left, page.top, page.right, page.bottom, m_dZoom);
    r.OffsetRect(-m_origin.x, -m_origin.y);
    return r;
}

// The inverse of PartRect for a point. With zoom 2 and origin x 30, page x 100 appears at 200 - 30
// = 170, and 170 comes back as (170 + 30) / 2 = 100.
CPoint CDesignEditor::ToPagePoint(const CPoint& p) const
{
    return DividePoint(p.x + m_origin.x, p.y + m_origin.y, m_dZoom);
}

CRect CDesignEditor::PartRect(const CDesignObject& part) const
{
    const CRect& s = part.m_rcScreen;
    CRect r = ScaleRect(s.left, s.top, s.right, s.bottom, m_dZoom);
    r.OffsetRect(-m_origin.x, -m_origin.y);
    return r;
}

CPoint CDesignEditor::ClampToPage(const CPoint& p) const
{
    const CRect page = PageRect();
    // std::clamp requires the lower bound not to exceed the upper one; the max keeps that true
    // even for a page of negative size.
    return CPoint(std::clamp(p.x, page.left, std::max(page.left, page.right)),
                  std::clamp(p.y, page.top, std::max(page.top, page.bottom)));
}

void CDesignEditor::SelectionChanged()
{
    if (onSelectionChanged)
        onSelectionChanged();
}

void CDesignEditor::Repaint()
{
    if (onRepaint)
        onRepaint();
}

// Records a clone of the given state, so the caller must pass the part before changing it, or an
// earlier clone. For an added part it is the part as inserted. Group is the number of steps that
// belong to one user action; each step of the group carries it, and RunStack reads it from the
// topmost. A new edit makes the redo history meaningless, so that is cleared.
void CDesignEditor::PushStep(int index, int action, int group, const CDesignObject& part)
{
    m_undo.Push(CUndoStep{index, action, group, part.Clone(), QString()});
    m_redo.Clear();
}

QList<CDesignObject*> CDesignEditor::UnlockedSelection() const
{
    QList<CDesignObject*> parts;
    for (CDesignObject* part : m_form.GetMultiSelection()) {
        if (!part->m_bLocked)
            parts.append(part);
    }
    return parts;
}

// ---- mouse ---------------------------------------------------------------------------

bool CDesignEditor::OnLButtonDown(const CPoint& viewPoint)
{
    // A press beside the page starts no gesture and is reported as not handled.
    if (!PageRect().PtInRect(viewPoint))
        return false;
    const CPoint page = ToPagePoint(viewPoint);

    // An insert tool wins over Ctrl: with a tool chosen the press starts a new part whatever lies
    // under the pointer.
    if (m_tool != kToolSelect) {
        m_bInserting = true;
    } else if (m_bCtrlDown) {
        // A copy, because ClearSelection below empties the original. The current part is added to
        // it, so a Ctrl click after a plain click extends the single selection instead of
        // replacing it.
        QList<CDesignObject*> selection = m_form.GetMultiSelection();
        if (CDesignObject* current = m_form.GetCurrentPart(); current && !selection.contains(current))
            selection.append(current);
        if (CDesignObject* hit = m_form.HitTestObjects(page.x, page.y)) {
            // Ctrl clicking a selected part does not deselect it; it only moves it to the end of
            // the list.
            if (!selection.contains(hit)) {
                selection.append(hit);
            } else if (selection.size() >= 2) {
                // The clicked part becomes the reference: last, the others in list order.
                QList<CDesignObject*> rebuilt;
                for (int i = 0; i < m_form.GetCount(); ++i) {
                    CDesignObject* part = m_form.GetObjectAt(i);
                    if (part != hit && selection.contains(part))
                        rebuilt.append(part);
                }
                rebuilt.append(hit);
                selection = rebuilt;
            }
        }
        // The list is rebuilt in order because position matters: the TAB key continues from its
        // last entry.
        m_form.ClearSelection();
        for (CDesignObject* part : selection)
            m_form.AddToMultiSelection(part);
        m_form.SelectMultiple();
        SelectionChanged();
    } else {
        CDesignObject* current = m_form.GetCurrentPart();
        const auto startDrag = [&](CDesignObject* part) {
            if (part != m_form.GetCurrentPart() || !m_form.GetMultiSelection().isEmpty())
                m_form.SelectObject(part);
            m_bDragging = true;
            part->OnLButtonDown(m_scratch, page.x, page.y);
        };
        // The current part is asked before the general hit test, so it can still be grabbed where
        // another part overlaps it.
        if (current && m_form.GetMultiSelection().isEmpty() && current->HitTest(page.x, page.y) != kHitNothing) {
            m_bDragging = true;
            current->OnLButtonDown(m_scratch, page.x, page.y);
        } else if (CDesignObject* hit = m_form.HitTestObjects(page.x, page.y)) {
            // Pressing on a member of a multi-selection keeps the selection, as this may be the
            // start of a group move. If the pointer is released where it was pressed, OnLButtonUp
            // reduces the selection to the part clicked.
            if (!m_form.GetMultiSelection().isEmpty() && hit->m_bSelected) {
                m_bMoveSelection = true;
            } else {
                m_form.ClearSelection();
                startDrag(hit);
            }
        } else {
            m_form.ClearSelection();
            m_bRubberBand = true;
        }
        SelectionChanged();
    }
    // Both points are view pixels. Starting out equal, they mean no movement yet, and
    // CurrentOverlay draws no frame for a band, an insertion or a group move.
    m_ptDown = m_ptLast = viewPoint;
    Repaint();
    return true;
}

// OnMouseMove reports the old corner and then the new one, and OnLButtonUp reports the last one
// again, so a rectangle is reported an even number of times in all. That suits a handler that
// toggles its marks. A corner equal to the press point is skipped in each of these calls, which
// keeps the pairs intact.
void CDesignEditor::MarkInsertRulers(const CPoint& corner)
{
    if (!onMarkRulers || corner == m_ptDown)
        return;
    onMarkRulers(Normalized(CRect(m_ptDown.x, m_ptDown.y, corner.x, corner.y)));
}

void CDesignEditor::OnMouseMove(const CPoint& viewPoint)
{
    // Clamped first, so that neither a new part nor a rubber band can be drawn beyond the page.
    CPoint p = ClampToPage(viewPoint);

    if (m_bInserting || m_bRubberBand) {
        if (m_bInserting)
            MarkInsertRulers(m_ptLast);
        m_ptLast = p;
        if (m_bInserting)
            MarkInsertRulers(m_ptLast);
        Repaint();
        return;
    }

    if (m_bMoveSelection) {
        // Locked parts will not move, so they do not restrict the movement either.
        const QList<CDesignObject*> parts = UnlockedSelection();
        if (!parts.isEmpty()) {
            CRect bounds = PartRect(*parts.first());
            for (const CDesignObject* part : parts)
                bounds.UnionRect(bounds, Normalized(PartRect(*part)));
            // The moved bounds stay on the page.
            const CRect page = PageRect();
            // Limits for the pointer, not for the parts. With the page from 0 to 500, bounds from
            // 100 to 200 and the press at 150, x may run from 50 to 450; a pointer at 480 becomes
            // 450 and the bounds end exactly at 500.
            const int minX = m_ptDown.x + page.left - bounds.left;
            const int maxX = m_ptDown.x + page.right - bounds.right;
            const int minY = m_ptDown.y + page.top - bounds.top;
            const int maxY = m_ptDown.y + page.bottom - bounds.bottom;
            // If the bounds are larger than the page, the upper limit falls below the lower one;
            // the max then pins the left or top edge to the page.
            p.x = std::clamp(p.x, minX, std::max(minX, maxX));
            p.y = std::clamp(p.y, minY, std::max(minY, maxY));
        }
        m_ptLast = p;
        Repaint();
    }

    const CPoint page = ToPagePoint(p);
    if (!m_form.GetMultiSelection().isEmpty()) {
        const CDesignObject* hit = m_form.HitTestObjects(page.x, page.y);
        // Refreshed only while a multi-selection exists: set over one of its members, cleared
        // elsewhere.
        m_bSizeCursor = hit && hit->m_bSelected;
    }
    CDesignObject* current = m_form.GetCurrentPart();
    // The current part also receives moves with no button held. Only a running group move keeps
    // them from it, unless the part itself is being dragged.
    if (current && (m_bDragging || !m_bMoveSelection)) {
        CPoint target = page;
        // Only a line moved by its body needs the extra limit here; a line dragged by an end point
        // follows the pointer, which is already on the page.
        if (m_bDragging && current->m_bTracking && current->m_nType == kKindLine && current->m_nHitCode == kHitBody)
            target = ClampLineMove(*current, page);
        current->OnMouseMove(m_scratch, target.x, target.y);
        if (m_bDragging)
            Repaint();
    }
}

// Returns a corrected pointer position and not an offset, so the result can be handed to the line
// in place of the real pointer. The release uses it too, so the line lands where its frame was
// shown.
CPoint CDesignEditor::ClampLineMove(const CDesignObject& line, const CPoint& page) const
{
    // Both end points of the moved line stay on the page (page pixels at 100 %).
    RECT sheet{0, 0, m_form.m_nPageWidth, m_form.m_nPageHeight};
    ScaleRectToScreen(sheet);
    const CRect ends = Normalized(line.m_rcScreen);
    const int minDx = sheet.left - ends.left, maxDx = sheet.right - ends.right;
    const int minDy = sheet.top - ends.top, maxDy = sheet.bottom - ends.bottom;
    // Example: ends at 10 and 60 on a sheet 400 wide allow dx from -10 to 340. Pressed at 30 with
    // the pointer at 5, dx is -25, is limited to -10, and the returned x is 20.
    const int dx = std::clamp(page.x - line.m_ptPress.x, minDx, std::max(minDx, maxDx));
    const int dy = std::clamp(page.y - line.m_ptPress.y, minDy, std::max(minDy, maxDy));
    return CPoint(line.m_ptPress.x + dx, line.m_ptPress.y + dy);
}

void CDesignEditor::OnLButtonUp(const CPoint& viewPoint)
{
    if (m_bInserting) {
        // Repeats the last report to the rulers, completing the pair begun in OnMouseMove.
        MarkInsertRulers(m_ptLast);
        CRect r(m_ptDown.x, m_ptDown.y, m_ptLast.x, m_ptLast.y);
        // A line runs from the press point to the release point.
        if (KindOfTool(m_tool) != kKindLine)
            r.NormalizeRect();
        // Adding the origin and dividing by the zoom undoes what PartRect does, giving page pixels
        // at 100 %. A click without movement passes on a rectangle of no extent.
        r.OffsetRect(m_origin.x, m_origin.y);
        CreatePartByTool(m_tool, DivideRect(r.left, r.top, r.right, r.bottom, m_dZoom));
        m_bInserting = false;
        // Reset only after the part exists, because KindOfTool and CreatePartByTool above still
        // need the tool. One choice of a tool thus inserts one part.
        m_tool = kToolSelect;
    }

    if (m_bRubberBand) {
        const CRect band = Normalized(CRect(m_ptDown.x, m_ptDown.y, m_ptLast.x, m_ptLast.y));
        for (int i = 0; i < m_form.GetCount(); ++i) {
            CDesignObject* part = m_form.GetObjectAt(i);
            CRect r = Normalized(PartRect(*part));
            // A straight line has no area of its own: it counts one pixel thick.
            if (part->m_nType == kKindLine) {
                // A horizontal line of 100 by 0 becomes 100 by 1; without this its area would be 0
                // and its intersection with the band empty, so it could never be caught.
                if (r.Width() == 0)
                    ++r.right;
                if (r.Height() == 0)
                    ++r.bottom;
            }
            CRect common;
            // At least half of the part must lie in the band: a part of 40 by 20 covers 800 pixels
            // and needs 400 of them inside. Sizes are in view pixels, the same as the band.
            if (common.IntersectRect(band, r) && Area(common) >= Area(r) / 2)
                m_form.AddToMultiSelection(part);
        }
        if (!m_form.GetMultiSelection().isEmpty())
            m_form.SelectMultiple();
        m_bRubberBand = false;
        SelectionChanged();
    }

    if (m_bMoveSelection) {
        // The raw release point is compared, not the clamped one. Coming back to the press point
        // counts as a click: only the part under the pointer stays selected and no step is
        // recorded.
        if (viewPoint == m_ptDown) {
            const CPoint page = ToPagePoint(viewPoint);
            m_form.ClearSelection();
            if (CDesignObject* hit = m_form.HitTestObjects(page.x, page.y))
                m_form.SelectObject(hit);
            SelectionChanged();
        } else {
            const QList<CDesignObject*> parts = UnlockedSelection();
            // The distance is converted from view to page pixels: 30 pixels at zoom 2 move the
            // parts by 15. m_ptLast is already limited by OnMouseMove, so the group stays on the
            // page.
            const CPoint delta = DividePoint(m_ptLast.x - m_ptDown.x, m_ptLast.y - m_ptDown.y, m_dZoom);
            for (CDesignObject* part : parts) {
                // Recorded before the rectangle changes, so the step holds the old place. The
                // group size makes a single Undo take back the whole move.
                PushStep(m_form.GetObjectIndex(part), kUndoChanged, int(parts.size()), *part);
                CRect moved = part->m_rcScreen;
                moved.OffsetRect(delta.x, delta.y);
                part->SetScreenRect(moved);
            }
        }
        m_bMoveSelection = false;
    }

    if (m_bDragging) {
        if (CDesignObject* current = m_form.GetCurrentPart()) {
            // Taken before the part handles the release; comparing the two rectangles then tells
            // whether the drag changed anything worth a step.
            std::unique_ptr<CDesignObject> before = current->Clone();
            CPoint page = ToPagePoint(ClampToPage(viewPoint));
            if (current->m_bTracking && current->m_nType == kKindLine && current->m_nHitCode == kHitBody)
                page = ClampLineMove(*current, page);
            current->OnLButtonUp(m_scratch, page.x, page.y);
            // A date part always records its step, also for a click.
            if (!(current->m_rcScreen == before->m_rcScreen) || current->m_nType == kKindDate)
                PushStep(m_form.GetObjectIndex(current), kUndoChanged, 1, *before);
        }
        m_bDragging = false;
        m_tool = kToolSelect;
    }
    Repaint();
}

void CDesignEditor::OnLButtonDblClk() { OnProperties(); }

// ---- overlay ----------------------------------------------------------------------------

CDesignEditor::Overlay CDesignEditor::CurrentOverlay() const
{
    // The frames are in view pixels and are computed afresh on each call, so the gesture state is
    // the only thing to keep up to date.
    Overlay overlay;
    if ((m_bInserting || m_bRubberBand) && !(m_ptLast == m_ptDown)) {
        const CRect r(m_ptDown.x, m_ptDown.y, m_ptLast.x, m_ptLast.y);
        if (m_bInserting && KindOfTool(m_tool) == kKindLine)
            overlay.lines.push_back(r);
        else
            overlay.rects.push_back(Normalized(r));
    }
    if (m_bMoveSelection && !(m_ptLast == m_ptDown)) {
        const int dx = m_ptLast.x - m_ptDown.x;
        const int dy = m_ptLast.y - m_ptDown.y;
        // Uses the same parts and the same distance as the release, so the frames show where the
        // group will land.
        for (const CDesignObject* part : UnlockedSelection()) {
            CRect r = PartRect(*part);
            r.OffsetRect(dx, dy);
            if (part->m_nType == kKindLine)
                overlay.lines.push_back(r);
            else
                overlay.rects.push_back(Normalized(r));
        }
    }
    if (m_bDragging) {
        // The part's own rubber band: moved by the body, or one side or corner by a handle.
        if (const CDesignObject* part = m_form.GetCurrentPart(); part && part->m_bTracking && !part->m_bLocked &&
                                                                   !(part->m_ptLast == part->m_ptPress)) {
            const CPoint d(part->m_ptLast.x - part->m_ptPress.x, part->m_ptLast.y - part->m_ptPress.y);
            CRect s = part->m_rcScreen;
            const CPoint& q = part->m_ptLast;
            // The body adds the distance moved, while a handle puts its side or corner right at
            // the pointer. All of this is in page pixels and is scaled to the view afterwards.
            switch (part->m_nHitCode) {
            case kHitBody: s.OffsetRect(d.x, d.y); break;
            case kHitTopLeft: s.left = q.x; s.top = q.y; break;
            case kHitTopRight: s.right = q.x; s.top = q.y; break;
            case kHitBottomRight: s.right = q.x; s.bottom = q.y; break;
            case kHitBottomLeft: s.left = q.x; s.bottom = q.y; break;
            case kHitTopMiddle: s.top = q.y; break;
            case kHitRightMiddle: s.right = q.x; break;
            case kHitBottomMiddle: s.bottom = q.y; break;
            case kHitLeftMiddle: s.left = q.x; break;
            default: break;
            }
            CRect r = ScaleRect(s.left, s.top, s.right, s.bottom, m_dZoom);
            r.OffsetRect(-m_origin.x, -m_origin.y);
            // A line keeps its direction, because normalizing would mirror one that runs from
            // bottom left to top right. The other frames are normalized, as a side may be dragged
            // past the opposite one.
            if (part->m_nType == kKindLine)
                overlay.lines.push_back(r);
            else
                overlay.rects.push_back(Normalized(r));
        }
    }
    return overlay;
}

void CDesignEditor::DrawOverlay(Dc& dc) const
{
    const Overlay overlay = CurrentOverlay();
    for (const CRect& r : overlay.rects)
        DrawDottedRect(dc, r.left, r.top, r.right, r.bottom);
    if (overlay.lines.empty())
        return;
    const DcPen old = dc.SelectPen(DcPen{PS_DOT, 0, RGB(0, 0, 0)});
    for (const CRect& l : overlay.lines) {
        dc.MoveTo(l.left, l.top);
        dc.LineTo(l.right, l.bottom);
    }
    // The pen is put back, so the caller's drawing context leaves with the pen it came with.
    dc.SelectPen(old);
}

// ---- keys --------------------------------------------------------------------------------

bool CDesignEditor::OnKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Tab: {
        const QList<CDesignObject*>& order = m_form.GetTabOrder();
        if (m_form.GetCount() == 0 || order.isEmpty())
            return true;
        // The last part of a multi-selection is the reference. With nothing selected the last part
        // in the order stands in for it, so the first TAB press reaches the first part.
        const CDesignObject* reference = nullptr;
        if (!m_form.GetMultiSelection().isEmpty())
            reference = m_form.GetMultiSelection().last();
        else if (m_form.GetCurrentPart())
            reference = m_form.GetCurrentPart();
        else
            reference = order.last();
        // TAB numbers count from 1, so the next entry's index is the reference's number.
        const int next = reference->m_nTabOrder;
        // With three parts, number 2 leads to order[2], the third part, and number 3 is past the
        // end and wraps to the first. A number out of range goes to the first part as well.
        m_form.SelectObject(next >= 0 && next < order.size() ? order[next] : order.first());
        SelectionChanged();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With several parts selected the key is consumed but opens nothing.
        if (m_form.GetCurrentPart() || m_form.GetMultiSelection().size() == 1)
            OnProperties();
        return true;
    // The modifier state is remembered from key events, so the editor must also receive the
    // releases through OnKeyUp; a missed one leaves the mode switched on.
    case Qt::Key_Shift: m_bShiftDown = true; return true;
    case Qt::Key_Control: m_bCtrlDown = true; return true;
    case Qt::Key_Delete:
        m_form.DeleteSelection();
        SelectionChanged();
        Repaint();
        return true;
    default: break;
    }
    for (const ArrowStep& step : kArrowSteps) {
        if (step.key != key)
            continue;
        // Shift with an arrow key changes the size, the arrow key alone the position.
        if (m_bShiftDown)
            m_form.ResizeSelection(step.dx, step.dy);
        else
            m_form.MoveSelection(step.dx, step.dy);
        Repaint();
        return true;
    }
    return false;
}

void CDesignEditor::OnKeyUp(int key)
{
    if (key == Qt::Key_Shift)
        m_bShiftDown = false;
    else if (key == Qt::Key_Control)
        m_bCtrlDown = false;
}

// ---- commands ----------------------------------------------------------------------------

void CDesignEditor::SetTool(int tool)
{
    m_tool = tool;
    m_form.ClearSelection();
    SelectionChanged();
}

CDesignObject* CDesignEditor::CreatePartByTool(int tool, const CRect& pageRect)
{
    std::unique_ptr<CDesignObject> owned = MakePartByTool(tool, pageRect);
    if (!owned)
        return nullptr;
    // The plain pointer stays valid after the move below, since only the ownership passes to the
    // form and the object stays where it is.
    CDesignObject* part = owned.get();
    // The kind's first name may be taken by a part of another spelling.
    EnsureUniqueName(m_form, *part);
    m_form.InsertObject(std::move(owned), -1);
    // The index relies on the part having been put at the end of the list. The name is settled
    // before the clone is taken, so a redo brings the part back under it.
    PushStep(m_form.GetCount() - 1, kUndoAdded, 1, *part);
    SelectionChanged();
    Repaint();
    return part;
}

void CDesignEditor::SelectAll()
{
    for (CDesignObject* part : m_form.GetTabOrder())
        m_form.AddToMultiSelection(part);
    if (m_form.GetMultiSelection().isEmpty())
        return;
    // A copy, since ClearSelection empties the list it is taken from.
    QList<CDesignObject*> all = m_form.GetMultiSelection();
    // No current part: the whole template is one multi-selection.
    m_form.ClearSelection();
    for (CDesignObject* part : all)
        m_form.AddToMultiSelection(part);
    m_form.SelectMultiple();
    SelectionChanged();
}

// Compares counts only, so an empty template offers nothing to select.
bool CDesignEditor::CanSelectAll() const { return m_form.GetCount() != m_form.GetMultiSelection().size(); }

// A single part is toggled. In a multi-selection one locked part is enough to unlock them all:
// with one of three locked, the first call unlocks all three and the next locks them. No undo step
// is recorded for this, but clones taken for other steps carry the lock state of their time.
void CDesignEditor::LockObjects()
{
    if (CDesignObject* current = m_form.GetCurrentPart())
        current->m_bLocked = current->m_bLocked ? 0 : 1;
    const QList<CDesignObject*>& selection = m_form.GetMultiSelection();
    if (!selection.isEmpty()) {
        const bool anyLocked = std::any_of(selection.begin(), selection.end(),
                                           [](const CDesignObject* p) { return p->m_bLocked != 0; });
        for (CDesignObject* part : selection)
            part->m_bLocked = anyLocked ? 0 : 1;
    }
    Repaint();
}

bool CDesignEditor::CanLock() const { return m_form.GetCurrentPart() || !m_form.GetMultiSelection().isEmpty(); }

// Follows the same rule as LockObjects: checked means that the command will unlock.
bool CDesignEditor::LockChecked() const
{
    const QList<CDesignObject*>& selection = m_form.GetMultiSelection();
    if (!selection.isEmpty())
        return std::any_of(selection.begin(), selection.end(), [](const CDesignObject* p) { return p->m_bLocked != 0; });
    const CDesignObject* current = m_form.GetCurrentPart();
    return current && current->m_bLocked;
}

// Also true with nothing selected, because OnProperties then turns to the template's own
// attributes. Only a multi-selection of two or more without a current part rules it out.
bool CDesignEditor::CanEditProperties() const
{
    return m_form.GetCurrentPart() || m_form.GetMultiSelection().size() <= 1;
}

void CDesignEditor::OnProperties()
{
    if (m_form.GetCurrentPart() || !m_form.GetMultiSelection().isEmpty())
        EditObjectProperties();
    else if (onTemplateAttributes)
        onTemplateAttributes();
}

bool CDesignEditor::EditObjectProperties()
{
    CDesignObject* part = m_form.GetCurrentPart();
    if (!part && m_form.GetMultiSelection().size() == 1)
        part = m_form.GetMultiSelection().first();
    if (!part)
        return false;
    // Taken before the sheet opens; it serves as the old state for onPartChanged, for the
    // comparison and for the undo step.
    std::unique_ptr<CDesignObject> before = part->Clone();
    const int oldTab = part->m_nTabOrder;
    // Any result other than 1 ends here without a step or a callback.
    if (part->EditProperties() != 1)
        return false;

    // The sheet may have given the part another TAB place: the holder of that place takes the old one.
    const int count = int(m_form.GetTabOrder().size());
    // With five parts a number of 9 becomes 5. Numbers below 1 are left to TakeTabPlace, which
    // sets them back to the place the part really holds.
    if (part->m_nTabOrder > count)
        part->m_nTabOrder = std::int32_t(count);
    TakeTabPlace(m_form, *part, oldTab, part->m_nTabOrder);
    if (onPartChanged)
        onPartChanged(*before, *part);
    if (part->m_nType == kKindDropdown && onRefillDropdown)
        onRefillDropdown(*part);
    // Compared after the TAB place is settled and the callbacks have run, so their effect on the
    // part is included. Confirming the sheet without a change adds no step and keeps the redo
    // history.
    if (!SameState(*part, *before))
        PushStep(m_form.GetObjectIndex(part), kUndoChanged, 1, *before);
    SelectionChanged();
    Repaint();
    return true;
}

// ---- undo and redo -----------------------------------------------------------------------

void CDesignEditor::Undo() { RunStack(m_undo, m_redo, true); }
void CDesignEditor::Redo() { RunStack(m_redo, m_undo, false); }

// Takes back or repeats one user action, which may be a group of several steps. They are popped
// newest first and pushed in that order, so the other stack has them reversed: C, B, A here come
// back as A, B, C. The selection is cleared at the start because Swap and Reinsert collect the
// parts of a group in it.
void CDesignEditor::RunStack(CUndoStack& from, CUndoStack& to, bool undo)
{
    m_form.ClearSelection();
    const CUndoStep* newest = from.Peek();
    if (!newest)
        return;
    // The count is read before the first Pop, which takes the step behind newest off the stack. A
    // count below 1 is treated as a single step.
    const int n = std::max(1, newest->nCount);
    for (int i = 0; i < n && from.GetCount() > 0; ++i) {
        std::optional<CUndoStep> step = from.Pop();
        if (step->nAction < kUndoAdded || step->nAction > kUndoDeleted)
            continue;   // not a step of ours: dropped
        const bool applied = undo ? ApplyUndoStep(*step) : ApplyRedoStep(*step);
        if (!applied) {
            // A refused step stays where it was, so the history still matches the template.
            from.Push(std::move(*step));
            break;
        }
        // After a change the step already holds the opposite state, as Swap exchanged it; added
        // and deleted steps pass over unchanged.
        to.Push(std::move(*step));
    }
    if (!m_form.GetMultiSelection().isEmpty())
        m_form.SelectMultiple();
    SelectionChanged();
    Repaint();
}

bool CDesignEditor::RemoveAt(int index)
{
    // Cleared before the part goes, so the selection cannot go on referring to it. An index
    // without a part gives false, and RunStack keeps the step.
    m_form.ClearSelection();
    CDesignObject* part = m_form.GetObjectAt(index);
    return part && m_form.RemoveObject(part);
}

bool CDesignEditor::Reinsert(const CUndoStep& step)
{
    if (!step.pObject)
        return false;
    // A clone goes into the form and the step keeps its own copy, so the same step can be undone
    // and redone repeatedly. A rename below affects only the clone.
    std::unique_ptr<CDesignObject> owned = step.pObject->Clone();
    CDesignObject* part = owned.get();
    // Another part may bear the name by now; two parts never share one.
    EnsureUniqueName(m_form, *part);
    m_form.InsertObject(std::move(owned), step.nIndex);
    if (part->m_nType == kKindDropdown && onRefillDropdown)
        onRefillDropdown(*part);
    if (step.nCount > 1) {
        // A group is gathered into one multi-selection part by part; RunStack completes it with
        // SelectMultiple after the last step.
        QList<CDesignObject*> selection = m_form.GetMultiSelection();
        selection.append(part);
        m_form.ClearSelection();
        for (CDesignObject* p : selection)
            m_form.AddToMultiSelection(p);
    }
    return true;
}

// Exchanges the state of the part with that in the step, so the same code serves undo and redo. A
// part moved from TAB place 2 to 4 has a step holding 2; undo puts it back to 2 and leaves 4 in
// the step for redo.
void CDesignEditor::Swap(CUndoStep& step)
{
    CDesignObject* part = m_form.GetObjectAt(step.nIndex);
    if (!part)
        return;
    std::unique_ptr<CDesignObject> before = part->Clone();
    const int oldTab = part->m_nTabOrder;
    if (step.pObject) {
        CopyObjectFields(*part, *step.pObject);
        // Another part may bear the copy's name by now; the part keeps its own then.
        if (!IsNameFree(m_form, part->m_strName, part))
            part->m_strName = before->m_strName;
    }
    // The list is refilled only if the data link differs between the two states.
    if (part->m_nType == kKindDropdown && part->m_strDataLink != before->m_strDataLink && onRefillDropdown)
        onRefillDropdown(*part);

    if (step.nCount == 1) {
        m_form.SelectObject(part);
    } else {
        QList<CDesignObject*> selection = m_form.GetMultiSelection();
        selection.append(part);
        m_form.ClearSelection();
        for (CDesignObject* p : selection)
            m_form.AddToMultiSelection(p);
    }

    // The form may hold fewer parts than when the step was recorded, so the stored number is
    // limited to the present count.
    const int newTab = std::min<int>(part->m_nTabOrder, int(m_form.GetTabOrder().size()));
    if (step.nCount == 1)
        TakeTabPlace(m_form, *part, oldTab, newTab);
    else
        part->m_nTabOrder = std::int32_t(oldTab);   // groups leave the TAB order as it is

    // Called after name, rectangles and TAB place are final, so the receiver sees the finished
    // state.
    if (onPartChanged)
        onPartChanged(*before, *part);
    // The step now holds the state just replaced, so the other stack swaps back.
    if (step.pObject)
        CopyObjectFields(*step.pObject, *before);
}

bool CDesignEditor::ApplyUndoStep(CUndoStep& step)
{
    switch (step.nAction) {
    // Undoing an addition removes the part and undoing a deletion puts it back; ApplyRedoStep
    // mirrors the two. The index is valid because steps are taken in strict reverse order, which
    // is why RunStack stops at a refused one.
    case kUndoAdded: return RemoveAt(step.nIndex);
    case kUndoChanged: Swap(step); return true;
    case kUndoDeleted: return Reinsert(step);
    default: return false;
    }
}

bool CDesignEditor::ApplyRedoStep(CUndoStep& step)
{
    switch (step.nAction) {
    // The part returns as it was when added; changes made to it later have steps of their own
    // further down the redo stack.
    case kUndoAdded: return Reinsert(step);
    case kUndoChanged: Swap(step); return true;
    case kUndoDeleted: return RemoveAt(step.nIndex);
    default: return false;
    }
}
