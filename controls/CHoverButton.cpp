/*
 * Paints a push button entirely by hand and tracks whether the mouse lights it. Mouse and focus
 * events end in SetHot, which changes the shared m_bMouseOver flag and schedules a paint.
 * paintEvent then freezes the widget's state in an ItemDraw and hands it to DrawItem, which picks
 * colours, edges, icon and text from that record and from the look set beforehand. The mouse
 * lights the button only if it is flat when the mouse comes in.
 */
#include "controls/CHoverButton.h"

#include "controls/CMemDC.h"
#include "controls/SkinDrawing.h"
#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

using namespace SystemLook;

namespace {

constexpr int kFocusInset = 3;
constexpr int kMaxIconSide = 255;

// Joins the points in order and puts the old pen back. The list must hold at least one point, as
// the first is read without a check.
void Line(Dc& dc, COLORREF colour, std::initializer_list<CPoint> points)
{
    const DcPen old = dc.SelectPen(DcPen{PS_SOLID, 0, colour});
    auto it = points.begin();
    dc.MoveTo(it->x, it->y);
    for (++it; it != points.end(); ++it)
        dc.LineTo(it->x, it->y);
    dc.SelectPen(old);
}

} // namespace

CHoverButton::CHoverButton(QWidget* parent) : QPushButton(parent) { Init(); }

CHoverButton::CHoverButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { Init(); }

// Both constructors must come through here: the four colours have no default in the class, and
// DrawItem reads them at the first paint.
void CHoverButton::Init()
{
    m_crInactiveBg = m_crActiveBg = GetSysColor(COLOR_BTNFACE);
    m_crInactiveFg = m_crActiveFg = GetSysColor(COLOR_BTNTEXT);
}

void CHoverButton::SetIcon(const QIcon& in, const QIcon& out, int cx, int cy)
{
    // A null out falls back to in, so DrawIcon finds a picture for either state. The clamp turns
    // 300 into 255 and -5 into 0.
    m_hIconIn = in;
    m_hIconOut = out.isNull() ? in : out;
    m_cxIcon = std::clamp(cx, 0, kMaxIconSide);
    m_cyIcon = std::clamp(cy, 0, kMaxIconSide);
    repaint();
}

void CHoverButton::SetFlat(bool flat)
{
    m_bFlat = flat;
    update();
}

// The flag hides QWidget::repaint inside this method. update() only queues a paint, so several
// setters called in a row can share one.
void CHoverButton::SetInactiveBgColor(COLORREF colour, bool repaint)
{
    m_crInactiveBg = colour;
    if (repaint)
        update();
}

void CHoverButton::SetActiveBgColor(COLORREF colour, bool repaint)
{
    m_crActiveBg = colour;
    if (repaint)
        update();
}

void CHoverButton::SetInactiveFgColor(COLORREF colour, bool repaint)
{
    m_crInactiveFg = colour;
    if (repaint)
        update();
}

void CHoverButton::SetActiveFgColor(COLORREF colour, bool repaint)
{
    m_crActiveFg = colour;
    if (repaint)
        update();
}

void CHoverButton::SetDefaultInactiveBgColor(bool repaint) { SetInactiveBgColor(GetSysColor(COLOR_BTNFACE), repaint); }
void CHoverButton::SetDefaultActiveBgColor(bool repaint) { SetActiveBgColor(GetSysColor(COLOR_BTNFACE), repaint); }
void CHoverButton::SetDefaultInactiveFgColor(bool repaint) { SetInactiveFgColor(GetSysColor(COLOR_BTNTEXT), repaint); }
void CHoverButton::SetDefaultActiveFgColor(bool repaint) { SetActiveFgColor(GetSysColor(COLOR_BTNTEXT), repaint); }

void CHoverButton::SetTooltipText(const QString& text, bool activate)
{
    // The activate flag is dropped along with a null text, so QString() with false leaves an
    // active tooltip active. An empty but non-null text is stored, and event() then shows nothing.
    if (text.isNull())
        return;
    m_strTooltip = text;
    m_bTooltipActive = activate;
}

void CHoverButton::SetHot(bool hot)
{
    if (m_bMouseOver == hot)
        return;
    m_bMouseOver = hot;
    update();
}

void CHoverButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // A drag that comes in with the left button held does not light the button.
    if (!m_bFlat || ((QApplication::mouseButtons() & Qt::LeftButton) && !m_bMouseOver))
        return;
    SetHot(true);
}

void CHoverButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    // Not tied to m_bFlat: a button made raised while lit must still go out.
    SetHot(false);
}

// Losing the focus puts the light out even with the mouse still over the button; the next
// enterEvent can light it again.
void CHoverButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (m_bFlat)
        SetHot(false);
}

