#pragma once
// The main window's own caption strip, border and caption buttons, drawn from
// the frame pictures of the skin: where each piece goes, what a point of the
// window hits, and the drawing itself. A missing picture leaves its piece
// undrawn and its button without an area.

#include "platform/Geometry.h"

#include <QImage>
#include <QString>

class QPainter;

struct FrameSkin {
    QImage topLeft, topMiddle, topRight, left, right, bottom;
    QImage minButton, maxButton, restoreButton, closeButton;

    // The pictures of the program folder's Skins folder.
    static FrameSkin Load();
};

namespace FrameCaption {

// What a point of the window hits (the Windows codes).
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;    // the close button reports this
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;

// Button types.
inline constexpr int kMinimize = 0;
inline constexpr int kMaximize = 1;   // restore while maximised
inline constexpr int kClose = 2;
inline constexpr int kNoButton = -1;
// Button states: images side by side in the button's picture.
inline constexpr int kNormal = 0;
inline constexpr int kHot = 1;
inline constexpr int kPressed = 2;

// The client area lies this far inside the window.
inline constexpr int kBorderLeft = 3;
inline constexpr int kCaptionHeight = 30;
inline constexpr int kBorderRight = 4;
inline constexpr int kBorderBottom = 3;
// Rounded top corners: ellipses of this size; the region reaches this far
// below the window so the bottom corners stay square.
inline constexpr int kCornerEllipse = 11;
inline constexpr int kRegionBelow = 6;
inline constexpr int kHoverPeriodMs = 100;
inline constexpr int kHoverTimerId = 5;

// A button's rectangle in window coordinates, empty without its picture.
CRect ButtonRect(const FrameSkin& skin, int type, int windowWidth);
// First match: close, maximise (when the window has that box), minimise
// (likewise); else the caption strip, the borders (sizing codes) or the client.
int HitTest(const FrameSkin& skin, const CPoint& point, const CSize& window, bool hasMinBox, bool hasMaxBox);
// The area the hover timer keeps the hot button alive in: from the close
// button's left edge less twice its width less 2 to its right edge.
CRect HoverStrip(const FrameSkin& skin, int windowWidth);
// The hit code that stands for a button, kNoButton for other codes.
int ButtonOfHit(int hit);

void DrawCaptionStrip(QPainter& painter, const FrameSkin& skin, int windowWidth);
void DrawBorders(QPainter& painter, const FrameSkin& skin, const CSize& window);
void DrawCaptionButton(QPainter& painter, const FrameSkin& skin, int type, int state, int windowWidth,
                       bool maximized);
// The title in white, "宋体" 12 pixels bold, one line, vertically centred,
// from (30, 3); ended with an ellipsis only when the window is too narrow.
void DrawTitleText(QPainter& painter, const QString& title, int windowWidth);
// Everything: strip, borders, the buttons in their states, the title.
void DrawFrame(QPainter& painter, const FrameSkin& skin, const CSize& window, bool hasMinBox, bool hasMaxBox,
               bool maximized, int hotButton, int hotState, const QString& title);

} // namespace FrameCaption
