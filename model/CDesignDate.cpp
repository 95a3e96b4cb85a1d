/*
 * Lays out a date as up to three fields, each followed by a caption 年, 月 or 日, and prints the
 * field texts into the gaps between the captions. m_nFirstOffset and m_nSecondOffset place the
 * movable captions, in view units from the left edge of m_rcScreen; the last caption is fixed to
 * the right edge. The date and its field texts live in a CDateInputWnd, to which RepositionChild
 * passes the layout. Dragging a caption or resizing the part changes the offsets, and
 * ApplyCaptionRules keeps room for a field between captions. Draw and DrawPreview show frame and
 * captions, Print only the texts.
 */
#include "model/CDesignDate.h"

#include "core/DrawHelpers.h"
#include "core/ExpressionNames.h"
#include "core/Scaling.h"
#include "model/CDateInputWnd.h"
#include "model/CExpression.h"
#include "model/CFormDoc.h"
#include "model/IPartSheets.h"
#include "model/PartFrames.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

const CRuntimeClass CDesignDate::classCDesignDate{kDesignKinds[kKindDate].className, kDesignSchema,
                                                  [] { return std::make_unique<CDesignDate>(); }};

namespace {

constexpr int kDefaultFontHeight = Times4(10);   // 0.1 mm
// A new part is this many caption widths wide.
constexpr int kNewPartCaptions = 6;
// The picker and the print switch sit right of the printed area.
constexpr int kExtraPickerAndSwitch = 41;
// 16 and 25 add up to the 41 above. RepositionChild adds them to the rectangle after zooming, so
// these controls take the same room at every zoom.
constexpr int kExtraPicker = 16;
constexpr int kExtraSwitch = 25;
constexpr int kMinTabNumber = 1;

const QString kYearCaption = QStringLiteral("年");
const QString kMonthCaption = QStringLiteral("月");
const QString kDayCaption = QStringLiteral("日");
// Measured as one string on a printer, where a third of its width serves as the width of each
// caption box.
const QString kAllCaptions = QStringLiteral("年月日");

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr unsigned kCentredCaption = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kLeftCaption = DT_VCENTER | DT_SINGLELINE;

// Drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2.
int Truncate(double v) { return int(std::trunc(v)); }

// One template unit is 0.1 mm. An exact half goes to the even neighbour under the default rounding
// mode: 2.125 cm is 212.5 units and becomes 212.
constexpr double kTemplateUnitsPerCentimetre = 100.0;

// A centimetre value of the sheet in template units, rounded as "%.0f" does.
int SheetToTemplate(double cm) { return int(std::nearbyint(cm * kTemplateUnitsPerCentimetre)); }

} // namespace

// Builds a part of the smallest comfortable size at the origin. With captions 16 wide it is 96
// wide and the offsets are 16 and 48, so the captions stand at 16, 48 and 80 with a gap of 16
// before each.
CDesignDate::CDesignDate()
{
    Init();
    const CSize a = GetTextSize(m_lf, kYearCaption);
    const int width = std::max(kNewPartCaptions * a.cx, 0);
    const int height = a.cy < 1 ? 0 : a.cy;
    m_rcScreen = CRect(0, 0, width, height);
    m_rcTemplate = ScaleRect(0, 0, width, height, kTemplateUnitsPerScreenUnit);
    m_nFirstOffset = width / 3 - a.cx;
    m_nSecondOffset = 2 * width / 3 - a.cx;
    RepositionChild();
}

CDesignDate::CDesignDate(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
    const CSize a = GetTextSize(m_lf, kYearCaption);
    // A rectangle drawn too small is extended to the right and downwards, up to six caption widths
    // and one text line. The template rectangle is then derived from the enlarged one, so the two
    // agree.
    CRect r = screenRect;
    if (r.Width() < kNewPartCaptions * a.cx)
        r.right = r.left + kNewPartCaptions * a.cx;
    if (r.Height() < a.cy)
        r.bottom = r.top + a.cy;
    m_rcScreen = r;
    m_rcTemplate = ScaleRect(r.left, r.top, r.right, r.bottom, kTemplateUnitsPerScreenUnit);
    const int w = r.Width();
    // Each caption ends at a third of the width. For a part 150 wide and captions of 16 the
    // offsets are 34 and 84, and the last caption starts at 134.
    m_nFirstOffset = w / 3 - a.cx;
    m_nSecondOffset = 2 * w / 3 - a.cx;
    RepositionChild();
}

