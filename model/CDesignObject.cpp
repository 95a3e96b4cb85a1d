/*
 * Keeps a part's place in two rectangles, one in view units at zoom 1 and one in template units,
 * and carries it through drawing, mouse dragging, printing and the archive. A drag starts in
 * OnLButtonDown, which fixes the hit code and press point; OnMouseMove draws a rubber band from
 * them, and OnLButtonUp commits the result through SetScreenRect, which derives the template
 * rectangle from the screen one. Loading goes the other way, from the stored template rectangle to
 * the screen. Printing works from template units and takes its offsets from the innermost
 * PrintJobOffsets, or from the printer settings when no job is alive. The view is looked up anew
 * on each use, and the helpers have fallbacks for when there is none.
 */
#include "model/CDesignObject.h"

#include "core/DrawHelpers.h"
#include "core/PrinterSettings.h"
#include "core/Scaling.h"
#include "model/CFormDoc.h"
#include "model/IBillView.h"
#include "model/PrintLogSink.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Grab handles are squares of this many units (pixels when drawn, view units
// when hit-tested), outside the part's rectangle.
constexpr int kHandleSize = 6;
// The dotted frame band of the tracker starts this far outside the part and
// steps inwards.
constexpr int kBandStep = 2;

// Template units x 0.4 as an exact fraction, so that rounding never suffers
// from the binary form of 0.4.
constexpr std::int64_t kScreenNumerator = 2;
constexpr std::int64_t kScreenDenominator = 5;
// Ties the integer fraction to the floating-point scale, so changing one without the other stops
// the build instead of letting loaded and drawn positions drift apart.
static_assert(double(kScreenNumerator) / double(kScreenDenominator) == kScreenUnitsPerTemplateUnit);

// Millimetres to template units.
constexpr float kTemplateUnitsPerMillimetre = 10.0f;

constexpr std::uint8_t kGb2312CharSet = 1;
const QString kDefaultFace = QStringLiteral("宋体");

constexpr COLORREF kHandleWhite = RGB(255, 255, 255);
constexpr COLORREF kHandleBlue = RGB(0, 0, 255);
constexpr COLORREF kHandleYellow = RGB(255, 255, 0);

