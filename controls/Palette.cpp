/*
 * Supplies the fonts and prepares the pictures the controls draw with. LoadSkin reads a picture
 * from disk at each call, StripImage cuts a state image out of it and WithTransparentKey clears
 * its key colour. Each step passes a null image on as null, so a missing file needs no check in
 * between.
 */
#include "controls/Palette.h"

#include "platform/Folders.h"

namespace Palette {

QFont ControlFont()
{
    QFont f(QString::fromUtf8(kFontFace));
    f.setPointSize(kControlFontPoints);
    return f;
}

QFont CaptionFont()
{
    QFont f(QString::fromUtf8(kFontFace));
    f.setPixelSize(kCaptionFontPixels);
    f.setBold(true);
    return f;
}

QImage LoadSkin(const QString& fileName)
{
    return QImage(ProgramFolder() + QStringLiteral("/Skins/") + fileName);
}

QImage StripImage(const QImage& strip, int count, int i)
{
    if (strip.isNull() || count <= 0 || i < 0 || i >= count)
        return QImage();
    // Whole-pixel division: 50 pixels for 4 images give 12 each, and the last 2 columns are never
    // used.
    const int w = strip.width() / count;
    return strip.copy(i * w, 0, w, strip.height());
}

QImage WithTransparentKey(const QImage& image)
{
    if (image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(kTransparent), GetGValue(kTransparent), GetBValue(kTransparent));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return out;
}

} // namespace Palette
