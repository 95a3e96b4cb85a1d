/*
 * Lays out, hit-tests and paints a window frame made of skin pictures. ButtonRect is the common
 * base: hit testing, the hover strip and button drawing all take their positions from it, so what
 * is drawn and what reacts to the mouse stay together. DrawFrame paints a whole frame, from the
 * caption strip up to the title. Nothing is remembered between calls; the caller passes in the
 * window size, the hot button and its state each time.
 */
#include "view/FrameCaption.h"

#include "controls/SkinDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

FrameSkin FrameSkin::Load()
{
    FrameSkin skin;
    skin.topLeft = Skins::Shared(QStringLiteral("frameTL.bmp"));
    skin.topMiddle = Skins::Shared(QStringLiteral("frameTM.bmp"));
    skin.topRight = Skins::Shared(QStringLiteral("frameTR.bmp"));
    skin.left = Skins::Shared(QStringLiteral("frameL.bmp"));
    skin.right = Skins::Shared(QStringLiteral("frameR.bmp"));
    skin.bottom = Skins::Shared(QStringLiteral("frameB.bmp"));
    skin.minButton = Skins::Shared(QStringLiteral("minBtn.bmp"));
    skin.maxButton = Skins::Shared(QStringLiteral("maxBtn.bmp"));
    skin.restoreButton = Skins::Shared(QStringLiteral("restoreBtn.bmp"));
    skin.closeButton = Skins::Shared(QStringLiteral("closeBtn.bmp"));
    return skin;
}