CDesignDate::CDesignDate(const CDesignDate& other)
    : CDesignObject(other)
    , m_bRecord(other.m_bRecord)
    , m_lf(other.m_lf)
    , m_nStyle(other.m_nStyle)
    , m_nFormat(other.m_nFormat)
    , m_nFirstOffset(other.m_nFirstOffset)
    , m_nSecondOffset(other.m_nSecondOffset)
    , m_bTransparent(other.m_bTransparent)
    , m_bShowPicker(other.m_bShowPicker)
    , m_bShowSwitch(other.m_bShowSwitch)
    , m_bPrintState(other.m_bPrintState)
{
    // The copy gets its own window with itself as owner; sharing one would tie the dates of both
    // parts together.
    CreateDateWindow();
    if (const CDateInputWnd* theirs = other.DateWindow()) {
        CDateInputWnd* mine = DateWindow();
        if (theirs->IsBlank())
            mine->SetBlank();
        else
            mine->SetDate(theirs->GetDate());
        // Comes before the texts are copied, because a change of format or style rewrites the
        // edits. In the other order, text the user typed would be replaced by the formatted date.
        mine->SetFormatAndStyle(m_nFormat, m_nStyle);
        for (int i = 0; i < 3; ++i)
            mine->Edit(i)->setText(theirs->EditText(i));
    }
}

void CDesignDate::Init()
{
    // The font has to be set before a constructor measures the captions. The window is created
    // with its own initial settings and gets those of the part at the first RepositionChild.
    InitKind(kKindDate);
    m_lf = DefaultFont(kDefaultFontHeight);
    CreateDateWindow();
}

void CDesignDate::CreateDateWindow()
{
    // The date lives in the window, so a part without a view keeps one too;
    // such a window is never shown.
    auto* window = new CDateInputWnd(ViewWindow());   // owned through m_pWnd
    window->hide();
    window->setGeometry(QRect());
    // Gives the window its way back to this part; RepositionChild sets it again each time.
    window->SetOwner(this);
    m_pWnd.reset(window);
}

