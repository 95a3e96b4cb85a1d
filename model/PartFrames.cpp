/*
 * Draws the edit-box and button frames as nested rings, shrinking a local copy of the caller's
 * rectangle by one unit before the next ring or the fill.
 */
#include "model/PartFrames.h"

#include "controls/SystemLook.h"

namespace PartFrames {

using namespace SystemLook;

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
} // namespace

COLORREF ScrollBarColour() { return GetSysColor(COLOR_BTNFACE); }

void EditFrame(Dc& dc, const CRect& rect)
{
    // The printed outline uses the context's current pen and brush, so the selected brush decides
    // the fill.
    if (dc.IsPrinting()) {
        dc.Rectangle(rect);
        return;
    }
    CRect r = rect;
    dc.Draw3dRect(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(r, kBlack, ScrollBarColour());
    r.DeflateRect(1, 1);
    dc.FillSolidRect(r, kWhite);
}

void HollowEditFrame(Dc& dc, const CRect& rect)
{
    // With a null brush Rectangle leaves the inside of the printed outline untouched; the caller's
    // brush is put back afterwards.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
    EditFrame(dc, rect);
    dc.SelectBrush(oldBrush);
}

void PushButtonFace(Dc& dc, const CRect& rect)
{
    CRect r = rect;
    dc.Draw3dRect(r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    r.DeflateRect(1, 1);
    dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
}

} // namespace PartFrames
