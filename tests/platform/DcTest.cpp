/*
 * Checks the Dc drawing context in its two forms. A recording page keeps one record for each
 * drawing call, with device coordinates and the state drawn with, and the tests read the records;
 * a context on a QImage paints, and the tests read pixels. Text is measured either with real fonts
 * or by a fixed rule taken from the font height alone, which gives exact expected boxes whatever
 * fonts are installed. That rule is set on a context before it measures. The last tests feed
 * heights near the limits of int and expect sizes that stay positive.
 */
#include "platform/Dc.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;

// gtest looks for PrintTo in the namespace of the printed type, so these stand outside the unnamed
// namespace below; a failed comparison then shows coordinates instead of raw bytes.
static void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
static void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
static void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << " x " << s.cy;
}
static void PrintTo(const DcTextLine& line, std::ostream* os)
{
    *os << "\"" << line.text.toStdString() << "\" ";
    // Uses the CRect printer above, which must therefore be declared first.
    PrintTo(line.box, os);
}

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A white image of the given size and resolution.
QImage WhiteImage(int width, int height, int dpi = 96)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage keeps its resolution in dots per metre, an inch being 0.0254 m: 96 dpi becomes 3780
    // and 72 dpi becomes 2835.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

COLORREF PixelAt(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

// A negative height asks for the em, a positive one for the whole cell. An empty face is enough
// where the fixed rule measures, since that looks at the height alone.
LOGFONT Font(int height, const QString& face = QString())
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfFaceName = face;
    return font;
}

// A dot-matrix page: 8 x 11 inches at 360 x 180 dpi, printable from a tenth
// of an inch in.
Dc DotMatrixPage()
{
    // 8 inches at 360 are 2880 units and 11 inches at 180 are 1980. A tenth of an inch is 36 units
    // across and 18 down, which leaves 2880 - 36 = 2844 and 1980 - 18 = 1962 as the far edges.
    return Dc(360, 180, CSize(2880, 1980), CRect(36, 18, 2844, 1962));
}

TEST(Dc, RecordingPageAnswersDeviceCaps)
{
    const Dc dc = DotMatrixPage();
    struct Row {
        const char* name;
        int index;
        int expected;
    };
    // The printable size is the difference of the edges, 2844 - 36 = 2808 and 1962 - 18 = 1944. In
    // millimetres that is 2808 / 360 x 25.4 = 198.12 and 1944 / 180 x 25.4 = 274.32, given as
    // whole numbers.
    const Row rows[] = {
        {"x resolution", LOGPIXELSX, 360},
        {"y resolution", LOGPIXELSY, 180},
        {"printable width", HORZRES, 2808},
        {"printable height", VERTRES, 1944},
        {"paper width", PHYSICALWIDTH, 2880},
        {"paper height", PHYSICALHEIGHT, 1980},
        {"left margin", PHYSICALOFFSETX, 36},
        {"top margin", PHYSICALOFFSETY, 18},
        {"printable width in mm (198.12)", HORZSIZE, 198},
        {"printable height in mm (274.32)", VERTSIZE, 274},
        {"a printer", TECHNOLOGY, DT_RASPRINTER},
        {"blits and stretches, no palette", RASTERCAPS, RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dc.GetDeviceCaps(row.index), row.expected);
    }
    EXPECT_TRUE(dc.IsPrinting());
}

TEST(Dc, PdfWriterReportsPaperAndMarginsInLogicalUnits)
{
    // Declared first and so destroyed last: the context goes before the writer it draws on, and
    // the writer before the folder that holds its file.
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("page.pdf"));
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 20),
                                     QPageLayout::Millimeter));
    // The writer works at 600 dpi, but the answers are expected in the units given here, rounded
    // to the nearest: 210 mm x 360 / 25.4 = 2976.4 gives 2976, and 190 mm gives 2692.9, so 2693.
    const Dc dc(&writer, 360, 180);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2976);     // 210 mm at 360 dpi
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 2105);    // 297 mm at 180 dpi (2104.7)
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 142);    // 10 mm at 360 dpi
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 142);    // 20 mm at 180 dpi
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2693);           // 190 mm
}

