/*
 * Draws, hits, drags and edits a segment given by two end points in a fixed order; a normalised
 * copy is made where a true box is needed. OnLButtonDown stores the hit code and press point,
 * OnMouseMove shows a dotted segment at the place Dragged works out, and OnLButtonUp stores that
 * place through SetScreenRect. The hit code links these steps: it decides which ends move and
 * which cursor is shown. Draw, Print and DrawPreview share Segment and differ in units and scale.
 */
#include "model/CDesignLine.h"

#include "core/Scaling.h"
#include "model/IPropertyDialogs.h"

#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <optional>

const CRuntimeClass CDesignLine::classCDesignLine{kDesignKinds[kKindLine].className, kDesignSchema,
                                                  [] { return std::make_unique<CDesignLine>(); }};

namespace {

// Half the side of an end point's grab square, and half the width of the
// band around the segment that hits it.
constexpr int kGrab = 3;
} // namespace

CDesignLine::CDesignLine() { Init(); }

CDesignLine::CDesignLine(int x1, int y1, int x2, int y2) : CDesignObject(CRect(x1, y1, x2, y2)) { Init(); }

void CDesignLine::Init()
{
    InitKind(kKindLine);
    // A new line is for the screen only until its print flag is set.
    m_bPrint = 0;
}

std::unique_ptr<CDesignObject> CDesignLine::Clone() const { return std::make_unique<CDesignLine>(*this); }

int CDesignLine::PrinterPenWidth(Dc& dc) const
{
    // The width goes from view units to 0.1 mm and then to printer dots, so the printed line keeps
    // its thickness at any resolution.
    return ToDevice(double(m_nLineWidth) * kTemplateUnitsPerScreenUnit, dc.GetDeviceCaps(LOGPIXELSX));
}

void CDesignLine::Segment(Dc& dc, const CRect& ends, const DcPen& pen) const
{
    const DcPen oldPen = dc.SelectPen(pen);
    dc.MoveTo(ends.left, ends.top);
    dc.LineTo(ends.right, ends.bottom);
    dc.SelectPen(oldPen);
}

void CDesignLine::Draw(Dc& dc)
{
    // A hidden line is skipped here only; Print and DrawPreview do not look at the display mode.
    if (m_nDisplayMode == kDisplayHidden)
        return;
    dc.SetROP2(R2_COPYPEN);
    if (dc.IsPrinting()) {
        Segment(dc, ToPrinterUnshifted(dc, m_rcTemplate), DcPen{PS_SOLID, PrinterPenWidth(dc), m_crLine});
        dc.SetROP2(R2_NOTXORPEN);
        return;
    }
    Segment(dc, ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom()),
            DcPen{PS_SOLID, m_nLineWidth, m_crLine});
    // The selection counts only in design mode; in other modes the line is finished as if
    // unselected.
    FinishDesignDraw(dc, m_nDisplayMode == kDisplayDesign && m_bSelected);
}

void CDesignLine::DrawTracker(Dc& dc)
{
    // In this mode a second drawing at the same place restores the pixels under the squares.
    dc.SetROP2(R2_NOTXORPEN);
    const CRect ends = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(HandleColour()));
    // The grab distance is added after zooming, so the squares keep their size: an end at 50 under
    // zoom 2 gives a square from 97 to 103.
    dc.Rectangle(ends.left - kGrab, ends.top - kGrab, ends.left + kGrab, ends.top + kGrab);
    dc.Rectangle(ends.right - kGrab, ends.bottom - kGrab, ends.right + kGrab, ends.bottom + kGrab);
    dc.SelectBrush(oldBrush);
}

int CDesignLine::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    if (dc.IsPrinting())
        Segment(dc, ToPrinter(dc, m_rcTemplate), DcPen{PS_SOLID, PrinterPenWidth(dc), m_crLine});
    else
        Segment(dc, m_rcScreen, DcPen{PS_SOLID, m_nLineWidth, m_crLine});
    return 1;
}

// Draws even a line whose print flag is off, at zoom 1.
void CDesignLine::DrawPreview(Dc& dc) { Segment(dc, m_rcScreen, DcPen{PS_SOLID, m_nLineWidth, m_crLine}); }