// Limits before narrowing, because a plain cast of a 64-bit value outside the int range would not
// keep its value.
int ClampToInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Qt::CursorShape CursorOf(int hitCode)
{
    switch (hitCode) {
    case kHitTopLeft:
    case kHitBottomRight: return Qt::SizeFDiagCursor;
    case kHitTopRight:
    case kHitBottomLeft: return Qt::SizeBDiagCursor;
    case kHitTopMiddle:
    case kHitBottomMiddle: return Qt::SizeVerCursor;
    case kHitRightMiddle:
    case kHitLeftMiddle: return Qt::SizeHorCursor;
    case kHitBody: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

CDesignObject::CDesignObject() = default;

// The template rectangle is derived at once, so a freshly drawn part has both rectangles in step:
// a screen edge at 10 becomes 25 template units.
CDesignObject::CDesignObject(const CRect& screenRect)
    : m_rcScreen(screenRect)
    , m_rcTemplate(ScaleRect(screenRect.left, screenRect.top, screenRect.right, screenRect.bottom,
                             kTemplateUnitsPerScreenUnit))
{
}

// The list is written out by hand because m_pWnd must stay out of it: the copy starts without a
// window and its kind has to supply one. A new member has to be added here too, or copies silently
// get its default. Selection and tracking state are copied as well.
CDesignObject::CDesignObject(const CDesignObject& other)
    : CObject()
    , m_nType(other.m_nType)
    , m_strName(other.m_strName)
    , m_rcScreen(other.m_rcScreen)
    , m_rcTemplate(other.m_rcTemplate)
    , m_bPrint(other.m_bPrint)
    , m_bLocked(other.m_bLocked)
    , m_strDataLink(other.m_strDataLink)
    , m_dwSpare1(other.m_dwSpare1)
    , m_dwSpare2(other.m_dwSpare2)
    , m_strSpare1(other.m_strSpare1)
    , m_strSpare2(other.m_strSpare2)
    , m_nSpare3(other.m_nSpare3)
    , m_nSpare4(other.m_nSpare4)
    , m_nTabOrder(other.m_nTabOrder)
    , m_nDisplayMode(other.m_nDisplayMode)
    , m_nMinWidth(other.m_nMinWidth)
    , m_nMinHeight(other.m_nMinHeight)
    , m_bSelected(other.m_bSelected)
    , m_bPrimary(other.m_bPrimary)
    , m_bTracking(other.m_bTracking)
    , m_ptLast(other.m_ptLast)
    , m_ptPress(other.m_ptPress)
    , m_nHitCode(other.m_nHitCode)
{
}

CDesignObject::~CDesignObject() = default;

// ---- the view --------------------------------------------------------------

double CDesignObject::Zoom()
{
    const IBillView* view = GetBillView();
    return view ? view->Zoom() : 1.0;
}

CPoint CDesignObject::ScrollPosition()
{
    const IBillView* view = GetBillView();
    return view ? view->ScrollPosition() : CPoint();
}

CRect CDesignObject::ToClientUnscrolled(const CRect& viewRect)
{
    // Zoom comes first and the page offset is subtracted afterwards, so the offset counts in
    // client pixels and is not scaled. The scroll position is left to the caller, which lets
    // OnMouseMove apply the minimum size in between.
    CRect r = ScaleRect(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom, Zoom());
    if (const IBillView* view = GetBillView())
        r.OffsetRect(-view->PageOffset(), -view->PageOffset());
    return r;
}

CRect CDesignObject::ToClient(const CRect& viewRect)
{
    CRect r = ToClientUnscrolled(viewRect);
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    return r;
}

void CDesignObject::InvalidateView()
{
    if (IBillView* view = GetBillView())
        view->Invalidate();
}

void CDesignObject::MarkRulers(const CRect& clientRect)
{
    IBillView* view = GetBillView();
    if (!view)
        return;
    // The rulers take no negative positions.
    view->MarkRulers(CRect(std::max(clientRect.left, 0), std::max(clientRect.top, 0),
                           std::max(clientRect.right, 0), std::max(clientRect.bottom, 0)));
}

CFormDoc* CDesignObject::ActiveTemplate()
{
    const IBillView* view = GetBillView();
    return view ? view->Template() : nullptr;
}

QWidget* CDesignObject::ViewWindow()
{
    const IBillView* view = GetBillView();
    return view ? view->Window() : nullptr;
}

// ---- names, units, printing --------------------------------------------------

void CDesignObject::InitKind(int kind)
{
    // The kind indexes kDesignKinds directly, so it must be a valid index of that table. The same
    // number becomes the type code that SerializeHeader later compares with the stored one.
    MakeUniqueName(QString::fromLatin1(kDesignKinds[kind].namePrefix));
    m_nType = kind;
}

void CDesignObject::NotifySheetChanges(const QString& oldName, bool recordingChanged)
{
    CFormDoc* doc = ActiveTemplate();
    if (!doc)
        return;
    // The sheet must already have put the new name into m_strName; oldName is what it was before.
    // The rename is reported ahead of the recording change, so the latter is handled under the new
    // name.
    if (m_strName != oldName)
        doc->NotifyObjectRenamed(*this, oldName);
    if (recordingChanged)
        doc->NotifyRecordingChanged(*this);
}

QStringList CDesignObject::OtherPartNames() const
{
    QStringList names;
    const CFormDoc* doc = ActiveTemplate();
    if (!doc)
        return names;
    for (int i = 0; i < doc->GetCount(); ++i) {
        const CDesignObject* part = doc->GetObjectAt(i);
        // Compared by address, not by name: another part that happens to bear the same name is
        // still listed, so a name check can see the clash.
        if (part != this)
            names.append(part->m_strName);
    }
    return names;
}

void CDesignObject::MakeUniqueName(const QString& prefix)
{
    const CFormDoc* doc = ActiveTemplate();
    // Counts up from 0 and fills the first gap: with prefix0 and prefix2 taken the result is
    // prefix1. Without an open template there is nothing to clash with, and prefix0 is taken at
    // once.
    for (int n = 0;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!doc || !doc->FindObject(candidate)) {
            m_strName = candidate;
            return;
        }
    }
}

void CDesignObject::WritePrintLog(const QString& line)
{
    if (IPrintLogSink* sink = GetPrintLogSink())
        sink->WriteLine(line);
}

int CDesignObject::TemplateToScreen(int value, ScreenRounding rounding)
{
    // Widened to 64 bits before multiplying, since doubling a large int would overflow.
    const std::int64_t scaled = std::int64_t(value) * kScreenNumerator;
    switch (rounding) {
    // Integer division cuts toward zero, which is already upward for negative values; only
    // positive ones need the added 4. So 3 (1.2) gives (6 + 4) / 5 = 2, and -7 (-2.8) gives -(14 /
    // 5) = -2.
    case ScreenRounding::Up:
        return ClampToInt(scaled > 0 ? (scaled + kScreenDenominator - 1) / kScreenDenominator
                                     : -(-scaled / kScreenDenominator));
    case ScreenRounding::TowardZero:
        return ClampToInt(scaled / kScreenDenominator);
    // Adds 5 / 2 = 2 to the magnitude before dividing: 4 (1.6) gives (8 + 2) / 5 = 2, and 3 (1.2)
    // gives (6 + 2) / 5 = 1. Working on the magnitude makes negative values mirror positive ones.
    case ScreenRounding::Nearest:
        // value x 0.4 never ends in exactly one half.
        return ClampToInt(scaled >= 0 ? (scaled + kScreenDenominator / 2) / kScreenDenominator
                                      : -((-scaled + kScreenDenominator / 2) / kScreenDenominator));
    }
    return 0;
}

int CDesignObject::CentimetresToTemplate(double cm) { return int(std::lround(cm / kCentimetresPerTemplateUnit)); }

int CDesignObject::CentimetresToTemplateCut(double cm)
{
    // 2.51 / 0.01 is 250.99999999999997: a few ulps of slack keep it 251.
    constexpr double kSlack = 1e-9;
    const double units = cm / kCentimetresPerTemplateUnit;
    // The slack points away from zero on either side, so it can lift a value just short of a whole
    // unit but leaves real fractions cut: 2.519 cm still gives 251.
    return int(std::trunc(units + (units < 0 ? -kSlack : kSlack)));
}

LOGFONT CDesignObject::DefaultFont(int height)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = kGb2312CharSet;
    font.lfFaceName = kDefaultFace;
    return font;
}

