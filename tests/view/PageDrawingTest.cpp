// The page background bitmaps and the rulers, drawn into images and read
// back pixel by pixel from the rules: a tick per millimetre of the template
// (10 units x zoom x 0.4 pixels apart), 9 pixels at each centimetre, 7 at
// each half, 4 otherwise, rising from the base line at row/column 23.
#include "view/PageBitmaps.h"
#include "view/Rulers.h"

#include "model/CFormDoc.h"
#include "platform/Dc.h"

#include <QImage>

#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage RulerImage(CPoint pageOrigin, CSize page, double zoom, bool labels)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    Dc dc(&image);
    Rulers::Draw(dc, pageOrigin, CSize(400, 300), page, zoom, labels);
    return image;
}

// The pixels of one tick column of the top ruler from its tip to the base line.
void ExpectTopTick(const QImage& image, int x, int length)
{
    SCOPED_TRACE(x);
    for (int y = Rulers::kBaseLine - length + 1; y <= Rulers::kBaseLine; ++y)
        EXPECT_EQ(image.pixel(x, y), kBlack) << "row " << y;
    EXPECT_EQ(image.pixel(x, Rulers::kBaseLine - length), kWhite);
}

void ExpectLeftTick(const QImage& image, int y, int length)
{
    SCOPED_TRACE(y);
    for (int x = Rulers::kBaseLine - length + 1; x <= Rulers::kBaseLine; ++x)
        EXPECT_EQ(image.pixel(x, y), kBlack) << "column " << x;
    EXPECT_EQ(image.pixel(Rulers::kBaseLine - length, y), kWhite);
}

TEST(Rulers, TicksPerMillimetreAtTheirLengths)
{
    struct Row {
        const char* name;
        double zoom;
        int spacing;   // 10 units x zoom x 0.4
    };
    for (const Row& row : {Row{"Full", 1.0, 4}, Row{"Double", 2.0, 8}}) {
        SCOPED_TRACE(row.name);
        // The page starts 40 pixels in (the rulers' origin), 300 x 200 pixels.
        const QImage image = RulerImage(CPoint(40, 40), CSize(300, 200), row.zoom, false);
        for (int i = 0; i * row.spacing <= 300; ++i) {
            const int length = i % 10 == 0 ? 9 : i % 5 == 0 ? 7 : 4;
            ExpectTopTick(image, 40 + i * row.spacing, length);
            if (i * row.spacing <= 200)
                ExpectLeftTick(image, 40 + i * row.spacing, length);
        }
        // Between ticks only the base line is black.
        EXPECT_EQ(image.pixel(40 + row.spacing / 2, Rulers::kBaseLine - 1), kWhite);
        EXPECT_EQ(image.pixel(40 + row.spacing / 2, Rulers::kBaseLine), kBlack);
        // No tick beyond the page.
        const int beyond = 40 + (300 / row.spacing + 1) * row.spacing;
        EXPECT_EQ(image.pixel(beyond, Rulers::kBaseLine - 1), kWhite);
    }
}

TEST(Rulers, ScrolledTicksBeforeTheLeftBarAreLeftOut)
{
    // The page scrolled 100 pixels left: its start lies at client x -60.
    const std::vector<RulerTick> ticks = Rulers::Ticks(-60, 300, 1.0);
    ASSERT_FALSE(ticks.empty());
    // -60 + 4i >= 30 first for i = 23.
    EXPECT_EQ(ticks.front().pos, 32);
    EXPECT_EQ(ticks.front().length, 4);
    EXPECT_EQ(ticks[7].pos, 60);   // i = 30: a centimetre
    EXPECT_EQ(ticks[7].length, 9);
    EXPECT_EQ(ticks[7].label, 3);
}

TEST(Rulers, LabelsOnlyWhenAsked)
{
    const auto inkAboveLabelLine = [](const QImage& image) {
        int ink = 0;
        // Where "1" goes: from 2 pixels left of the tick at 80, above row 15.
        for (int x = 78; x < 90; ++x)
            for (int y = 4; y < Rulers::kLabelLine; ++y)
                ink += image.pixel(x, y) != kWhite;
        return ink;
    };
    EXPECT_EQ(inkAboveLabelLine(RulerImage(CPoint(40, 40), CSize(300, 200), 1.0, false)), 0);
    EXPECT_GT(inkAboveLabelLine(RulerImage(CPoint(40, 40), CSize(300, 200), 1.0, true)), 0);
}

