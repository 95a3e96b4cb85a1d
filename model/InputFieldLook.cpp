#include "model/InputFieldLook.h"

#include "controls/SkinDrawing.h"
#include "controls/SystemLook.h"
#include "model/PartFrames.h"

#include <algorithm>
#include <cstdlib>

using namespace SystemLook;

namespace {

constexpr int kScreenDpi = 96;
constexpr int kDecipointsPerInch = 720;
// The combo arrow picture is a square of this many pixels.
constexpr int kComboArrowSize = 8;

} // namespace

void DrawSunkenEdge(Dc& dc, const CRect& rect)
{
    CRect r = rect;
    dc.Draw3dRect(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void DrawComboButton(Dc& dc, const CRect& rect)
{
    CRect r = rect;
    const COLORREF frame = PartFrames::ScrollBarColour();
    dc.Draw3dRect(r, frame, frame);
    r.left += 1;
    r.top += 1;
    PartFrames::PushButtonFace(dc, r);
    r.DeflateRect(2, 2);
    if (r.IsRectEmpty())
        return;
    // Narrower than tall: the picture at its own size, centred; otherwise a
    // square of the face's height, centred across.
    const int side = r.Width() < r.Height() ? std::min(kComboArrowSize, r.Width()) : r.Height();
    const int x = r.left + (r.Width() - side) / 2;
    const int y = r.top + (r.Height() - side) / 2;
    // The arrow takes the middle half of its square.
    const int inset = side / 4;
    DrawTriangle(dc, CRect(x + inset, y + inset, x + side - inset, y + side - inset), kTriangleDown, RGB(0, 0, 0));
}

int PointFontHeight(int decipoints)
{
    // As MulDiv: rounded to the nearest, halves away from zero.
    const long long product = static_cast<long long>(kScreenDpi) * decipoints;
    const long long rounded = (std::llabs(product) + kDecipointsPerInch / 2) / kDecipointsPerInch;
    return -static_cast<int>(rounded);
}

QFont WidgetFont(const LOGFONT& lf)
{
    QFont font;
    if (!lf.lfFaceName.isEmpty())
        font.setFamilies({lf.lfFaceName});
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    if (lf.lfHeight != 0)
        font.setPixelSize(std::abs(lf.lfHeight));
    return font;
}