int CDesignObject::ToDevice(double templateUnits, int dpi)
{
    // Cut, not rounded: 100 units (10 mm) at 300 dpi are 118.11 dots and give 118. NaN has to be
    // caught before the clamp, which would pass it through, and the clamp has to precede the cast,
    // because converting an out-of-range double to int is undefined.
    const double v = std::trunc(templateUnits * dpi * kInchesPerTemplateUnit);
    if (std::isnan(v))
        return 0;
    return int(std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// Top of a chain of live print jobs, linked through m_outer. It points at objects it does not own
// and has no lock, so jobs belong on one thread.
const PrintJobOffsets* g_printJob = nullptr;

CPoint ReadPrinterOffsets(const QString& printer)
{
    float x = 0.0f;
    float y = 0.0f;
    GetPrintOffsets(printer, x, y);
    // The cast drops fractions of a template unit: an offset of 2.57 mm becomes 25 units.
    return CPoint(int(x * kTemplateUnitsPerMillimetre), int(y * kTemplateUnitsPerMillimetre));
}

} // namespace

PrintJobOffsets::PrintJobOffsets() : m_outer(g_printJob)
{
    GetCurrentPrinterName(m_printer);
    m_offsets = ReadPrinterOffsets(m_printer);
    // Set last, so the job becomes current only when its printer name and offsets are filled in.
    g_printJob = this;
}

// Hands back to the enclosing job, or to none. Jobs must therefore end in the reverse order of
// their creation, as local objects do; otherwise the global would be left pointing at a job that
// is gone.
PrintJobOffsets::~PrintJobOffsets() { g_printJob = m_outer; }

const PrintJobOffsets* PrintJobOffsets::Current() { return g_printJob; }

CPoint CDesignObject::PrinterOffsets()
{
    // Inside a job the values stay those read at its start, so a change of printer or offsets
    // halfway does not shift the remaining parts.
    if (g_printJob)
        return g_printJob->Offsets();
    QString printer;
    GetCurrentPrinterName(printer);
    return ReadPrinterOffsets(printer);
}

QString CDesignObject::CurrentPrinterName()
{
    if (g_printJob)
        return g_printJob->PrinterName();
    QString printer;
    GetCurrentPrinterName(printer);
    return printer;
}

int CDesignObject::BoundedFontHeight(std::int32_t height)
{
    // Negative heights are legal and keep their sign: -6000 becomes -5000, not 5000.
    return std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
}

CRect CDesignObject::ToPrinter(Dc& dc, const CRect& templateRect)
{
    const CPoint offset = PrinterOffsets();
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // The offset is taken off in template units and each edge is then cut to dots on its own.
    // Parts that share an edge in the template thus share it on paper, though equal widths may
    // differ by a dot. Subtracting as doubles avoids integer overflow.
    return CRect(ToDevice(double(templateRect.left) - offset.x, dpiX), ToDevice(double(templateRect.top) - offset.y, dpiY),
                 ToDevice(double(templateRect.right) - offset.x, dpiX),
                 ToDevice(double(templateRect.bottom) - offset.y, dpiY));
}

CRect CDesignObject::ToPrinterUnshifted(Dc& dc, const CRect& templateRect)
{
    // Each axis by its own resolution, as the print does: a 360 x 180 dot
    // matrix would otherwise draw the design look twice as far down.
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    return CRect(ToDevice(templateRect.left, dpiX), ToDevice(templateRect.top, dpiY), ToDevice(templateRect.right, dpiX),
                 ToDevice(templateRect.bottom, dpiY));
}

// ---- archive -----------------------------------------------------------------

void CDesignObject::SerializeHeader(CArchive& ar, std::int32_t* firstValue)
{
    if (ar.IsStoring()) {
        const std::uint32_t first = firstValue ? std::uint32_t(*firstValue) : m_dwSpare1;
        // The order and integer widths of these fields are the record layout. The reading branch
        // below must match them exactly, and a change to either makes existing records unreadable.
        ar << first << m_dwSpare2 << m_strSpare1 << m_strSpare2 << m_nSpare3 << m_nSpare4 << m_nTabOrder << m_nType
           << m_strName;
        ar << std::int32_t(m_rcTemplate.left) << std::int32_t(m_rcTemplate.top) << std::int32_t(m_rcTemplate.right)
           << std::int32_t(m_rcTemplate.bottom);
        ar << m_bPrint << m_bLocked;
        return;
    }
    // The type and rectangle go into locals so they can be checked and limited before they reach
    // the part. The remaining fields are read straight into the members, so after the exception
    // below the part holds a mixture and should be discarded.
    std::uint32_t first = 0;
    std::uint16_t type = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ar >> first >> m_dwSpare2 >> m_strSpare1 >> m_strSpare2 >> m_nSpare3 >> m_nSpare4 >> m_nTabOrder >> type
        >> m_strName;
    ar >> left >> top >> right >> bottom;
    ar >> m_bPrint >> m_bLocked;
    // The class decides the kind; a record that claims another kind is not ours.
    if (type != m_nType)
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("part %1 of class %2 stored with type code %3")
                                    .arg(m_strName, QString::fromLatin1(GetRuntimeClass()->m_lpszClassName))
                                    .arg(type));
    // Mirrors the storing side: a kind that passes firstValue uses the first slot for its own
    // value, and m_dwSpare1 is then neither written nor read.
    if (firstValue)
        *firstValue = std::int32_t(first);
    else
        m_dwSpare1 = first;
    // Limited before the screen rectangle is derived, so both rectangles come from the same
    // bounded values.
    for (std::int32_t* v : {&left, &top, &right, &bottom})
        *v = std::clamp(*v, -kMaxCoordinate, kMaxCoordinate);
    m_rcTemplate = CRect(left, top, right, bottom);
    // The screen rectangle is not stored but rebuilt with the rounding of the actual kind. The
    // template rectangle keeps the stored values, so loading and saving again does not shift a
    // part.
    const ScreenRounding rounding = GetScreenRounding();
    m_rcScreen = CRect(TemplateToScreen(left, rounding), TemplateToScreen(top, rounding),
                       TemplateToScreen(right, rounding), TemplateToScreen(bottom, rounding));
}

