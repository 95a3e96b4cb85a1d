#include "model/CDateInputWnd.h"

#include "model/CDesignDate.h"
#include "model/IFillView.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"

#include <QDateEdit>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>

namespace {

constexpr int kFirstEditId = 18001;
constexpr int kPickerId = 8004;
constexpr int kButtonId = 8005;

// The first font of a new window: 12 points in template units, in pixels.
constexpr int kInitialFontHeight = 48;

// Widths of the picker and the button; K of the layout is the room they take.
constexpr int kPickerWidth = 16;
constexpr int kButtonWidth = 22;
constexpr int kRoomPickerAndButton = 40;
constexpr int kRoomPicker = 16;
constexpr int kRoomButton = 24;
// The painted frame leaves this much of the client area's right side alone.
constexpr int kPaintRightMargin = 18;
constexpr int kIconSize = 16;

const QString kCapitals[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const QString kCapitalTen = QStringLiteral("拾");
const QString kLower[] = {"○", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const QString kLowerTen = QStringLiteral("十");

constexpr int kFirstYear = 100;   // numbers from here to kLastYear are written digit by digit
constexpr int kLastYear = 9998;
constexpr int kFirstTens = 10;
constexpr int kLastDay = 31;

// Each decimal digit of n as its numeral.
QString Digits(const QString* table, int n)
{
    QString out;
    for (const QChar c : QString::number(n))
        out += table[c.digitValue()];
    return out;
}

// 10 to 31 in capitals: 拾 after the tens, the units unless they are 0.
QString TensCapital(int n)
{
    QString out = kCapitals[n / 10] + kCapitalTen;
    if (n % 10 != 0)
        out += kCapitals[n % 10];
    return out;
}

// 10 to 31 in lower case: the units are always written, ○ included.
QString TensLower(int n) { return kLower[n / 10] + kLowerTen + kLower[n % 10]; }

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool IsRoundTen(int n) { return n % 10 == 0; }

// The formats that write plain decimal numbers.
bool IsNumericFormat(int format) { return format == 2 || format == 3 || format == 6 || format == 7 || format == 11; }

// One number below 100 (a month or a day) in a format that writes numerals.
QString NumeralMonthOrDay(int format, int n, bool month)
{
    const bool units = n >= 1 && n <= 9;
    const QString& zeroC = kCapitals[0];
    const QString& zeroL = kLower[0];
    switch (format) {
    case 0:
        if (units) return zeroC + kCapitals[n];
        if (month && n == 10) return zeroC + TensCapital(n);
        if (!month && IsRoundTen(n)) return zeroC + TensCapital(n);
        return TensCapital(n);
    case 1: return units ? kCapitals[n] : TensCapital(n);
    case 4: return units ? zeroL + kLower[n] : TensLower(n);
    case 5: return units ? kLower[n] : TensLower(n);
    case 8: return units ? zeroC + kCapitals[n] : TensCapital(n);
    case 9:
    case 15:
        if (month) {
            if (n <= 2) return zeroC + kCapitals[n];
            return units ? kCapitals[n] : TensCapital(n);
        }
        if (units) return zeroC + kCapitals[n];
        if (format == 15 && IsRoundTen(n)) return zeroC + TensCapital(n);
        return TensCapital(n);
    case 10:
        if (month) {
            if (n <= 2) return zeroL + kLower[n];
            return units ? kLower[n] : TensLower(n);
        }
        return units ? zeroL + kLower[n] : TensLower(n);
    case 12:
        if (month) {
            if (n <= 2) return zeroC + kCapitals[n];
            return units ? kCapitals[n] : TensCapital(n);
        }
        if (units) return kCapitals[n];
        return IsRoundTen(n) ? zeroC + TensCapital(n) : TensCapital(n);
    case 13:
        if (month) {
            if (n <= 2) return zeroC + kCapitals[n];
            if (units) return kCapitals[n];
            return n == 10 ? zeroC + TensCapital(n) : TensCapital(n);
        }
        if (units) return zeroC + kCapitals[n];
        return IsRoundTen(n) ? zeroC + TensCapital(n) : TensCapital(n);
    case 14:
        if (month) {
            if (n <= 2) return zeroC + kCapitals[n];
            return units ? kCapitals[n] : zeroC + TensCapital(n);
        }
        if (units) return zeroC + kCapitals[n];
        return n == 10 ? zeroC + TensCapital(n) : TensCapital(n);
    default: return QString();
    }
}

QString NumericMonthOrDay(int format, int n, bool month)
{
    const bool padded = (format == 2 || format == 6) || (format == 11 && (!month || n <= 2));
    if (padded && n >= 1 && n <= 9)
        return QStringLiteral("0") + QString::number(n);
    return QString::number(n);
}

QFont QtFontOf(const LOGFONT& lf)
{
    QFont font;
    if (!lf.lfFaceName.isEmpty())
        font.setFamilies({lf.lfFaceName});
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setPixelSize(std::max(1, std::abs(lf.lfHeight)));
    return font;
}

// A small printer; crossed out in red when the date does not print.
QIcon PrinterIcon(bool printed)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);    // paper
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 6);   // body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);   // sheet out
    if (!printed) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(2, 2, 13, 13);
        p.drawLine(13, 2, 2, 13);
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

CDateInputWnd::CDateInputWnd(QWidget* parent) : QWidget(parent), m_dateTime(CurrentDateTime())
{
    setWindowTitle(QStringLiteral("Date"));
    for (int i = 0; i < 3; ++i) {
        auto* edit = new CDateFieldEdit(this);   // owned by the window
        edit->setObjectName(QString::number(kFirstEditId + i));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(false);
        edit->setGeometry(QRect());
        m_edits[std::size_t(i)] = edit;
    }
    m_pPicker = new QDateEdit(this);
    m_pPicker->setObjectName(QString::number(kPickerId));
    m_pPicker->setCalendarPopup(true);
    m_pPicker->setGeometry(QRect());
    m_pPicker->setDate(m_dateTime.date());
    connect(m_pPicker, &QDateEdit::dateChanged, this, &CDateInputWnd::OnDatePicked);

    m_pButton = new QToolButton(this);
    m_pButton->setObjectName(QString::number(kButtonId));
    m_pButton->setGeometry(QRect());
    connect(m_pButton, &QToolButton::clicked, this, &CDateInputWnd::OnPrintSwitch);
    UpdateButtonIcon();

    LOGFONT first;
    first.lfHeight = kInitialFontHeight;
    first.lfFaceName = QStringLiteral("宋体");
    SetDateFont(first);
    RefreshEdits();
}

CDateInputWnd::~CDateInputWnd() = default;

QString CDateInputWnd::FormatDatePart(int format, int n, bool month)
{
    if (format < 0 || format >= kFormatCount)
        return QString();
    if (IsNumericFormat(format)) {
        if (n >= kFirstYear)
            return format == 6 || format == 7 ? TwoDigits(n % 100) : QString::number(n);
        return NumericMonthOrDay(format, n, month);
    }
    if (n >= kFirstYear && n <= kLastYear) {
        const bool lower = format == 4 || format == 5 || format == 10;
        return Digits(lower ? kLower : kCapitals, n);
    }
    if (n < 1 || n > kLastDay)
        return QString();
    return NumeralMonthOrDay(format, n, month);
}

void CDateInputWnd::SetDate(const QDateTime& dateTime)
{
    m_dateTime = dateTime;
    m_bBlank = false;
    {
        const QSignalBlocker quiet(m_pPicker);
        m_pPicker->setDate(dateTime.date());
    }
    RefreshEdits();
}

void CDateInputWnd::SetBlank()
{
    m_bBlank = true;
    RefreshEdits();
}

void CDateInputWnd::RefreshEdits()
{
    QString y, m, d;
    if (!m_bBlank) {
        const QDate date = m_dateTime.date();
        y = FormatDatePart(date.year(), false);
        m = FormatDatePart(date.month(), true);
        d = FormatDatePart(date.day(), false);
    }
    // Month and day style: the first edit holds the month; the third edit is
    // filled in every style but shows only in style 0.
    const bool monthDay = m_nStyle == 3;
    m_edits[0]->setText(monthDay ? m : y);
    m_edits[1]->setText(monthDay ? d : m);
    m_edits[2]->setText(d);
}

QString CDateInputWnd::EditText(int index) const
{
    if (index < 0 || index >= int(m_edits.size()))
        return QString();
    return m_edits[std::size_t(index)]->text();
}

void CDateInputWnd::SetCaptionPositions(int firstX, int secondX)
{
    m_nFirstX = firstX;
    m_nSecondX = secondX;
}

void CDateInputWnd::SetFormatAndStyle(int format, int style)
{
    if (format == m_nFormat && style == m_nStyle)
        return;
    m_nFormat = std::int16_t(format);
    m_nStyle = std::int16_t(style);
    RefreshEdits();
}

void CDateInputWnd::SetFlags(bool transparent, bool showPicker, bool showButton)
{
    m_bTransparent = transparent;
    m_bShowPicker = showPicker;
    m_bShowButton = showButton;
}

void CDateInputWnd::SetPrintState(bool printed)
{
    m_bPrintState = printed;
    UpdateButtonIcon();
}

void CDateInputWnd::SetDateFont(const LOGFONT& font)
{
    m_lf = font;
    m_bWidgetFontPending = true;
    if (isVisible())
        ApplyWidgetFont();
    update();
}

void CDateInputWnd::ApplyWidgetFont()
{
    m_bWidgetFontPending = false;
    const QFont qfont = QtFontOf(m_lf);
    for (CDateFieldEdit* edit : m_edits)
        edit->setFont(qfont);
    setFont(qfont);
}

void CDateInputWnd::showEvent(QShowEvent* event)
{
    if (m_bWidgetFontPending)
        ApplyWidgetFont();
    QWidget::showEvent(event);
}

void CDateInputWnd::LayOut()
{
    const int W = width();
    const int H = height();
    Dc& screen = Dc::ScreenDc();
    const LOGFONT old = screen.SelectFont(m_lf);
    const CSize caption = screen.GetTextExtent(QStringLiteral("年"));
    screen.SelectFont(old);
    const int cx = caption.cx;
    const int pad = (H - caption.cy) / 2;
    const int x1 = m_nFirstX;
    const int x2 = m_nSecondX;

    m_rects[kFirstEdit] = CRect(1, pad, x1, H - pad);
    m_rects[kFirstCaption] = CRect(x1, 0, x1 + cx, H);
    m_rects[kSecondEdit] = CRect(x1 + cx, pad, x2, H - pad);
    m_rects[kSecondCaption] = CRect(x2, 0, x2 + cx, H);

    const int room = m_bShowPicker && m_bShowButton ? kRoomPickerAndButton
                     : m_bShowPicker                ? kRoomPicker
                     : m_bShowButton                ? kRoomButton
                                                    : 0;
    m_rects[kThirdEdit] = CRect(x2 + cx, pad, W - cx - room, H - pad);
    m_rects[kThirdCaption] = CRect(W - cx - room, 0, W - room, H);
    const int r3 = m_rects[kThirdCaption].right;

    CRect picker;
    if (m_bShowPicker) {
        picker = CRect(r3 + 1, 0, r3 + 1 + kPickerWidth, H);
        if (m_bTransparent)
            picker.DeflateRect(0, pad);
    }
    m_rects[kPicker] = picker;

    CRect button;
    if (m_bShowButton) {
        if (m_bShowPicker) {
            button = CRect(picker.right + 1, picker.top, picker.right + 1 + kButtonWidth, picker.bottom);
        } else {
            button = CRect(r3 + 1, 0, r3 + 1 + kButtonWidth, H);
            if (m_bTransparent)
                button.DeflateRect(0, pad);
        }
    }
    m_rects[kButton] = button;

    // An empty rectangle keeps a control out of sight.
    const auto place = [](QWidget* w, const CRect& r) { w->setGeometry(r.IsRectEmpty() ? QRect() : r.ToQRect()); };
    place(m_edits[0], m_rects[kFirstEdit]);
    place(m_edits[1], m_rects[kSecondEdit]);
    place(m_edits[2], m_rects[kThirdEdit]);
    place(m_pPicker, m_rects[kPicker]);
    place(m_pButton, m_rects[kButton]);
    update();
}

void CDateInputWnd::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void CDateInputWnd::Paint(Dc& dc)
{
    const LOGFONT oldFont = dc.SelectFont(m_lf);
    dc.SetBkMode(TRANSPARENT);
    CRect client(0, 0, width(), height());
    client.right -= kPaintRightMargin;
    const CRect boxes[] = {m_rects[kFirstCaption], m_rects[kSecondCaption], m_rects[kThirdCaption]};
    if (!m_bTransparent) {
        dc.Rectangle(client);
        for (const CRect& box : boxes)
            dc.Rectangle(box);
    }
    constexpr unsigned kCaptionFormat = DT_VCENTER | DT_SINGLELINE;
    const QString year = QStringLiteral("年"), month = QStringLiteral("月"), day = QStringLiteral("日");
    switch (m_nStyle) {
    case 0:
        dc.DrawText(year, boxes[0], kCaptionFormat);
        dc.DrawText(month, boxes[1], kCaptionFormat);
        dc.DrawText(day, boxes[2], kCaptionFormat);
        break;
    case 1:
        dc.DrawText(year, boxes[0], kCaptionFormat);
        dc.DrawText(month, boxes[1], kCaptionFormat);
        break;
    case 2: dc.DrawText(year, boxes[0], kCaptionFormat); break;
    case 3:
        dc.DrawText(month, boxes[0], kCaptionFormat);
        dc.DrawText(day, boxes[1], kCaptionFormat);
        break;
    default: break;
    }
    dc.SelectFont(oldFont);
}

void CDateInputWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}

void CDateInputWnd::UpdateButtonIcon()
{
    m_pButton->setIcon(PrinterIcon(m_bPrintState));
}

void CDateInputWnd::OnDatePicked(const QDate& date)
{
    if (!date.isValid())
        return;
    m_dateTime = QDateTime(date, m_dateTime.time());
    m_bBlank = false;
    RefreshEdits();
    // The view hands the date to every part, so that dates computed from this one follow.
    if (IFillView* view = GetFillView(); view && m_pOwner)
        view->PartChanged(m_pOwner, QString::asprintf("%f", ToOleDate(m_dateTime)));
}

void CDateInputWnd::OnPrintSwitch()
{
    SetPrintState(!m_bPrintState);
    if (m_pOwner)
        m_pOwner->m_bPrintState = m_bPrintState ? 1 : 0;
    update();
}
