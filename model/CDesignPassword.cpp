/*
 * Draws, prints, edits and stores a part whose face is a grid or a hint and whose value lives in a
 * CPasswordFieldWnd child. The constructors create that child under the view, and RepositionChild
 * copies line colour, type, transparency, font and place into it, so a change to the part's fields
 * shows in the child after that call. SetText, GetText and Print work on the child's value. Draw
 * paints the design, then places and hides the child. Sizes are held twice, in template units and
 * in view units, and EditProperties recomputes the second from the first.
 */
#include "model/CDesignPassword.h"

#include "core/Scaling.h"
#include "model/CFormDoc.h"
#include "model/CPasswordFieldWnd.h"
#include "model/IInputPartDialogs.h"
#include "model/PartFrames.h"
#include "platform/Text.h"

// The factory uses the default constructor, so a part made through it holds the values of Init and
// the member initialisers until Serialize or a caller replaces them.
const CRuntimeClass CDesignPassword::classCDesignPassword{kDesignKinds[kKindPassword].className, kDesignSchema,
                                                          [] { return std::make_unique<CDesignPassword>(); }};

namespace {

constexpr int kDefaultFontHeight = 40;   // 0.1 mm
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// The sheet shows two thirds of the part's height: the grid without the field.
constexpr double kShownHeightDivisor = 150.0;   // template units per shown centimetre
// The way back from the shown height: 150 is 100 units per centimetre x 1.5, so this factor and
// kShownHeightDivisor have to change together.
constexpr double kHeightPerShownHeight = 1.5;
// The tail's reserved fields, written with these values and ignored when read.
constexpr std::int32_t kReservedOne = 1;
constexpr std::int32_t kReservedZero = 0;

// A centimetre value of the sheet in template units, to the nearest unit.
int FromCentimetres(double cm) { return TextToInt(QString::asprintf("%.0f", cm * 100.0)); }

} // namespace

CDesignPassword::CDesignPassword() { Init(); }

CDesignPassword::CDesignPassword(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

// Fields are copied but the window is not: a part owns its window through m_pWnd, so the copy
// makes one of its own. Init is not called, as it would put the default font over the copied one.
CDesignPassword::CDesignPassword(const CDesignPassword& other)
    : CDesignObject(other)
    , m_bRecording(other.m_bRecording)
    , m_lf(other.m_lf)
    , m_nPasswordType(other.m_nPasswordType)
    , m_bTransparent(other.m_bTransparent)
    , m_crLine(other.m_crLine)
{
    CreateWindow();
    RepositionChild();
    // The digits are in the window and not in a field of the part, so they are carried over
    // separately. If either part has no window, the value is not copied.
    if (const CPasswordFieldWnd* source = other.Window())
        if (CPasswordFieldWnd* window = Window())
            window->SetValue(source->Value());
}

void CDesignPassword::Init()
{
    InitKind(kKindPassword);
    // Set before RepositionChild, which derives the window's font from m_lf.
    m_lf = DefaultFont(kDefaultFontHeight);
    m_nMinWidth = kMinSize;
    m_nMinHeight = kMinSize;
    CreateWindow();
    RepositionChild();
}

void CDesignPassword::CreateWindow()
{
    QWidget* parent = ViewWindow();
    // Without a view there is nothing to own the field on screen, so a new part stays without a
    // window. The methods here that use Window() therefore test it for null.
    if (!parent)
        return;
    auto* window = new CPasswordFieldWnd(parent, kWindowId);  // owned through m_pWnd
    window->hide();
    window->setGeometry(QRect());
    m_pWnd.reset(window);
}

CPasswordFieldWnd* CDesignPassword::Window() const { return qobject_cast<CPasswordFieldWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignPassword::Clone() const { return std::make_unique<CDesignPassword>(*this); }

// Without a window the text is dropped, and GetText goes on returning an empty string.
void CDesignPassword::SetText(const QString& text)
{
    if (CPasswordFieldWnd* window = Window())
        window->SetValue(text);
    InvalidateView();
}

QString CDesignPassword::GetText() const
{
    const CPasswordFieldWnd* window = Window();
    return window ? window->Value() : QString();
}

// Changes m_lf only; the window takes the font over at the next RepositionChild.
bool CDesignPassword::SetFont(const LOGFONT& font)
{
    m_lf = font;
    return true;
}

bool CDesignPassword::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

void CDesignPassword::DrawFace(Dc& dc, const PasswordLayout& layout)
{
    // Every type other than kPasswordGrid takes the hint branch, so an unknown number read from a
    // file is drawn as the hint too.
    if (m_nPasswordType == kPasswordGrid)
        DrawPasswordGrid(dc, layout);
    else
        dc.DrawText(kPasswordHintText, layout.upper, kCentred);
}

void CDesignPassword::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    CRect r;
    LOGFONT font = m_lf;
    if (dc.IsPrinting()) {
        // The horizontal resolution scales both axes and the font here, while Print takes the
        // vertical one for the font height.
        const double f = dc.GetDeviceCaps(LOGPIXELSX) * kInchesPerTemplateUnit;
        r = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom, f);
        font.lfHeight = int(m_lf.lfHeight * f);
    } else {
        const double zoom = Zoom();
        r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
        // Scaled in a local copy, so m_lf stays in template units and repeated zooming does not
        // pile up rounding. The cast cuts: 40 units at a combined factor of 0.38 is 15.2, drawn as
        // 15.
        font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    }
    const LOGFONT oldFont = dc.SelectFont(font);
    dc.SetROP2(R2_COPYPEN);
    const PasswordLayout layout = LayoutPassword(r, m_nPasswordType);
    DrawFace(dc, layout);
    // The hollow brush keeps the outline from filling the area and painting over the labels or
    // hint that DrawFace has just put there.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
    dc.Rectangle(layout.upper);
    PartFrames::EditFrame(dc, layout.lower);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
    dc.SetBkMode(oldBkMode);
    FinishDesignDraw(dc, m_bSelected && !dc.IsPrinting());
    // Placed even though it is hidden next, so that its geometry and settings are current when it
    // is shown again.
    RepositionChild();
    ShowChild(false);
}

