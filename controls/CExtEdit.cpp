/*
 * Gives a line edit of fixed height its own two-pixel frame and its own disabled look. QLineEdit
 * paints an enabled edit; a disabled one gets a grey face and plain or masked text from
 * DrawDisabledFace. In both cases the frame band is painted last, over the outer pixels. Focus and
 * pointer changes lead to a repaint, but they alter the band only in hover-frame mode.
 */
#include "controls/CExtEdit.h"

#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QPainter>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kTextInset = 1;   // the disabled text's offset in the client area

// Fills outer less inner (inner lies inside outer), skipping empty strips.
void FillBand(Dc& dc, const CRect& outer, const CRect& inner, COLORREF colour)
{
    // The top and bottom strips take the full width and the side strips only the height between
    // them, so no pixel is filled twice.
    const CRect strips[] = {CRect(outer.left, outer.top, outer.right, inner.top),
                            CRect(outer.left, inner.bottom, outer.right, outer.bottom),
                            CRect(outer.left, inner.top, inner.left, inner.bottom),
                            CRect(inner.right, inner.top, outer.right, inner.bottom)};
    for (const CRect& strip : strips)
        if (strip.Width() > 0 && strip.Height() > 0)
            dc.FillSolidRect(strip, colour);
}
} // namespace

CExtEdit::CExtEdit(QWidget* parent)
    : QLineEdit(parent),
      m_crFrame(Palette::kFrame)
{
    // The frame is ours: the style draws none, the text keeps clear of the band.
    setFrame(false);
    setTextMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    setFixedHeight(kHeight);
}

CExtEdit::~CExtEdit() = default;

void CExtEdit::DrawEditFrame(Dc& dc, const CRect& window, COLORREF frame, bool hoverFrame, bool focused,
                             bool mouseOver)
{
    if (!hoverFrame) {
        dc.FrameRect(window, DcBrush::Solid(frame));
        CRect inner = window;
        inner.DeflateRect(1, 1);
        dc.FrameRect(inner, DcBrush::Solid(kWhite));
        return;
    }
    // Only the band is painted: the client area stays as it is.
    const CRect client(window.left + kFrameWidth, window.top + kFrameWidth, window.right - kFrameWidth,
                       window.bottom - kFrameWidth);
    FillBand(dc, window, client, kHoverBand);
    // At inset 2 the coloured rectangle equals the client area and nothing is added to the grey.
    // At 1 the inner pixel ring is coloured, and at 0 the whole band is, hiding the grey.
    const int inset = 2 - (focused ? 1 : 0) - (mouseOver ? 1 : 0);
    CRect coloured = window;
    coloured.DeflateRect(inset, inset);
    FillBand(dc, coloured, client, frame);
}

QString CExtEdit::ShownText() const
{
    const QString value = text();
    if (echoMode() == QLineEdit::Normal)
        return value;
    // Counted in code points, not UTF-16 units: a character stored as a surrogate pair gives one
    // '*'. Every echo mode other than Normal is masked this way.
    return QString(value.toUcs4().size(), QLatin1Char('*'));
}

void CExtEdit::DrawDisabledFace(Dc& dc, const CRect& client) const
{
    dc.FillSolidRect(client, Palette::kDisabledFace);
    const QString shown = ShownText();
    if (shown.isEmpty())
        return;
    dc.SelectFont(Skins::LogFontOf(font()));
    dc.SetTextColor(Palette::kDisabledText);
    dc.SetBkMode(TRANSPARENT);
    // The text as it stands: an '&' is no mnemonic in an edit's contents.
    dc.DrawText(shown, CRect(client.left + kTextInset, client.top + kTextInset, client.right, client.bottom),
                DT_SINGLELINE | DT_NOPREFIX);
}

void CExtEdit::paintEvent(QPaintEvent* event)
{
    if (isEnabled()) {
        QLineEdit::paintEvent(event);
    } else {
        QPainter painter(this);
        Dc dc(painter);
        // Moves the origin to the client area's corner, since DrawDisabledFace expects a rectangle
        // from (0,0). An edit 100 wide and 21 high gets a face of 96 by 17.
        dc.SetViewportOrg(kFrameWidth, kFrameWidth);
        DrawDisabledFace(dc, CRect(0, 0, width() - 2 * kFrameWidth, height() - 2 * kFrameWidth));
    }
    // A widget takes one active painter at a time, so this one is opened after the disabled
    // branch's painter has gone out of scope. It also starts with an unshifted origin, as the
    // frame needs window coordinates.
    QPainter painter(this);
    Dc dc(painter);
    DrawEditFrame(dc, CRect::FromQRect(rect()), m_crFrame, m_bHoverFrame, hasFocus(), m_bMouseOver);
}

void CExtEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void CExtEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void CExtEdit::enterEvent(QEnterEvent* event)
{
    // The flag is kept only in hover-frame mode; otherwise IsMouseOver stays false and crossing
    // the edit costs no repaint.
    if (m_bHoverFrame && !m_bMouseOver) {
        m_bMouseOver = true;
        update();
    }
    QLineEdit::enterEvent(event);
}

void CExtEdit::leaveEvent(QEvent* event)
{
    if (m_bHoverFrame && m_bMouseOver) {
        m_bMouseOver = false;
        update();
    }
    QLineEdit::leaveEvent(event);
}
