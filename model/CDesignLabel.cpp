/*
 * Keeps a caption's text, font and colours and shows them by two routes: painted through a Dc, or
 * in a child text window that holds copies of them. Draw, Print and DrawPreview each choose a
 * rectangle, font scale and flags, then meet in DrawLabelText. RepositionChild pushes the current
 * state to the window, so SetText, EditProperties and reading call it after changing members;
 * SetAlign and SetFont change the members alone. m_rcTemplate and m_rcScreen hold one place in two
 * units and must be changed together.
 */
#include "model/CDesignLabel.h"

#include "core/Scaling.h"
#include "model/CTextStatic.h"
#include "model/IPropertyDialogs.h"

#include <cmath>

const CRuntimeClass CDesignLabel::classCDesignLabel{kDesignKinds[kKindLabel].className, kDesignSchema,
                                                    [] { return std::make_unique<CDesignLabel>(); }};

namespace {

// 36 is 3.6 mm, about 10 points.
constexpr int kDefaultFontHeight = 36;   // 0.1 mm

} // namespace

CDesignLabel::CDesignLabel()
{
    Init();
}

CDesignLabel::CDesignLabel(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
}

CDesignLabel::CDesignLabel(const CDesignLabel& other)
    : CDesignObject(other)
    , m_strText(other.m_strText)
    , m_lf(other.m_lf)
    , m_nAlign(other.m_nAlign)
    , m_crBk(other.m_crBk)
    , m_bMultiLine(other.m_bMultiLine)
    , m_bTransparent(other.m_bTransparent)
    , m_bBorder(other.m_bBorder)
{
    // m_pWnd owns its window, so the copy makes one of its own. It stays hidden and without a size
    // until RepositionChild and ShowChild are called.
    CreateTextWindow();
}

void CDesignLabel::Init()
{
    InitKind(kKindLabel);
    // A new label is for the screen only: Print returns at once while this is 0.
    m_bPrint = 0;
    m_lf = DefaultFont(kDefaultFontHeight);
    CreateTextWindow();
}

void CDesignLabel::CreateTextWindow()
{
    QWidget* parent = ViewWindow();
    // Without a view there is no parent, and the label lives on without a window. TextWindow then
    // gives null, which its callers test for.
    if (!parent)
        return;
    auto* window = new CTextStatic(parent, kTextWindowId);  // owned through m_pWnd
    window->hide();
    window->SetWindowText(m_strText);
    window->setGeometry(QRect());
    m_pWnd.reset(window);
}

CTextStatic* CDesignLabel::TextWindow() const { return qobject_cast<CTextStatic*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignLabel::Clone() const { return std::make_unique<CDesignLabel>(*this); }

// Code 8 is the vertical part and 1, 2 or 4 the horizontal one, so 10 = 8 + 2 is a right-aligned,
// vertically centred single line. Codes not listed, such as 0 and 1, draw to the left.
unsigned CDesignLabel::AlignFormat(int code)
{
    switch (code) {
    case 2: return DT_RIGHT;
    case 4: return DT_CENTER;
    case 8: return DT_VCENTER;
    case 9: return DT_SINGLELINE | DT_VCENTER;
    case 10: return DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    case 12: return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    default: return DT_LEFT;
    }
}

unsigned CDesignLabel::PrintFormat() const
{
    unsigned flags = AlignFormat(m_nAlign);
    // The alignment code decides here, not m_bMultiLine: 12 stays on a single line, while 4
    // becomes centred text with word breaks.
    if (!(flags & DT_SINGLELINE))
        flags |= DT_WORDBREAK;
    // Keeps an ampersand in the text as a character instead of an underline mark.
    return flags | DT_NOPREFIX;
}

void CDesignLabel::SetText(const QString& text)
{
    m_strText = text;
    RepositionChild();
}

bool CDesignLabel::SetAlign(int code)
{
    m_nAlign = code;
    return true;
}

bool CDesignLabel::GetAlign(int* code) const
{
    if (code)
        *code = m_nAlign;
    return true;
}

bool CDesignLabel::SetFont(const LOGFONT& font)
{
    m_lf = font;
    return true;
}

bool CDesignLabel::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

void CDesignLabel::ShowChild(bool show)
{
    if (CTextStatic* window = TextWindow())
        window->setVisible(show);
}

void CDesignLabel::DrawLabelText(Dc& dc, const CRect& r, int fontHeight, int fontWidth, unsigned flags)
{
    // The size is changed in a copy, so m_lf keeps its 0.1 mm values however often the label is
    // drawn at other scales.
    LOGFONT font = m_lf;
    font.lfHeight = fontHeight;
    font.lfWidth = fontWidth;
    const LOGFONT oldFont = dc.SelectFont(font);
    dc.DrawText(m_strText, r, flags);
    dc.SelectFont(oldFont);
}

void CDesignLabel::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;

    unsigned flags = AlignFormat(m_nAlign) | DT_NOPREFIX;
    if (m_bMultiLine)
        flags |= DT_WORDBREAK | kDrawTextEditControl;

    CRect r;
    int fontHeight = 0;
    dc.SetROP2(R2_COPYPEN);
    if (dc.IsPrinting()) {
        r = ToPrinterUnshifted(dc, m_rcTemplate);
        dc.Rectangle(r);
        dc.SetROP2(R2_NOTXORPEN);
        fontHeight = ToDevice(m_lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSX));
    } else {
        const double zoom = Zoom();
        r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
        dc.Rectangle(r);
        FinishDesignDraw(dc, m_bSelected);
        // Keeps the window in step with the zoom and scroll position of this repaint.
        RepositionChild();
        fontHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    }
    dc.SetBkMode(TRANSPARENT);
    DrawLabelText(dc, r, fontHeight, m_lf.lfWidth, flags);
}