// ---- drawing -------------------------------------------------------------------

void CDesignObject::Draw(Dc& dc)
{
    const double zoom = Zoom();
    // Only the zoom is applied here; unlike the rubber band in OnMouseMove, the rectangle is not
    // shifted by page offset or scroll position.
    dc.Rectangle(ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom));
    if (m_bSelected)
        DrawTracker(dc);
}

CRect CDesignObject::HandleRect(const CRect& r, int code)
{
    // The handles touch the rectangle from outside. For (10, 10)-(50, 30) the top middle one spans
    // x from 10 + 34 / 2 = 27 to 10 + 46 / 2 = 33 and y from 4 to 10; the right middle one spans y
    // from 30 - 13 = 17 to 30 - 7 = 23. A code outside 0 to 7 gives an empty rectangle.
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    constexpr int s = kHandleSize;
    switch (code) {
    case kHitTopLeft: return CRect(L - s, T - s, L, T);
    case kHitTopRight: return CRect(R, T - s, R + s, T);
    case kHitBottomRight: return CRect(R, B, R + s, B + s);
    case kHitBottomLeft: return CRect(L - s, B, L, B + s);
    case kHitTopMiddle: return CRect(L + (R - L - s) / 2, T - s, L + (R - L + s) / 2, T);
    case kHitRightMiddle: return CRect(R, B - (B - T + s) / 2, R + s, B - (B - T - s) / 2);
    case kHitBottomMiddle: return CRect(L + (R - L - s) / 2, B, L + (R - L + s) / 2, B + s);
    case kHitLeftMiddle: return CRect(L - s, B - (B - T + s) / 2, L, B - (B - T - s) / 2);
    default: return CRect();
    }
}

