// The enciphered printer parameter files: the decoder on a file worked out by
// hand, round trips through the encoder, damaged files, and the unpacking
// into the system folder's plain files.
#include "core/PrinterParameterFiles.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/PrinterSettings.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>

namespace {

// A file image from its parts: the key length field as given, the key text,
// then the cipher values as signed 16-bit little-endian.
QByteArray Image(qint32 keyLength, const QByteArray& keyText, std::initializer_list<int> values)
{
    QByteArray image;
    for (int shift = 0; shift < 32; shift += 8)
        image.append(char((std::uint32_t(keyLength) >> shift) & 0xFF));
    image.append(keyText);
    for (int value : values) {
        const auto u = std::uint16_t(std::int16_t(value));
        image.append(char(u & 0xFF));
        image.append(char(u >> 8));
    }
    return image;
}

QByteArray Image(const QByteArray& keyText, std::initializer_list<int> values)
{
    return Image(qint32(keyText.size()), keyText, values);
}

// The file worked out by hand, with f(w) = 3w + 2 and g(z, v) = (z + 3) / (v + 1):
//
// Key "30A2345142053": L = 3 + 16 x 0 = 3. Mask "A" = 1010: positions 0 and 2
// are selected (the fourth bit lies past L), R = 2, so R x (L - R + 1) = 4
// coefficients: M00 = 2 (row 0, selected), M10 = 3 and M12 = 4 (row 1 is not
// selected), M22 = 5. V = (1, 4, 2), W = (0, 5, 3).
//
// Block 1, x = (6, 7, 22):
//   y0 = (6 - f(0) x 1) / 2 = (6 - 2) / 2 = 2
//   y2 = (22 - f(3) x 2) / 5 = (22 - 22) / 5 = 0
//   s  = +y0 x M10 - y2 x M12 = 6 - 0 = 6
//   y1 = g(7 - 6, 4) = (1 + 3) / 5 = 0
//   bytes 02 00 00
// Block 2, x = (1, 1972, 399):
//   y0 = (1 - 2) / 2 = -1 / 2 = 0 (toward zero)
//   y2 = (399 - 22) / 5 = 377 / 5 = 75 = 0x4B
//   s  = +0 x 3 - 75 x 4 = -300, |s| = 300
//   y1 = g(1972 - 300, 4) = 1675 / 5 = 335 = 0x14F, low byte 0x4F
//   bytes 00 4F 4B
// Stream 02 00 00 00 4F 4B: E = 2, plain text "OK".
const QByteArray kHandKey = "30A2345142053";

QByteArray HandImage(int block1x0 = 6, int block2x0 = 1)
{
    return Image(kHandKey, {block1x0, 7, 22, block2x0, 1972, 399});
}

TEST(PrinterParameterFiles, DecodesTheFileWorkedOutByHand)
{
    // 1972 = 0x07B4, 399 = 0x018F.
    EXPECT_EQ(HandImage().toHex(), QByteArray("0d000000") + kHandKey.toHex() + "0600070016000100b4078f01");
    const std::optional<QByteArray> plain = DecodeParameterFile(HandImage());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, QByteArray("OK"));
    // The mask's fourth bit lies past L = 3 and changes nothing.
    const std::optional<QByteArray> sameKey = DecodeParameterFile(Image("30B2345142053", {6, 7, 22, 1, 1972, 399}));
    ASSERT_TRUE(sameKey.has_value());
    EXPECT_EQ(*sameKey, QByteArray("OK"));
}

