/*
 * Hands a bar code's kind and text to the global DrawBarcode for the design view, the printer and
 * the preview, which differ in rectangle and colour. Printer output starts from m_rcTemplate and
 * screen output from m_rcScreen, so a resize has to update both. The child window is given the
 * same kind and text by RepositionChild: SetText and loading call it at once, while EditProperties
 * leaves it to a later redraw.
 */
#include "model/CDesignBarCode.h"

#include "core/Scaling.h"
#include "controls/Barcodes.h"
#include "controls/CBarcodeWnd.h"
#include "model/CFormDoc.h"
#include "model/IPartSheets.h"

#include <cmath>

const CRuntimeClass CDesignBarCode::classCDesignBarCode{kDesignKinds[kKindBarCode].className, kDesignSchema,
                                                        [] { return std::make_unique<CDesignBarCode>(); }};

namespace {

constexpr COLORREF kBarColour = RGB(0, 0, 0);
constexpr int kMinTabNumber = 1;


} // namespace

CDesignBarCode::CDesignBarCode()
{
    Init();
}

CDesignBarCode::CDesignBarCode(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
}

// The copy creates a window of its own, because m_pWnd owns the one it points to. The new window
// is hidden and gets the kind and text at the next RepositionChild.
CDesignBarCode::CDesignBarCode(const CDesignBarCode& other)
    : CDesignObject(other)
    , m_nBarKind(other.m_nBarKind)
    , m_strBarText(other.m_strBarText)
    , m_strBarSpare(other.m_strBarSpare)
    , m_bRecord(other.m_bRecord)
{
    CreateBarcodeWindow();
}

void CDesignBarCode::Init()
{
    InitKind(kKindBarCode);
    CreateBarcodeWindow();
}

void CDesignBarCode::CreateBarcodeWindow()
{
    QWidget* parent = ViewWindow();
    if (!parent)
        return;
    auto* window = new CBarcodeWnd(parent);   // owned through m_pWnd
    window->hide();
    window->setGeometry(ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, 1.0).ToQRect());
    m_pWnd.reset(window);
}

CBarcodeWnd* CDesignBarCode::BarcodeWindow() const { return qobject_cast<CBarcodeWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignBarCode::Clone() const { return std::make_unique<CDesignBarCode>(*this); }

void CDesignBarCode::SetText(const QString& text)
{
    m_strBarText = text;
    RepositionChild();
}

bool CDesignBarCode::DrawBarcode(Dc& dc)
{
    // Draw computes its outline with the same two expressions, so bars and frame coincide; change
    // them together.
    const CRect r = dc.IsPrinting() ? ToPrinterUnshifted(dc, m_rcTemplate)
                                    : ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom,
                                                Zoom());
    return ::DrawBarcode(dc, m_nBarKind, m_strBarText, r, kBarColour);
}

void CDesignBarCode::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;
    DrawBarcode(dc);
    // The outline is left unfilled so that it does not cover the bars.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
    // The printer branch restores the brush itself and leaves early, since selection marks and the
    // child window belong to the screen.
    if (dc.IsPrinting()) {
        dc.Rectangle(ToPrinterUnshifted(dc, m_rcTemplate));
        dc.SelectBrush(oldBrush);
        return;
    }
    dc.Rectangle(ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom()));
    dc.SelectBrush(oldBrush);
    if (m_bSelected)
        DrawTracker(dc);
    ShowChild(false);
    RepositionChild();
}

// Returns 1 when the bars were drawn, 0 when the part is not to be printed or its text cannot be
// encoded. No outline is drawn here, and the preview takes m_rcScreen without the zoom.
int CDesignBarCode::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    // Black on paper, red in the preview.
    const bool printer = dc.IsPrinting();
    const CRect r = printer ? ToPrinter(dc, m_rcTemplate) : m_rcScreen;
    return ::DrawBarcode(dc, m_nBarKind, m_strBarText, r, printer ? kBarColour : kPreviewTextColour) ? 1 : 0;
}

void CDesignBarCode::ShowChild(bool show)
{
    if (CBarcodeWnd* window = BarcodeWindow())
        window->setVisible(show);
}

void CDesignBarCode::RepositionChild()
{
    CBarcodeWnd* window = BarcodeWindow();
    if (!window)
        return;
    window->SetBarcode(m_nBarKind, m_strBarText);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    // A child widget is placed in its parent's coordinates, so the scroll offset comes off after
    // zooming: at zoom 2 and scroll 50, a left edge of 100 lands at 200 - 50 = 150.
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->update();
}

// Returns 1 once the changes are taken over, and 2 with the part untouched when there is no sheet
// or the edit is not accepted.
int CDesignBarCode::EditProperties()
{
    IPartSheets* sheets = GetPartSheets();
    if (!sheets)
        return 2;
    BarcodeProperties before;
    before.otherNames = OtherPartNames();
    before.name = m_strName;
    before.kind = m_nBarKind;
    before.text = m_strBarText;
    before.recorded = m_bRecord != 0;
    before.notPrinted = m_bPrint == 0;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;

    BarcodeProperties v = before;
    if (!sheets->EditBarcode(v))
        return 2;

    const QString oldName = m_strName;
    const std::int32_t oldRecord = m_bRecord;
    m_nBarKind = v.kind;
    m_bRecord = v.recorded ? 1 : 0;
    m_strBarText = v.text;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_strName = v.name;
    m_nTabOrder = v.tabNumber == 0 ? kMinTabNumber : v.tabNumber;
    // The rectangle is rebuilt only if a measure was edited, as the trip through centimetres and
    // back to template units could otherwise move a part nobody touched.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(CentimetresToTemplateCut(v.left), CentimetresToTemplateCut(v.top), CentimetresToTemplateCut(v.left + v.width),
                             CentimetresToTemplateCut(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    NotifySheetChanges(oldName, m_bRecord != oldRecord);
    InvalidateView();
    return 1;
}

// A null pointer or a part of another class fails the cast and counts as different. The flags can
// leave out the name and the rectangle, nothing else.
bool CDesignBarCode::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignBarCode*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_strBarText == m_strBarText && o->m_nBarKind == m_nBarKind && o->m_strDataLink == m_strDataLink &&
           o->m_strBarSpare == m_strBarSpare && o->m_bPrint == m_bPrint && o->m_bRecord == m_bRecord &&
           o->m_nTabOrder == m_nTabOrder;
}

// Both directions must name the fields in the same order, header first, or stored templates are
// misread.
void CDesignBarCode::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar << m_strBarText << m_nBarKind << m_bRecord << m_strBarSpare << m_strDataLink;
        return;
    }
    ar >> m_strBarText >> m_nBarKind >> m_bRecord >> m_strBarSpare >> m_strDataLink;
    RepositionChild();
}