TEST(PageBitmaps, BackgroundColourAndGridDotsEveryTwoMillimetres)
{
    CFormDoc doc;
    doc.m_nPageWidth = 500;    // 200 pixels at 100 %
    doc.m_nPageHeight = 250;   // 100 pixels
    doc.m_crBackground = RGB(10, 200, 30);
    const QRgb background = qRgb(10, 200, 30);
    struct Row {
        const char* name;
        double zoom;
        QSize size;
        int step;   // 20 units x zoom x 0.4
    };
    for (const Row& row : {Row{"Full", 1.0, {200, 100}, 8}, Row{"Half", 0.5, {100, 50}, 4}}) {
        SCOPED_TRACE(row.name);
        PageBitmaps bitmaps;
        bitmaps.Build(doc, row.zoom);
        ASSERT_EQ(bitmaps.Page().size(), row.size);
        ASSERT_EQ(bitmaps.PageGrid().size(), row.size);
        int dots = 0;
        for (int y = 0; y < row.size.height(); ++y)
            for (int x = 0; x < row.size.width(); ++x) {
                EXPECT_EQ(bitmaps.Page().pixel(x, y), background);
                const bool dot = x % row.step == 0 && y % row.step == 0;
                dots += dot;
                ASSERT_EQ(bitmaps.PageGrid().pixel(x, y), dot ? kBlack : background) << x << "," << y;
            }
        // Dots at 0, step, 2 step ... inside the page.
        EXPECT_EQ(dots, ((row.size.width() + row.step - 1) / row.step) * ((row.size.height() + row.step - 1) / row.step));
        // The grid image only in design mode with the grid on.
        EXPECT_EQ(&bitmaps.ForMode(0, true), &bitmaps.PageGrid());
        EXPECT_EQ(&bitmaps.ForMode(0, false), &bitmaps.Page());
        EXPECT_EQ(&bitmaps.ForMode(1, true), &bitmaps.Page());
    }
}

TEST(PageBitmaps, TheGridImageIsMadeOnlyWhenADesignPaintWithTheGridAsksForIt)
{
    CFormDoc doc;
    doc.m_nPageWidth = 500;
    doc.m_nPageHeight = 250;
    PageBitmaps bitmaps;
    bitmaps.Build(doc, 1.0);
    EXPECT_EQ(bitmaps.Builds(), 1);
    // Fill mode, and design mode without the grid, stretch the plain page only.
    for (const auto& [mode, grid] : {std::pair{1, true}, std::pair{1, false}, std::pair{0, false}}) {
        EXPECT_EQ(&bitmaps.ForMode(mode, grid), &bitmaps.Page());
        EXPECT_FALSE(bitmaps.GridMade()) << mode << grid;
    }
    EXPECT_EQ(bitmaps.ForMode(0, true).pixel(8, 8), kBlack);
    EXPECT_TRUE(bitmaps.GridMade());
    // A new build (another zoom) drops the grid image of the old one.
    bitmaps.Build(doc, 0.5);
    EXPECT_EQ(bitmaps.Builds(), 2);
    EXPECT_FALSE(bitmaps.GridMade());
    EXPECT_EQ(bitmaps.ForMode(0, true).size(), QSize(100, 50));
    EXPECT_EQ(bitmaps.PageGrid().pixel(4, 4), kBlack);  // a dot at the new zoom only
}

TEST(PageBitmaps, BackgroundPictureIsStretchedOverThePage)
{
    CFormDoc doc;
    doc.m_nPageWidth = 500;
    doc.m_nPageHeight = 250;
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    doc.SetBackground(CDib::FromImage(picture));
    PageBitmaps bitmaps;
    bitmaps.Build(doc, 1.0);
    EXPECT_EQ(bitmaps.Page().pixel(10, 50), qRgb(255, 0, 0));
    EXPECT_EQ(bitmaps.Page().pixel(190, 50), qRgb(0, 0, 255));
    EXPECT_EQ(bitmaps.PageGrid().pixel(190, 51), qRgb(0, 0, 255));
    EXPECT_EQ(bitmaps.PageGrid().pixel(192, 48), kBlack);
}

} // namespace