TEST(PrinterParameterFiles, TheEncoderWritesTheKeyLayoutWorkedOutByHand)
{
    ParameterFileKey key;
    key.blockLength = 3;
    key.selected = {true, false, true};
    key.coefficients = {2, 9, 9,   // row 0 is selected: only M00 is carried
                        3, 9, 4,   // row 1 is not: M10 and M12
                        9, 9, 5};  // row 2: only M22
    key.v = {1, 4, 2};
    key.w = {0, 5, 3};
    EXPECT_EQ(ParameterFileKeyText(key), kHandKey);
    const std::optional<QByteArray> image = EncodeParameterFile("OK", key);
    ASSERT_TRUE(image.has_value());
    // 4 + 13 key digits, then (4 + 2) stream bytes as two blocks of three 16-bit values.
    EXPECT_EQ(image->size(), 4 + 13 + 2 * 3 * 2);
    EXPECT_EQ(image->left(4 + 13), HandImage().left(4 + 13));
    EXPECT_EQ(DecodeParameterFile(*image), std::optional<QByteArray>("OK"));

    key.coefficients[0] = 0;
    EXPECT_TRUE(ParameterFileKeyText(key).isEmpty());
    EXPECT_FALSE(EncodeParameterFile("OK", key).has_value());
}

// A key of block length L with the given selection and random digits
// (non-zero on the diagonal of the selected positions).
ParameterFileKey RandomKey(int L, const std::vector<bool>& selected, std::mt19937& random)
{
    std::uniform_int_distribution<int> digit(0, 15);
    std::uniform_int_distribution<int> nonZero(1, 15);
    ParameterFileKey key;
    key.blockLength = L;
    key.selected = selected;
    key.coefficients.resize(size_t(L) * size_t(L));
    for (int i = 0; i < L; ++i) {
        for (int j = 0; j < L; ++j)
            key.coefficients[size_t(i) * size_t(L) + size_t(j)] = (i == j && selected[size_t(i)]) ? nonZero(random) : digit(random);
    }
    for (int i = 0; i < L; ++i) {
        key.v.push_back(digit(random));
        key.w.push_back(digit(random));
    }
    return key;
}

TEST(PrinterParameterFiles, RoundTripsThroughTheEncoder)
{
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray noise;
    for (int i = 0; i < 1000; ++i)
        noise.append(char(byte(random)));
    const QByteArray ini = ToGb18030(QStringLiteral("[Epson 24-Pin Series]\r\nBox=0\r\nVERTLeftEdge=-2.5\r\n备注=针式打印机\r\n"));
    const QByteArray plains[] = {QByteArray(), QByteArray("A"), ini, noise};

    enum Mask { None, All, Alternate, Random };
    for (int L : {1, 2, 3, 4, 5, 16, 17, 100, 255}) {
        for (Mask mask : {None, All, Alternate, Random}) {
            std::vector<bool> selected(static_cast<size_t>(L));
            for (int i = 0; i < L; ++i)
                selected[size_t(i)] = mask == All || (mask == Alternate && i % 2 == 0) || (mask == Random && byte(random) % 2 == 1);
            const ParameterFileKey key = RandomKey(L, selected, random);
            int R = 0;
            for (bool s : selected)
                R += s ? 1 : 0;
            const int keyDigits = 2 + (L + 3) / 4 + R * (L - R + 1) + 2 * L;
            for (const QByteArray& plain : plains) {
                SCOPED_TRACE(testing::Message() << "L=" << L << " mask=" << mask << " plain=" << plain.size());
                const std::optional<QByteArray> image = EncodeParameterFile(plain, key);
                ASSERT_TRUE(image.has_value());
                const qsizetype blocks = (4 + plain.size() + L - 1) / L;
                EXPECT_EQ(image->size(), 4 + keyDigits + blocks * L * 2);
                EXPECT_EQ(image->mid(4, 2), QByteArray(1, "0123456789ABCDEF"[L % 16]) + "0123456789ABCDEF"[L / 16]);
                const std::optional<QByteArray> decoded = DecodeParameterFile(*image);
                ASSERT_TRUE(decoded.has_value());
                EXPECT_EQ(*decoded, plain);
            }
        }
    }
}