bool CHoverButton::event(QEvent* event)
{
    // Answered here so that the base class does not show QWidget's own toolTip text. Given rect(),
    // Qt hides the tip once the mouse leaves the button.
    if (event->type() == QEvent::ToolTip) {
        if (m_bTooltipActive && !m_strTooltip.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_strTooltip, this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QPushButton::event(event);
}

CHoverButton::ItemDraw CHoverButton::CurrentState() const
{
    ItemDraw item;
    item.rect = CRect(0, 0, width(), height());
    item.hot = m_bMouseOver;
    item.pressed = isDown();
    item.focused = hasFocus();
    item.disabled = !isEnabled();
    // An empty text also makes DrawIcon centre the icon, as if the button had no caption.
    item.text = m_bShowText ? text() : QString();
    const QWidget* behind = parentWidget() ? parentWidget() : this;
    item.background = FromQColor(behind->palette().color(QPalette::Window));
    return item;
}

void CHoverButton::DrawIcon(Dc& dc, const CRect& r, const ItemDraw& item, bool hasText) const
{
    const QIcon& icon = (item.hot || item.pressed) ? m_hIconIn : m_hIconOut;
    if (icon.isNull())
        return;
    // In an area 80 wide, a 16 pixel icon starts at 3 beside a text and at (80 - 16) / 2 = 32
    // without one.
    int x, y;
    if (m_nIconAlign == 0) {
        x = hasText ? r.left + kIconGap : r.left + (r.Width() - m_cxIcon) / 2;
        y = r.top + (r.Height() - m_cyIcon) / 2;
    } else {
        x = r.left + (r.Width() - m_cxIcon) / 2;
        y = hasText ? r.top : r.top + (r.Height() - m_cyIcon) / 2;
    }
    if (item.pressed) {
        ++x;
        ++y;
    }
    const QImage image = icon.pixmap(QSize(m_cxIcon, m_cyIcon), item.disabled ? QIcon::Disabled : QIcon::Normal).toImage();
    dc.DrawImage(CRect(x, y, x + m_cxIcon, y + m_cyIcon), image);
}

void CHoverButton::DrawItem(Dc& dc, const ItemDraw& item) const
{
    CRect r = item.rect;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);

    dc.FillSolidRect(r, item.background);
    // A raised button with the focus gives its outer pixel to a black frame. All later steps use
    // the shrunken r, so edges, icon and text move in with it.
    if (!m_bFlat && item.focused) {
        dc.FrameRect(r, DcBrush::Solid(RGB(0, 0, 0)));
        r.DeflateRect(1, 1);
    }
    const bool active = item.hot || item.pressed;
    dc.FillSolidRect(r, active ? m_crActiveBg : m_crInactiveBg);

    // rt and b lie one past the last column and row, hence the - 1 in the far edges. Light on the
    // left and top looks raised; the pressed flat button swaps the two colours to look sunk.
    const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    if (item.pressed) {
        if (!m_bFlat) {
            dc.FrameRect(r, DcBrush::Solid(shadow));
        } else if (m_bDrawBorder) {
            Line(dc, shadow, {{l, b - 1}, {l, t}, {rt, t}});
            Line(dc, light, {{l, b - 1}, {rt - 1, b - 1}, {rt - 1, t - 1}});
        }
    } else if (!m_bFlat) {
        Line(dc, light, {{l, b - 1}, {l, t}, {rt, t}});
        Line(dc, GetSysColor(COLOR_3DLIGHT), {{l + 1, b - 2}, {l + 1, t + 1}, {rt - 1, t + 1}});
        Line(dc, GetSysColor(COLOR_3DDKSHADOW), {{l, b - 1}, {rt - 1, b - 1}, {rt - 1, t - 1}});
        Line(dc, shadow, {{l + 1, b - 2}, {rt - 2, b - 2}, {rt - 2, t}});
    } else if (item.hot && m_bDrawBorder) {
        Line(dc, light, {{l, b - 1}, {l, t}, {rt, t}});
        Line(dc, shadow, {{l, b - 1}, {rt - 1, b - 1}, {rt - 1, t - 1}});
    }

    const bool hasText = !item.text.isEmpty();
    CRect textArea = r;
    if (!m_hIconIn.isNull()) {
        DrawIcon(dc, r, item, hasText);
        // DrawIcon puts a 16 pixel icon at 3 to 19 from the left, and the text area starts at 16 +
        // 3 = 19.
        if (m_nIconAlign == 0)
            textArea.left += m_cxIcon + kIconGap;
        else
            textArea.top += m_cyIcon;
    }

    if (hasText) {
        if (item.pressed)
            textArea.OffsetRect(1, 1);
        const LOGFONT oldFont = dc.SelectFont(Skins::LogFontOf(font()));
        // DT_CALCRECT only sizes the rectangle. The text is then centred by hand: 40 pixels in an
        // area of 100 start at 30, while 60 in an area of 50 start at -5 and hang over both sides.
        CRect measured(0, 0, 0, 0);
        dc.DrawText(item.text, measured, DT_CALCRECT | DT_SINGLELINE);
        const int x = textArea.left + (textArea.Width() - measured.Width()) / 2;
        const int y = textArea.top + (textArea.Height() - measured.Height()) / 2;
        const CRect at(x, y, x + measured.Width(), y + measured.Height());
        dc.SetBkColor(active ? m_crActiveBg : m_crInactiveBg);
        if (item.disabled) {
            // Disabled: a highlight copy one pixel down and right under the shadow-coloured text.
            const int oldMode = dc.SetBkMode(TRANSPARENT);
            CRect moved = at;
            moved.OffsetRect(1, 1);
            dc.SetTextColor(light);
            dc.DrawText(item.text, moved, DT_SINGLELINE | DT_NOCLIP);
            dc.SetTextColor(shadow);
            dc.DrawText(item.text, at, DT_SINGLELINE | DT_NOCLIP);
            dc.SetBkMode(oldMode);
        } else {
            dc.SetTextColor(active ? m_crActiveFg : m_crInactiveFg);
            dc.DrawText(item.text, at, DT_SINGLELINE | DT_NOCLIP);
        }
        dc.SelectFont(oldFont);
    }

    if (item.focused && (!m_bFlat || m_bFlatFocus)) {
        CRect focus = r;
        focus.DeflateRect(kFocusInset, kFocusInset);
        dc.DrawFocusRect(focus);
    }
}

void CHoverButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Dc target(painter);
    // The buffer is given only the area to repaint, while CurrentState describes the whole button,
    // so positions do not depend on what was exposed. Locals end in reverse order: memory goes
    // while the painter is still active.
    CMemDC memory(target, CRect::FromQRect(event->rect()));
    DrawItem(*memory, CurrentState());
}
