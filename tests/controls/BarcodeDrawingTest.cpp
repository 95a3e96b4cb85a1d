// Bar codes drawn through the drawing context: the kinds in their stored
// order, which texts each kind takes, and symbols that read back as their
// text. Most kinds are read by zbarimg from a PNG; Code 11 and MSI, which zbar
// does not read, are read here from the bar widths of a scan line by their
// published tables; for PDF417, which zbar does not read either, every row is
// checked for its start and stop patterns.

#include "controls/Barcodes.h"
#include "controls/CBarcodeWnd.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kImageWidth = 900;
constexpr int kImageHeight = 300;
constexpr int kQuietZone = 60;

// The symbol drawn into a white image with quiet zones around it.
QImage Render(int kind, const QString& text, COLORREF bars = RGB(0, 0, 0), bool* drawn = nullptr)
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    Dc dc(&image);
    const bool ok = DrawBarcode(dc, kind, text,
                                CRect(kQuietZone, kQuietZone, kImageWidth - kQuietZone, kImageHeight - kQuietZone), bars);
    if (drawn)
        *drawn = ok;
    return image;
}

// zbarimg's reading of the image, or nothing.
std::optional<QString> ZbarRead(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("code.png");
    if (!image.save(path))
        return std::nullopt;
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", path});
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

int CountDark(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The run lengths of bars and spaces along the middle row, from the first bar.
std::vector<int> Runs(const QImage& image)
{
    const int y = image.height() / 2;
    std::vector<int> runs;
    bool dark = false;
    int length = 0;
    bool started = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (!started) {
            if (!d)
                continue;
            started = true;
            dark = true;
        }
        if (d == dark) {
            ++length;
            continue;
        }
        runs.push_back(length);
        dark = d;
        length = 1;
    }
    if (dark && length)
        runs.push_back(length);   // the last bar; a trailing space is quiet zone
    return runs;
}

// Wide (1) or narrow (0) per run, by the narrowest run.
std::vector<int> Widths(const std::vector<int>& runs)
{
    const int narrow = *std::min_element(runs.begin(), runs.end());
    std::vector<int> wide;
    for (int r : runs)
        wide.push_back(r > narrow * 3 / 2 ? 1 : 0);
    return wide;
}

// Code 11: five elements a character, a narrow gap between characters.
QString ReadCode11(const QImage& image)
{
    static const std::map<std::string, QChar> table = {
        {"00001", '0'}, {"10001", '1'}, {"01001", '2'}, {"11000", '3'}, {"00101", '4'}, {"10100", '5'},
        {"01100", '6'}, {"00011", '7'}, {"10010", '8'}, {"10000", '9'}, {"00100", '-'}, {"00110", '*'}};
    const std::vector<int> w = Widths(Runs(image));
    QString out;
    for (std::size_t i = 0; i + 5 <= w.size(); i += 6) {
        std::string key;
        for (std::size_t k = 0; k < 5; ++k)
            key += char('0' + w[i + k]);
        const auto it = table.find(key);
        if (it == table.end())
            return QStringLiteral("?");
        out += it->second;
    }
    return out;
}

// MSI: a start bit pair, four bar-space pairs a digit (wide bar = 1), then the stop.
QString ReadMsi(const QImage& image)
{
    const std::vector<int> w = Widths(Runs(image));
    constexpr std::size_t kStart = 2, kStop = 3, kPairsPerDigit = 8;
    if (w.size() < kStart + kStop || (w.size() - kStart - kStop) % kPairsPerDigit != 0)
        return QStringLiteral("?");
    QString out;
    for (std::size_t i = kStart; i + kPairsPerDigit <= w.size() - kStop; i += kPairsPerDigit) {
        int digit = 0;
        for (std::size_t bit = 0; bit < 4; ++bit)
            digit = digit * 2 + w[i + 2 * bit];
        out += QChar('0' + digit);
    }
    return out;
}

// The EAN check digit of the digits before it.
bool EanCheckHolds(const QString& code)
{
    int sum = 0;
    const int n = int(code.size()) - 1;
    for (int i = 0; i < n; ++i)
        sum += code[n - 1 - i].digitValue() * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10 == code[n].digitValue();
}

// Code 11's first check digit: weights 1 to 10 from the right, mod 11.
QChar Code11Check(const QString& text)
{
    int sum = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        const QChar c = text[text.size() - 1 - i];
        sum += (c == '-' ? 10 : c.digitValue()) * (i % 10 + 1);
    }
    const int check = sum % 11;
    return check == 10 ? QChar('-') : QChar('0' + check);
}

TEST(BarcodeKinds, ListedInTheStoredOrder)
{
    const char* names[] = {"UPC-E", "EAN-13", "EAN-8", "Interleaved 2 of 5", "Code 39",
                           "JAN",   "PDF417", "Code 11", "Codabar", "MSI"};
    ASSERT_EQ(std::size(names), std::size_t(kBarcodeKindCount));
    for (int kind = 0; kind < kBarcodeKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(BarcodeKindName(kind), names[kind]);
        EXPECT_TRUE(CanEncodeBarcode(kind, BarcodeKindSample(kind)));
        EXPECT_FALSE(BarcodeKindNote(kind).isEmpty());
    }
    EXPECT_EQ(BarcodeKindNote(kBarcodeJan), "JAN:12数字/前两位为49");
    EXPECT_TRUE(BarcodeKindName(kBarcodeKindCount).isEmpty());
    EXPECT_TRUE(BarcodeKindName(-1).isEmpty());
}

