/*
 * Draws the flat look over the combo box's normal painting and finds out by polling whether the
 * mouse is over the control. A mouse move starts the timer; each tick compares the cursor with the
 * control's rectangle and, through SetLook, stores the kind and frame colours that paintEvent
 * draws. The shared s_bHot is taken when a control is raised and given back when that look ends on
 * a tick or with the control.
 */
#include "controls/CFlatComboBox.h"

#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace SystemLook;

bool CFlatComboBox::s_bHot = false;

CFlatComboBox::CFlatComboBox(QWidget* parent)
    : QComboBox(parent),
      m_crTopLeft(GetSysColor(COLOR_BTNFACE)),
      m_crBottomRight(GetSysColor(COLOR_BTNFACE))
{
    // Without tracking, moves arrive only while a button is held, and plain hovering would never
    // start the timer.
    setMouseTracking(true);
    m_timer.setInterval(kHoverPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnHoverTimer(QCursor::pos()); });
}

CFlatComboBox::~CFlatComboBox()
{
    // A control destroyed while raised gives the highlight back.
    if (m_nKind == kRaised)
        s_bHot = false;
}

void CFlatComboBox::DrawFlatFrame(Dc& dc, const CRect& client, bool enabled, int thumbWidth, int kind,
                                  COLORREF topLeft, COLORREF bottomRight)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    CRect r = client;
    dc.Draw3dRect(r, topLeft, bottomRight);
    r.DeflateRect(1, 1);
    const COLORREF inner = enabled ? face : highlight;
    dc.Draw3dRect(r, inner, inner);
    // The drop button, flattened.
    r.DeflateRect(1, 1);
    // With a client 100 wide and a 17-pixel thumb, the two deflations leave right at 98, so the
    // button spans 81 to 98.
    r.left = r.right - thumbWidth;
    dc.Draw3dRect(r, face, face);
    r.DeflateRect(1, 1);
    dc.Draw3dRect(r, face, face);
    if (!enabled)
        return;
    switch (kind) {
    case kFlat:
        // Each kind undoes the last deflation vertically only, so its frame has the button's full
        // height but starts one pixel narrower at each side.
        r.top -= 1;
        r.bottom += 1;
        dc.Draw3dRect(r, highlight, highlight);
        r.left -= 1;
        dc.Draw3dRect(r, highlight, highlight);
        break;
    case kRaised:
        r.top -= 1;
        r.bottom += 1;
        dc.Draw3dRect(r, highlight, shadow);
        break;
    case kPressed:
        r.top -= 1;
        r.bottom += 1;
        // The shift by one pixel and the swapped colours make the button look sunken.
        r.OffsetRect(1, 1);
        dc.Draw3dRect(r, shadow, highlight);
        break;
    default:
        break;
    }
}

int CFlatComboBox::ThumbWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    return arrow.width();
}

void CFlatComboBox::SetLook(int kind, COLORREF topLeft, COLORREF bottomRight)
{
    m_nKind = kind;
    m_crTopLeft = topLeft;
    m_crBottomRight = bottomRight;
    update();
}

void CFlatComboBox::OnHoverTimer(const QPoint& globalCursor)
{
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    // A held left button counts as leaving, so the raised look gives way to the pressed one on the
    // next tick.
    if (!m_bLButtonDown && window.contains(globalCursor)) {
        // Already raised: without this return the control would repaint on every tick.
        if (s_bHot)
            return;
        s_bHot = true;
        SetLook(kRaised, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    // Polling ends here; the next mouse move over the control starts it again.
    m_timer.stop();
    if (!s_bHot)
        return;
    if (m_bLButtonDown)
        SetLook(kPressed, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        SetLook(kFlat, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    s_bHot = false;
}

void CFlatComboBox::paintEvent(QPaintEvent* event)
{
    // The base class paints first, because the flat frame has to cover its edges.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    Dc dc(painter);
    DrawFlatFrame(dc, CRect::FromQRect(rect()), isEnabled(), ThumbWidth(), m_nKind, m_crTopLeft, m_crBottomRight);
}

void CFlatComboBox::mouseMoveEvent(QMouseEvent* event)
{
    m_timer.start();
    QComboBox::mouseMoveEvent(event);
}

void CFlatComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bLButtonDown = true;
    QComboBox::mousePressEvent(event);
}

void CFlatComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bLButtonDown = false;
        SetLook(kFlat, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    }
    QComboBox::mouseReleaseEvent(event);
}

void CFlatComboBox::hidePopup()
{
    // The list took the button's release: the button is up once it closes.
    m_bLButtonDown = false;
    QComboBox::hidePopup();
}
