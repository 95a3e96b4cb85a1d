/*
 * Shows a date as hand-drawn text in a framed box and opens a drop-down calendar on a left press,
 * F4 or Alt+Down. The line edit that QDateEdit brings along is hidden, while other keys still go
 * to QDateEdit and change its date. That date is the one source for the painted text and the size
 * hint, and a change to it requests a repaint. OpenCalendar keeps the latest calendar host in a
 * guarded pointer, which CalendarHost hands out.
 */
#include "controls/CExtDateTimeCtrl.h"

#include "controls/CCalendarHost.h"
#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kOuterRing = 1;          // left as it is
constexpr int kBorder = 2;             // the ring and the frame line inside it
constexpr int kTextIndent = 3;
constexpr int kSizePadding = 8;
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(128, 128, 128);

// The keyboard's edit sections follow the drawn format.
const QString kEditFormat = QStringLiteral("yyyy年MM月dd日");
} // namespace

CExtDateTimeCtrl::CExtDateTimeCtrl(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(kEditFormat);
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFrame(false);
    // The face is drawn here; the edit only takes the keys.
    lineEdit()->hide();
    connect(this, &QDateEdit::dateChanged, this, qOverload<>(&QWidget::update));
}

// An open calendar is a child window: it goes with the picker, unreported.
CExtDateTimeCtrl::~CExtDateTimeCtrl() = default;

QString CExtDateTimeCtrl::FormatDate(const QDate& date)
{
    const QString format = QString::fromUtf8(kDateFormat);
    QString out;
    // A '%' makes the next character a code: 5 March 2024 becomes 2024年03月05日, with the year
    // padded to four digits and month and day to two. An unknown code yields its own character
    // without the '%', and a '%' at the very end is copied.
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i].unicode()) {
        case u'Y': out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')); break;
        case u'm': out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')); break;
        case u'd': out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')); break;
        default: out += format[i]; break;
        }
    }
    return out;
}

QSize CExtDateTimeCtrl::sizeHint() const
{
    const QFontMetrics fm(Palette::ControlFont());
    // The width is the text plus 15 pixels (4 border, 3 indent, 8 padding), the height the font's
    // plus 8.
    return QSize(fm.horizontalAdvance(FormatDate(date())) + 2 * kBorder + kTextIndent + kSizePadding,
                 fm.height() + 2 * kBorder + kSizePadding / 2);
}

QSize CExtDateTimeCtrl::minimumSizeHint() const
{
    return sizeHint();
}

void CExtDateTimeCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    const CRect window = CRect::FromQRect(rect());
    CRect ring = window;
    ring.DeflateRect(kOuterRing, kOuterRing);
    // In a 100 by 22 window the frame line runs round (1,1)-(99,21) and the face fills
    // (2,2)-(98,20).
    dc.FrameRect(ring, DcBrush::Solid(Palette::kFrame));
    CRect client = window;
    client.DeflateRect(kBorder, kBorder);
    dc.FillSolidRect(client, isEnabled() ? Palette::kFace : Palette::kDisabledFace);
    dc.SelectFont(Skins::ControlLogFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(isEnabled() ? kTextColor : kGreyText);
    CRect text = client;
    text.left += kTextIndent;
    dc.DrawText(FormatDate(date()), text, DT_SINGLELINE | DT_VCENTER);
}

CCalendarHost* CExtDateTimeCtrl::CalendarHost() const
{
    return m_pCalendarHost;
}

CCalendarHost* CExtDateTimeCtrl::OpenCalendar()
{
    // A second request replaces the open calendar instead of stacking another on it. The QPointer
    // reads null once a host is destroyed, so this test never meets a dangling pointer.
    if (m_pCalendarHost)
        m_pCalendarHost->close();
    auto* host = new CCalendarHost(this);   // deletes itself when it closes
    m_pCalendarHost = host;
    host->show();
    return host;
}

void CExtDateTimeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OpenCalendar();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

// The first press of a double click has already opened the calendar. QWidget's default handler
// would call mousePressEvent again and reopen it.
void CExtDateTimeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CExtDateTimeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Tested before the base class sees the key, because QDateEdit steps the date on Down.
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier))) {
        OpenCalendar();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CExtDateTimeCtrl::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls what lies under the picker, not its date.
    event->ignore();
}
