#include "core/BitmapArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

// A 2x2 picture: red, green on top; blue, white below.
QImage TwoByTwo()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

const char* const kTwoByTwoRecord =
    "01000000"                              // present
    "1800"                                  // bit count 24
    "00000000" "00000000" "00000000"        // colours important, colours used, compression
    "02000000"                              // height (bottom-up)
    "0100" "28000000"                       // planes, header size 40
    "10000000"                              // image size: two rows of 6 bytes padded to 8
    "02000000"                              // width
    "00000000" "00000000"                   // pels per metre
    "ff0000 ffffff 0000"                    // bottom row: blue, white
    "0000ff 00ff00 0000";                   // top row: red, green

TEST(BitmapArchive, NullRecordIsFourZeroBytes)
{
    CArchive out(CArchive::store);
    WriteBitmap(out, nullptr);
    EXPECT_EQ(out.Buffer().toHex().toStdString(), "00000000");

    CArchive in(CArchive::load, Hex("00000000 aa"));
    EXPECT_FALSE(ReadBitmap(in).has_value());
    EXPECT_EQ(in.Position(), 4);
}

TEST(BitmapArchive, TwentyFourBitRoundTrip)
{
    const QImage image = TwoByTwo();
    const auto dib = CDib::FromImage(image);
    ASSERT_TRUE(dib.has_value());

    CArchive out(CArchive::store);
    WriteBitmap(out, &*dib);
    EXPECT_EQ(out.Buffer().toHex().toStdString(), Hex(kTwoByTwoRecord).toHex().toStdString());

    CArchive in(CArchive::load, out.Buffer());
    const auto read = ReadBitmap(in);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(*read, *dib);
    EXPECT_EQ(read->ToImage(), image);

    CArchive again(CArchive::store);
    WriteBitmap(again, &*read);
    EXPECT_EQ(again.Buffer().toHex().toStdString(), out.Buffer().toHex().toStdString());
}

TEST(BitmapArchive, ForeignRecordIsWrittenBackByteIdentical)
{
    // Fields a writer of ours never sets: colours used, pels per metre, spare image bytes.
    const QByteArray record = Hex(
        "01000000 0800 02000000 10000000 00000000 feffffff 0100 28000000 0c000000 03000000"
        "130b0000 130b0000 010203000405060007080900");
    CArchive in(CArchive::load, record);
    const auto dib = ReadBitmap(in);
    ASSERT_TRUE(dib.has_value());
    EXPECT_EQ(dib->biHeight, -2);
    EXPECT_EQ(dib->biClrUsed, 16u);
    CArchive out(CArchive::store);
    WriteBitmap(out, &*dib);
    EXPECT_EQ(out.Buffer().toHex().toStdString(), record.toHex().toStdString());
}

struct TruncatedRow {
    const char* name;
    QByteArray bytes;
};

class BitmapTruncated : public testing::TestWithParam<TruncatedRow> {};

TEST_P(BitmapTruncated, ThrowsEndOfFile)
{
    CArchive in(CArchive::load, GetParam().bytes);
    try {
        ReadBitmap(in);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

QByteArray WithImageSize(const char* sizeHex, qsizetype pixelBytes)
{
    QByteArray r = Hex(kTwoByTwoRecord);
    r.replace(4 + 2 + 12 + 4 + 2 + 4, 4, Hex(sizeHex));
    return r.left(r.size() - 16 + pixelBytes);
}

INSTANTIATE_TEST_SUITE_P(BitmapArchive, BitmapTruncated, testing::Values(
    TruncatedRow{"PresenceCutShort", Hex("0100")},
    TruncatedRow{"HeaderCutShort", Hex(kTwoByTwoRecord).left(20)},
    TruncatedRow{"PixelsCutShort", Hex(kTwoByTwoRecord).chopped(1)},
    TruncatedRow{"ImageSizePastTheData", WithImageSize("ffffff7f", 16)},
    TruncatedRow{"ImageSizeAtTheMaximum", WithImageSize("ffffffff", 16)}),
    [](const testing::TestParamInfo<TruncatedRow>& info) { return std::string(info.param.name); });

TEST(BitmapArchive, CreateBitmapFromDibUsesTheColourTable)
{
    // 8 bits, 2x1, two table entries (red, blue), indexes 1 and 0.
    const QByteArray packed = Hex(
        "28000000 02000000 01000000 0100 0800 00000000 04000000 00000000 00000000 02000000 00000000"
        "0000ff00 ff000000"
        "01000000");
    const QImage image = CreateBitmapFromDib(packed);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
}

struct PackedRow {
    const char* name;
    QByteArray bytes;
};

class CreateBitmapFromBadDib : public testing::TestWithParam<PackedRow> {};

TEST_P(CreateBitmapFromBadDib, GivesNull)
{
    EXPECT_TRUE(CreateBitmapFromDib(GetParam().bytes).isNull());
}

INSTANTIATE_TEST_SUITE_P(BitmapArchive, CreateBitmapFromBadDib, testing::Values(
    PackedRow{"Empty", QByteArray()},
    PackedRow{"HeaderCutShort", Hex("28000000 02000000")},
    PackedRow{"TablePastTheData",
              Hex("28000000 01000000 01000000 0100 0800 00000000 00000000 00000000 00000000 00000000 00000000"
                  "00000000")},
    PackedRow{"MoreColoursThanIndexes",
              Hex("28000000 01000000 01000000 0100 0100 00000000 00000000 00000000 00000000 03000000 00000000"
                  "00000000 00000000 00000000 00000000")},
    PackedRow{"HeaderSizeTooSmall",
              Hex("0c000000 01000000 01000000 0100 1800 00000000 00000000 00000000 00000000 00000000 00000000"
                  "00000000")}),
    [](const testing::TestParamInfo<PackedRow>& info) { return std::string(info.param.name); });

} // namespace