// Returns 0 if the part is marked as not printed, 1 once it has drawn. Unlike Draw it calls
// neither DrawFace nor EditFrame: it is the value that goes out.
int CDesignPassword::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    const QString s = GetText();
    CRect r;
    LOGFONT font = m_lf;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        r = ToPrinter(dc, m_rcTemplate);
        // Height follows the vertical and width the horizontal resolution, so characters keep
        // their proportions on a printer where the two differ.
        font.lfHeight = ToDevice(m_lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY));
        font.lfWidth = ToDevice(m_lf.lfWidth, dc.GetDeviceCaps(LOGPIXELSX));
    } else {
        r = m_rcScreen;
        font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = int(m_lf.lfWidth * kScreenUnitsPerTemplateUnit);
        dc.SetTextColor(kPreviewTextColour);
    }
    const LOGFONT oldFont = dc.SelectFont(font);
    // Outside the grid type the value is centred in the lower half of the part: with top 100 and
    // bottom 160 it stands between 130 and 160.
    if (m_nPasswordType == kPasswordGrid)
        DrawPasswordDigits(dc, LayoutPassword(r, kPasswordGrid), s);
    else
        dc.DrawText(s, CRect(r.left, r.top + (r.bottom - r.top) / 2, r.right, r.bottom), kCentred);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    return 1;
}

