/*
 * Draws a toolbar and its buttons in the skin. paintEvent fills the area behind the buttons, then
 * the edge bands and the grip. The buttons and separators are Qt's own child widgets: each added
 * action makes TakeOverChildren install this toolbar as their event filter, and eventFilter
 * answers their paint events. There StateOf turns a QToolButton into a ButtonDraw, from which
 * DrawButton paints. ClientRect is the shared measure for the background, the bands, the grip
 * strip and the cursor over it.
 */
#include "controls/CExtToolBar.h"

#include "controls/CExtMenuBar.h"
#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QActionEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr COLORREF kPressedFrame = RGB(145, 185, 219);
constexpr COLORREF kShadow = RGB(141, 141, 141);
constexpr COLORREF kDisabled = RGB(128, 128, 128);
constexpr COLORREF kSeparatorBlue = RGB(83, 124, 174);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBandLight = RGB(233, 240, 251);
constexpr COLORREF kBandDark = RGB(136, 168, 193);

constexpr int kDropTextShift = 7;      // image moves left (and up) to make room
constexpr int kListTextGap = 3;
constexpr int kTextBelowImage = 6;
constexpr int kDropTextRight = 13;
constexpr int kArrowRight = 9;         // the arrow's top row starts this far left of the right edge
constexpr int kArrowTop = 16;
constexpr int kArrowWidth = 5;
constexpr int kArrowPart = 14;         // width of the framed arrow part
constexpr int kSeparatorInset = 2;

// The image's shape in one colour.
QImage Silhouette(const QImage& image, COLORREF colour)
{
    // ARGB32 keeps straight alpha in one QRgb per pixel, which the cast below relies on. Pixels at
    // least half opaque become solid ink, the rest fully transparent.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb ink = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? ink : 0;
    }
    return out;
}

void DrawAt(Dc& dc, int x, int y, const QImage& image)
{
    if (!image.isNull())
        dc.DrawImage(CRect(x, y, x + image.width(), y + image.height()), image);
}

} // namespace

CExtToolBar::CExtToolBar(QWidget* parent) : QToolBar(parent) { Init(); }

CExtToolBar::CExtToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) { Init(); }

void CExtToolBar::Init()
{
    m_background = Skins::Shared(QStringLiteral("toolbarBk.bmp"));
    // Without WA_Hover Qt sends no hover events, and event() couldn't switch the cursor over the
    // grip.
    setAttribute(Qt::WA_Hover);
}

CRect CExtToolBar::ClientRect() const
{
    // The buttons lie inside the layout's margins (the bands); a toolbar that
    // can be moved (docked in a main window) has the window's handle at its
    // left, which is the grip strip.
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    // Stays 0 for a toolbar that is fixed or outside a main window; GripperStrip is then empty and
    // NcPaint draws no grip.
    int left = 0;
    if (isMovable() && qobject_cast<QMainWindow*>(parentWidget()))
        left = style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this) + m.left();
    return CRect(left, m.top(), width() - m.right(), height() - m.bottom());
}

CRect CExtToolBar::GripperStrip() const { return CRect(0, 0, ClientRect().left, height()); }

void CExtToolBar::DrawButtonImage(Dc& dc, const ButtonDraw& b, ImageState state) const
{
    if (b.image.isNull())
        return;
    const CRect& r = b.rect;
    const int w = b.image.width(), h = b.image.height();
    const bool hasText = !b.text.isEmpty();
    // A 16 x 16 image in a 50 x 40 button at (0, 0) is centred at (17, 12). Text moves it up to
    // (17, 5), and text with a drop-down part to (10, 5).
    int x = r.left + (r.Width() - w) / 2;
    if (hasText && b.dropDown)
        x -= kDropTextShift;
    int y = r.top + (r.Height() - h) / 2;
    if (hasText)
        y -= kDropTextShift;
    switch (state) {
    case ImageState::Normal:
    case ImageState::Pressed:
        DrawAt(dc, x, y, b.image);
        break;
    case ImageState::Hot:
        if (m_bHotShadow) {
            // The grey shape stays at the normal place and the image goes on top, moved up and
            // left by 2 pixels with text or 1 without, so the shape shows as a shadow at the lower
            // right.
            DrawAt(dc, x, y, Silhouette(b.image, kShadow));
            const int lift = hasText ? 2 : 1;
            DrawAt(dc, x - lift, y - lift, b.image);
        } else {
            DrawAt(dc, x, y, b.image);
        }
        break;
    case ImageState::Disabled:
        DrawAt(dc, x, y, Silhouette(b.image, kDisabled));
        break;
    }
}