TEST(Dc, RecordsDeviceCoordinatesAfterOriginsAndTheStateDrawnWith)
{
    Dc dc = DotMatrixPage();
    dc.SetFixedTextMetrics(true);
    dc.SetViewportOrg(100, 50);
    dc.SetWindowOrg(10, 5);   // logical (x, y) lands on device (x + 90, y + 45)

    const DcPen red{PS_DASH, 1, kRed};
    // Selecting gives back what was selected before, which also shows what a new context starts
    // with: a black pen and a white brush.
    EXPECT_EQ(dc.SelectPen(red), StockPen(BLACK_PEN));
    EXPECT_EQ(dc.SelectBrush(StockBrush(NULL_BRUSH)), StockBrush(WHITE_BRUSH));
    LOGFONT font = Font(-40, QStringLiteral("宋体"));
    font.lfWeight = FW_BOLD;
    dc.SelectFont(font);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkMode(TRANSPARENT);

    dc.Rectangle(10, 5, 20, 15);
    // MoveTo sets the current position and leaves no record, so the five drawing calls here make
    // four records.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    dc.TextOut(10, 5, QStringLiteral("ab中"));
    const CPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    dc.Polygon(triangle);

    const auto& records = dc.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, DcOp::Rectangle);
    // The corner (10, 5) moves by (90, 45) to (100, 50); the size stays 10 x 10.
    EXPECT_EQ(records[0].rect, CRect(100, 50, 110, 60));
    EXPECT_EQ(records[0].pen, red);
    EXPECT_EQ(records[0].brush.style, BS_NULL);

    EXPECT_EQ(records[1].kind, DcOp::Line);
    ASSERT_EQ(records[1].points.size(), 2u);
    EXPECT_EQ(records[1].points[0], CPoint(90, 45));
    EXPECT_EQ(records[1].points[1], CPoint(100, 45));

    EXPECT_EQ(records[2].kind, DcOp::TextOut);
    EXPECT_EQ(records[2].text, QStringLiteral("ab中"));
    EXPECT_EQ(records[2].points[0], CPoint(100, 50));
    EXPECT_EQ(records[2].rect, CRect(100, 50, 180, 90));   // 20 + 20 + 40 wide, 40 tall
    EXPECT_EQ(records[2].font, font);
    EXPECT_EQ(records[2].textColor, RGB(0, 0, 255));
    EXPECT_EQ(records[2].bkMode, TRANSPARENT);

    EXPECT_EQ(records[3].kind, DcOp::Polygon);
    EXPECT_EQ(records[3].points, (std::vector<CPoint>{{90, 45}, {100, 45}, {95, 53}}));
    // The position is kept in logical units where LineTo ended; neither TextOut nor Polygon moved
    // it.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 0));
}

TEST(Dc, ClipAndSavedStatesAreRecordedAndRestored)
{
    Dc dc = DotMatrixPage();
    // The number returned names this saved state; origin, pen and clip are changed after it, and
    // the one restore must undo them together.
    const int saved = dc.SaveDC();
    dc.SetViewportOrg(10, 10);
    dc.SelectPen(StockPen(NULL_PEN));
    EXPECT_EQ(dc.IntersectClipRect(0, 0, 100, 50), SIMPLEREGION);
    // Clips narrow one another. With the origin at (10, 10) the first is (10, 10)-(110, 60) and
    // the second (60, 10)-(210, 210), which leaves (60, 10)-(110, 60).
    EXPECT_EQ(dc.IntersectClipRect(50, 0, 200, 200), SIMPLEREGION);
    dc.Rectangle(0, 0, 10, 10);
    // Moved by the origin this starts at 510, far from what is left of the clip, so nothing
    // remains to draw in.
    EXPECT_EQ(dc.IntersectClipRect(500, 500, 600, 600), NULLREGION);

    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_FALSE(dc.RestoreDC(-1));   // nothing left to restore
    dc.Rectangle(0, 0, 10, 10);

    const auto& records = dc.Records();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_TRUE(records[0].clip.has_value());
    EXPECT_EQ(*records[0].clip, CRect(60, 10, 110, 60));
    EXPECT_EQ(records[0].pen.style, PS_NULL);
    // No clip had been set when the state was saved, so restoring gives none at all, not an empty
    // one.
    EXPECT_FALSE(records[1].clip.has_value());
    EXPECT_EQ(records[1].rect, CRect(0, 0, 10, 10));
    EXPECT_EQ(records[1].pen, StockPen(BLACK_PEN));
}

TEST(Dc, FillSolidRectLeavesItsColourAsBackground)
{
    Dc dc = DotMatrixPage();
    dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    // The fill works by setting the background colour and does not put the old one back; code that
    // draws opaque text afterwards gets this colour behind it.
    EXPECT_EQ(dc.GetBkColor(), kRed);
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].kind, DcOp::FillSolidRect);
    EXPECT_EQ(dc.Records()[0].bkColor, kRed);
}

TEST(Dc, Draw3dRectIsFourSolidFills)
{
    Dc dc = DotMatrixPage();
    // The first colour is for the top and left edges, the second for the right and bottom. The
    // one-pixel strips share the corners so that top right and bottom left take the second colour.
    dc.Draw3dRect(CRect(10, 20, 40, 60), kWhite, kBlack);
    const CRect expected[] = {
        {10, 20, 39, 21},   // top, one short of the right edge
        {10, 20, 11, 59},   // left, one short of the bottom
        {39, 20, 40, 60},   // right
        {10, 59, 40, 60},   // bottom
    };
    const auto& records = dc.Records();
    ASSERT_EQ(records.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, DcOp::FillSolidRect);
        EXPECT_EQ(records[i].rect, expected[i]);
        EXPECT_EQ(records[i].bkColor, i < 2 ? kWhite : kBlack);
    }
    // The edges are solid fills, so the colour of the last one stays behind as background.
    EXPECT_EQ(dc.GetBkColor(), kBlack);
}

// --- painting ----------------------------------------------------------------------

