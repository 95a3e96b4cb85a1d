#pragma once
// The arithmetic of the print preview: page sizes, the zoom list, the scroll
// bars and where a scroll step puts the page. Sizes are screen pixels unless
// they say 0.1 mm.

#include "platform/Geometry.h"

#include <QStringList>

namespace PreviewRules {

// The zoom list; the first item fits the whole page.
QStringList ZoomItems();
inline constexpr int kFitPageItem = 0;
inline constexpr int kHundredPercentItem = 3;

// The page lies this far inside the scrolling area, and the content is this
// much larger than the page.
inline constexpr int kPageMargin = 5;
inline constexpr int kContentAllowance = 10;
// Scroll-bar ranges are counted in hundredths of a step.
inline constexpr int kScrollUnits = 100;

// A page of tenths of a millimetre at 100 %: 0.4 pixel per 0.1 mm, cut.
CSize PageAt100(CSize tenths);
// The physical page of a printer in 0.1 mm: each axis by its own resolution, cut.
CSize PrinterPageTenths(int physicalWidth, int physicalHeight, int dpiX, int dpiY);

// The zoom of a list item: "整页" fits page (at 100 %) with the allowance into
// client; "75%" is 0.75.
double ZoomOf(int item, const QStringList& items, CSize client, CSize page);
// The page at a zoom, cut.
CSize Zoomed(CSize page, double zoom);

// One scroll bar: shown when the content is larger than the client area.
struct ScrollBar {
    bool visible = false;
    int maximum = 0;
    int pageStep = 0;

    friend bool operator==(const ScrollBar&, const ScrollBar&) = default;
};
ScrollBar ScrollBarFor(int client, int content);

enum class ScrollAction { LineBack, PageBack, LineForward, PageForward, Thumb, Top, Bottom, End };

// Where the page's near edge goes (its top, or its left) after a scroll
// step: position is the bar's position before, newPosition the thumb's;
// pageEdge and pageExtent are the page window's, container the visible
// extent. The bar's position after the step goes into position.
int ScrollPage(ScrollAction action, int& position, int newPosition, const ScrollBar& bar, int pageEdge,
               int pageExtent, int container);

} // namespace PreviewRules

namespace PreviewRules {
// The scale of an isotropic mapping: the smaller of the two ratios of
// viewport to window extent (1 when a window extent is 0).
double IsotropicScale(CSize window, CSize viewport);
} // namespace PreviewRules