bool CDesignLine::PtInObject(int x, int y) const
{
    const int x1 = m_rcScreen.left, y1 = m_rcScreen.top, x2 = m_rcScreen.right, y2 = m_rcScreen.bottom;
    // The band lies across the segment's main direction.
    const int e = std::abs(y2 - y1) < std::abs(x2 - x1) ? -kGrab : kGrab;
    const QPolygon band({QPoint(x2 - kGrab, y2 - kGrab), QPoint(x2 + e, y2 - e), QPoint(x1 + kGrab, y1 + kGrab),
                         QPoint(x1 - e, y1 + e)});
    return QRegion(band, Qt::WindingFill).contains(QPoint(x, y));
}

int CDesignLine::HitTest(int x, int y) const
{
    const CPoint p(x, y);
    const CRect& r = m_rcScreen;
    // The end squares are tried before the band, so an end wins where they overlap. If both ends
    // lie together, end point 1 is taken.
    if (CRect(r.left - kGrab, r.top - kGrab, r.left + kGrab, r.top + kGrab).PtInRect(p))
        return kHitEndPoint1;
    if (CRect(r.right - kGrab, r.bottom - kGrab, r.right + kGrab, r.bottom + kGrab).PtInRect(p))
        return kHitEndPoint2;
    return PtInObject(x, y) ? kHitBody : kHitNothing;
}

CRect CDesignLine::Normalized(const CRect& ends)
{
    CRect r = ends;
    r.NormalizeRect();
    return r;
}

CRect CDesignLine::EndsToClient(const CRect& ends)
{
    // End points need no minimum, so the rectangle conversion serves them.
    return ToClient(ends);
}

// Works on a copy, so m_rcScreen keeps the starting place during the whole drag. With end 1 at
// (10, 20), end 2 at (50, 20) and delta (5, -3), grabbing end 1 gives (15, 17) and (50, 20);
// grabbing the body gives (15, 17) and (55, 17).
CRect CDesignLine::Dragged(const CPoint& delta) const
{
    CRect ends = m_rcScreen;
    if (m_nHitCode == kHitBody || m_nHitCode == kHitEndPoint1) {
        ends.left += delta.x;
        ends.top += delta.y;
    }
    if (m_nHitCode == kHitBody || m_nHitCode == kHitEndPoint2) {
        ends.right += delta.x;
        ends.bottom += delta.y;
    }
    return ends;
}

void CDesignLine::OnLButtonDown(Dc& dc, int x, int y)
{
    m_nHitCode = std::int16_t(HitTest(x, y));
    if (m_bLocked) {
        SetCursor();
        return;
    }
    // The press point snaps to the grabbed end, so the end follows the mouse exactly. With an end
    // at x = 10 pressed at 12 and moved to 30, delta is 20 and the end lands on 30.
    if (m_nHitCode == kHitEndPoint1)
        m_ptPress = CPoint(m_rcScreen.left, m_rcScreen.top);
    else if (m_nHitCode == kHitEndPoint2)
        m_ptPress = CPoint(m_rcScreen.right, m_rcScreen.bottom);
    else
        m_ptPress = CPoint(x, y);
    m_bTracking = true;
    // Being equal to the press point tells OnMouseMove that no dotted segment is on the screen
    // yet.
    m_ptLast = m_ptPress;
    MarkRulers(Normalized(EndsToClient(m_rcScreen)));
    SetCursor();
}

void CDesignLine::OnMouseMove(Dc& dc, int x, int y)
{
    // With no drag under way the move only refreshes the hit code and the cursor.
    if (!m_bTracking) {
        m_nHitCode = std::int16_t(HitTest(x, y));
        SetCursor();
        return;
    }
    dc.SetROP2(R2_NOTXORPEN);
    const DcPen oldPen = dc.SelectPen(DcPen{PS_DOT, 1, RGB(0, 0, 0)});
    const CPoint mouse(x, y);

    const CRect old = EndsToClient(Dragged(m_ptLast - m_ptPress));
    // Drawing the old segment again in NOTXOR mode erases it. The first move has nothing to erase,
    // and a mouse that has not moved must leave the segment as it is.
    if (!(mouse == m_ptLast) && !(m_ptLast == m_ptPress)) {
        dc.MoveTo(old.left, old.top);
        dc.LineTo(old.right, old.bottom);
    }
    MarkRulers(Normalized(old));

    const CRect now = EndsToClient(Dragged(mouse - m_ptPress));
    if (!(mouse == m_ptLast)) {
        dc.MoveTo(now.left, now.top);
        dc.LineTo(now.right, now.bottom);
    }
    MarkRulers(Normalized(now));

    dc.SelectPen(oldPen);
    // Must come last: the next move erases, and the button release stores, the place remembered
    // here.
    m_ptLast = mouse;
}