TEST(Dc, SeparateXAndYResolutionsMapToSquarePixels)
{
    QImage image = WhiteImage(200, 200, 72);
    {
        Dc dc(&image, 360, 180);
        // 200 pixels at 72 dpi are 2.78 inches: 1000 units at 360 to the inch and 500 units at
        // 180. One pixel is thus 5 units wide but 2.5 units tall.
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1000);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 500);
        EXPECT_FALSE(dc.IsPrinting());
        dc.FillSolidRect(0, 0, 360, 180, kBlack);   // one inch each way
    }
    // One inch is 72 pixels in both directions, numbers 0 to 71, so pixel 72 is the first one
    // outside.
    EXPECT_EQ(PixelAt(image, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(image, 71, 71), kBlack);
    EXPECT_EQ(PixelAt(image, 72, 0), kWhite);
    EXPECT_EQ(PixelAt(image, 0, 72), kWhite);
}

TEST(Dc, TextKeepsItsProportionsOnAnisotropicResolutions)
{
    // Nothing is painted, so a tiny image will do; it lends its resolution to the measuring.
    QImage image = WhiteImage(10, 10, 72);
    Dc dc(&image, 360, 180);
    dc.SelectFont(Font(-90, QStringLiteral("Noto Sans CJK SC")));   // half an inch
    // Height follows the vertical resolution and width the horizontal one, so 90 units down and
    // 180 across are the same half inch.
    const TEXTMETRIC tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 90);
    // An ideograph is one em wide: half an inch is 180 units at 360 dpi.
    EXPECT_EQ(dc.GetTextExtent(QStringLiteral("中")).cx, 180);
}

TEST(Dc, RectangleAndLineLeaveOutTheRightAndBottomPixels)
{
    QImage image = WhiteImage(20, 20);
    {
        Dc dc(&image);
        dc.SelectBrush(StockBrush(HOLLOW_BRUSH));
        // The far edges do not belong to the shape: (2, 2, 8, 6) covers columns 2 to 7 and rows 2
        // to 5. The hollow brush leaves the inside as it was.
        dc.Rectangle(2, 2, 8, 6);
        dc.MoveTo(0, 10);
        // The end point is left out, so pixels 0 to 4 are drawn and a following LineTo would start
        // on pixel 5.
        dc.LineTo(5, 10);
        dc.FillSolidRect(CRect(10, 10, 12, 12), kRed);
    }
    struct Row {
        const char* name;
        int x, y;
        COLORREF expected;
    };
    const Row rows[] = {
        {"top-left corner", 2, 2, kBlack},
        {"last column inside", 7, 3, kBlack},
        {"last row inside", 3, 5, kBlack},
        {"right edge is outside", 8, 3, kWhite},
        {"bottom edge is outside", 3, 6, kWhite},
        {"hollow interior", 4, 4, kWhite},
        {"line start", 0, 10, kBlack},
        {"line's last drawn pixel", 4, 10, kBlack},
        {"line end point not drawn", 5, 10, kWhite},
        {"fill inside", 11, 11, kRed},
        {"fill right edge outside", 12, 11, kWhite},
        {"fill bottom edge outside", 11, 12, kWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PixelAt(image, row.x, row.y), row.expected);
    }
}

TEST(Dc, WidePenAndSolidBrushFillTheRectangle)
{
    QImage image = WhiteImage(20, 20);
    {
        Dc dc(&image);
        // With PS_INSIDEFRAME the width grows inward. The rectangle covers pixels 2 to 11, so the
        // frame takes 2, 3, 10 and 11 and the brush 4 to 9.
        dc.SelectPen(DcPen{PS_INSIDEFRAME, 2, kBlack});
        dc.SelectBrush(DcBrush::Solid(kRed));
        dc.Rectangle(2, 2, 12, 12);
    }
    EXPECT_EQ(PixelAt(image, 3, 3), kBlack);    // two-pixel frame inside the rectangle
    EXPECT_EQ(PixelAt(image, 10, 10), kBlack);
    EXPECT_EQ(PixelAt(image, 4, 4), kRed);
    EXPECT_EQ(PixelAt(image, 9, 9), kRed);
    EXPECT_EQ(PixelAt(image, 12, 12), kWhite);
}

TEST(Dc, ClipLimitsPainting)
{
    QImage image = WhiteImage(20, 20);
    {
        Dc dc(&image);
        // The fill that follows is larger than the clip; pixel 4 is the last one inside, 5 the
        // first outside.
        dc.IntersectClipRect(0, 0, 5, 5);
        dc.FillSolidRect(CRect(0, 0, 10, 10), kBlack);
    }
    EXPECT_EQ(PixelAt(image, 4, 4), kBlack);
    EXPECT_EQ(PixelAt(image, 5, 5), kWhite);
}

// A picture with a different colour in every pixel, for the mix modes.
QImage Gradient()
{
    // At 32 pixels a side the largest value is 31 x 8 = 248, so no colour passes 255, and the red
    // and green parts alone tell one pixel from another.
    QImage image = WhiteImage(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, QColor(x * 8, y * 8, (x + y) * 4));
    return image;
}