struct AcceptRow {
    const char* name;
    int kind;
    const char* text;
    bool accepted;
};

class BarcodeAccepts : public testing::TestWithParam<AcceptRow> {};

TEST_P(BarcodeAccepts, OnlyTextsTheKindEncodesDrawBars)
{
    const AcceptRow& row = GetParam();
    EXPECT_EQ(CanEncodeBarcode(row.kind, QString::fromUtf8(row.text)), row.accepted);
    bool drawn = false;
    const QImage image = Render(row.kind, QString::fromUtf8(row.text), RGB(0, 0, 0), &drawn);
    EXPECT_EQ(drawn, row.accepted);
    EXPECT_EQ(CountDark(image) > 0, row.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodeAccepts,
    testing::Values(AcceptRow{"EmptyTextDrawsNothing", kBarcodeCode39, "", false},
                    AcceptRow{"UpcETakesSevenDigits", kBarcodeUpcE, "0123456", true},
                    AcceptRow{"UpcERefusesTenDigits", kBarcodeUpcE, "1234567890", false},
                    AcceptRow{"Ean13TakesTwelveDigits", kBarcodeEan13, "690123456789", true},
                    AcceptRow{"Ean13TakesAValidCheckDigit", kBarcodeEan13, "6901234567892", true},
                    AcceptRow{"Ean13RefusesAWrongCheckDigit", kBarcodeEan13, "6901234567890", false},
                    AcceptRow{"Ean13RefusesLetters", kBarcodeEan13, "69012345678A", false},
                    AcceptRow{"Ean8RefusesTwelveDigits", kBarcodeEan8, "690123456789", false},
                    AcceptRow{"JanNeedsItsFlag", kBarcodeJan, "690123456789", false},
                    AcceptRow{"JanWithItsFlag", kBarcodeJan, "490123456789", true},
                    AcceptRow{"Interleaved25RefusesLetters", kBarcodeInterleaved25, "12AB", false},
                    AcceptRow{"Code39TakesZeroAlone", kBarcodeCode39, "0", true},
                    AcceptRow{"Code39TakesLowerCaseAsUpper", kBarcodeCode39, "abc", true},
                    AcceptRow{"Code39RefusesChinese", kBarcodeCode39, "收款", false},
                    AcceptRow{"Pdf417TakesChinese", kBarcodePdf417, "收款人 ABC", true},
                    AcceptRow{"Code11RefusesLetters", kBarcodeCode11, "12A", false},
                    AcceptRow{"CodabarTakesDigits", kBarcodeCodabar, "0012", true},
                    AcceptRow{"CodabarRefusesLetters", kBarcodeCodabar, "ABC", false},
                    AcceptRow{"MsiRefusesADash", kBarcodeMsi, "12-3", false},
                    AcceptRow{"KindOutOfRangeDrawsNothing", kBarcodeKindCount, "123", false}),
    [](const testing::TestParamInfo<AcceptRow>& info) { return std::string(info.param.name); });

struct ReadRow {
    const char* name;
    int kind;
    const char* text;
    const char* read;   // what the reader gives back
};

class BarcodeReadsBack : public testing::TestWithParam<ReadRow> {};

TEST_P(BarcodeReadsBack, ZbarReadsTheText)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    const ReadRow& row = GetParam();
    const std::optional<QString> read = ZbarRead(Render(row.kind, QString::fromUtf8(row.text)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, QString::fromUtf8(row.read));
    if (row.kind == kBarcodeEan13 || row.kind == kBarcodeEan8 || row.kind == kBarcodeJan)
        EXPECT_TRUE(EanCheckHolds(*read));
}

// EAN and UPC read back with their check digit (zbar gives UPC-E expanded to
// the EAN-13 form: 0123456 is 012345000065 as UPC-A); an odd number of digits in
// Interleaved 2 of 5 gets a leading 0; Codabar reads with its start and stop.
INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodeReadsBack,
    testing::Values(ReadRow{"UpcE", kBarcodeUpcE, "0123456", "0012345000065"},
                    ReadRow{"Ean13", kBarcodeEan13, "690123456789", "6901234567892"},
                    ReadRow{"Ean8", kBarcodeEan8, "6901234", "69012341"},
                    ReadRow{"Interleaved25", kBarcodeInterleaved25, "1234567890", "1234567890"},
                    ReadRow{"Interleaved25OddLength", kBarcodeInterleaved25, "12345", "012345"},
                    ReadRow{"Code39", kBarcodeCode39, "CHEQUE-42", "CHEQUE-42"},
                    ReadRow{"Jan", kBarcodeJan, "490123456789", "4901234567894"},
                    ReadRow{"Codabar", kBarcodeCodabar, "1234567890", "A1234567890A"}),
    [](const testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

// The bar and space widths in modules of a run list starting at a bar, given
// the module width.
std::vector<int> Modules(const std::vector<int>& runs, double module)
{
    std::vector<int> out;
    for (int r : runs)
        out.push_back(int(std::lround(r / module)));
    return out;
}

TEST(BarcodeReadsBack, Pdf417RowsOpenAndCloseWithTheirPatterns)
{
    // zbar does not read PDF417: every scan line across the symbol must begin
    // with the start pattern 8 1 1 1 1 1 1 3 and end with the stop pattern
    // 7 1 1 3 1 1 1 2 1 (modules), whatever the data.
    const QImage image = Render(kBarcodePdf417, QStringLiteral("收款人 PDF417"));
    int lines = 0;
    for (int y = kQuietZone + 2; y < kImageHeight - kQuietZone - 2; y += 5) {
        const std::vector<int> runs = Runs(image.copy(0, y, kImageWidth, 1));
        ASSERT_GE(runs.size(), 17u) << y;
        int start = 0;
        for (int i = 0; i < 8; ++i)
            start += runs[std::size_t(i)];
        const double module = start / 17.0;
        const std::vector<int> m = Modules(runs, module);
        EXPECT_EQ(std::vector<int>(m.begin(), m.begin() + 7), (std::vector<int>{8, 1, 1, 1, 1, 1, 1})) << y;
        EXPECT_EQ(std::vector<int>(m.end() - 9, m.end()), (std::vector<int>{7, 1, 1, 3, 1, 1, 1, 2, 1})) << y;
        ++lines;
    }
    EXPECT_GT(lines, 10);
    EXPECT_NE(Render(kBarcodePdf417, QStringLiteral("A")), Render(kBarcodePdf417, QStringLiteral("B")));
}

TEST(BarcodeReadsBack, Code11ReadsByItsTable)
{
    const QString text = QStringLiteral("123-45");
    const QString read = ReadCode11(Render(kBarcodeCode11, text));
    // Start, the text, its check digits, stop.
    ASSERT_GE(read.size(), text.size() + 3);
    EXPECT_EQ(read.front(), '*');
    EXPECT_EQ(read.back(), '*');
    EXPECT_EQ(read.mid(1, text.size()), text);
    EXPECT_EQ(read[text.size() + 1], Code11Check(text));
}

TEST(BarcodeReadsBack, MsiReadsByItsTable)
{
    EXPECT_EQ(ReadMsi(Render(kBarcodeMsi, QStringLiteral("1234567890"))), "1234567890");
    EXPECT_EQ(ReadMsi(Render(kBarcodeMsi, QStringLiteral("907"))), "907");
}

TEST(BarcodeDrawing, BarsTakeTheColourGivenOnAWhiteField)
{
    const QImage image = Render(kBarcodeCode39, QStringLiteral("RED"), RGB(255, 0, 0));
    bool red = false;
    const int y = kImageHeight / 2;
    for (int x = kQuietZone; x < kImageWidth - kQuietZone; ++x) {
        const QRgb p = image.pixel(x, y);
        ASSERT_TRUE(p == qRgb(255, 0, 0) || p == qRgb(255, 255, 255)) << x;
        red = red || p == qRgb(255, 0, 0);
    }
    EXPECT_TRUE(red);
}

TEST(BarcodeDrawing, SymbolFillsTheRectangleAndStaysInside)
{
    Dc dc(96, 96, CSize(1000, 1000), CRect(), false);
    dc.SetRecording(true);
    const CRect r(100, 50, 500, 150);
    ASSERT_TRUE(DrawBarcode(dc, kBarcodeCode39, "ABC", r));
    ASSERT_GT(dc.Records().size(), 2u);
    EXPECT_EQ(dc.Records().front().rect, r);   // the white field first
    CRect bounds = dc.Records()[1].rect;
    for (std::size_t i = 1; i < dc.Records().size(); ++i) {
        const CRect& bar = dc.Records()[i].rect;
        EXPECT_TRUE(bar.left >= r.left && bar.right <= r.right && bar.top >= r.top && bar.bottom <= r.bottom);
        bounds = CRect(std::min(bounds.left, bar.left), std::min(bounds.top, bar.top), std::max(bounds.right, bar.right),
                       std::max(bounds.bottom, bar.bottom));
    }
    EXPECT_EQ(bounds, r);
}

TEST(BarcodeWindow, PaintsItsTextAtTheNextPaintOnly)
{
    CBarcodeWnd window;
    window.resize(400, 120);
    window.SetBarcode(kBarcodeCode39, "ABC");
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Dc dc(&image);
        EXPECT_TRUE(window.Paint(dc));
    }
    EXPECT_GT(CountDark(image), 0);

    window.SetBarcode(kBarcodeUpcE, "ABC");
    EXPECT_EQ(window.GetKind(), kBarcodeUpcE);
    EXPECT_EQ(window.GetText(), "ABC");
    image.fill(Qt::white);
    {
        Dc dc(&image);
        EXPECT_FALSE(window.Paint(dc));
    }
    EXPECT_EQ(CountDark(image), 0);
}

} // namespace