void CExtToolBar::DrawButtonText(Dc& dc, const ButtonDraw& b) const
{
    if (b.text.isEmpty())
        return;
    const CRect& r = b.rect;
    const LOGFONT old = dc.SelectFont(Skins::ControlLogFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(b.disabled ? kDisabled : m_crText);
    // Without an image both are 0, so the text starts 3 pixels from the left or 6 from the top; a
    // 16-pixel image makes that 19 or 22.
    const int w = b.image.isNull() ? 0 : b.image.width();
    const int h = b.image.isNull() ? 0 : b.image.height();
    if (b.list) {
        dc.DrawText(b.text, CRect(r.left + w + kListTextGap, r.top, r.right, r.bottom),
                    DT_SINGLELINE | DT_VCENTER);
    } else {
        dc.DrawText(b.text, CRect(r.left, r.top + h + kTextBelowImage, r.right - (b.dropDown ? kDropTextRight : 0), r.bottom),
                    DT_CENTER | DT_SINGLELINE);
    }
    dc.SetBkMode(oldMode);
    dc.SelectFont(old);
}

// With r.right at 50 the arrow's rows start at x 41, 42 and 43, on the lines r.top + 16 to r.top +
// 18.
void CExtToolBar::DrawDropArrow(Dc& dc, const ButtonDraw& b, ArrowFrame frame) const
{
    const CRect& r = b.rect;
    if (frame != ArrowFrame::None)
        dc.FrameRect(CRect(r.right - kArrowPart, r.top, r.right, r.bottom),
                     DcBrush::Solid(frame == ArrowFrame::Hot ? m_crHotFrame : kPressedFrame));
    // Rows of 5, 3 and 1 pixels, each centred under the one above.
    for (int row = 0; row * 2 < kArrowWidth; ++row)
        dc.FillSolidRect(r.right - kArrowRight + row, r.top + kArrowTop + row, kArrowWidth - 2 * row, 1, Palette::kDarkBlue);
}

void CExtToolBar::DrawSeparator(Dc& dc, const CRect& r)
{
    // A separator 8 pixels wide has its blue column at 3 and its white one at 4.
    const int mid = r.left + r.Width() / 2;
    const int top = r.top + kSeparatorInset, bottom = r.bottom - kSeparatorInset;
    dc.FillSolidRect(CRect(mid - 1, top, mid, bottom), kSeparatorBlue);
    dc.FillSolidRect(CRect(mid, top, mid + 1, bottom), kWhite);
}

// Fill and frame go on first, as they would cover the image and text. A checked button under the
// mouse looks hot, because hot is tested before checked.
void CExtToolBar::DrawButton(Dc& dc, const ButtonDraw& b) const
{
    const CRect& r = b.rect;
    // By state, first match: pressed, hot, checked (drawn as pressed), disabled, normal.
    auto pressed = [&] {
        dc.FillSolidRect(r, m_crPressedFill);
        dc.FrameRect(r, DcBrush::Solid(kPressedFrame));
        if (b.dropDown)
            DrawDropArrow(dc, b, ArrowFrame::Pressed);
        DrawButtonImage(dc, b, ImageState::Pressed);
        DrawButtonText(dc, b);
    };
    if (b.selected) {
        pressed();
    } else if (b.hot) {
        dc.FillSolidRect(r, m_crHotFill);
        dc.FrameRect(r, DcBrush::Solid(m_crHotFrame));
        if (b.dropDown)
            DrawDropArrow(dc, b, ArrowFrame::Hot);
        DrawButtonImage(dc, b, ImageState::Hot);
        DrawButtonText(dc, b);
    } else if (b.checked) {
        pressed();
    } else if (b.disabled) {
        // Neither this branch nor the next fills the rectangle, so the toolbar's background shows
        // through; this one draws no drop-down arrow.
        DrawButtonImage(dc, b, ImageState::Disabled);
        DrawButtonText(dc, b);
    } else {
        DrawButtonImage(dc, b, ImageState::Normal);
        if (b.dropDown)
            DrawDropArrow(dc, b, ArrowFrame::None);
        DrawButtonText(dc, b);
    }
}

void CExtToolBar::EraseBackground(Dc& dc, const CRect& client, const QImage& background)
{
    if (background.isNull())
        return;
    const QImage tile = background.copy(0, 0, std::min(kBackgroundTile, background.width()),
                                        std::min(client.Height(), background.height()));
    // The last tile may run past client.right; NcPaint, which paintEvent calls afterwards, paints
    // the right band over it.
    for (int x = client.left; x < client.right; x += kBackgroundTile)
        dc.DrawImage(CRect(x, client.top, x + tile.width(), client.top + tile.height()), tile);
}

// w is the whole toolbar and c its ClientRect. The bottom and right bands and the grip are drawn
// where c stops short of w. The picture strip lies under the grip, so it has to come before it.
void CExtToolBar::NcPaint(Dc& dc, const CRect& w, const CRect& c, const QImage& background)
{
    dc.FillSolidRect(CRect(0, 0, w.right - kEdge, kEdge), kWhite);
    if (w.bottom != c.bottom)
        dc.Draw3dRect(0, w.bottom - kEdge, w.right - kEdge, kEdge, kBandLight, kBandDark);
    if (!background.isNull() && c.left > 0) {
        const QImage strip = background.copy(0, 0, c.left, std::min(c.Height(), background.height()));
        dc.DrawImage(CRect(0, kEdge, strip.width(), kEdge + strip.height()), strip);
    }
    if (w.right != c.right)
        dc.Draw3dRect(w.right - kEdge, 0, kEdge, w.Height(), kWhite, kBandDark);
    if (w.left != c.left)
        DrawBarGripper(dc, w.Height());
}

// rect is in the button's own coordinates, since eventFilter opens the painter on the button. An
// icon-only style leaves the text empty and a text-only style leaves the image null, and the draw
// methods choose their positions by that.
CExtToolBar::ButtonDraw CExtToolBar::StateOf(const QToolButton& button) const
{
    ButtonDraw b;
    b.rect = CRect::FromQRect(button.rect());
    b.selected = button.isDown();
    // A disabled button under the mouse must not count as hot, or DrawButton would pick the hot
    // look before it tests disabled.
    b.hot = button.underMouse() && button.isEnabled();
    b.checked = button.isChecked();
    b.disabled = !button.isEnabled();
    b.dropDown = button.popupMode() == QToolButton::MenuButtonPopup;
    b.list = button.toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    if (button.toolButtonStyle() != Qt::ToolButtonTextOnly && !button.icon().isNull())
        b.image = button.icon().pixmap(iconSize()).toImage();
    if (button.toolButtonStyle() != Qt::ToolButtonIconOnly)
        b.text = button.text();
    return b;
}

void CExtToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    EraseBackground(dc, ClientRect(), m_background);
    NcPaint(dc, CRect(0, 0, width(), height()), ClientRect(), m_background);
}