TEST(Dc, XorModesDrawnTwiceRestoreTheImage)
{
    struct Row {
        const char* name;
        int rop2;
    };
    // In these modes the second drawing undoes the first: a pixel combined twice with the same
    // colour by exclusive or returns to its old value, and inverting twice does so too.
    // Rubber-band outlines rely on it.
    const Row rows[] = {{"not-xor pen", R2_NOTXORPEN}, {"xor pen", R2_XORPEN}, {"inverting", R2_NOT}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage original = Gradient();
        QImage image = original;
        Dc dc(&image);
        dc.SetROP2(row.rop2);
        dc.SelectPen(DcPen{PS_SOLID, 1, RGB(200, 30, 60)});
        dc.SelectBrush(DcBrush::Solid(RGB(10, 200, 90)));
        // Filled and outlined shapes overlap on purpose, so that pixels touched by more than one
        // shape must come back as well.
        auto draw = [&dc] {
            dc.Rectangle(2, 2, 20, 14);
            dc.Ellipse(10, 10, 30, 30);
            dc.MoveTo(0, 31);
            dc.LineTo(31, 0);
        };
        draw();
        // Without this check a mode that drew nothing would pass the test.
        EXPECT_NE(image, original);
        draw();
        EXPECT_EQ(image, original);
    }
}

TEST(Dc, FocusRectangleInvertsAndRemovesItself)
{
    const QImage original = Gradient();
    QImage image = original;
    Dc dc(&image);
    dc.DrawFocusRect(CRect(3, 3, 20, 12));
    EXPECT_NE(image, original);
    // The mask flips the red, green and blue bytes and keeps the top byte, which is alpha in a
    // QRgb.
    const QRgb inverted = original.pixel(3, 3) ^ 0x00FFFFFF;
    EXPECT_EQ(image.pixel(3, 3), inverted);
    EXPECT_EQ(image.pixel(4, 3), original.pixel(4, 3));   // dotted: every other pixel
    EXPECT_EQ(image.pixel(10, 6), original.pixel(10, 6)); // inside untouched
    // A second call with the same rectangle must hit the same dots; a pattern that started
    // elsewhere would leave marks behind.
    dc.DrawFocusRect(CRect(3, 3, 20, 12));
    EXPECT_EQ(image, original);
}

TEST(Dc, NopModeDrawsNothing)
{
    const QImage original = Gradient();
    QImage image = original;
    Dc dc(&image);
    dc.SetROP2(R2_NOP);
    // The default black pen and white brush are still selected, so in the normal mode this would
    // visibly change the picture.
    dc.Rectangle(0, 0, 20, 20);
    dc.MoveTo(0, 0);
    dc.LineTo(20, 20);
    EXPECT_EQ(image, original);
}

TEST(Dc, OpaqueTextFillsItsCellWithTheBackground)
{
    struct Row {
        const char* name;
        int mode;
        COLORREF cell;
    };
    const Row rows[] = {{"opaque", OPAQUE, kRed}, {"transparent", TRANSPARENT, kWhite}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image = WhiteImage(40, 40);
        {
            Dc dc(&image);
            dc.SetFixedTextMetrics(true);
            dc.SelectFont(Font(-20));
            dc.SetBkColor(kRed);
            dc.SetBkMode(row.mode);
            // The cell reaches from (10, 10) to (20, 30). A blank has no ink, so the colour at
            // (15, 20) comes from the background alone, and (25, 20) lies to the right of the
            // cell.
            dc.TextOut(10, 10, QStringLiteral(" "));   // a blank: the cell is 10 x 20
        }
        EXPECT_EQ(PixelAt(image, 15, 20), row.cell);
        EXPECT_EQ(PixelAt(image, 25, 20), kWhite);
    }
}

TEST(Dc, BitBltCopiesFromAnotherImage)
{
    QImage sourceImage = WhiteImage(10, 10);
    sourceImage.setPixelColor(2, 3, Qt::red);
    QImage target = WhiteImage(10, 10);
    {
        const Dc source(&sourceImage);
        Dc dc(&target);
        EXPECT_FALSE(dc.BitBlt(5, 5, 4, 4, source, 1, 2, 0x00EE0086));   // only copies
        // The source point (1, 2) lands on (5, 5), so the red pixel at (2, 3) lands on (6, 6) and
        // its white neighbour on (5, 5).
        EXPECT_TRUE(dc.BitBlt(5, 5, 4, 4, source, 1, 2));
        const Dc recorder = DotMatrixPage();
        EXPECT_FALSE(dc.BitBlt(0, 0, 4, 4, recorder, 0, 0));   // no image to copy from
    }
    EXPECT_EQ(PixelAt(target, 6, 6), kRed);
    EXPECT_EQ(PixelAt(target, 5, 5), kWhite);
}