// Null when there is no window or it is of another class, so callers check before use.
CDateInputWnd* CDesignDate::DateWindow() const { return qobject_cast<CDateInputWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignDate::Clone() const { return std::make_unique<CDesignDate>(*this); }

// ---- the date -------------------------------------------------------------------

void CDesignDate::SetDate(const QDateTime& date)
{
    if (CDateInputWnd* window = DateWindow())
        window->SetDate(date);
}

QDateTime CDesignDate::GetDate() const
{
    const CDateInputWnd* window = DateWindow();
    return window ? window->GetDate() : QDateTime();
}

void CDesignDate::SetText(const QString&)
{
    // The argument plays no part: any call sets the current date and time.
    SetDate(CurrentDateTime());
    RepositionChild();
}

QString CDesignDate::GetText() const
{
    // Gives year, month and day whatever m_nStyle shows, without leading zeros. A blank field
    // gives an empty string.
    const CDateInputWnd* window = DateWindow();
    if (!window || window->IsBlank())
        return QString();
    const QDate d = window->GetDate().date();
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

void CDesignDate::SetValue(CDesignObject* changed, const QString& text, int)
{
    // Reacts only when another date part changed and the formula mentions it by name; changes to
    // other kinds of parts leave the date alone.
    if (m_strDataLink.isEmpty() || !changed || changed->m_nType != kKindDate ||
        !ExpressionUsesName(m_strDataLink, changed->m_strName))
        return;
    CDateInputWnd* window = DateWindow();
    if (!window)
        return;
    QString formula = m_strDataLink;
    ReplaceNameInExpression(formula, changed->m_strName, text);
    // Nothing remains when the formula is just the other part's name and that part's text is
    // empty. The current date is then set.
    if (formula.trimmed().isEmpty()) {
        window->SetDate(CurrentDateTime());
        return;
    }
    // A formula that fails, or whose result is no date, leaves the field
    // empty rather than printing a wrong date.
    const std::optional<double> day = EvaluateExpression(formula);
    // The result is read as an OLE date, which counts in days, so adding 1 in a formula moves the
    // date on by one day. A failed evaluation takes the same path as an invalid date.
    const QDateTime date = day ? FromOleDate(*day) : QDateTime();
    if (date.isValid())
        window->SetDate(date);
    else
        window->SetBlank();
}

// ---- geometry -------------------------------------------------------------------

int CDesignDate::CaptionWidth() const { return GetTextSize(m_lf, kYearCaption).cx; }

CSize CDesignDate::DateTextExtent() const
{
    // Counts two caption widths for each field shown, one for the caption and one for its text.
    // With captions 16 wide the least width is 96 for three fields, 64 for two and 32 for the year
    // alone.
    const CSize a = GetTextSize(m_lf, kYearCaption);
    int captions = 6;
    if (m_nStyle == kYearMonth || m_nStyle == kMonthDay)
        captions = 4;
    else if (m_nStyle == kYear)
        captions = 2;
    return CSize(a.cx * captions, a.cy);
}

// Brings both offsets back to where every shown field keeps at least one caption width, as far as
// the part is wide enough. It reads the width from m_rcScreen, so a caller must set that first.
void CDesignDate::ApplyCaptionRules()
{
    const int cx = CaptionWidth();
    const int w = m_rcScreen.Width();
    // The furthest right a movable caption may start when the last field is to keep its room: its
    // own width, one gap and the last caption follow it.
    const int e = w - 3 * cx;
    switch (m_nStyle) {
    case kYearMonthDay:
        // The order matters, as the limits from the right come last and win. With width 96,
        // captions of 16 and offsets 40 and 50, the second rises to 72, drops to 48, and the first
        // then falls to 16.
        m_nFirstOffset = std::max(m_nFirstOffset, cx);
        m_nSecondOffset = std::max(m_nSecondOffset, m_nFirstOffset + 2 * cx);
        m_nSecondOffset = std::min(m_nSecondOffset, e);
        m_nFirstOffset = std::min(m_nFirstOffset, m_nSecondOffset - 2 * cx);
        break;
    case kYearMonth:
    case kMonthDay:
        m_nFirstOffset = std::max(m_nFirstOffset, cx);
        m_nFirstOffset = std::min(m_nFirstOffset, e);
        // With two fields the second offset is parked on the last caption. Print relies on this,
        // because the gap for its second text ends at that offset.
        m_nSecondOffset = w - cx;
        break;
    case kYear:
        // Both offsets sit on the only caption, so the first gap reaches from the left edge up to
        // it.
        m_nFirstOffset = m_nSecondOffset = w - cx;
        break;
    default: break;
    }
}

// The caption boxes are in unzoomed view units and span the full height of the part; callers scale
// them or convert them to client coordinates.
CRect CDesignDate::FirstBox() const
{
    const int cx = CaptionWidth();
    const int x = m_rcScreen.left + m_nFirstOffset;
    return CRect(x, m_rcScreen.top, x + cx, m_rcScreen.bottom);
}

CRect CDesignDate::SecondBox() const
{
    const int cx = CaptionWidth();
    const int x = m_rcScreen.left + m_nSecondOffset;
    return CRect(x, m_rcScreen.top, x + cx, m_rcScreen.bottom);
}

CRect CDesignDate::RightBox() const
{
    // The last caption has no offset of its own and follows the right edge when the part is
    // resized.
    return CRect(m_rcScreen.right - CaptionWidth(), m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom);
}

// ---- drawing --------------------------------------------------------------------

void CDesignDate::DrawCaptions(Dc& dc, const CRect& first, const CRect& second, const CRect& right, unsigned format,
                               bool buttons)
{
    struct Box {
        const CRect* rect;
        const QString* caption;
    };
    // Three entries suffice for the fullest style. An unknown style leaves n at 0 and draws no
    // caption.
    Box boxes[3];
    int n = 0;
    // The last field's caption goes into the right box whatever it is, so the same box carries 日,
    // 月 or 年 depending on the style.
    switch (m_nStyle) {
    case kYearMonthDay:
        boxes[n++] = {&first, &kYearCaption};
        boxes[n++] = {&second, &kMonthCaption};
        boxes[n++] = {&right, &kDayCaption};
        break;
    case kYearMonth:
        boxes[n++] = {&first, &kYearCaption};
        boxes[n++] = {&right, &kMonthCaption};
        break;
    case kYear: boxes[n++] = {&right, &kYearCaption}; break;
    case kMonthDay:
        boxes[n++] = {&first, &kMonthCaption};
        boxes[n++] = {&right, &kDayCaption};
        break;
    default: break;
    }
    for (int i = 0; i < n; ++i) {
        CRect r = *boxes[i].rect;
        if (buttons) {
            // The edge is drawn one unit inside the top and bottom of the frame, and the button
            // face starts one unit further right. The caption is then centred on this reduced
            // rectangle.
            r.top += 1;
            r.bottom -= 1;
            dc.Draw3dRect(r, PartFrames::ScrollBarColour(), PartFrames::ScrollBarColour());
            r.left += 1;
            PartFrames::PushButtonFace(dc, r);
        } else {
            dc.Rectangle(r);
        }
        dc.DrawText(*boxes[i].caption, r, format);
    }
}

void CDesignDate::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;

    LOGFONT font = m_lf;
    if (dc.IsPrinting()) {
        // Device dots for one template unit. The printer branch works from the template rectangle
        // and returns before the code below that may widen the part on screen.
        const double f = dc.GetDeviceCaps(LOGPIXELSX) * kInchesPerTemplateUnit;
        const CRect r = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom, f);
        font.lfHeight = Truncate(m_lf.lfHeight * f);
        const LOGFONT oldFont = dc.SelectFont(font);
        // Measured in the printer's own font, as the screen width of a caption would not fit its
        // resolution. The three captions share their average width, rounded.
        const int cx = int(std::lround(dc.GetTextExtent(kAllCaptions).cx / 3.0));
        dc.SetBkMode(TRANSPARENT);
        dc.SetROP2(R2_COPYPEN);
        dc.Rectangle(r);
        const auto boxAt = [&](int offset) {
            // The offsets are in view units, so they become template units first and device dots
            // second.
            const int x = r.left + Truncate(offset * kTemplateUnitsPerScreenUnit * f);
            return CRect(x, r.top, x + cx, r.bottom);
        };
        DrawCaptions(dc, boxAt(m_nFirstOffset), boxAt(m_nSecondOffset), CRect(r.right - cx, r.top, r.right, r.bottom),
                     kCentredCaption, false);
        dc.SelectFont(oldFont);
        return;
    }

    const double zoom = Zoom();
    font.lfHeight = Truncate(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    const LOGFONT oldFont = dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);

    // A font grown beyond the part widens it; the caption boxes keep their
    // distance from the right edge.
    const CSize extent = DateTextExtent();
    // Only m_rcScreen grows in this function; m_rcTemplate is not updated here.
    if (m_rcScreen.Height() < extent.cy)
        m_rcScreen.bottom = m_rcScreen.top + extent.cy;
    const int d = extent.cx - m_rcScreen.Width();
    if (d > 0) {
        m_rcScreen.right = m_rcScreen.left + extent.cx;
        // For example, an extent of 120 in a part 96 wide gives 24, and offsets 16 and 48 become
        // 40 and 72.
        m_nFirstOffset += d;
        m_nSecondOffset += d;
    }

    dc.SetROP2(R2_COPYPEN);
    PartFrames::EditFrame(dc, ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom));
    // Has to follow the widening and come before the boxes are read, so that they are drawn at
    // permitted positions.
    ApplyCaptionRules();
    const auto zoomed = [zoom](const CRect& r) { return ScaleRect(r.left, r.top, r.right, r.bottom, zoom); };
    DrawCaptions(dc, zoomed(FirstBox()), zoomed(SecondBox()), zoomed(RightBox()), kCentredCaption, true);

    FinishDesignDraw(dc, m_bSelected);
    dc.SelectFont(oldFont);
    // The rectangle and offsets may just have changed, so the window is brought into line, then
    // hidden to keep it from covering the drawing.
    RepositionChild();
    ShowChild(false);
}

