/*
 * Feeds the skinned controls' painting: loads skin pictures once, cuts out the state image wanted,
 * clears the pixels where a shape picture has the key colour, and turns Qt fonts into the
 * descriptions a Dc takes. A null picture passes through the image steps as null. The picture
 * cache is the only state kept between calls; DrawTriangle changes the pen, brush and fill mode of
 * the Dc but puts the old ones back.
 */
#include "controls/SkinDrawing.h"

#include "controls/Palette.h"
#include "platform/Dc.h"
#include "platform/Folders.h"

#include <QFont>
#include <QHash>

#include <array>
#include <cmath>

namespace Skins {

namespace {
constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;
constexpr std::uint8_t kGb2312Charset = 134;
} // namespace

QImage Shared(const QString& fileName)
{
    // Keyed by the full path: another program folder (tests) reads its own.
    static QHash<QString, QImage> cache;
    const QString path = ProgramFolder() + QStringLiteral("/Skins/") + fileName;
    const auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    // A null image is stored too, so a missing file is tried once and stays missing for the run
    // even if it appears later.
    const QImage image = Palette::LoadSkin(fileName);
    cache.insert(path, image);
    return image;
}

QImage StateImage(const QImage& strip, int count, int index, bool vertical)
{
    if (strip.isNull() || count <= 0 || index < 0 || index >= count)
        return QImage();
    if (vertical) {
        const int h = strip.height() / count;
        return strip.copy(0, index * h, strip.width(), h);
    }
    const int w = strip.width() / count;
    return strip.copy(index * w, 0, w, strip.height());
}

QImage KeyedLike(const QImage& image, const QImage& shape)
{
    if (image.isNull())
        return image;
    // The writes below go to a copy: scanLine detaches the data, so a picture held by the cache
    // stays unchanged. Both conversions give 32-bit pixels that can be compared as QRgb.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = shape.convertToFormat(QImage::Format_RGB32);
    const QRgb key = qRgb(GetRValue(Palette::kTransparent), GetGValue(Palette::kTransparent),
                          GetBValue(Palette::kTransparent));
    // Only the overlap is keyed. Pixels of image beyond shape stay as they are, and a null shape,
    // of width 0, clears nothing.
    const int w = std::min(out.width(), mask.width());
    const int h = std::min(out.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* shapeLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if ((shapeLine[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return out;
}

LOGFONT LogFontOf(const QFont& font)
{
    LOGFONT lf;
    lf.lfFaceName = font.family();
    lf.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfCharSet = kGb2312Charset;
    // pixelSize is -1 for a font sized in points, which is then converted: 9 points * 96 / 72 =
    // 12, stored as -12. As in Windows, the minus sign marks a character height, not a cell
    // height.
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else
        lf.lfHeight = -int(std::lround(font.pointSizeF() * kScreenDpi / kPointsPerInch));
    return lf;
}

LOGFONT ControlLogFont()
{
    return LogFontOf(Palette::ControlFont());
}

} // namespace Skins

void DrawTriangle(Dc& dc, const RECT& rect, int direction, COLORREF color)
{
    const CRect r(rect);
    std::array<CPoint, 3> points;
    switch (direction) {
    case kTriangleUp:
        points = {CPoint(r.left, r.bottom), CPoint(r.right, r.bottom), CPoint(r.CenterPoint().x, r.top)};
        break;
    case kTriangleLeft:
        points = {CPoint(r.right, r.top), CPoint(r.right, r.bottom), CPoint(r.left, r.CenterPoint().y)};
        break;
    case kTriangleRight:
        points = {CPoint(r.left, r.top), CPoint(r.left, r.bottom), CPoint(r.right, r.CenterPoint().y)};
        break;
    // Takes kTriangleDown and any unknown direction.
    default:
        points = {CPoint(r.left, r.top), CPoint(r.right, r.top), CPoint(r.CenterPoint().x, r.bottom)};
        break;
    }
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 0, color});
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(color));
    const int oldMode = dc.SetPolyFillMode(WINDING);
    dc.Polygon(points);
    dc.SetPolyFillMode(oldMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
