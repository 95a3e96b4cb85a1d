#pragma once
// The zoom levels of the bill view and the arithmetic of the page's scale,
// the whole-page factor, the scroll sizes and the ruler markers.

#include "platform/Geometry.h"

#include <QString>

#include <array>
#include <optional>

struct ZoomLevel {
    int commandId;
    double zoom;       // the template's zoom; 0 = whole page
    const char* text;  // the menu text and the zoom box's entry
};

// In the order of the zoom menu and the frame's zoom box.
inline constexpr std::array<ZoomLevel, 9> kZoomLevels = {{
    {32840, 3.0, "300%"},
    {32835, 2.0, "200%"},
    {32836, 1.5, "150%"},
    {32837, 1.0, "100%"},
    {32933, 0.9, "90%"},
    {32841, 0.8, "80%"},
    {32838, 0.5, "50%"},
    {32839, 0.2, "20%"},
    {32935, 0.0, "整页"},
}};

// Where the frame's template tree pane is docked.
enum class TreePaneDock { None, LeftOrRight, TopOrBottom };

class ZoomRules {
public:
    // The window origin of the design page with and without rulers.
    static constexpr CPoint kRulerOriginShown{-40, -40};
    // Room left around the page in the scroll size.
    static constexpr int kScrollMargin = 10;
    // The very first whole-page layout: the screen less the frame's own rows,
    // less the tree pane where it is docked.
    static constexpr int kFirstLayoutHeightTaken = 111;
    static constexpr int kTreePaneExtent = 150;
    // The ruler markers' bounds and their strip across each ruler.
    static constexpr int kMarkerMinimum = 30;
    static constexpr int kMarkerStripStart = 5;
    static constexpr int kMarkerStripEnd = 26;

    // The level of a zoom command, or none.
    static const ZoomLevel* LevelOf(int commandId);

    // The text the zoom box selects: the zoom x 100 cut to an integer and
    // "%", or "整页" for a template zoom of 0.
    static QString ZoomText(double templateZoom);

    // The page (0.1 mm) at 100 % on the screen, truncated per axis.
    static CSize ScaledPage(int pageWidth, int pageHeight);

    // The whole-page factor: the smaller of the area's and the page's width and
    // height ratios; 1.0 when a page dimension is 0.
    static double WholePageZoom(CSize scaledPage, CSize area);

    // The area of the first whole-page layout, from the screen's size.
    static CSize FirstLayoutArea(CSize screen, TreePaneDock dock);

    // The scroll size that a new zoom sets: the zoomed page, in mode 0 plus
    // the margin and the rulers' room.
    static CSize ZoomScrollSize(CSize scaledPage, double zoom, int mode, CPoint rulerOrigin);

    // The scroll size that a mode switch sets: mode 0 as above, mode 1 the
    // zoomed page plus the margin, modes 2 and 3 none (the grids cover the view).
    static CSize ModeScrollSize(CSize scaledPage, double zoom, int mode, CPoint rulerOrigin);

    // The scroll size the page commands set after the page size changed: the
    // page (0.1 mm) x zoom, then x 0.4, truncated at each step, plus the
    // margin, in mode 0 also the rulers' room.
    static CSize CommandScrollSize(int pageWidth, int pageHeight, double zoom, int mode, CPoint rulerOrigin);

    // The two ruler markers of a part's client extent: across the top ruler
    // and down the left one. Edges left of or above the rulers are moved onto
    // them; a far edge before its near edge gives a marker of no extent.
    struct Markers {
        CRect top;
        CRect left;
    };
    static Markers RulerMarkers(int left, int right, int top, int bottom);
};