TEST(Dc, DrawImageStretchesOverTheRectangle)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::white);
    picture.setPixelColor(0, 1, Qt::white);
    picture.setPixelColor(1, 1, Qt::black);
    QImage image = WhiteImage(20, 20);
    {
        Dc dc(&image);
        // Every picture pixel becomes a block of 5 x 5. The points checked lie well inside their
        // blocks, away from edges where scaling may blend colours.
        dc.DrawImage(CRect(0, 0, 10, 10), picture);
    }
    EXPECT_EQ(PixelAt(image, 1, 1), kRed);
    EXPECT_EQ(PixelAt(image, 8, 8), kBlack);
    EXPECT_EQ(PixelAt(image, 15, 15), kWhite);
}

// --- text under the fixed rule: ASCII 10 wide, others 20, lines 20 tall ---------------

struct DrawTextRow {
    const char* name;
    QString text;
    // The rectangle given to DrawText, in the units of the page; with no origin set the record
    // holds the same numbers.
    CRect rect;
    unsigned format;
    // The lines as drawn, after ampersands, line ends and breaks have been dealt with, each with
    // its own box.
    std::vector<DcTextLine> lines;
    // The value DrawText returns: the distance from the top of the rectangle to the bottom of the
    // last line. Text centred in 60 units ends at 40, so it gives 40 though the line is 20 tall.
    int height;
};

// Stands in the same namespace as the row, where gtest looks for it, and prints a readable name
// for a failing row.
void PrintTo(const DrawTextRow& row, std::ostream* os)
{
    *os << row.name;
}

class DrawTextLayout : public ::testing::TestWithParam<DrawTextRow> {};

TEST_P(DrawTextLayout, PlacesLines)
{
    const DrawTextRow& row = GetParam();
    Dc dc = DotMatrixPage();
    dc.SetFixedTextMetrics(true);
    dc.SelectFont(Font(-20));
    EXPECT_EQ(dc.DrawText(row.text, row.rect, row.format), row.height);
    // One call makes one record however many lines it lays out; the lines are inside the record.
    ASSERT_EQ(dc.Records().size(), 1u);
    const DcRecord& record = dc.Records()[0];
    EXPECT_EQ(record.kind, DcOp::DrawText);
    EXPECT_EQ(record.rect, row.rect);
    EXPECT_EQ(record.flags, row.format);
    EXPECT_EQ(record.lines, row.lines);
}

// At 75 wide "aaa bbb" takes 70 and the next word no longer fits, so the line ends there and the
// blank is dropped. Centred, the lines start at (75 - 70) / 2 = 2 and (75 - 30) / 2 = 22, rounded
// down. A width of 50 holds five characters, which leaves "ab" and three dots. A tab stop lies at
// 8 x 10 = 80, so the "b" after it ends at 90. In "&&&x" the first two ampersands make one and the
// third is dropped.
INSTANTIATE_TEST_SUITE_P(
    Dc, DrawTextLayout,
    ::testing::Values(
        DrawTextRow{"LeftTop", "ab", {0, 0, 100, 60}, DT_SINGLELINE, {{"ab", {0, 0, 20, 20}}}, 20},
        DrawTextRow{"CentredBothWays", "ab", {0, 0, 100, 60}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    {{"ab", {40, 20, 60, 40}}}, 40},
        DrawTextRow{"RightBottom", u"ab中"_s, {0, 0, 100, 60}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                    {{u"ab中"_s, {60, 40, 100, 60}}}, 60},
        DrawTextRow{"VerticalCentringNeedsSingleLine", "ab", {0, 0, 100, 60}, DT_VCENTER,
                    {{"ab", {0, 0, 20, 20}}}, 20},
        DrawTextRow{"LineEnds", "ab\r\ncd\nef", {0, 0, 100, 60}, DT_LEFT,
                    {{"ab", {0, 0, 20, 20}}, {"cd", {0, 20, 20, 40}}, {"ef", {0, 40, 20, 60}}}, 60},
        DrawTextRow{"SingleLineDropsLineEnds", "ab\r\ncd", {0, 0, 100, 60}, DT_SINGLELINE,
                    {{"abcd", {0, 0, 40, 20}}}, 20},
        DrawTextRow{"WordBreakAtBlanks", "aaa bbb ccc", {0, 0, 75, 60}, DT_WORDBREAK,
                    {{"aaa bbb", {0, 0, 70, 20}}, {"ccc", {0, 20, 30, 40}}}, 40},
        DrawTextRow{"WordBreakBetweenCjk", u"中文字符"_s, {0, 0, 50, 60}, DT_WORDBREAK,
                    {{u"中文"_s, {0, 0, 40, 20}}, {u"字符"_s, {0, 20, 40, 40}}}, 40},
        DrawTextRow{"WordBreakBetweenCjkAndLatin", u"ab中文cd"_s, {0, 0, 50, 60}, DT_WORDBREAK,
                    {{u"ab中"_s, {0, 0, 40, 20}}, {u"文cd"_s, {0, 20, 40, 40}}}, 40},
        DrawTextRow{"LongWordIsNotBroken", "abcdefghij", {0, 0, 50, 60}, DT_WORDBREAK,
                    {{"abcdefghij", {0, 0, 100, 20}}}, 20},
        DrawTextRow{"WrappedLinesCentred", "aaa bbb ccc", {0, 0, 75, 60}, DT_WORDBREAK | DT_CENTER,
                    {{"aaa bbb", {2, 0, 72, 20}}, {"ccc", {22, 20, 52, 40}}}, 40},
        DrawTextRow{"EndEllipsis", "abcdefghij", {0, 0, 50, 60}, DT_SINGLELINE | DT_END_ELLIPSIS,
                    {{"ab...", {0, 0, 50, 20}}}, 20},
        DrawTextRow{"ExpandTabsToEightAverageCharacters", "a\tb", {0, 0, 100, 60}, DT_SINGLELINE | DT_EXPANDTABS,
                    {{"a\tb", {0, 0, 90, 20}}}, 20},
        DrawTextRow{"TabWithoutExpanding", "a\tb", {0, 0, 100, 60}, DT_SINGLELINE,
                    {{"a\tb", {0, 0, 30, 20}}}, 20},
        DrawTextRow{"PrefixDoubleAmpersand", "a&&b", {0, 0, 100, 60}, DT_SINGLELINE, {{"a&b", {0, 0, 30, 20}}}, 20},
        DrawTextRow{"PrefixSingleAmpersandDropped", "&File", {0, 0, 100, 60}, DT_SINGLELINE,
                    {{"File", {0, 0, 40, 20}}}, 20},
        DrawTextRow{"PrefixTrailingAmpersandDropped", "a&", {0, 0, 100, 60}, DT_SINGLELINE, {{"a", {0, 0, 10, 20}}}, 20},
        DrawTextRow{"PrefixTripleAmpersand", "&&&x", {0, 0, 100, 60}, DT_SINGLELINE, {{"&x", {0, 0, 20, 20}}}, 20},
        DrawTextRow{"NoPrefixKeepsAmpersands", "a&&b", {0, 0, 100, 60}, DT_SINGLELINE | DT_NOPREFIX,
                    {{"a&&b", {0, 0, 40, 20}}}, 20}),
    [](const ::testing::TestParamInfo<DrawTextRow>& info) { return std::string(info.param.name); });

