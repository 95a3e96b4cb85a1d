#pragma once
// Small helpers for asserting what a recording drawing context drew.

#include "platform/Dc.h"

#include <vector>

namespace drawtest {

// A recording context with the fixed text rule, as a 96-dpi screen.
inline std::unique_ptr<Dc> RecordingDc()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(2000, 2000), CRect(), false);
    dc->SetRecording(true);
    dc->SetFixedTextMetrics(true);
    return dc;
}

inline std::vector<DcRecord> OfKind(const Dc& dc, DcOp kind)
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : dc.Records())
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

// Whether a solid fill of exactly rect in colour was drawn.
inline bool HasFill(const Dc& dc, const CRect& rect, COLORREF colour)
{
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::FillSolidRect && r.rect == rect && r.bkColor == colour)
            return true;
    return false;
}

// Pixels filled one by one (1 x 1 fills) in a colour.
inline int PixelCount(const Dc& dc, COLORREF colour)
{
    int n = 0;
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::FillSolidRect && r.rect.Width() == 1 && r.rect.Height() == 1 && r.bkColor == colour)
            ++n;
    return n;
}

inline const DcRecord* FindText(const Dc& dc, const QString& text)
{
    for (const DcRecord& r : dc.Records())
        if ((r.kind == DcOp::DrawText || r.kind == DcOp::TextOut) && r.text == text)
            return &r;
    return nullptr;
}

} // namespace drawtest
