/*
 * Paints a push button from a strip of state images and gives check boxes the base they draw
 * through. A paint turns the mouse, pressed and enabled flags into a state code, the code into an
 * offset in the strip, then draws the face and the caption over it. The mouse handlers keep two
 * flags and pass the event on to QPushButton, which still decides what counts as a click. A helper
 * at the end lays out two such buttons as a dialog's closing row.
 */
#include "controls/CExtButton.h"

#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPushStates = 4;
constexpr int kSliceWidth = 10;        // the left and right slices of a push face
constexpr COLORREF kEngraveLight = RGB(255, 255, 255);
constexpr COLORREF kEngraveText = RGB(128, 128, 128);
constexpr int kCaptionPadding = 16;    // around a push caption in the size hint
} // namespace

CExtButton::CExtButton(QWidget* parent)
    : CExtButton(QString(), parent)
{
}

CExtButton::CExtButton(const QString& text, QWidget* parent)
    : CExtButton(text, parent, QStringLiteral("button.bmp"), kPushStates, true, true, BS_PUSHBUTTON)
{
}

CExtButton::CExtButton(const QString& text, QWidget* parent, const QString& skinFile, int states, bool transparentDraw,
                       bool vertical, int origType)
    : QPushButton(text, parent),
      m_hSkin(Skins::Shared(skinFile)),
      m_nStates(states),
      m_bTransparentDraw(transparentDraw),
      m_bVertical(vertical),
      m_nOrigType(origType),
      m_crText(FromQColor(QApplication::palette().color(QPalette::ButtonText)))
{
    // A push button takes the height of one state image; its width stays.
    if (!IsCheckOrRadio() && !m_hSkin.isNull())
        setFixedHeight(StateImageSize().cy);
}

CExtButton::~CExtButton() = default;

bool CExtButton::IsCheckOrRadio() const
{
    // Codes 2 to 6 and 9 pass; 0, 1, 7 and 8 do not. The answer decides both the fixed height and
    // the way DrawFace draws.
    return (m_nOrigType >= BS_CHECKBOX && m_nOrigType <= 6) || m_nOrigType == BS_AUTORADIOBUTTON;
}

CSize CExtButton::StateImageSize() const
{
    // Keeps the divisions below away from zero; callers get an empty size instead.
    if (m_hSkin.isNull() || m_nStates <= 0)
        return CSize();
    if (m_bVertical)
        return CSize(m_hSkin.width(), m_hSkin.height() / m_nStates);
    return CSize(m_hSkin.width() / m_nStates, m_hSkin.height());
}

QSize CExtButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    // A caption 40 pixels wide asks for 40 + 2 * 16 = 72, unless one state image is wider.
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 2 * kCaptionPadding;
    const int height = m_hSkin.isNull() ? base.height() : StateImageSize().cy;
    return QSize(std::max(textWidth, StateImageSize().cx), height);
}

QSize CExtButton::minimumSizeHint() const
{
    return sizeHint();
}

int CExtButton::GetDrawState() const
{
    if (isDown())
        return kStatePressed;
    if (!isEnabled())
        return kStateDisabled;
    // When the held left button is dragged off, isDown() turns false but the hover flag may still
    // be set; the second test then keeps the face normal.
    if (m_bMouseOver && !m_bLButtonDown)
        return kStateHot;
    return kStateNormal;
}

CPoint CExtButton::GetStateImageOffset(int stripWidth, int stripHeight, int state) const
{
    // State codes are 0, 1, 16 and 256, not indexes, so they are mapped to steps 0 to 3. With four
    // images in a strip 88 high, code 16 gives 2 * (88 / 4) = 44.
    int steps = 0;
    switch (state) {
    case kStateHot: steps = 1; break;
    case kStatePressed: steps = 2; break;
    case kStateDisabled: steps = 3; break;
    default: steps = 0; break;
    }
    if (m_nStates <= 0)
        return CPoint();
    if (m_bVertical)
        return CPoint(0, steps * (stripHeight / m_nStates));
    return CPoint(steps * (stripWidth / m_nStates), 0);
}