int CDesignDate::Print(Dc& dc)
{
    const CDateInputWnd* window = DateWindow();
    if (!window)
        return 0;
    // Both the part's print setting and its print switch must be on for the text to reach paper.
    // The preview shows the text in either case and marks the difference by colour.
    const bool printed = m_bPrint && m_bPrintState;
    if (dc.IsPrinting() && !printed)
        return 0;

    QString texts[3];
    for (int i = 0; i < 3; ++i)
        texts[i] = window->EditText(i);
    const int a1 = GetTextSize(m_lf, kYearCaption).cx;
    const int a2 = GetTextSize(m_lf, kMonthCaption).cx;
    const int a3 = GetTextSize(m_lf, kDayCaption).cx;
    const int L = m_rcScreen.left, T = m_rcScreen.top, R = m_rcScreen.right, B = m_rcScreen.bottom;
    // The spaces between the captions, in view units. Each starts where the caption before it
    // ends, and the last one stops where the right caption begins.
    CRect gaps[3] = {
        CRect(L, T, L + m_nFirstOffset, B),
        CRect(L + m_nFirstOffset + a1, T, L + m_nSecondOffset, B),
        CRect(L + m_nSecondOffset + a2, T, R - a3, B),
    };

    LOGFONT font = m_lf;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        const CPoint offset = PrinterOffsets();
        const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
        const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
        for (CRect& gap : gaps) {
            const CRect t = ScaleRect(gap.left, gap.top, gap.right, gap.bottom, kTemplateUnitsPerScreenUnit);
            // The printer offset is in template units, so it is taken off before the conversion to
            // dots. A positive offset moves the text left and up.
            gap = CRect(ToDevice(double(t.left) - offset.x, dpiX), ToDevice(double(t.top) - offset.y, dpiY),
                        ToDevice(double(t.right) - offset.x, dpiX), ToDevice(double(t.bottom) - offset.y, dpiY));
        }
        // Height and width are scaled with the resolution of their own axis, which keeps the
        // proportions on printers whose two resolutions differ.
        font.lfHeight = ToDevice(m_lf.lfHeight, dpiY);
        font.lfWidth = ToDevice(m_lf.lfWidth, dpiX);
    } else {
        font.lfHeight = Truncate(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = Truncate(m_lf.lfWidth * kScreenUnitsPerTemplateUnit);
        dc.SetTextColor(printed ? kPreviewTextColour : RGB(0, 0, 0));
    }

    const LOGFONT oldFont = dc.SelectFont(font);
    constexpr unsigned kFormat = kCentredCaption | DT_NOPREFIX;
    // The field texts are used in order: with a style of two fields, the first two hold whatever
    // that style shows. DT_NOPREFIX keeps an ampersand from being taken as an underline mark.
    switch (m_nStyle) {
    case kYearMonthDay:
        dc.DrawText(texts[0], gaps[0], kFormat);
        dc.DrawText(texts[1], gaps[1], kFormat);
        dc.DrawText(texts[2], gaps[2], kFormat);
        break;
    case kYearMonth:
    case kMonthDay:
        dc.DrawText(texts[0], gaps[0], kFormat);
        dc.DrawText(texts[1], gaps[1], kFormat);
        break;
    case kYear: dc.DrawText(texts[0], gaps[0], kFormat); break;
    default: break;
    }
    dc.SelectFont(oldFont);
    // The text colour was changed only in the preview branch, so only there is it put back.
    if (!dc.IsPrinting())
        dc.SetTextColor(oldColour);
    return 1;
}