TEST(PrinterParameterFiles, DamagedFilesAreRefused)
{
    const QByteArray good = HandImage();
    QByteArray oneByteShort = good;
    oneByteShort.chop(1);
    // L = 1, nothing selected, V = W = 0: y = g(x, 0) = x + 3, one byte a
    // block; x = -3 gives 0.
    const QByteArray tinyKey = "10000";
    const struct {
        const char* what;
        QByteArray image;
    } rows[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("\x0d", 1)},
        {"three bytes", QByteArray("\x0d\x00\x00", 3)},
        {"key length only", Image(0, QByteArray(), {})},
        {"negative key length", Image(-1, kHandKey, {6, 7, 22, 1, 1972, 399})},
        {"most negative key length", Image(std::numeric_limits<qint32>::min(), kHandKey, {6, 7, 22})},
        {"oversized key length", Image(std::numeric_limits<qint32>::max(), kHandKey, {6, 7, 22})},
        {"key length beyond the file", Image(qint32(good.size()), kHandKey, {6, 7, 22, 1, 1972, 399})},
        {"letter past F", Image("30G2345142053", {6, 7, 22, 1, 1972, 399})},
        {"colon", Image("30:2345142053", {6, 7, 22, 1, 1972, 399})},
        {"lower-case digit", Image("30a2345142053", {6, 7, 22, 1, 1972, 399})},
        {"character below 0", Image("30A234514205/", {6, 7, 22, 1, 1972, 399})},
        {"bad digit past the layout", Image(kHandKey + "Z", {6, 7, 22, 1, 1972, 399})},
        {"block length 0", Image("00A2345142053", {6, 7, 22, 1, 1972, 399})},
        {"key of one digit", Image("3", {6, 7, 22, 1, 1972, 399})},
        {"key one digit short", Image(kHandKey.left(12), {6, 7, 22, 1, 1972, 399})},
        {"key without coefficients", Image("30A", {6, 7, 22, 1, 1972, 399})},
        {"zero diagonal coefficient", Image("30A0345142053", {6, 7, 22, 1, 1972, 399})},
        {"cipher one byte short", oneByteShort},
        {"cipher not whole blocks", Image(kHandKey, {6, 7, 22, 1})},
        {"no cipher blocks", Image(kHandKey, {})},
        {"stream shorter than its length field", Image(tinyKey, {-3, -3, -3})},
        {"negative plain length", HandImage(6, 0)},   // y0 of block 2 = (0 - 2) / 2 = -1: E = 0xFF000002
        {"plain length beyond the stream", HandImage(8, 1)},  // y0 of block 1 = (8 - 2) / 2 = 3: E = 3, 4 + 3 > 6
    };
    MessageLog messages;
    for (const auto& row : rows)
        EXPECT_FALSE(DecodeParameterFile(row.image).has_value()) << row.what;
    EXPECT_TRUE(messages.Messages().isEmpty());
    // The key of the last rows is sound: the same file with a good length decodes.
    EXPECT_TRUE(DecodeParameterFile(Image(tinyKey, {-3, -3, -3, -3})).has_value());
    EXPECT_TRUE(DecodeParameterFile(good).has_value());
}

TEST(PrinterParameterFiles, AnEmptyPlainTextDecodes)
{
    // L = 4, nothing selected, V = W = 0: y = g(x, 0) = x + 3, so x = -3 gives 0.
    const std::optional<QByteArray> plain = DecodeParameterFile(Image("40000000000", {-3, -3, -3, -3}));
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->isEmpty());
}

// The unpacking into the system folder.
class UnpackPrinterParamsTest : public testing::Test {
protected:
    QString Folder() const { return program.System() + "/PrintParameter"; }
    QString Dat(const char* name) const { return Folder() + '/' + name; }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Encoded(const QByteArray& plain)
    {
        std::mt19937 random(7);
        const std::optional<QByteArray> image = EncodeParameterFile(plain, RandomKey(5, {true, false, false, true, false}, random));
        return image.value_or(QByteArray());
    }