TEST(Dc, CalcRectMeasuresWithoutDrawing)
{
    struct Row {
        const char* name;
        QString text;
        CRect rect;
        unsigned format;
        CRect expected;
        int height;
    };
    // The top-left corner stays and the right and bottom edges follow the text: from (5, 5),
    // widths 10 + 10 + 20 and one line of 20 give (45, 25). Under DT_WORDBREAK the right edge
    // shrinks to the widest line.
    const Row rows[] = {
        {"wrapped lines: widest line, two lines tall", "aaa bbb ccc", {0, 0, 75, 0}, DT_WORDBREAK, {0, 0, 70, 40}, 40},
        {"single line", u"ab中"_s, {5, 5, 6, 6}, DT_SINGLELINE, {5, 5, 45, 25}, 20},
        {"centring does not move the rectangle", "ab", {0, 0, 100, 100}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         {0, 0, 20, 20}, 20},
        {"a word wider than the rectangle widens it", "abcdefghij", {0, 0, 50, 0}, DT_WORDBREAK, {0, 0, 100, 20}, 20},
        {"empty text is one empty line", "", {0, 0, 50, 0}, 0, {0, 0, 0, 20}, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dc dc = DotMatrixPage();
        dc.SetFixedTextMetrics(true);
        dc.SelectFont(Font(-20));
        // DrawText writes the measured size into the rectangle it is given, so it gets a copy of
        // the row's own.
        CRect rect = row.rect;
        EXPECT_EQ(dc.DrawText(row.text, rect, row.format | DT_CALCRECT), row.height);
        EXPECT_EQ(rect, row.expected);
        // A measuring call leaves nothing in the records, so code may measure first and draw later
        // without a trace on the page.
        EXPECT_TRUE(dc.Records().empty());
    }
}

TEST(Dc, TextOutAlignsOnItsReferencePoint)
{
    struct Row {
        const char* name;
        unsigned align;
        CRect box;
    };
    // The text "ab" is 20 x 20 and the reference point is (100, 100): centring puts 10 units on
    // either side, and right or bottom alignment puts the whole size before the point.
    const Row rows[] = {
        {"left top", TA_LEFT | TA_TOP, {100, 100, 120, 120}},
        {"centre top", TA_CENTER | TA_TOP, {90, 100, 110, 120}},
        {"right bottom", TA_RIGHT | TA_BOTTOM, {80, 80, 100, 100}},
        {"baseline: the whole height is ascent", TA_LEFT | TA_BASELINE, {100, 80, 120, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dc dc = DotMatrixPage();
        dc.SetFixedTextMetrics(true);
        dc.SelectFont(Font(-20));
        dc.SetTextAlign(row.align);
        dc.TextOut(100, 100, "ab");
        ASSERT_EQ(dc.Records().size(), 1u);
        EXPECT_EQ(dc.Records()[0].rect, row.box);
        EXPECT_EQ(dc.Records()[0].flags, row.align);
    }
}

TEST(Dc, FixedMetricsFollowTheFontHeight)
{
    Dc dc = DotMatrixPage();
    dc.SetFixedTextMetrics(true);
    dc.SelectFont(Font(25));   // positive and negative heights measure alike
    // Half of 25 is rounded down, so the letter is 12 wide and the ideograph, as wide as the
    // height, 25.
    EXPECT_EQ(dc.GetTextExtent(u"a中"_s), CSize(12 + 25, 25));
    const TEXTMETRIC tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, 25);
    EXPECT_EQ(tm.tmAscent, 25);
    EXPECT_EQ(tm.tmDescent, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 12);
    EXPECT_EQ(tm.tmMaxCharWidth, 25);
}

TEST(Dc, ScreenDcCanMeasureByTheFixedRule)
{
    Dc& screen = Dc::ScreenDc();
    // The screen context is one shared object, so a font selected here would be met by other
    // tests; the old one is kept and put back at the end.
    EXPECT_EQ(&screen, &Dc::ScreenDc());
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_FALSE(screen.IsPrinting());
    const LOGFONT old = screen.SelectFont(Font(-20));
    // A static switch for the screen context, on until it is switched off again. The checks
    // between are EXPECT, not ASSERT, so a failure there does not skip the switching off.
    Dc::SetFixedScreenMetrics(true);
    EXPECT_EQ(screen.GetTextExtent(u"ab中"_s), CSize(40, 20));
    Dc::SetFixedScreenMetrics(false);
    EXPECT_FALSE(screen.UsesFixedTextMetrics());
    screen.SelectFont(old);
}

TEST(Dc, HugeFontHeightsAreHeldWithoutOverflow)
{
    // The limit to which measured heights and widths are held; the expected values below are
    // worked out in long long and then cut to it.
    constexpr int kMax = Dc::kMaxTextExtent;
    struct Row {
        const char* name;
        int height;
        int em;   // the height measured with
    };
    const Row rows[] = {
        {"20,000 as it is", 20000, 20000},
        {"2e9 held", 2000000000, kMax},
        {"INT_MAX held", std::numeric_limits<int>::max(), kMax},
        {"INT_MIN held", std::numeric_limits<int>::min(), kMax},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dc dc = DotMatrixPage();
        dc.SetFixedTextMetrics(true);
        dc.SelectFont(Font(row.height));
        const TEXTMETRIC tm = dc.GetTextMetrics();
        EXPECT_EQ(tm.tmHeight, row.em);
        EXPECT_EQ(tm.tmAveCharWidth, row.em / 2);
        // Forty characters would pass the int range; the width is held too.
        const QString text(40, u'中');
        // At a height of 20,000 forty ideographs come to 800,000, cut to the limit if that is
        // smaller.
        const long long width = std::min<long long>(40LL * row.em, kMax);
        EXPECT_EQ(dc.GetTextExtent(text), CSize(int(width), row.em));
        // Tab stops every eight average widths: the second run starts at one.
        CRect r(0, 0, 10, 10);
        dc.DrawText(u"a\tb"_s, r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
        // The tab stop is held to the limit and the "b" behind it is added afterwards: 8 x 10,000
        // and then 10,000 more for a height of 20,000. The right edge may therefore pass
        // kMaxTextExtent, but not the range of int.
        const long long tab = std::min<long long>(8LL * (row.em / 2), kMax);
        EXPECT_EQ(r.right, int(std::min<long long>(tab + row.em / 2, std::numeric_limits<int>::max())));
        // Three lines of that height are laid out within the int range.
        CRect lines(0, 0, 10, 10);
        const int height = dc.DrawText(u"a\nb\nc"_s, lines, DT_CALCRECT);
        // The total of the lines is held by the range of int, not by kMaxTextExtent: 3 x 20,000 =
        // 60,000 in the first row.
        EXPECT_EQ(height, int(std::min<long long>(3LL * row.em, std::numeric_limits<int>::max())));
    }
}

TEST(Dc, HugeRealFontsRoundWithoutOverflow)
{
    const int heights[] = {2000000000, std::numeric_limits<int>::min(), -20000};
    for (const int height : heights) {
        SCOPED_TRACE(height);
        QImage image = WhiteImage(10, 10);
        Dc dc(&image);
        dc.SelectFont(Font(height, QStringLiteral("AR PL UMing CN")));
        const TEXTMETRIC tm = dc.GetTextMetrics();
        // Exact sizes depend on the font, so only the bounds are checked; a zero or negative
        // height would be the sign of an overflow.
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LE(tm.tmHeight, Dc::kMaxTextExtent);
        EXPECT_LE(tm.tmAveCharWidth, Dc::kMaxTextExtent);
        const CSize size = dc.GetTextExtent(QString(40, u'中'));
        EXPECT_GT(size.cx, 0);
        EXPECT_LE(size.cx, Dc::kMaxTextExtent);
        CRect r(0, 0, 10, 10);
        dc.DrawText(u"a\tb"_s, r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
        EXPECT_GT(r.right, 0);
    }
}

TEST(Dc, RealisedFontsFollowTheDescriptionAndTheResolution)
{
    // Fonts are kept between calls and contexts; a kept font must never
    // answer for another height or another device scale.
    const QString face = QStringLiteral("AR PL UMing CN");
    QImage image = WhiteImage(10, 10);
    Dc first(&image);
    Dc second(&image);
    Dc coarse(&image, 48, 48);   // two pixels per logical unit
    // All three select their font before any of them measures, so their requests can mix if fonts
    // are kept under too narrow a key.
    for (Dc* dc : {&first, &second, &coarse})
        dc->SelectFont(Font(-40, face));
    const CSize size = first.GetTextExtent(u"中中"_s);
    EXPECT_NEAR(size.cx, 80, 2);
    EXPECT_EQ(second.GetTextExtent(u"中中"_s), size);
    // At 48 units to the inch on a 96 dpi image the font is made twice as large in pixels, and the
    // width divided by two again must match the others.
    EXPECT_NEAR(coarse.GetTextExtent(u"中中"_s).cx, size.cx, 2);
    EXPECT_EQ(coarse.GetTextMetrics().tmHeight - coarse.GetTextMetrics().tmInternalLeading, 40);
    // The second context now needs another height of the same face, while the first must go on
    // answering with its own.
    second.SelectFont(Font(-80, face));
    EXPECT_NEAR(second.GetTextExtent(u"中中"_s).cx, 2 * size.cx, 2);
    EXPECT_EQ(first.GetTextExtent(u"中中"_s), size);
}

// --- real fonts ------------------------------------------------------------------------------

TEST(Dc, PositiveHeightIsTheCellAndNegativeTheEm)
{
    const QString faces[] = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("AR PL UMing CN")};
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        QImage image = WhiteImage(10, 10);
        Dc dc(&image);
        dc.SelectFont(Font(100, face));
        // The real cell may miss the asked 100 by a rounding step, hence the tolerance; the em
        // case below must match exactly.
        const TEXTMETRIC cell = dc.GetTextMetrics();
        EXPECT_NEAR(cell.tmHeight, 100, 1);
        dc.SelectFont(Font(-100, face));
        // The cell is the em plus the internal leading, so it is at least 100 tall. If it came to
        // 125 here, a font asked for with a cell of 100 would have an em of 100 x 100 / 125 = 80,
        // which the last check compares.
        const TEXTMETRIC em = dc.GetTextMetrics();
        EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 100);
        EXPECT_GE(em.tmHeight, 100);
        EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
        // The em of the positive height is the cell less its internal leading.
        EXPECT_NEAR(cell.tmHeight - cell.tmInternalLeading, 100 * 100 / em.tmHeight, 1);
    }
}

TEST(Dc, FixedMetricsOfHeightsBeyondAnyPageStayPositive)
{
    // The fixed rule on heights and texts from a damaged template: as wide and
    // tall as a 2000-unit font at least, never wrapped around to negative.
    struct Row {
        const char* name;
        int height;
        qsizetype characters;
    };
    // In the last row the plain product is 200,000 x 16,000 = 3,200,000,000, past the largest int
    // of 2,147,483,647; in the others the height alone is at or near the limit.
    const Row rows[] = {
        {"height 2e9", 2'000'000'000, 2},
        {"largest height", std::numeric_limits<int>::max(), 2},
        {"most negative height", std::numeric_limits<int>::min(), 2},
        {"long text of a tall font", 16000, 200'000},
    };
    Dc dc(360, 360, CSize(3600, 3600));
    dc.SetFixedTextMetrics(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dc.SelectFont(Font(row.height));
        const CSize extent = dc.GetTextExtent(QString(row.characters, QChar(0x4E2D)));
        // Two ideographs of a 2000-unit font are 4000 wide; a height or width that wrapped around
        // would fall below these bounds.
        EXPECT_GE(extent.cx, 4000);
        EXPECT_GE(extent.cy, 2000);
        EXPECT_GT(dc.GetTextMetrics().tmAveCharWidth, 0);
    }
}

TEST(Dc, HeightsBeyondAnyPageMakeTheLargestFontNotTheSmallest)
{
    // Heights as a damaged template may hold them: far taller than a font can
    // be made, they measure at least as tall as a large font that can.
    const QString face = QStringLiteral("Noto Sans CJK SC");
    QImage image = WhiteImage(10, 10);
    Dc dc(&image);
    dc.SelectFont(Font(-2000, face));
    // Measured from a font that can really be made, this is the yardstick for the heights below,
    // so no fixed size need be known.
    const int large = dc.GetTextMetrics().tmHeight;
    ASSERT_GE(large, 2000);
    const int heights[] = {2'000'000'000, -2'000'000'000, std::numeric_limits<int>::max(),
                           std::numeric_limits<int>::min()};
    for (const int height : heights) {
        SCOPED_TRACE(height);
        dc.SelectFont(Font(height, face));
        // An impossible height must not fall back to some small default font, or text that should
        // overflow its box would seem to fit.
        EXPECT_GE(dc.GetTextMetrics().tmHeight, large);
        EXPECT_GE(dc.GetTextExtent(QStringLiteral("中")).cy, large);
    }
}

} // namespace