const QImage& CExtButton::DrawableStrip()
{
    // Built once and then reused, so replacing m_hSkin after the first paint would not change what
    // is drawn.
    if (m_keyedStrip.isNull() && !m_hSkin.isNull()) {
        if (!m_bTransparentDraw) {
            m_keyedStrip = m_hSkin;
        } else {
            // Every state image takes the transparency shape of the first one.
            const CSize one = StateImageSize();
            const QImage shape = m_hSkin.copy(0, 0, one.cx, one.cy);
            m_keyedStrip = QImage(m_hSkin.size(), QImage::Format_ARGB32);
            m_keyedStrip.fill(Qt::transparent);
            QPainter p(&m_keyedStrip);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (int i = 0; i < m_nStates; ++i) {
                const QPoint at = m_bVertical ? QPoint(0, i * one.cy) : QPoint(i * one.cx, 0);
                p.drawImage(at, Skins::KeyedLike(m_hSkin.copy(QRect(at, QSize(one.cx, one.cy))), shape));
            }
        }
    }
    return m_keyedStrip;
}

void CExtButton::DrawFace(Dc& dc, const CRect& rect, int state)
{
    const QImage& strip = DrawableStrip();
    if (!strip.isNull()) {
        const CPoint source = GetStateImageOffset(strip.width(), strip.height(), state);
        const CSize one = StateImageSize();
        if (IsCheckOrRadio()) {
            DrawCheckBox(dc, rect, strip.copy(source.x, source.y, kCheckBoxSize, kCheckBoxSize));
        } else {
            const int w = rect.Width();
            const QImage image = strip.copy(source.x, source.y, one.cx, one.cy);
            dc.DrawImage(CRect(0, 0, kSliceWidth, one.cy), image.copy(0, 0, kSliceWidth, one.cy));
            const int middle = one.cx - 2 * kSliceWidth;
            // With a middle of zero or less the loop below would not advance towards its end, so
            // narrow images skip it.
            if (middle > 0) {
                const QImage slice = image.copy(kSliceWidth, 0, middle, one.cy);
                // Tiles may overrun the gap. With w = 75 and images 40 wide, 20-pixel tiles start
                // at 10, 30 and 50, and the last reaches 70, past 65 where the right slice begins.
                // That slice is drawn afterwards to lie over the overrun.
                for (int x = kSliceWidth; x < w - kSliceWidth; x += middle)
                    dc.DrawImage(CRect(x, 0, x + middle, one.cy), slice);
            }
            dc.DrawImage(CRect(w - kSliceWidth, 0, w, one.cy), image.copy(one.cx - kSliceWidth, 0, kSliceWidth, one.cy));
        }
    }
    DrawCaption(dc, rect, state);
}

void CExtButton::DrawCaption(Dc& dc, const CRect& rect, int state)
{
    const QString caption = text();
    if (caption.isEmpty())
        return;
    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc.SelectFont(Skins::LogFontOf(font()));
    dc.SetBkMode(TRANSPARENT);
    // White goes one pixel down and right, then grey in place, which makes the text look engraved.
    // The grey must come second or the white would cover parts of it.
    if (state == kStateDisabled) {
        CRect engraved = rect;
        engraved.OffsetRect(1, 1);
        dc.SetTextColor(kEngraveLight);
        dc.DrawText(caption, engraved, format);
        dc.SetTextColor(kEngraveText);
        dc.DrawText(caption, rect, format);
    } else if (state == kStatePressed) {
        CRect pressed = rect;
        pressed.OffsetRect(1, 1);
        dc.SetTextColor(m_crText);
        dc.DrawText(caption, pressed, format);
    } else {
        dc.SetTextColor(m_crText);
        dc.DrawText(caption, rect, format);
    }
}

void CExtButton::DrawCheckBox(Dc&, const CRect&, const QImage&)
{
}

void CExtButton::paintEvent(QPaintEvent*)
{
    // QPushButton's own painting is not called, so the style adds no frame or text.
    QPainter painter(this);
    Dc dc(painter);
    DrawFace(dc, CRect::FromQRect(rect()), GetDrawState());
}

void CExtButton::enterEvent(QEnterEvent* event)
{
    if (!m_bMouseOver) {
        m_bMouseOver = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CExtButton::leaveEvent(QEvent* event)
{
    m_bMouseOver = false;
    update();
    QPushButton::leaveEvent(event);
}

void CExtButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bLButtonDown = true;
    QPushButton::mousePressEvent(event);
}

void CExtButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base class runs, since that emits clicked() and a slot may keep control
    // for long, for example in a modal dialog.
    if (event->button() == Qt::LeftButton)
        m_bLButtonDown = false;
    QPushButton::mouseReleaseEvent(event);
}

void CExtButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
}

OkCancelButtons AddOkCancelRow(QBoxLayout* layout, QWidget* dialog)
{
    const OkCancelButtons buttons{new CExtButton(QStringLiteral("确定"), dialog),
                                  new CExtButton(QStringLiteral("取消"), dialog)};
    auto* row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    return buttons;
}