COLORREF CDesignObject::HandleColour() const
{
    if (!m_bPrimary)
        return kHandleWhite;
    if (m_bLocked) {
        const CFormDoc* doc = ActiveTemplate();
        // Yellow needs a single selection, either a current part or a multiple selection of
        // exactly one. A locked primary part among several stays blue.
        if (doc && (doc->GetCurrentPart() || doc->GetMultiSelection().size() == 1))
            return kHandleYellow;
    }
    return kHandleBlue;
}

void CDesignObject::DrawTracker(Dc& dc)
{
    dc.SetROP2(R2_NOTXORPEN);
    const CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(HandleColour()));

    CRect band(r.left - kHandleSize, r.top - kHandleSize, r.right + kHandleSize, r.bottom + kHandleSize);
    // The band starts 12 wider than the part and loses 4 per pass, so three frames are drawn, 6, 4
    // and 2 units outside. The loop ends when the widths are equal, before a frame would fall on
    // the part's own outline.
    while (band.Width() > r.Width()) {
        dc.DrawFocusRect(band);
        band.DeflateRect(kBandStep, kBandStep);
    }

    // The handles are opaque; the band's XOR mode comes back after them.
    const int bandRop = dc.SetROP2(R2_COPYPEN);
    for (int code = 0; code < kHandleCount; ++code)
        dc.Rectangle(HandleRect(r, code));
    // The caller gets its brush back but not its raster mode: the context is left in R2_NOTXORPEN.
    dc.SetROP2(bandRop);
    dc.SelectBrush(oldBrush);
}

void CDesignObject::ShowChild(bool show)
{
    if (QWidget* w = m_pWnd.get())
        w->setVisible(show);
}

void CDesignObject::SetScreenRect(const CRect& rect)
{
    // Both rectangles must change together, which is why moves go through here. The rectangle is
    // taken as given; a minimum size has to be applied beforehand, as OnLButtonUp does.
    m_rcScreen = rect;
    m_rcTemplate = ScaleRect(rect.left, rect.top, rect.right, rect.bottom, kTemplateUnitsPerScreenUnit);
    InvalidateView();
}

bool CDesignObject::PtInObject(int x, int y) const { return m_rcScreen.PtInRect(CPoint(x, y)); }

bool CDesignObject::IsEqual(const CDesignObject* other, int flags) const
{
    if (!other || other->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && other->m_strName != m_strName)
        return false;
    if (flags & kEqualIgnoreRect)
        return true;
    // Compares screen rectangles, so parts whose template positions differ by less than a screen
    // unit can count as equal: 3 and 4 both round up to 2.
    return other->m_rcScreen == m_rcScreen;
}

// ---- tracking --------------------------------------------------------------------

int CDesignObject::HitTest(int x, int y) const
{
    const CPoint p(x, y);
    // The body goes first, then the handles by code, corners before middles. On a part narrower
    // than a handle the two overlap and the corner wins. The handle size here is in view units, so
    // at zoom 2 a handle drawn 6 pixels wide reacts over 12.
    if (m_rcScreen.PtInRect(p))
        return kHitBody;
    for (int code = 0; code < kHandleCount; ++code) {
        if (HandleRect(m_rcScreen, code).PtInRect(p))
            return code;
    }
    return kHitNothing;
}

