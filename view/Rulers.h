#pragma once
// The two rulers of the design page, along the top and the left edge of the
// view's client area: where each part goes (in client pixels) and drawing
// them through a drawing context. They stay in place while the page scrolls;
// the ticks follow the page.

#include "platform/Geometry.h"

#include <vector>

class Dc;

struct RulerTick {
    int pos;      // client pixel along the ruler
    int length;   // pixels up from the base line (left of it on the left ruler)
    int label;    // the centimetre number, or -1 for none
};

class Rulers {
public:
    static constexpr int kThickness = 30;
    static constexpr int kStripStart = 3;     // the white scale strip, before shrinking
    static constexpr int kStripEnd = 27;
    static constexpr int kBaseLine = 23;      // row (top) and column (left) of the base line
    static constexpr int kBarLength = 4000;
    static constexpr int kLabelLine = 15;     // labels' bottom row (top), right column (left)
    static constexpr int kLabelLeftShift = 2;
    static constexpr int kTickUnits = 10;     // one tick per millimetre of the template
    static constexpr int kCentimetreTick = 9;
    static constexpr int kHalfTick = 7;
    static constexpr int kMillimetreTick = 4;
    static constexpr int kLabelPoints = 8;

    // The ticks of one ruler: one per millimetre from the page's start while
    // inside the page (pageExtent pixels at the zoom), pageStart the client
    // pixel where the page begins; ticks before the ruler's visible part (the
    // other ruler's bar) are left out.
    static std::vector<RulerTick> Ticks(int pageStart, int pageExtent, double zoom);

    // Draws both rulers on a context whose window origin is the client
    // area's corner. pageOrigin is where the page starts in the client area.
    static void Draw(Dc& dc, CPoint pageOrigin, CSize client, CSize page, double zoom, bool labels);
};
