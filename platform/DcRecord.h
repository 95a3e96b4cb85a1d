#pragma once
// What a recording drawing context keeps of each call. Coordinates are device
// units: logical coordinates after the window and viewport origins are applied,
// at the context's logical resolution (not the paint device's pixels).

#include "platform/DcTypes.h"

#include <optional>
#include <vector>

enum class DcOp {
    Rectangle,
    Ellipse,
    RoundRect,
    Line,            // points: from, to
    Polygon,
    Polyline,
    FillSolidRect,   // bkColor: the fill colour
    FillRect,        // brush: the brush given
    FrameRect,       // brush: the brush given
    DrawFocusRect,
    TextOut,         // points: the reference point; flags: the text alignment
    DrawText,        // rect: the formatting rectangle; flags: the DT_ format
    DrawImage,
    BitBlt,          // points: the source origin in the source's device units
};

// One line of text as placed: its text and its cell (width x line height).
struct DcTextLine {
    QString text;
    CRect box;

    friend bool operator==(const DcTextLine&, const DcTextLine&) = default;
};

struct DcRecord {
    DcOp kind = DcOp::Rectangle;
    CRect rect;
    std::vector<CPoint> points;
    CSize corner;                    // RoundRect's ellipse size
    QString text;                    // the text as given
    std::vector<DcTextLine> lines;   // TextOut and DrawText: the text as laid out
                                     // (an escapement turns it about the box's reference point)
    unsigned flags = 0;

    // The state the call was drawn with.
    LOGFONT font;
    DcPen pen;
    DcBrush brush;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    int rop2 = 0;
    std::optional<CRect> clip;       // device units; none = unclipped
};