void CDesignLabel::RepositionChild()
{
    CTextStatic* window = TextWindow();
    if (!window)
        return;
    const double zoom = Zoom();
    window->m_lf = m_lf;
    // The window gets a height already scaled to the zoom; the rest of the font is passed as
    // stored.
    window->m_lf.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    window->SetBkColor(m_crBk);
    window->m_bBorder = m_bBorder;
    window->m_bTransparent = m_bTransparent;
    unsigned format = AlignFormat(m_nAlign);
    if (m_bMultiLine)
        format |= DT_WORDBREAK | kDrawTextEditControl;
    window->SetDrawFormat(format);
    window->SetWindowText(m_strText);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    const CPoint scroll = ScrollPosition();
    // The scroll offset is taken off after zooming, so it counts in zoomed units: left 100 at zoom
    // 2 with a scroll of 50 gives 150.
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->update();
}

int CDesignLabel::Print(Dc& dc)
{
    // The result tells whether the label was printed: 0 for a screen-only label, 1 otherwise.
    if (!m_bPrint)
        return 0;
    CRect r;
    int fontHeight = 0;
    int fontWidth = 0;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        r = ToPrinter(dc, m_rcTemplate);
        fontHeight = ToDevice(m_lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY));
        fontWidth = ToDevice(m_lf.lfWidth, dc.GetDeviceCaps(LOGPIXELSX));
    } else {
        // Off the printer the rectangle and font are used without zoom. The caller's text colour
        // is put back at the end.
        dc.SetTextColor(kPreviewTextColour);
        r = m_rcScreen;
        fontHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
        fontWidth = int(m_lf.lfWidth * kScreenUnitsPerTemplateUnit);
    }
    DrawLabelText(dc, r, fontHeight, fontWidth, PrintFormat());
    dc.SetTextColor(oldColour);
    return 1;
}

// Unlike Print, draws whatever the print flag says and in the text colour already set in dc.
void CDesignLabel::DrawPreview(Dc& dc)
{
    DrawLabelText(dc, m_rcScreen, int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit),
                  int(m_lf.lfWidth * kScreenUnitsPerTemplateUnit), PrintFormat());
}

// Returns 2 with the label untouched when there are no dialogs or the edit is not accepted, and 1
// once the values are applied.
int CDesignLabel::EditProperties()
{
    IPropertyDialogs* dialogs = GetPropertyDialogs();
    if (!dialogs)
        return 2;
    LabelProperties before;
    before.text = m_strText;
    // Splits the code for the sheet: 10 becomes vertically centred plus 2, and is joined again
    // below as 2 + 8. A code under 8 passes through unchanged.
    before.verticalCentre = m_nAlign >= kVerticalCentre;
    before.horizontalAlign = before.verticalCentre ? m_nAlign - kVerticalCentre : m_nAlign;
    before.multiLine = m_bMultiLine != 0;
    before.transparent = m_bTransparent != 0;
    before.border = m_bBorder != 0;
    before.notPrinted = m_bPrint == 0;
    before.tabNumber = m_nTabOrder;
    before.font = m_lf;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;

    LabelProperties v = before;
    if (!dialogs->EditLabel(v))
        return 2;

    // The place is rewritten only if one of its values was edited; otherwise the trip through
    // centimetres could shift an untouched label by rounding.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(CentimetresToTemplate(v.left), CentimetresToTemplate(v.top), CentimetresToTemplate(v.left + v.width),
                             CentimetresToTemplate(v.top + v.height));
        // The view rectangle is derived from the template one, so both describe the same place.
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    m_nAlign = v.verticalCentre ? v.horizontalAlign + kVerticalCentre : v.horizontalAlign;
    m_bMultiLine = v.multiLine ? 1 : 0;
    m_strText = v.text;
    m_bTransparent = v.transparent ? 1 : 0;
    m_bBorder = v.border ? 1 : 0;
    m_lf = v.font;
    m_bPrint = v.notPrinted ? 0 : 1;
    // Tab number 0 is stored as 1.
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    RepositionChild();
    InvalidateView();
    return 1;
}

bool CDesignLabel::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignLabel*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    // Of the font, only the four fields that Serialize writes are compared, so a difference in
    // width does not count.
    return o->m_nAlign == m_nAlign && o->m_crBk == m_crBk && o->m_bMultiLine == m_bMultiLine &&
           o->m_strText == m_strText && o->m_lf.lfHeight == m_lf.lfHeight && o->m_lf.lfFaceName == m_lf.lfFaceName &&
           o->m_lf.lfWeight == m_lf.lfWeight && o->m_lf.lfItalic == m_lf.lfItalic &&
           o->m_bTransparent == m_bTransparent && o->m_bPrint == m_bPrint && o->m_nTabOrder == m_nTabOrder;
}

void CDesignLabel::Serialize(CArchive& ar)
{
    // The border flag travels with the header, not with the label's own fields below.
    SerializeHeader(ar, &m_bBorder);
    if (ar.IsStoring()) {
        // The reading branch must take the same fields in the same order and widths; the casts fix
        // height and weight at 32 bits.
        ar << m_nAlign << m_crBk << m_bMultiLine << m_bTransparent << m_strText << m_lf.lfFaceName
           << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic << std::int32_t(m_lf.lfWeight);
        return;
    }
    std::int32_t height = 0, weight = 0;
    ar >> m_nAlign >> m_crBk >> m_bMultiLine >> m_bTransparent >> m_strText >> m_lf.lfFaceName >> height
        >> m_lf.lfItalic >> weight;
    // A longer face name from the archive is cut to the LOGFONT limit, which counts the closing
    // null.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    RepositionChild();
}
