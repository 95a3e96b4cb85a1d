/*
 * Draws, prints, picks and stores a hollow rectangle with a coloured line. Draw, Print and
 * DrawPreview differ in the rectangle and pen width they choose and share RectangleWithPen for the
 * drawing itself. Picking works on the unzoomed m_rcScreen, and printing on m_rcTemplate, so
 * EditProperties recomputes the first whenever it changes the second.
 */
#include "model/CDesignRect.h"

#include "core/Scaling.h"
#include "model/IPropertyDialogs.h"

#include <cmath>

const CRuntimeClass CDesignRect::classCDesignRect{kDesignKinds[kKindRect].className, kDesignSchema,
                                                  [] { return std::make_unique<CDesignRect>(); }};

namespace {

// The border that picks the box up reaches this far outside it, and this
// far plus the line width inside it.
constexpr int kPickOutside = 6;
constexpr int kPickInside = 4;
} // namespace

CDesignRect::CDesignRect() { Init(); }

CDesignRect::CDesignRect(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

void CDesignRect::Init()
{
    InitKind(kKindRect);
    // Set after InitKind, so a new box starts as not printed whatever InitKind does; the user
    // turns printing on in the sheet.
    m_bPrint = 0;
}

std::unique_ptr<CDesignObject> CDesignRect::Clone() const { return std::make_unique<CDesignRect>(*this); }

// The line width is held in view units, so it goes to template units first and then to printer
// dots. The horizontal resolution serves for all four sides.
int CDesignRect::PrinterPenWidth(Dc& dc) const
{
    return ToDevice(double(m_nLineWidth) * kTemplateUnitsPerScreenUnit, dc.GetDeviceCaps(LOGPIXELSX));
}

void CDesignRect::RectangleWithPen(Dc& dc, const CRect& r, int penWidth) const
{
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, penWidth, m_crLine});
    // The hollow brush leaves the inside unpainted, so the parts under the box stay visible.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(HOLLOW_BRUSH));
    dc.Rectangle(r);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CDesignRect::Draw(Dc& dc)
{
    if (m_nDisplayMode == kDisplayHidden)
        return;
    dc.SetROP2(R2_COPYPEN);
    // The printer branch ends here without selection marks, and leaves the drawing mode at
    // R2_NOTXORPEN for what follows.
    if (dc.IsPrinting()) {
        RectangleWithPen(dc, ToPrinterUnshifted(dc, m_rcTemplate), PrinterPenWidth(dc));
        dc.SetROP2(R2_NOTXORPEN);
        return;
    }
    // Zoom scales the rectangle but not the line: at zoom 2 a box of 100 x 50 is drawn 200 x 100
    // with the same pen width.
    RectangleWithPen(dc, ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom()),
                     m_nLineWidth);
    FinishDesignDraw(dc, m_nDisplayMode == kDisplayDesign && m_bSelected);
}

int CDesignRect::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    if (dc.IsPrinting())
        RectangleWithPen(dc, ToPrinter(dc, m_rcTemplate), PrinterPenWidth(dc));
    else
        RectangleWithPen(dc, m_rcScreen, m_nLineWidth);
    return 1;
}

void CDesignRect::DrawPreview(Dc& dc) { RectangleWithPen(dc, m_rcScreen, m_nLineWidth); }

// With edges at 100 and 200 and a line width of 1, the outer rectangle runs from 94 to 206 and the
// inner from 105 to 195: halfway down the box, x = 97 hits and x = 150 does not. The point must be
// in unzoomed view units, like m_rcScreen.
bool CDesignRect::PtInObject(int x, int y) const
{
    const CPoint p(x, y);
    CRect outer = m_rcScreen;
    outer.InflateRect(kPickOutside, kPickOutside);
    CRect inner = m_rcScreen;
    inner.DeflateRect(m_nLineWidth + kPickInside, m_nLineWidth + kPickInside);
    return outer.PtInRect(p) && !inner.PtInRect(p);
}

int CDesignRect::HitTest(int x, int y) const
{
    const CPoint p(x, y);
    // Handles are tried before the border they lie on, otherwise a drag meant to resize would move
    // the box. Where handles overlap in a small box, the lowest code wins.
    for (int code = 0; code < kHandleCount; ++code) {
        if (HandleRect(m_rcScreen, code).PtInRect(p))
            return code;
    }
    return PtInObject(x, y) ? kHitBody : kHitNothing;
}

int CDesignRect::EditProperties()
{
    IPropertyDialogs* dialogs = GetPropertyDialogs();
    if (!dialogs)
        return 2;
    RectProperties before;
    before.lineColour = m_crLine;
    // The dialog counts widths from 0 and the part from 1: width 3 is index 2, and the 1 is added
    // back when the values are applied.
    before.lineWidthIndex = m_nLineWidth - 1;
    before.printed = m_bPrint != 0;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;

    RectProperties v = before;
    if (!dialogs->EditRect(v))
        return 2;

    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        const int left = CentimetresToTemplate(v.left);
        const int top = CentimetresToTemplate(v.top);
        // Width and height are converted on their own and added to the converted corner, so a new
        // position does not enter into the rounding of the size.
        m_rcTemplate = CRect(left, top, left + CentimetresToTemplate(v.width), top + CentimetresToTemplate(v.height));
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

bool CDesignRect::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignRect*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_crLine == m_crLine && o->m_nLineWidth == m_nLineWidth && o->m_nTabOrder == m_nTabOrder;
}

void CDesignRect::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    // The width goes out as its own 16-bit type; changing the type of m_nLineWidth would change
    // the file layout.
    if (ar.IsStoring())
        ar << m_crLine << m_nLineWidth;
    else
        ar >> m_crLine >> m_nLineWidth;
}