void CDesignDate::DrawPreview(Dc& dc)
{
    LOGFONT font = m_lf;
    font.lfHeight = Truncate(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
    const LOGFONT oldFont = dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    // Works at zoom 1 on m_rcScreen. The caption width is taken from the device context, so the
    // font has to be selected before this line.
    const int cx = dc.GetTextExtent(kYearCaption).cx;
    const int L = m_rcScreen.left, T = m_rcScreen.top, R = m_rcScreen.right, B = m_rcScreen.bottom;
    const CRect first(L + m_nFirstOffset, T, L + m_nFirstOffset + cx, B);
    const CRect second(L + m_nSecondOffset, T, L + m_nSecondOffset + cx, B);
    const CRect right(R - cx, T, R, B);
    // A transparent part loses its frame and caption boxes but keeps the captions themselves.
    if (!m_bTransparent) {
        dc.Rectangle(m_rcScreen);
        dc.Rectangle(first);
        dc.Rectangle(second);
        dc.Rectangle(right);
    }
    struct Caption {
        CRect box;
        QString text;
    };
    std::vector<Caption> captions;
    switch (m_nStyle) {
    case kYearMonthDay: captions = {{first, kYearCaption}, {second, kMonthCaption}, {right, kDayCaption}}; break;
    case kYearMonth: captions = {{first, kYearCaption}, {right, kMonthCaption}}; break;
    case kYear: captions = {{right, kYearCaption}}; break;
    case kMonthDay: captions = {{first, kMonthCaption}, {right, kDayCaption}}; break;
    default: break;
    }
    for (const Caption& c : captions)
        dc.DrawText(c.text, c.box, kLeftCaption);
    dc.SelectFont(oldFont);
}

void CDesignDate::ShowChild(bool show)
{
    // A window without the view has nowhere to show.
    if (CDateInputWnd* window = DateWindow())
        window->setVisible(show && window->parentWidget());
}

void CDesignDate::RepositionChild()
{
    CDateInputWnd* window = DateWindow();
    if (!window)
        return;
    const double zoom = Zoom();
    // The window lays out its controls in zoomed units, so the offsets are scaled here while the
    // members stay unzoomed.
    window->SetCaptionPositions(Truncate(m_nFirstOffset * zoom), Truncate(m_nSecondOffset * zoom));
    // Only a change of format or style rewrites the edits; what the user
    // typed stays through every move and repaint.
    window->SetFormatAndStyle(m_nFormat, m_nStyle);
    window->SetFlags(m_bTransparent != 0, m_bShowPicker != 0, m_bShowSwitch != 0);
    window->SetPrintState(m_bPrintState != 0);
    window->SetOwner(this);

    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    // The extra room lies to the right of the date area, so the captions inside the window still
    // match the drawn part.
    if (m_bShowPicker && m_bShowSwitch)
        r.right += kExtraPickerAndSwitch;
    else if (m_bShowPicker)
        r.right += kExtraPicker;
    else if (m_bShowSwitch)
        r.right += kExtraSwitch;
    LOGFONT font = m_lf;
    font.lfHeight = Truncate(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    window->SetDateFont(font);
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    const QRect geometry = r.ToQRect();
    // Setting an unchanged geometry causes no resize event, and new offsets or flags would then go
    // unnoticed, so the layout is run directly.
    if (window->geometry() == geometry)
        window->LayOut();
    else
        window->setGeometry(geometry);   // lays the controls out
    window->update();
}

// ---- tracking -------------------------------------------------------------------

int CDesignDate::HitTest(int x, int y) const
{
    const CPoint p(x, y);
    // Handles are tested only for points outside the part; inside it, a point belongs to a caption
    // or the body. Where handles overlap, the lowest code wins.
    if (!m_rcScreen.PtInRect(p)) {
        for (int code = 0; code < kHandleCount; ++code) {
            if (HandleRect(m_rcScreen, code).PtInRect(p))
                return code;
        }
        return kHitNothing;
    }
    // Only captions that can be moved are reported. The year style has none, and the second one is
    // free only with three fields; the right caption counts as body.
    if (m_nStyle != kYear && FirstBox().PtInRect(p))
        return kHitFirstCaption;
    if (m_nStyle == kYearMonthDay && SecondBox().PtInRect(p))
        return kHitSecondCaption;
    return kHitBody;
}

void CDesignDate::SetCursor()
{
    // A locked part leaves the cursor as it is, since nothing on it can be dragged.
    if (m_bLocked)
        return;
    if (m_nHitCode == kHitFirstCaption || m_nHitCode == kHitSecondCaption) {
        if (QWidget* w = ViewWindow())
            w->setCursor(Qt::SizeHorCursor);
        return;
    }
    CDesignObject::SetCursor();
}

CRect CDesignDate::DraggedBox(int x) const
{
    // Gives the place of the dragged caption for mouse position x, measured from where the button
    // went down and held between its neighbours. The offsets stay unchanged during the drag, so
    // the same x gives the same box again.
    const int cx = CaptionWidth();
    const int L = m_rcScreen.left, R = m_rcScreen.right;
    CRect box = m_nHitCode == kHitFirstCaption ? FirstBox() : SecondBox();
    box.OffsetRect(x - m_ptPress.x, 0);
    int lowest = 0, highest = 0;   // limits of the box's left and right edges
    if (m_nHitCode == kHitFirstCaption) {
        lowest = L + cx;
        // With a part from 0 to 150, captions of 16 and the second offset at 84, the first
        // caption's right edge stops at 68. Its left edge can thus move from 16 to 52, leaving 16
        // for the field behind it.
        highest = m_nStyle == kYearMonthDay ? L + m_nSecondOffset - cx : R - 2 * cx;
    } else {
        lowest = L + m_nFirstOffset + 2 * cx;
        highest = R - 2 * cx;
    }
    if (box.right > highest)
        box.OffsetRect(highest - box.right, 0);
    // Tested after the right limit, so in a part too narrow for both the left limit decides.
    if (box.left < lowest)
        box.OffsetRect(lowest - box.left, 0);
    return box;
}

void CDesignDate::OnLButtonDown(Dc& dc, int x, int y)
{
    const int code = HitTest(x, y);
    if (code == kHitFirstCaption || code == kHitSecondCaption) {
        // The rulers show only the caption's horizontal extent, so top and bottom are passed as 0.
        const CRect box = ToClient(code == kHitFirstCaption ? FirstBox() : SecondBox());
        MarkRulers(CRect(box.left, 0, box.right, 0));
    }
    CDesignObject::OnLButtonDown(dc, x, y);
}

void CDesignDate::OnMouseMove(Dc& dc, int x, int y)
{
    if (!m_bTracking || (m_nHitCode != kHitFirstCaption && m_nHitCode != kHitSecondCaption)) {
        // Font or style may have changed since the last drag, so the minimum size is worked out
        // anew before the base class uses it.
        const CSize minimum = DateTextExtent();
        m_nMinWidth = minimum.cx;
        m_nMinHeight = minimum.cy;
        CDesignObject::OnMouseMove(dc, x, y);
        return;
    }
    if (m_bLocked)
        return;
    // With this mode, drawing the same outline a second time restores the pixels beneath it. That
    // is how the old outline is removed before the new one appears.
    dc.SetROP2(R2_NOTXORPEN);
    const CPoint mouse(x, y);
    if (!(mouse == m_ptLast)) {
        if (!(m_ptLast == m_ptPress)) {
            const CRect old = ToClient(DraggedBox(m_ptLast.x));
            DrawDottedRect(dc, old.left, old.top, old.right, old.bottom);
        }
        const CRect now = ToClient(DraggedBox(x));
        DrawDottedRect(dc, now.left, now.top, now.right, now.bottom);
    }
    // Must come last, because the erasing step above needs the previous mouse position.
    m_ptLast = mouse;
}

void CDesignDate::OnLButtonUp(Dc& dc, int x, int y)
{
    if (!m_bTracking)
        return;
    if (m_nHitCode == kHitFirstCaption || m_nHitCode == kHitSecondCaption) {
        if (!m_bLocked) {
            // Takes the last position seen by OnMouseMove, so the caption lands where its outline
            // was last drawn.
            const CRect box = DraggedBox(m_ptLast.x);
            if (m_nHitCode == kHitFirstCaption)
                m_nFirstOffset = box.left - m_rcScreen.left;
            else
                m_nSecondOffset = box.left - m_rcScreen.left;
            if (m_ptLast == m_ptPress)
                InvalidateView();
            else
                SetScreenRect(m_rcScreen);
        }
        // A caption drag ends here without the base class, so the tracking state has to be cleared
        // by hand.
        m_nHitCode = kHitNothing;
        m_bTracking = false;
        CDesignObject::SetCursor();
        return;
    }

    const CSize minimum = DateTextExtent();
    m_nMinWidth = minimum.cx;
    m_nMinHeight = minimum.cy;
    if (!m_bLocked && m_nHitCode != kHitNothing && !(m_ptLast == m_ptPress)) {
        // Works out the future rectangle ahead of the base class, in order to adapt the captions
        // to it.
        CRect r = RubberRect(m_ptLast);
        KeepMinimum(r, m_nMinWidth, m_nMinHeight);
        const CRect old = m_rcScreen;
        // The captions keep their place on the paper when only the left edge moved.
        if (r.left != old.left && r.right == old.right) {
            // If the left edge moves from 100 to 80, both offsets grow by 20, since they are
            // counted from that edge.
            m_nFirstOffset += old.left - r.left;
            m_nSecondOffset += old.left - r.left;
        }
        const bool narrower = r.Width() < old.Width();
        // Set for a moment only, because ApplyCaptionRules measures m_rcScreen. The old rectangle
        // is put back below, before the base class finishes the drag.
        m_rcScreen = r;
        if (narrower)
            ApplyCaptionRules();
        if (m_nStyle != kYearMonthDay) {
            // Styles with fewer fields keep the parked offsets on the right caption even when the
            // part gets wider. With three fields the offsets stay, and width gained at the right
            // edge goes to the last field.
            const int edge = r.Width() - CaptionWidth();
            m_nSecondOffset = edge;
            if (m_nStyle == kYear)
                m_nFirstOffset = edge;
        }
        m_rcScreen = old;
    }
    CDesignObject::OnLButtonUp(dc, x, y);
}

// ---- properties, comparison, archive ------------------------------------------

bool CDesignDate::SetFont(const LOGFONT& font)
{
    // Nothing is measured here; a part too small for the new font is widened the next time Draw
    // runs on screen.
    m_lf = font;
    return true;
}

bool CDesignDate::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

int CDesignDate::EditProperties()
{
    // Returns 2 when there is no sheet or the user cancels, and 1 once the values are taken over.
    // The sheet edits a copy, so cancelling changes nothing.
    IPartSheets* sheets = GetPartSheets();
    if (!sheets)
        return 2;
    CFormDoc* doc = ActiveTemplate();
    DateProperties before;
    before.name = m_strName;
    before.nameReadOnly = doc && doc->IsRequiredElement(this);
    before.style = m_nStyle;
    before.numeralFormat = m_nFormat;
    before.recorded = m_bRecord != 0;
    before.notPrinted = m_bPrint == 0;
    before.transparent = m_bTransparent != 0;
    before.pickerShown = m_bShowPicker != 0;
    before.switchShown = m_bShowSwitch != 0;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.font = m_lf;
    before.dataLink = m_strDataLink;
    before.otherNames = OtherPartNames();

    DateProperties v = before;
    if (!sheets->EditDate(v))
        return 2;

    const QString oldName = m_strName;
    const std::int32_t oldRecord = m_bRecord;
    // The name of an element the template requires is kept, whatever the sheet returns.
    m_strName = before.nameReadOnly ? before.name : v.name;
    // Style and format are held to the known range, so the switches on m_nStyle find a matching
    // case.
    m_nStyle = std::int16_t(std::clamp(v.style, 0, kStyleCount - 1));
    m_nFormat = std::int16_t(std::clamp(v.numeralFormat, 0, CDateInputWnd::kFormatCount - 1));
    m_bRecord = v.recorded ? 1 : 0;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_bTransparent = v.transparent ? 1 : 0;
    m_bShowPicker = v.pickerShown ? 1 : 0;
    m_bShowSwitch = v.switchShown ? 1 : 0;
    m_nTabOrder = v.tabNumber == 0 ? kMinTabNumber : v.tabNumber;
    m_lf = v.font;
    m_strDataLink = v.dataLink;
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        // The right and bottom edges are converted from the sum, not added up from rounded parts.
        // Left 1.234 and width 2.004 give edges at 123 and 324, so the width becomes 201.
        m_rcTemplate = CRect(SheetToTemplate(v.left), SheetToTemplate(v.top), SheetToTemplate(v.left + v.width),
                             SheetToTemplate(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    if (doc && m_strName != oldName)
        doc->NotifyObjectRenamed(*this, oldName);
    if (doc && m_bRecord != oldRecord)
        doc->NotifyRecordingChanged(*this);
    // Passes a new format, style or font to the window, which rewrites its edits if the format or
    // style changed.
    RepositionChild();
    InvalidateView();
    return 1;
}

bool CDesignDate::IsEqual(const CDesignObject* other, int flags) const
{
    // Compares kind, layout and settings; the date held in the two windows is not looked at. The
    // flags let a caller leave out name or position, for instance to find parts that differ in
    // nothing else.
    const auto* o = dynamic_cast<const CDesignDate*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bRecord == m_bRecord && o->m_lf.lfHeight == m_lf.lfHeight && o->m_lf.lfFaceName == m_lf.lfFaceName &&
           o->m_lf.lfWeight == m_lf.lfWeight && o->m_lf.lfItalic == m_lf.lfItalic && o->m_nFormat == m_nFormat &&
           o->m_nSecondOffset == m_nSecondOffset && o->m_nStyle == m_nStyle && o->m_nFirstOffset == m_nFirstOffset &&
           o->m_strDataLink == m_strDataLink && o->m_bTransparent == m_bTransparent && o->m_bPrint == m_bPrint &&
           o->m_nTabOrder == m_nTabOrder;
}

void CDesignDate::Serialize(CArchive& ar)
{
    // The switch flag travels with the header and is therefore missing from the list of fields
    // below.
    SerializeHeader(ar, &m_bShowSwitch);
    if (ar.IsStoring()) {
        ar << m_nFormat << m_nStyle << m_nFirstOffset << m_nSecondOffset << m_bRecord << m_bTransparent
           << m_bShowPicker << m_strDataLink << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic
           << std::int32_t(m_lf.lfWeight);
        return;
    }
    // Height and weight are stored as 32-bit values whatever the width of the LOGFONT members, so
    // they are read through locals of that size.
    std::int32_t height = 0, weight = 0;
    // The order must match the storing branch field by field. The date itself is not among the
    // fields written here.
    ar >> m_nFormat >> m_nStyle >> m_nFirstOffset >> m_nSecondOffset >> m_bRecord >> m_bTransparent >> m_bShowPicker
        >> m_strDataLink >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    // The window existed before loading and still has the default layout, so it is given the
    // loaded one.
    RepositionChild();
}
