#pragma once
// A device-independent bitmap as the archives store it: the header fields
// exactly as read (so a record read and written again is byte-identical) and
// the pixel rows, each padded to 4 bytes. No colour table travels with it.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <optional>

class CDib {
public:
    static constexpr std::uint32_t kHeaderSize = 40;
    // No compression: the only pixel layout that is converted.
    static constexpr std::uint32_t kCompressionRgb = 0;

    std::uint16_t biBitCount = 0;
    std::uint32_t biClrImportant = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biCompression = kCompressionRgb;
    std::int32_t biHeight = 0;  // positive: bottom-up rows; negative: top-down
    std::uint16_t biPlanes = 1;
    std::uint32_t biSize = kHeaderSize;
    std::int32_t biWidth = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    QByteArray pixels;  // its size is the header's image size

    std::uint32_t SizeImage() const { return std::uint32_t(pixels.size()); }

    // Bytes of one pixel row (padded to 4 bytes); 0 for a width or bit count
    // out of range.
    static qint64 Stride(std::int32_t width, std::uint16_t bitCount);

    // The picture. Indexes of 1, 4 and 8 bits per pixel look their colours up
    // in colourTable (blue, green, red order as stored; missing entries are
    // black). 32-bit pixels keep their fourth byte as alpha unless it is 0
    // throughout (pixels taken from a screen leave it 0), then they are opaque.
    // An inconsistent record (unknown bit count, compression, an absurd size,
    // fewer pixel bytes than the rows need) gives a null image.
    QImage ToImage(const QList<QRgb>& colourTable = {}) const;

    // The record of an image: 24 bits per pixel, or 32 when the image has an
    // alpha channel; header size 40, one plane, bottom-up rows, the other
    // fields 0. Nothing for a null image.
    static std::optional<CDib> FromImage(const QImage& image);

    friend bool operator==(const CDib&, const CDib&) = default;
};
