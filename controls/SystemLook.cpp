/*
 * Answers Windows-style colour, size and font queries from Qt. Colours, the scroll bar width, the
 * menu height and the menu font are asked of QApplication at each call, so a theme change shows at
 * the next call; the remaining sizes are constants. Unknown indexes give black or 0, not an error.
 */
#include "controls/SystemLook.h"

#include "controls/SkinDrawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPalette>
#include <QStyle>

namespace SystemLook {

namespace {

constexpr int kEdge = 2;          // a sunken or raised edge is two pixels
constexpr int kSmallIcon = 16;
constexpr int kMenuCheck = 13;
constexpr int kMenuBarPadding = 6; // menu bar height beyond the menu font's line

// The font Qt holds for QMenu, which may differ from the application's general font.
QFont MenuQFont() { return QApplication::font("QMenu"); }

} // namespace

COLORREF GetSysColor(int index)
{
    const QPalette menu = QApplication::palette("QMenu");
    const QPalette p = QApplication::palette();
    switch (index) {
    case COLOR_MENU: return FromQColor(menu.color(QPalette::Window));
    case COLOR_WINDOW: return FromQColor(p.color(QPalette::Base));
    case COLOR_MENUTEXT: return FromQColor(menu.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT: return FromQColor(p.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return FromQColor(p.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return FromQColor(p.color(QPalette::Button));
    case COLOR_BTNSHADOW: return FromQColor(p.color(QPalette::Dark));
    // The only colour taken from the disabled group; the others use the palette's current group.
    case COLOR_GRAYTEXT: return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return FromQColor(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return FromQColor(p.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return FromQColor(p.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return FromQColor(p.color(QPalette::Midlight));
    default: return RGB(0, 0, 0);
    }
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXVSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Follows the menu font: a line height of 17 gives 17 + 6 = 23 pixels.
    case SM_CYMENU: return QFontMetrics(MenuQFont()).height() + kMenuBarPadding;
    case SM_CXEDGE: return kEdge;
    case SM_CXSMICON: return kSmallIcon;
    case SM_CXMENUCHECK: return kMenuCheck;
    default: return 0;
    }
}

LOGFONT MenuFont() { return Skins::LogFontOf(MenuQFont()); }

} // namespace SystemLook