void CDesignLine::OnLButtonUp(Dc& dc, int x, int y)
{
    if (!m_bTracking)
        return;
    // The line is stored where the last move put it, not at x, y. A press that hit nothing also
    // tracks but must not change the line. Dragged reads the hit code, so it is reset only
    // afterwards.
    if (m_nHitCode == kHitBody || m_nHitCode == kHitEndPoint1 || m_nHitCode == kHitEndPoint2)
        SetScreenRect(Dragged(m_ptLast - m_ptPress));
    m_nHitCode = kHitNothing;
    m_bTracking = false;
    SetCursor();
}

void CDesignLine::SetCursor()
{
    if (m_bLocked)
        return;
    QWidget* window = ViewWindow();
    // Stays empty for other hit codes, which leaves the window's cursor as it was.
    std::optional<Qt::CursorShape> shape;
    if (m_nHitCode == kHitBody) {
        shape = Qt::SizeAllCursor;
    } else if (m_nHitCode == kHitNothing) {
        shape = Qt::ArrowCursor;
    } else if (m_nHitCode == kHitEndPoint1 || m_nHitCode == kHitEndPoint2) {
        const CPoint grabbed = m_nHitCode == kHitEndPoint1 ? CPoint(m_rcScreen.left, m_rcScreen.top)
                                                           : CPoint(m_rcScreen.right, m_rcScreen.bottom);
        // End 1 may be any corner of the box. With ends (10, 90) and (50, 10) the box is (10, 10,
        // 50, 90), so end 1 is its bottom left corner and gets the rising diagonal cursor.
        const CRect box = Normalized(m_rcScreen);
        // The corners are tried in turn; the last that matches decides.
        if (grabbed == CPoint(box.left, box.top))
            shape = Qt::SizeFDiagCursor;
        if (grabbed == CPoint(box.right, box.top))
            shape = Qt::SizeBDiagCursor;
        if (grabbed == CPoint(box.right, box.bottom))
            shape = Qt::SizeFDiagCursor;
        if (grabbed == CPoint(box.left, box.bottom))
            shape = Qt::SizeBDiagCursor;
    }
    if (window && shape)
        window->setCursor(*shape);
}

int CDesignLine::EditProperties()
{
    IPropertyDialogs* dialogs = GetPropertyDialogs();
    if (!dialogs)
        return 2;
    LineProperties before;
    before.lineColour = m_crLine;
    // The dialog counts widths from 0: a width of 3 is shown as index 2 and comes back as 2 + 1.
    before.lineWidthIndex = m_nLineWidth - 1;
    before.tabNumber = m_nTabOrder;
    before.printed = m_bPrint != 0;
    before.x1 = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.y1 = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.x2 = m_rcTemplate.right * kCentimetresPerTemplateUnit;
    before.y2 = m_rcTemplate.bottom * kCentimetresPerTemplateUnit;

    LineProperties v = before;
    if (!dialogs->EditLine(v))
        return 2;

    // Untouched ends skip the conversion, so opening the sheet cannot move the line by rounding.
    // Edited ends are stored in the order given, without normalising.
    if (v.x1 != before.x1 || v.y1 != before.y1 || v.x2 != before.x2 || v.y2 != before.y2) {
        m_rcTemplate = CRect(CentimetresToTemplate(v.x1), CentimetresToTemplate(v.y1), CentimetresToTemplate(v.x2), CentimetresToTemplate(v.y2));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    m_crLine = v.lineColour;
    m_nLineWidth = std::int16_t(v.lineWidthIndex + 1);
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    m_bPrint = v.printed ? 1 : 0;
    RepositionChild();
    InvalidateView();
    return 1;
}

bool CDesignLine::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignLine*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    // The ends are compared in order: the same segment with its ends swapped counts as different
    // unless the rectangle is ignored.
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bPrint == m_bPrint && o->m_crLine == m_crLine && o->m_nLineWidth == m_nLineWidth &&
           o->m_nTabOrder == m_nTabOrder;
}

void CDesignLine::Serialize(CArchive& ar)
{
    // The common header comes first in both directions, then colour and width. The operand types
    // choose the archive operators, so changing a member's type can change the stored layout.
    SerializeHeader(ar);
    if (ar.IsStoring())
        ar << m_crLine << m_nLineWidth;
    else
        ar >> m_crLine >> m_nLineWidth;
}