    TempProgram program;
    MessageLog messages;
    const QByteArray printerIni = ToGb18030(QStringLiteral("[LQ-1600K]\r\nBox=1\r\n"));
    const QByteArray defaultIni = ToGb18030(QStringLiteral("[LQ-1600K]\r\nVertBmp=针式.bmp\r\n"));
};

TEST_F(UnpackPrinterParamsTest, WritesBothPlainFilesAndDeletesOnlyPrinterDat)
{
    Write(Dat("Printer.dat"), Encoded(printerIni));
    Write(Dat("defaultPrinter.dat"), Encoded(defaultIni));
    UnpackPrinterParams();
    EXPECT_EQ(Read(PrinterIniPath()), printerIni);
    EXPECT_EQ(Read(DefaultPrinterIniPath()), defaultIni);
    EXPECT_FALSE(QFileInfo::exists(Dat("Printer.dat")));
    EXPECT_TRUE(QFileInfo::exists(Dat("defaultPrinter.dat")));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UnpackPrinterParamsTest, NoFilesCreateAnEmptyDefaultPrinterDatAndNoPlainFile)
{
    UnpackPrinterParams();
    EXPECT_TRUE(QFileInfo(Dat("defaultPrinter.dat")).isFile());
    EXPECT_EQ(QFileInfo(Dat("defaultPrinter.dat")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(DefaultPrinterIniPath()));
    EXPECT_FALSE(QFileInfo::exists(PrinterIniPath()));
    EXPECT_FALSE(QFileInfo::exists(Dat("Printer.dat")));
    EXPECT_TRUE(messages.Messages().isEmpty());
    // An empty one that is there stays as it is.
    UnpackPrinterParams();
    EXPECT_EQ(QFileInfo(Dat("defaultPrinter.dat")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(DefaultPrinterIniPath()));
}

TEST_F(UnpackPrinterParamsTest, ABadPrinterDatIsKeptAndWritesNothing)
{
    QByteArray broken = Encoded(printerIni);
    broken.chop(1);  // no longer whole blocks
    Write(Dat("Printer.dat"), broken);
    Write(Dat("defaultPrinter.dat"), broken);
    UnpackPrinterParams();
    EXPECT_FALSE(QFileInfo::exists(PrinterIniPath()));
    EXPECT_FALSE(QFileInfo::exists(DefaultPrinterIniPath()));
    EXPECT_EQ(Read(Dat("Printer.dat")), broken);
    EXPECT_EQ(Read(Dat("defaultPrinter.dat")), broken);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UnpackPrinterParamsTest, PrinterDatStaysWhenPrinterIniCannotBeWritten)
{
    Write(Dat("Printer.dat"), Encoded(printerIni));
    // printer.ini is a link into a folder that does not exist: nothing can be written there.
    ASSERT_TRUE(QFile::link(program.Root() + "/missing/printer.ini", PrinterIniPath()));
    UnpackPrinterParams();
    EXPECT_FALSE(QFileInfo::exists(PrinterIniPath()));
    EXPECT_EQ(Read(Dat("Printer.dat")), Encoded(printerIni));
}

TEST_F(UnpackPrinterParamsTest, ExistingPlainFilesAreNeverOverwritten)
{
    Write(Dat("Printer.dat"), Encoded(printerIni));
    Write(Dat("defaultPrinter.dat"), Encoded(defaultIni));
    Write(PrinterIniPath(), "[Mine]\r\nBox=2\r\n");
    Write(DefaultPrinterIniPath(), "[Mine]\r\n");
    UnpackPrinterParams();
    EXPECT_EQ(Read(PrinterIniPath()), QByteArray("[Mine]\r\nBox=2\r\n"));
    EXPECT_EQ(Read(DefaultPrinterIniPath()), QByteArray("[Mine]\r\n"));
    EXPECT_EQ(Read(Dat("Printer.dat")), Encoded(printerIni));
}

} // namespace