namespace FrameCaption {

namespace {

constexpr int kButtonRightInset = 7;
constexpr int kButtonTop = 5;
constexpr int kStateCount = 3;
constexpr int kTitleLeft = 30;
constexpr int kTitleTop = 3;
constexpr int kTitlePixelHeight = 12;
// The bottom picture is cut into a left corner, a 20 pixel middle piece starting behind it, and a
// right corner taken from its end.
constexpr int kBottomTileX = 3;
constexpr int kBottomTileWidth = 20;
constexpr int kBottomCorner = 3;

const QImage& ButtonPicture(const FrameSkin& skin, int type)
{
    // Static, because the function returns a reference that must outlive the call.
    static const QImage none;
    switch (type) {
    case kMinimize: return skin.minButton;
    case kMaximize: return skin.maxButton;
    case kClose: return skin.closeButton;
    default: return none;
    }
}

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

} // namespace

// A picture holds its three states side by side, so a button is a third as wide. With pictures 54
// wide and a window of 800, close spans 775 to 793, maximize 755 to 773 and minimize 736 to 754.
// Each button is shifted by its own picture's width, so this spacing needs pictures of equal
// width. Without a picture the rectangle is empty.
CRect ButtonRect(const FrameSkin& skin, int type, int windowWidth)
{
    const QImage& picture = ButtonPicture(skin, type);
    if (picture.isNull())
        return CRect();
    const int w = picture.width();
    CRect r(windowWidth - w / 3 - kButtonRightInset, kButtonTop, windowWidth - kButtonRightInset,
            picture.height() + kButtonTop);
    if (type == kMinimize)
        r.OffsetRect(-(2 * w / 3 + 3), 0);
    else if (type == kMaximize)
        r.OffsetRect(-(w / 3 + 2), 0);
    return r;
}

int HitTest(const FrameSkin& skin, const CPoint& point, const CSize& window, bool hasMinBox, bool hasMaxBox)
{
    // The buttons must be asked first: any point inside the window also belongs to one of the
    // areas tested below. The close button answers as HTSYSMENU, which ButtonOfHit turns back into
    // kClose. A button the window lacks is passed over, and its place counts as whatever lies
    // beneath.
    if (ButtonRect(skin, kClose, window.cx).PtInRect(point))
        return HTSYSMENU;
    if (hasMaxBox && ButtonRect(skin, kMaximize, window.cx).PtInRect(point))
        return HTMAXBUTTON;
    if (hasMinBox && ButtonRect(skin, kMinimize, window.cx).PtInRect(point))
        return HTMINBUTTON;
    if (!CRect(0, 0, window.cx, window.cy).PtInRect(point))
        return HTNOWHERE;
    const bool left = point.x < kBorderLeft, right = point.x >= window.cx - kBorderRight;
    const bool bottom = point.y >= window.cy - kBorderBottom;
    // Bottom and top are tested before the sides, so that corners give the diagonal codes. In a
    // window too low for both edges, the bottom wins.
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    // The top edge is as thick as the bottom border.
    if (point.y < kBorderBottom)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    // Only reached between the side borders and below the top edge, so resizing takes precedence
    // over dragging the caption.
    if (point.y < kCaptionHeight)
        return HTCAPTION;
    return HTCLIENT;
}

CRect HoverStrip(const FrameSkin& skin, int windowWidth)
{
    const CRect close = ButtonRect(skin, kClose, windowWidth);
    if (close.IsRectEmpty())
        return CRect();
    // Reckoned from the close button's width alone, whether or not the window has the other two
    // buttons.
    return CRect(close.left - 2 * close.Width() - 2, close.top, close.right, close.bottom);
}

int ButtonOfHit(int hit)
{
    switch (hit) {
    case HTSYSMENU: return kClose;
    case HTMAXBUTTON: return kMaximize;
    case HTMINBUTTON: return kMinimize;
    default: return kNoButton;
    }
}

void DrawCaptionStrip(QPainter& painter, const FrameSkin& skin, int windowWidth)
{
    if (!skin.topLeft.isNull())
        painter.drawImage(0, 0, skin.topLeft);
    if (!skin.topMiddle.isNull() && skin.topMiddle.width() > 0) {
        // The tiles start behind the left picture and stop at the first x that reaches end. With
        // side pictures of 100, tiles of 30 and a window of 400, the last tile starts at 280 and
        // runs past end at 300; the right picture is therefore drawn after them.
        const int end = windowWidth - skin.topRight.width();
        for (int x = skin.topLeft.width(); x < end; x += skin.topMiddle.width())
            painter.drawImage(x, 0, skin.topMiddle);
    }
    if (!skin.topRight.isNull())
        painter.drawImage(windowWidth - skin.topRight.width() - 1, 0, skin.topRight);
}

void DrawBorders(QPainter& painter, const FrameSkin& skin, const CSize& window)
{
    // Zero or negative when the window is no higher than caption and bottom border together; the
    // sides are then left out.
    const int sideHeight = window.cy - (kCaptionHeight + kBorderBottom);
    if (!skin.left.isNull() && sideHeight > 0)
        painter.drawImage(QRect(0, kCaptionHeight, skin.left.width(), sideHeight), skin.left);
    if (!skin.right.isNull() && sideHeight > 0)
        painter.drawImage(QRect(window.cx - skin.right.width() - 1, kCaptionHeight, skin.right.width(), sideHeight),
                          skin.right);
    if (skin.bottom.isNull())
        return;
    const int y = window.cy - kBottomCorner;
    // The middle piece is stretched over the width between the corners, while the corners keep
    // their size.
    painter.drawImage(QRect(kBottomTileX, y, window.cx - 2 * kBottomTileX, kBottomCorner), skin.bottom,
                      QRect(kBottomTileX, 0, kBottomTileWidth, kBottomCorner));
    painter.drawImage(QPoint(0, y), skin.bottom, QRect(0, 0, kBottomCorner, kBottomCorner));
    painter.drawImage(QPoint(window.cx - 4, y), skin.bottom,
                      QRect(skin.bottom.width() - kBottomCorner, 0, kBottomCorner, kBottomCorner));
}

void DrawCaptionButton(QPainter& painter, const FrameSkin& skin, int type, int state, int windowWidth,
                       bool maximized)
{
    // The range test relies on kMinimize being the lowest and kClose the highest button type, and
    // on the states running from kNormal to kPressed.
    if (type < kMinimize || type > kClose || state < kNormal || state > kPressed)
        return;
    // Only the picture changes for a maximized window; the place still comes from the maximize
    // picture, so the button does not move.
    const QImage& picture = type == kMaximize && maximized ? skin.restoreButton : ButtonPicture(skin, type);
    const CRect r = ButtonRect(skin, type, windowWidth);
    if (picture.isNull() || r.IsRectEmpty())
        return;
    const int w = picture.width() / kStateCount;
    // The state selects the third to copy: in a picture 54 wide, state 2 starts at x 36.
    painter.drawImage(ToQRect(r).topLeft(), picture, QRect(state * w, 0, w, picture.height()));
}

void DrawTitleText(QPainter& painter, const QString& title, int windowWidth)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kTitlePixelHeight);
    font.setBold(true);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Measured on the painter's own device: metrics taken apart from it can
    // come out narrower than the drawn text, which then lost its end to an ellipsis.
    const QFontMetrics metrics = painter.fontMetrics();
    // Kept from going negative in windows narrower than the title's left margin. A window of 400
    // leaves 370 pixels, and a longer title is cut with an ellipsis.
    const int available = std::max(0, windowWidth - kTitleLeft);
    const QRect rect(kTitleLeft, kTitleTop, available, kCaptionHeight - kTitleTop);
    const QString shown = metrics.horizontalAdvance(title) <= available
                              ? title
                              : metrics.elidedText(title, Qt::ElideRight, available);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void DrawFrame(QPainter& painter, const FrameSkin& skin, const CSize& window, bool hasMinBox, bool hasMaxBox,
               bool maximized, int hotButton, int hotState, const QString& title)
{
    // The background goes first, since the buttons and the title are painted over it.
    DrawCaptionStrip(painter, skin, window.cx);
    DrawBorders(painter, skin, window);
    // Only the hot button takes hotState; the others are drawn normal.
    const auto stateOf = [&](int type) { return type == hotButton ? hotState : kNormal; };
    DrawCaptionButton(painter, skin, kClose, stateOf(kClose), window.cx, maximized);
    if (hasMaxBox)
        DrawCaptionButton(painter, skin, kMaximize, stateOf(kMaximize), window.cx, maximized);
    if (hasMinBox)
        DrawCaptionButton(painter, skin, kMinimize, stateOf(kMinimize), window.cx, maximized);
    DrawTitleText(painter, title, window.cx);
}

} // namespace FrameCaption
