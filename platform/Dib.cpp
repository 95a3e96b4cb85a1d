/*
 * Converts between QImage and the stored bitmap record. ToImage checks the header fields and the
 * buffer size before it reads a pixel, then decodes row by row into a 32-bit image. FromImage goes
 * the other way and writes only 24-bit or 32-bit rows, bottom-up. Both take the row length from
 * Stride, where 0 means the record cannot be used.
 */
#include "platform/Dib.h"

#include <cstdlib>
#include <limits>

namespace {

// Limits against records whose header would make us allocate absurd amounts.
constexpr std::int64_t kMaxDimension = 32767;
// The side limit alone would still admit over a billion pixels; this holds a decoded image to 256
// MiB at 4 bytes per pixel.
constexpr std::int64_t kMaxPixels = 64 * 1024 * 1024;

// 16-bit pixels: 5 bits each of red, green, blue (the top bit unused).
int Expand5(unsigned v)
{
    // The mask lets callers pass a shifted pixel with higher bits still set. Repeating the top
    // bits below spreads the range fully: 31 becomes 255, 16 becomes 132.
    v &= 0x1F;
    return int((v << 3) | (v >> 2));
}

} // namespace

qint64 CDib::Stride(std::int32_t width, std::uint16_t bitCount)
{
    if (width <= 0 || width > kMaxDimension || bitCount == 0 || bitCount > 32)
        return 0;
    // Rounds the bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12
    // bytes.
    return ((qint64(bitCount) * width + 31) / 32) * 4;
}

QImage CDib::ToImage(const QList<QRgb>& colourTable) const
{
    switch (biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return QImage();
    }
    if (biCompression != kCompressionRgb || biHeight == 0)
        return QImage();
    // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t height = std::llabs(std::int64_t(biHeight));
    const qint64 stride = Stride(biWidth, biBitCount);
    if (stride == 0 || height > kMaxDimension || std::int64_t(biWidth) * height > kMaxPixels)
        return QImage();
    // Surplus bytes after the last row are accepted.
    if (stride * height > pixels.size())
        return QImage();

    const int w = biWidth;
    const int h = int(height);
    const bool bottomUp = biHeight > 0;
    auto sourceRow = [&](int y) {
        const int row = bottomUp ? h - 1 - y : y;
        return reinterpret_cast<const uchar*>(pixels.constData()) + qint64(row) * stride;
    };

    bool alpha = false;
    if (biBitCount == 32) {
        for (int y = 0; y < h && !alpha; ++y) {
            const uchar* src = sourceRow(y);
            for (int x = 0; x < w; ++x) {
                if (src[4 * x + 3] != 0) {
                    alpha = true;
                    break;
                }
            }
        }
    }

    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* src = sourceRow(y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (biBitCount) {
            case 1: case 4: case 8: {
                const int bit = x * biBitCount;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - biBitCount - bit % 8;
                const int index = (src[bit / 8] >> shift) & ((1 << biBitCount) - 1);
                dst[x] = index < colourTable.size() ? (colourTable[index] | 0xFF000000u) : black;
                break;
            }
            case 16: {
                const unsigned v = unsigned(src[2 * x]) | (unsigned(src[2 * x + 1]) << 8);
                dst[x] = qRgb(Expand5(v >> 10), Expand5(v >> 5), Expand5(v));
                break;
            }
            case 24:
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32:
                dst[x] = alpha ? qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], src[4 * x + 3])
                               : qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
                break;
            }
        }
    }
    return image;
}

std::optional<CDib> CDib::FromImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const bool alpha = image.hasAlphaChannel();
    // Fixes the layout to one QRgb per pixel, which the cast of each scan line below depends on.
    const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (src.isNull())
        return std::nullopt;

    CDib dib;
    dib.biBitCount = alpha ? 32 : 24;
    dib.biWidth = src.width();
    dib.biHeight = src.height();
    const qint64 stride = Stride(dib.biWidth, dib.biBitCount);
    // The size must fit the 32 bits that SizeImage returns.
    if (stride == 0 || stride * src.height() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;

    // The zero fill also supplies the row padding, which the loop never writes: 3 pixels of 24
    // bits fill 9 of 12 bytes.
    dib.pixels = QByteArray(stride * src.height(), '\0');
    for (int y = 0; y < src.height(); ++y) {
        // Bottom-up: the last image row is stored first.
        auto* dst = reinterpret_cast<uchar*>(dib.pixels.data()) + qint64(src.height() - 1 - y) * stride;
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = line[x];
            *dst++ = uchar(qBlue(p));
            *dst++ = uchar(qGreen(p));
            *dst++ = uchar(qRed(p));
            if (alpha)
                *dst++ = uchar(qAlpha(p));
        }
    }
    return dib;
}