bool CExtToolBar::event(QEvent* event)
{
    const bool result = QToolBar::event(event);
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        const QPoint p = static_cast<QHoverEvent*>(event)->position().toPoint();
        if (GripperStrip().PtInRect(CPoint(p.x(), p.y())) && !GripperStrip().IsRectEmpty())
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
    }
    return result;
}

void CExtToolBar::actionEvent(QActionEvent* event)
{
    // QToolBar creates the button or separator for the action in its own handler, so the search
    // for children must come after it.
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        TakeOverChildren();
}

void CExtToolBar::TakeOverChildren()
{
    // Buttons and separators are drawn here instead of by themselves.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Each added action scans the direct children again, so the property marks those already
        // taken over.
        if (child->property("vellixSkinned").toBool())
            continue;
        // QToolBarSeparator is a private Qt class, hence the match by class name. Other widgets,
        // such as a combo box, go on painting themselves.
        if (qobject_cast<QToolButton*>(child) || child->inherits("QToolBarSeparator")) {
            child->installEventFilter(this);
            child->setProperty("vellixSkinned", true);
        }
    }
}

bool CExtToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return QToolBar::eventFilter(watched, event);
    // The filter is installed on tool buttons and separators, so the cast holds and whatever isn't
    // a button below is a separator.
    auto* widget = static_cast<QWidget*>(watched);
    QPainter painter(widget);
    Dc dc(painter);
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
            return false;   // the overflow button keeps its own look
        DrawButton(dc, StateOf(*button));
    } else {
        DrawSeparator(dc, CRect::FromQRect(widget->rect()));
    }
    // Returning true keeps the event from the widget, whose own paintEvent would draw over this.
    return true;
}
