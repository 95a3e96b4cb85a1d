/*
 * Draws an ellipse with a star inside it, and stores its colour, text and font. Draw is the only
 * drawing method here; it works from m_rcScreen and the zoom, and takes the star's inset from the
 * font in m_lf. That is why the font's height counts in IsEqual although no text is drawn.
 */
#include "model/CDesignSeal.h"

#include "core/DrawHelpers.h"
#include "core/Scaling.h"

const CRuntimeClass CDesignSeal::classCDesignSeal{kDesignKinds[kKindSeal].className, kDesignSchema,
                                                  [] { return std::make_unique<CDesignSeal>(); }};

namespace {

constexpr int kDefaultFontHeight = 48;   // 0.1 mm
// The glyph whose height insets the star from the ellipse.
const QString kInsetGlyph = QStringLiteral("印");

} // namespace

CDesignSeal::CDesignSeal() { Init(); }

CDesignSeal::CDesignSeal(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

void CDesignSeal::Init()
{
    InitKind(kKindSeal);
    m_lf = DefaultFont(kDefaultFontHeight);
}

std::unique_ptr<CDesignObject> CDesignSeal::Clone() const { return std::make_unique<CDesignSeal>(*this); }

void CDesignSeal::Draw(Dc& dc)
{
    if (m_nDisplayMode == kDisplayHidden)
        return;
    dc.SetROP2(R2_COPYPEN);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    const int inset = GetTextSize(m_lf, kInsetGlyph).cy;

    // Hollow, so the ellipse does not cover what lies under it.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(HOLLOW_BRUSH));
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crColour});
    dc.Ellipse(r);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    // The same rectangle is shrunk in place, so the ellipse has to be drawn first. With a glyph 18
    // high, an ellipse from 0 to 100 gets a star from 18 to 82.
    r.DeflateRect(inset, inset);
    DrawStar(dc, r.left, r.top, r.right, r.bottom, m_crColour, m_crColour);

    FinishDesignDraw(dc, m_nDisplayMode == kDisplayDesign && m_bSelected);
}

bool CDesignSeal::IsEqual(const CDesignObject* other, int flags) const
{
    // Two seals are the same part only when the base comparison says so and
    // they look alike; a seal is never equal to a part of another kind.
    const auto* o = dynamic_cast<const CDesignSeal*>(other);
    if (!o || !CDesignObject::IsEqual(other, flags))
        return false;
    return o->m_crColour == m_crColour && o->m_strText == m_strText && o->m_lf.lfHeight == m_lf.lfHeight;
}

bool CDesignSeal::SetFont(const LOGFONT& font)
{
    m_lf = font;
    return true;
}

bool CDesignSeal::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

void CDesignSeal::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        // The casts fix height and weight at 32 bits in the file, to match the locals used for
        // reading.
        ar << m_crColour << m_strText << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic
           << std::int32_t(m_lf.lfWeight);
        return;
    }
    std::int32_t height = 0, weight = 0;
    ar >> m_crColour >> m_strText >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    // The name is kept below LF_FACESIZE characters, and the height is bounded because Draw
    // derives the star's inset from it.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
}