void CDesignObject::SetCursor()
{
    // A locked part leaves the cursor as it is, so no resize or move shape suggests that it can be
    // dragged.
    if (m_bLocked)
        return;
    if (QWidget* w = ViewWindow())
        w->setCursor(CursorOf(m_nHitCode));
}

// A handle puts its sides right at p, while the body moves by the distance from the press point.
// The result may be inside out when p crosses the opposite side; KeepMinimum puts that right.
CRect CDesignObject::RubberRect(const CPoint& p) const
{
    const int L = m_rcScreen.left, T = m_rcScreen.top, R = m_rcScreen.right, B = m_rcScreen.bottom;
    switch (m_nHitCode) {
    case kHitTopLeft: return CRect(p.x, p.y, R, B);
    case kHitTopRight: return CRect(L, p.y, p.x, B);
    case kHitBottomRight: return CRect(L, T, p.x, p.y);
    case kHitBottomLeft: return CRect(p.x, T, R, p.y);
    case kHitTopMiddle: return CRect(L, p.y, R, B);
    case kHitRightMiddle: return CRect(L, T, p.x, B);
    case kHitBottomMiddle: return CRect(L, T, R, p.y);
    case kHitLeftMiddle: return CRect(p.x, T, R, B);
    case kHitBody: {
        CRect moved = m_rcScreen;
        moved.OffsetRect(p.x - m_ptPress.x, p.y - m_ptPress.y);
        return moved;
    }
    default: return m_rcScreen;
    }
}

void CDesignObject::GrowScreenToMinimum()
{
    // Changes the screen rectangle alone. The template rectangle keeps its value until
    // SetScreenRect is next called.
    if (m_rcScreen.Width() < m_nMinWidth)
        m_rcScreen.right = m_rcScreen.left + m_nMinWidth;
    if (m_rcScreen.Height() < m_nMinHeight)
        m_rcScreen.bottom = m_rcScreen.top + m_nMinHeight;
}

void CDesignObject::FinishDesignDraw(Dc& dc, bool withTracker)
{
    dc.SetROP2(R2_NOTXORPEN);
    if (withTracker)
        DrawTracker(dc);
}

bool CDesignObject::LeavesDrawingToChild()
{
    if (m_nDisplayMode == kDisplayDesign)
        return false;
    ShowChild(m_nDisplayMode == kDisplayFill);
    return true;
}

void CDesignObject::DrawPreviewBorder(Dc& dc, bool border) const
{
    if (border)
        dc.Rectangle(m_rcScreen);
}

void CDesignObject::KeepMinimum(CRect& r, int w, int h) const
{
    // Only the sides the handle drags move, so the rectangle never turns inside out.
    const bool narrow = r.Width() < w;
    // Both tests are made before a side moves. A side dragged past its opposite gives a negative
    // size and is caught too: with the left handle at 60, the right side at 50 and a minimum of 6,
    // the width is -10 and left becomes 44. A body move has no case here, since it leaves the size
    // alone.
    const bool low = r.Height() < h;
    switch (m_nHitCode) {
    case kHitTopLeft:
        if (narrow) r.left = r.right - w;
        if (low) r.top = r.bottom - h;
        break;
    case kHitTopRight:
        if (narrow) r.right = r.left + w;
        if (low) r.top = r.bottom - h;
        break;
    case kHitBottomRight:
        if (narrow) r.right = r.left + w;
        if (low) r.bottom = r.top + h;
        break;
    case kHitBottomLeft:
        if (narrow) r.left = r.right - w;
        if (low) r.bottom = r.top + h;
        break;
    case kHitTopMiddle:
        if (low) r.top = r.bottom - h;
        break;
    case kHitRightMiddle:
        if (narrow) r.right = r.left + w;
        break;
    case kHitBottomMiddle:
        if (low) r.bottom = r.top + h;
        break;
    case kHitLeftMiddle:
        if (narrow) r.left = r.right - w;
        break;
    default: break;
    }
}

