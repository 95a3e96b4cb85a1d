// Bitmaps: a bitmap record inside an archive (a template's background) turned
// into a picture, and a packed bitmap (header, colour table, pixels).

#include "FuzzSupport.h"
#include "core/BitmapArchive.h"
#include "platform/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const std::uint8_t mode = in.Byte();
    const QByteArray bytes = in.Rest();
    if (mode & 1) {
        const QImage image = CreateBitmapFromDib(bytes);
        if (!image.isNull())
            CDib::FromImage(image);
        return 0;
    }
    CArchive ar(CArchive::load, bytes);
    try {
        std::optional<CDib> dib = ReadBitmap(ar);
        if (dib) {
            const QImage image = dib->ToImage();
            if (!image.isNull())
                CDib::FromImage(image);
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