void CDesignPassword::DrawPreview(Dc& dc)
{
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
    const LOGFONT oldFont = dc.SelectFont(font);
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    const PasswordLayout layout = LayoutPassword(m_rcScreen, m_nPasswordType);
    // Comes before the face because Rectangle fills with whatever brush the caller left selected;
    // drawn later, it could cover the hint.
    if (m_nPasswordType != kPasswordGrid)
        dc.Rectangle(m_rcScreen);
    DrawFace(dc, layout);
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
    dc.Rectangle(layout.upper);
    dc.SelectBrush(oldBrush);
    dc.SetBkMode(oldBkMode);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

void CDesignPassword::RepositionChild()
{
    CPasswordFieldWnd* window = Window();
    if (!window)
        return;
    // Settings, font and geometry are all handed over before Layout and update, so both work from
    // the new state.
    window->m_crLine = m_crLine;
    window->m_nType = m_nPasswordType;
    window->m_bTransparent = m_bTransparent;
    const double zoom = Zoom();
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    window->SetFont(font);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    const CPoint scroll = ScrollPosition();
    // Child windows are placed from the visible corner of the view, so the scroll offset is taken
    // off: a scaled left edge of 200 with the view scrolled by 50 becomes 150.
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->Layout();
    window->update();
}

// The flags let a caller leave the name or the rectangle out of the comparison. The typed value is
// not compared, and of the font only what Serialize stores: face, height, weight and italic.
bool CDesignPassword::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignPassword*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_lf.lfHeight == m_lf.lfHeight && o->m_lf.lfFaceName == m_lf.lfFaceName &&
           o->m_lf.lfWeight == m_lf.lfWeight && o->m_lf.lfItalic == m_lf.lfItalic &&
           o->m_bTransparent == m_bTransparent && o->m_bPrint == m_bPrint && o->m_bRecording == m_bRecording &&
           o->m_nTabOrder == m_nTabOrder && o->m_crLine == m_crLine && o->m_nPasswordType == m_nPasswordType;
}

// Returns 2 when nothing was applied, either for want of dialogs or because the sheet was not
// accepted, and 1 after the new values are in place.
int CDesignPassword::EditProperties()
{
    IInputPartDialogs* dialogs = GetInputPartDialogs();
    if (!dialogs)
        return 2;
    PasswordProperties before;
    before.otherNames = OtherPartNames();
    before.font = m_lf;
    before.transparent = m_bTransparent != 0;
    before.tabNumber = m_nTabOrder;
    before.recording = m_bRecording != 0;
    before.lineColour = m_crLine;
    before.type = m_nPasswordType;
    before.name = m_strName;
    before.notPrinted = m_bPrint == 0;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    // A part 300 units high is shown as 300 / 150 = 2.00 cm; on the way back 2.00 x 1.5 x 100
    // gives 300 again.
    before.height = m_rcTemplate.Height() / kShownHeightDivisor;

    PasswordProperties v = before;
    if (!dialogs->EditPassword(v))
        return 2;

    m_lf = v.font;
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    // Comparing doubles exactly works because v began as a copy of before. When none of the four
    // changed, m_rcScreen is not recomputed from whole template units, which could shift it by
    // rounding.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        // Rounded, not cut: 2.51 cm is 250.99999 units in binary.
        m_rcTemplate = CRect(FromCentimetres(v.left), FromCentimetres(v.top), FromCentimetres(v.left + v.width),
                             FromCentimetres(v.top + v.height * kHeightPerShownHeight));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // Saved before the assignments below, since NotifySheetChanges needs the old name and has to
    // know whether the recording flag changed.
    const QString oldName = m_strName;
    const std::int32_t oldRecording = m_bRecording;
    m_strName = v.name;
    m_crLine = v.lineColour;
    m_bTransparent = v.transparent ? 1 : 0;
    m_bRecording = v.recording ? 1 : 0;
    m_nPasswordType = v.type;
    m_bPrint = v.notPrinted ? 0 : 1;
    NotifySheetChanges(oldName, m_bRecording != oldRecording);
    InvalidateView();
    return 1;
}

// Fourteen items follow the header, six of them reserved. Both directions must keep the same
// order, types and count, or all that comes after a difference is misread.
void CDesignPassword::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar << m_nPasswordType << m_bTransparent << m_crLine << m_bRecording << kReservedOne << kReservedOne
           << QString() << QString() << kReservedZero << kReservedZero << m_lf.lfFaceName
           << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic << std::int32_t(m_lf.lfWeight);
        return;
    }
    std::int32_t reserved = 0, height = 0, weight = 0;
    QString reservedText;
    ar >> m_nPasswordType >> m_bTransparent >> m_crLine >> m_bRecording >> reserved >> reserved >> reservedText
        >> reservedText >> reserved >> reserved >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    // Font data from a file is limited before use: the face name is cut to one character less than
    // LF_FACESIZE, which leaves room for a closing zero, and the height goes through
    // BoundedFontHeight.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    // The window was set up from the defaults in Init, so the loaded values have to be passed on
    // to it.
    RepositionChild();
}
