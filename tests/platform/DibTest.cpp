/*
 * Checks the conversion between CDib and QImage in both directions. For reading, a table of small
 * hand-built bitmaps runs through ToImage(), and the pixels that come back are compared one by
 * one; a bitmap that must be refused is expected to give a null image. For writing, FromImage()
 * gets an opaque and a translucent QImage, and the header, the row padding and a round trip
 * through ToImage() are compared.
 */
#include "platform/Dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// fromHex() skips the blanks in pixelHex, so they can mark pixels and padding. A negative height
// means rows stored top to bottom.
CDib Make(std::uint16_t bits, std::int32_t width, std::int32_t height, const char* pixelHex)
{
    CDib dib;
    dib.biBitCount = bits;
    dib.biWidth = width;
    dib.biHeight = height;
    dib.pixels = QByteArray::fromHex(pixelHex);
    return dib;
}

struct ConvertRow {
    const char* name;
    CDib dib;
    bool withTable;              // entry 1 red; without a table every index is black
    std::vector<QRgb> expected;  // image rows top to bottom; empty: null image
};

class DibToImage : public testing::TestWithParam<ConvertRow> {};

TEST_P(DibToImage, Converts)
{
    const ConvertRow& row = GetParam();
    const QList<QRgb> table{qRgb(0, 0, 0), qRgb(255, 0, 0)};
    const QImage image = row.dib.ToImage(row.withTable ? table : QList<QRgb>{});
    if (row.expected.empty()) {
        EXPECT_TRUE(image.isNull());
        return;
    }
    ASSERT_FALSE(image.isNull());
    std::vector<QRgb> got;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            got.push_back(image.pixel(x, y));
    // image.pixel() yields alpha along with the colour, so alpha takes part in the comparison too.
    EXPECT_EQ(got, row.expected);
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);

CDib WithCompression(CDib dib, std::uint32_t c) { dib.biCompression = c; return dib; }

// Bytes run blue, green, red, and a row is padded to four bytes, so two 24-bit pixels take 6 + 2.
// Rgb555 reads 00 7c as 0x7C00, whose five red bits are set. a0 starts with the bits 101, giving
// entries 1, 0, 1. INT_MIN has no positive counterpart in 32 bits, so that height cannot simply be
// negated.
INSTANTIATE_TEST_SUITE_P(Dib, DibToImage, testing::Values(
    // 2x2, 24 bits, stored rows (red, blue) then (blue, red).
    ConvertRow{"BottomUp24", Make(24, 2, 2, "0000ff ff0000 0000 ff0000 0000ff 0000"), false, {kBlue, kRed, kRed, kBlue}},
    ConvertRow{"TopDown24", Make(24, 2, -2, "0000ff ff0000 0000 ff0000 0000ff 0000"), false, {kRed, kBlue, kBlue, kRed}},
    ConvertRow{"Rgb555", Make(16, 2, 1, "007c 1f00"), false, {kRed, kBlue}},
    ConvertRow{"ZeroAlpha32IsOpaque", Make(32, 1, 1, "0000ff00"), false, {kRed}},
    ConvertRow{"Alpha32IsKept", Make(32, 2, 1, "0000ff80 ff0000ff"), false, {qRgba(255, 0, 0, 0x80), kBlue}},
    ConvertRow{"OneBitWithTable", Make(1, 3, 1, "a0000000"), true, {kRed, kBlack, kRed}},
    ConvertRow{"FourBitWithTable", Make(4, 2, 1, "10000000"), true, {kRed, kBlack}},
    ConvertRow{"EightBitZeroedTable", Make(8, 2, 1, "01000000"), false, {kBlack, kBlack}},
    ConvertRow{"PixelsShorterThanRows", Make(24, 2, 2, "0000ff ff0000 0000 ff0000"), false, {}},
    ConvertRow{"Compressed", WithCompression(Make(8, 2, 1, "01000000"), 1), false, {}},
    ConvertRow{"UnknownBitCount", Make(2, 2, 1, "00000000"), false, {}},
    ConvertRow{"ZeroWidth", Make(24, 0, 1, "00000000"), false, {}},
    ConvertRow{"ZeroHeight", Make(24, 1, 0, "00000000"), false, {}},
    ConvertRow{"AbsurdWidth", Make(24, INT_MAX, 1, "00000000"), false, {}},
    ConvertRow{"AbsurdHeight", Make(1, 1, INT_MIN, "00000000"), false, {}}),
    [](const testing::TestParamInfo<ConvertRow>& info) { return std::string(info.param.name); });

TEST(Dib, FromImageBuildsTheWritersHeader)
{
    QImage opaque(3, 2, QImage::Format_RGB32);
    opaque.fill(kRed);
    const auto dib = CDib::FromImage(opaque);
    ASSERT_TRUE(dib.has_value());
    EXPECT_EQ(dib->biBitCount, 24);
    EXPECT_EQ(dib->biSize, 40u);
    EXPECT_EQ(dib->biPlanes, 1);
    EXPECT_EQ(dib->biWidth, 3);
    EXPECT_EQ(dib->biHeight, 2);
    EXPECT_EQ(dib->biCompression, 0u);
    EXPECT_EQ(dib->biClrUsed, 0u);
    EXPECT_EQ(dib->biClrImportant, 0u);
    EXPECT_EQ(dib->biXPelsPerMeter, 0);
    EXPECT_EQ(dib->biYPelsPerMeter, 0);
    EXPECT_EQ(dib->SizeImage(), 2u * 12u);  // 9 bytes padded to 12

    QImage translucent(2, 2, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    const auto withAlpha = CDib::FromImage(translucent);
    ASSERT_TRUE(withAlpha.has_value());
    EXPECT_EQ(withAlpha->biBitCount, 32);
    // Equality needs the colour and the alpha of 40 to survive both conversions unchanged.
    EXPECT_EQ(withAlpha->ToImage(), translucent);

    // A null image has no pixels to describe, so the optional comes back empty.
    EXPECT_FALSE(CDib::FromImage(QImage()).has_value());
}

} // namespace