void CDesignObject::OnLButtonDown(Dc& dc, int x, int y)
{
    m_nHitCode = std::int16_t(HitTest(x, y));
    CPoint p(x, y);
    // Snaps the press point to the side or corner that the handle stands for. Pressing at (7, 8)
    // on the handle of a corner at (10, 10) records (10, 10), so RubberRect of the press point is
    // the unchanged rectangle and a click without a drag does not resize.
    if (!m_bLocked) {
        const CRect& r = m_rcScreen;
        switch (m_nHitCode) {
        case kHitTopLeft: p = CPoint(r.left, r.top); break;
        case kHitTopRight: p = CPoint(r.right, r.top); break;
        case kHitBottomRight: p = CPoint(r.right, r.bottom); break;
        case kHitBottomLeft: p = CPoint(r.left, r.bottom); break;
        case kHitTopMiddle: p.y = r.top; break;
        case kHitRightMiddle: p.x = r.right; break;
        case kHitBottomMiddle: p.y = r.bottom; break;
        case kHitLeftMiddle: p.x = r.left; break;
        default: break;
        }
    }
    m_bTracking = true;
    m_ptPress = m_ptLast = p;
    MarkRulers(ToClient(m_rcScreen));
    SetCursor();
}

void CDesignObject::OnMouseMove(Dc& dc, int x, int y)
{
    // With no button press in progress, this just refreshes the hit code and the cursor. During a
    // drag the hit code stays as pressed, even when the mouse leaves the handle.
    if (!m_bTracking) {
        m_nHitCode = std::int16_t(HitTest(x, y));
        SetCursor();
        return;
    }
    // Returning before m_ptLast is updated keeps it equal to m_ptPress, which OnLButtonUp takes as
    // no movement; this is how a locked part stays in place.
    if (m_bLocked || m_nHitCode == kHitNothing)
        return;

    // In this mode drawing the same figure a second time restores the pixels beneath, so the old
    // band can be removed without a repaint.
    dc.SetROP2(R2_NOTXORPEN);
    const double zoom = Zoom();
    // The minimum is zoomed because the band is measured in client pixels: 6 view units at zoom
    // 1.5 are 9 pixels.
    const CPoint minimum = ScalePoint(m_nMinWidth, m_nMinHeight, zoom);
    const CPoint scroll = ScrollPosition();
    const auto band = [&](const CPoint& p) {
        CRect r = ToClientUnscrolled(RubberRect(p));
        KeepMinimum(r, minimum.x, minimum.y);
        r.OffsetRect(-scroll.x, -scroll.y);
        return r;
    };
    const CPoint mouse(x, y);

    const CRect old = band(m_ptLast);
    MarkRulers(old);
    // Erases the previous band. Before the first movement m_ptLast is still the press point and
    // there is no band to erase; if the mouse has not moved, the band is left standing, neither
    // erased here nor redrawn below.
    if (!(mouse == m_ptLast) && !(m_ptLast == m_ptPress))
        DrawDottedRect(dc, old.left, old.top, old.right, old.bottom);

    const CRect now = band(mouse);
    MarkRulers(now);
    if (!(mouse == m_ptLast))
        DrawDottedRect(dc, now.left, now.top, now.right, now.bottom);

    // Must come last, since the old band above is rebuilt from the previous point.
    m_ptLast = mouse;
}

void CDesignObject::OnLButtonUp(Dc& dc, int x, int y)
{
    // A release without a press seen by this part changes nothing.
    if (!m_bTracking)
        return;
    if (m_nHitCode != kHitNothing) {
        // Commits the last tracked point, not the release position, so the part lands where the
        // band was last shown. The minimum is applied in view units here, before conversion to
        // client pixels.
        CRect r = RubberRect(m_ptLast);
        KeepMinimum(r, m_nMinWidth, m_nMinHeight);
        const CRect shown = ToClient(r);
        DrawDottedRect(dc, shown.left, shown.top, shown.right, shown.bottom);
        // A click without a drag must not go through SetScreenRect, which would rederive the
        // template rectangle from the rounded screen one: a stored 3 shows as 2 and would come
        // back as 5. A repaint is enough.
        if (m_ptLast == m_ptPress)
            InvalidateView();
        else
            SetScreenRect(r);
    }
    // Cleared before SetCursor, so that an unlocked part goes back to the arrow.
    m_nHitCode = kHitNothing;
    m_bTracking = false;
    SetCursor();
}
