/*
 * Checks the drawing helpers by the records a Dc keeps of what was drawn, and the font fitting by
 * comparing it with simple reference searches. Most drawing and fitting tests measure text by a
 * fixed rule, so their numbers do not depend on installed fonts; the real-font tests compare two
 * searches on the same machine. RuleSize and StepDownFit predict fits under the fixed rule, while
 * HalvingFit is the reference for real fonts. The screen's measuring rule is a static setting
 * shared by the tests, so whoever turns it on has to turn it off. The last test covers
 * CWideString::Mid.
 */
#include "core/CWideString.h"
#include "core/DrawHelpers.h"
#include "core/Scaling.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>
#include <ostream>

using namespace Qt::StringLiterals;

// GoogleTest looks for PrintTo in the namespace of the printed type. These overloads therefore
// stand outside the unnamed namespace, and a failed comparison shows coordinates instead of raw
// bytes.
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

namespace {

// The printer page every test draws on: 360 x 180 dpi, text measured by the
// fixed rule (ASCII half the height wide, others the full height).
std::unique_ptr<Dc> DotMatrixPage()
{
    // 2880 dots at 360 dpi are 8 inches across, and 1980 at 180 dpi are 11 inches down. The two
    // resolutions differ, so a mix-up of the axes shows in the results.
    auto dc = std::make_unique<Dc>(360, 180, CSize(2880, 1980));
    dc->SetFixedTextMetrics(true);
    return dc;
}

// The screen measures by the fixed rule for the length of a test.
class FixedScreen {
public:
    // The setting is static. Putting it back in the destructor also covers a test that leaves
    // early through a failed ASSERT.
    FixedScreen() { Dc::SetFixedScreenMetrics(true); }
    ~FixedScreen() { Dc::SetFixedScreenMetrics(false); }
};

LOGFONT Font(int height)
{
    LOGFONT font;
    font.lfHeight = height;
    return font;
}

TEST(DrawHelpers, StarPointsSpanTheRectangle)
{
    struct Row {
        const char* name;
        CRect rect;
        std::vector<CPoint> points;
    };
    // The points run clockwise from the top tip, with tips and notches in turn. A coordinate is
    // cut after scaling: the right tip at 97 in a width of 100 lies at 195, not 194, in a width of
    // 200. In the negative square the first notch falls between -39 and -38 and becomes -38, where
    // rounding down would give -39.
    const Row rows[] = {
        {"square from the origin",
         {0, 0, 100, 100},
         {{50, 0}, {61, 34}, {97, 34}, {68, 55}, {79, 90}, {50, 69}, {20, 90}, {31, 55}, {2, 34}, {38, 34}}},
        {"negative coordinates are cut toward zero",
         {-100, -100, 0, 0},
         {{-50, -100}, {-38, -65}, {-2, -65}, {-31, -44}, {-20, -9}, {-50, -30}, {-79, -9}, {-68, -44}, {-97, -65},
          {-61, -65}}},
        {"wide rectangle stretches x only",
         {0, 0, 200, 100},
         {{100, 0}, {122, 34}, {195, 34}, {136, 55}, {158, 90}, {100, 69}, {41, 90}, {63, 55}, {4, 34}, {77, 34}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto page = DotMatrixPage();
        Dc& dc = *page;
        DrawStar(dc, row.rect.left, row.rect.top, row.rect.right, row.rect.bottom, RGB(255, 0, 0), RGB(0, 0, 255));
        // The whole star is one polygon; the test stops here if there is another number of
        // records, before the first is read.
        ASSERT_EQ(dc.Records().size(), 1u);
        EXPECT_EQ(dc.Records()[0].kind, DcOp::Polygon);
        EXPECT_EQ(dc.Records()[0].points, row.points);
    }
}

TEST(DrawHelpers, StarAndDottedRectPutThePenAndBrushBack)
{
    const auto page = DotMatrixPage();
    Dc& dc = *page;
    // Neither the pen nor the brush is a plain default, so a helper that merely reset the Dc would
    // not pass for one that puts the old ones back.
    const DcPen pen{PS_DASH, 1, RGB(1, 2, 3)};
    const DcBrush brush = DcBrush::Hatched(HS_CROSS, RGB(4, 5, 6));
    dc.SelectPen(pen);
    dc.SelectBrush(brush);

    DrawStar(dc, 0, 0, 10, 10, RGB(255, 0, 0), RGB(0, 0, 255));
    DrawDottedRect(dc, 5, 6, 7, 8);

    ASSERT_EQ(dc.Records().size(), 2u);
    const DcRecord& star = dc.Records()[0];
    EXPECT_EQ(star.pen, (DcPen{PS_SOLID, 1, RGB(255, 0, 0)}));
    EXPECT_EQ(star.brush, DcBrush::Solid(RGB(0, 0, 255)));
    const DcRecord& frame = dc.Records()[1];
    EXPECT_EQ(frame.kind, DcOp::Rectangle);
    // The four numbers are edges, not a position and a size: the rectangle is 2 by 2.
    EXPECT_EQ(frame.rect, CRect(5, 6, 7, 8));
    EXPECT_EQ(frame.pen, (DcPen{PS_DOT, 1, RGB(0, 0, 0)}));
    // A null brush leaves the inside unpainted, so the frame does not cover what was drawn before
    // it.
    EXPECT_EQ(frame.brush.style, BS_NULL);
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);
}

TEST(DrawHelpers, SpacedTextPutsOneCharacterInEachSlot)
{
    struct Row {
        const char* name;
        QString text;
        int right;
        std::vector<CRect> slots;
        QStringList characters;
    };
    // Slots share their edges and the last one ends at the right edge, so no units are lost to
    // division. Three characters in 100 give edges at 33, 66 and 100, and two in 101 give 50 and
    // 101.
    const Row rows[] = {
        {"two characters in 0 to 101", "ab", 101, {{0, 0, 50, 30}, {50, 0, 101, 30}}, {"a", "b"}},
        {"Chinese characters count one each", u"壹贰叁"_s, 100, {{0, 0, 33, 30}, {33, 0, 66, 30}, {66, 0, 100, 30}},
         {u"壹"_s, u"贰"_s, u"叁"_s}},
        {"a character outside the basic plane is one slot", u"\U00020000a"_s, 100, {{0, 0, 50, 30}, {50, 0, 100, 30}},
         {u"\U00020000"_s, "a"}},
        {"an ampersand is a character of its own", "1&2", 90, {{0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}},
         {"1", "&", "2"}},
        {"empty text draws nothing", "", 100, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto page = DotMatrixPage();
        Dc& dc = *page;
        DrawSpacedText(dc, 0, 0, row.right, 30, row.text);
        const auto& records = dc.Records();
        // The count has to match before the loop indexes the expected slots and characters by
        // record number.
        ASSERT_EQ(records.size(), row.slots.size());
        for (size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k].kind, DcOp::DrawText);
            EXPECT_EQ(records[k].rect, row.slots[k]);
            EXPECT_EQ(records[k].text, row.characters[qsizetype(k)]);
            // DT_NOPREFIX makes an ampersand print as itself; otherwise DrawText would take it as
            // the mark for an underlined letter.
            EXPECT_EQ(records[k].flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            ASSERT_EQ(records[k].lines.size(), 1u);
            EXPECT_EQ(records[k].lines[0].text, row.characters[qsizetype(k)]);
        }
    }
}

TEST(DrawHelpers, TextSizeOnTheScreenScalesTheHeightByFourTenths)
{
    const FixedScreen fixed;
    struct Row {
        const char* name;
        int height;
        QString text;
        CSize expected;
    };
    // Height 50 x 0.4 is 20 units, so \"ab中\" is 10 + 10 + 20 = 40 wide. At height 3 the text is 1
    // unit tall and \"a\" is 1 / 2 = 0 wide. The sign of the height makes no difference to the
    // size.
    const Row rows[] = {
        {"-50 measures at -20", -50, u"ab中"_s, {40, 20}},
        {"positive heights alike", 50, u"ab中"_s, {40, 20}},
        {"1.2 is cut to 1", 3, "a", {0, 1}},
        {"height 0 measures nothing", 0, u"ab中"_s, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetTextSize(Font(row.height), row.text), row.expected);
    }
    EXPECT_EQ(Dc::ScreenDc().GetCurrentFont(), LOGFONT());   // the screen's font is put back
}

TEST(DrawHelpers, PrintTextSizeUsesTheVerticalResolution)
{
    const auto page = DotMatrixPage();
    Dc& dc = *page;
    // 100 x 180 x 0.003937 = 70.866, cut to 70.
    EXPECT_EQ(GetPrintTextSize(dc, Font(-100), u"ab中"_s), CSize(35 + 35 + 70, 70));
    // Height 0 gives an empty size and not that of a default font, which lets a fitting search end
    // at 0.
    EXPECT_EQ(GetPrintTextSize(dc, Font(0), u"ab中"_s), CSize(0, 0));
    EXPECT_EQ(dc.GetCurrentFont(), LOGFONT());
}

TEST(DrawHelpers, FitFontToScreenBoxShrinksUntilTheTextFits)
{
    const FixedScreen fixed;
    struct Row {
        const char* name;
        int height;
        CRect box;
        QString text;
        int expected;
    };
    // The width row: -52 x 0.4 = -20.8 makes the character 20 wide, which fits, while -53 gives
    // 21. The search moves toward 0 and keeps the sign. No height fits a box of negative size, so
    // 0 is where it ends.
    const Row rows[] = {
        // -77 x 0.4 = -30.8: 30 tall, "ab" 30 wide; -78 gives 31.
        {"negative height grows to fit", -100, {0, 0, 30, 30}, "ab", -77},
        {"positive height shrinks to fit", 100, {0, 0, 30, 30}, "ab", 77},
        {"the width decides", -100, {0, 0, 20, 100}, u"中"_s, -52},
        {"a fitting text keeps its height", -100, {0, 0, 400, 400}, "ab", -100},
        {"a box of negative size ends at height 0", -100, {0, 0, -10, -10}, "ab", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LOGFONT font = Font(row.height);
        FitFontToScreenBox(font, row.box.left, row.box.top, row.box.right, row.box.bottom, row.text);
        EXPECT_EQ(font.lfHeight, row.expected);
    }
}

TEST(DrawHelpers, FitFontToBoxScalesTheBoxToTheDevice)
{
    struct Row {
        const char* name;
        int height;
        CRect box;
        int expected;
    };
    // 100 x 1.77165 = 177.2 and 40 x 1.77165 = 70.9, rounded to 177 and 71. At -101 \"ab\" is 70
    // wide, so the height decides. The box is rounded but the font height is cut.
    const Row rows[] = {
        // The box (0, 0, 100, 40) becomes (0, 0, 177, 71); -101 gives a height
        // of 71 (71.57), -102 one of 72.
        {"shrinks to the scaled box", -200, {0, 0, 100, 40}, -101},
        {"a fitting text keeps its height", -50, {0, 0, 100, 40}, -50},
        {"a box of negative size ends at height 0", 40, {10, 10, 0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto page = DotMatrixPage();
        Dc& dc = *page;
        LOGFONT font = Font(row.height);
        FitFontToBox(dc, font, row.box.left, row.box.top, row.box.right, row.box.bottom, "ab");
        EXPECT_EQ(font.lfHeight, row.expected);
    }
}

namespace {

// The fixed rule's size of text at a font height in device units; a height
// that comes to 0 units is measured at the default size (12 points).
CSize RuleSize(int deviceHeight, int dpiY, const QString& text)
{
    // Adding 36 before dividing by 72 rounds to the nearest unit. The default comes to 16 units at
    // 96 dpi and 30 at 180 dpi.
    const int h = deviceHeight != 0 ? std::abs(deviceHeight) : (12 * dpiY + 36) / 72;
    int width = 0;
    // Counts UTF-16 units, so a character outside the basic plane would count twice; the texts of
    // FitCases have none.
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? h / 2 : h;
    return CSize(width, h);
}

// The fitting loop as it was: one unit toward 0 per step, measuring at each,
// until the text fits the box or the height is 0.
int StepDownFit(int height, int width, int boxHeight, const std::function<CSize(int)>& measure)
{
    for (;;) {
        // Template height 0 is taken as an empty size here, before RuleSize could replace it with
        // the default size. This differs from a small height that merely comes to 0 device units.
        const CSize size = height == 0 ? CSize(0, 0) : measure(height);
        if ((size.cx <= width && size.cy <= boxHeight) || height == 0)
            return height;
        // Moves toward 0 from either side, so the loop ends at 0 at the latest, even for a box of
        // negative size.
        height += height > 0 ? -1 : 1;
    }
}

struct FitCase {
    int height;
    CRect box;
    QString text;
};

std::vector<FitCase> FitCases()
{
    // Covers both signs, 0, and the heights on either side of 16, where the search changes from
    // halving to single steps. With 9 boxes and 4 texts the 19 heights make 684 cases.
    const int heights[] = {-3000, -401, -100, -41, -17, -16, -9, -3, -2, -1, 0, 1, 2, 5, 16, 17, 77, 250, 4999};
    const CRect boxes[] = {{0, 0, 30, 30}, {0, 0, 20, 100}, {0, 0, 400, 400}, {0, 0, 5, 5}, {0, 0, 1, 1},
                           {0, 0, 0, 0}, {10, 10, 0, 0}, {0, 0, 1000, 3}, {0, 0, 7, 1000}};
    const QString texts[] = {"ab", u"中"_s, u"ab中国"_s, QString()};
    std::vector<FitCase> cases;
    for (int height : heights)
        for (const CRect& box : boxes)
            for (const QString& text : texts)
                cases.push_back({height, box, text});
    return cases;
}

} // namespace

TEST(DrawHelpers, FittingOnTheScreenComesWhereTheOneStepLoopCame)
{
    const FixedScreen fixed;
    for (const FitCase& c : FitCases()) {
        SCOPED_TRACE(testing::Message() << c.height << " in " << c.box.Width() << " x " << c.box.Height() << " \""
                                        << c.text.toStdString() << "\"");
        // The screen shows 0.4 unit per template unit, cut toward zero.
        const int expected = StepDownFit(c.height, c.box.Width(), c.box.Height(),
                                         [&](int h) { return RuleSize(int(h * 0.4), 96, c.text); });
        LOGFONT font = Font(c.height);
        FitFontToScreenBox(font, c.box.left, c.box.top, c.box.right, c.box.bottom, c.text);
        EXPECT_EQ(font.lfHeight, expected);
    }
}

TEST(DrawHelpers, FittingOnAPrinterComesWhereTheOneStepLoopCame)
{
    const auto page = DotMatrixPage();
    // Screen boxes go to the 180-dpi rows by 2.5 x 180 x 0.003937, rounded.
    const double factor = 2.5 * 180 * 0.003937;
    for (const FitCase& c : FitCases()) {
        SCOPED_TRACE(testing::Message() << c.height << " in " << c.box.Width() << " x " << c.box.Height() << " \""
                                        << c.text.toStdString() << "\"");
        // The edges are rounded first and subtracted afterwards, as the box itself is placed. The
        // box from 10 to 0 becomes 18 to 0, a width of -18, which no text fits.
        const auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
        // Height 1 x 0.70866 is cut to 0 and measures at the default 30 units, while height 2
        // gives 1 unit, so small heights are just as uneven here as on the screen.
        const int expected = StepDownFit(c.height, scaled(c.box.right) - scaled(c.box.left),
                                         scaled(c.box.bottom) - scaled(c.box.top),
                                         [&](int h) { return RuleSize(int(h * 180 * 0.003937), 180, c.text); });
        LOGFONT font = Font(c.height);
        FitFontToBox(*page, font, c.box.left, c.box.top, c.box.right, c.box.bottom, c.text);
        EXPECT_EQ(font.lfHeight, expected);
    }
}

TEST(DrawHelpers, ShrinkingAHugeHeightTakesFewMeasurements)
{
    struct Row {
        const char* name;
        int height;
        int floor;
        int fitsUpTo;   // magnitudes up to this fit
        int expected;
    };
    // INT_MIN has no positive counterpart in int, so a search that negated it there would
    // overflow. In the last two rows no nonzero height fits, and the result is the floor, with the
    // sign of the starting height.
    const Row rows[] = {
        {"INT_MAX to 1000", std::numeric_limits<int>::max(), 0, 1000, 1000},
        {"INT_MIN to -1000", std::numeric_limits<int>::min(), 0, 1000, -1000},
        {"nothing fits: the floor", 2000000000, 9, 0, 9},
        {"nothing fits without a floor: 0", -2000000000, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int measurements = 0;
        // The box is 0 by 0 and the measurement is made up: width 0 up to the limit, width 1 above
        // it. The magnitude is taken in long long because std::abs of INT_MIN does not fit an int.
        const int fitted = FitFontHeight(row.height, row.floor, 0, 0, [&](int h) {
            ++measurements;
            return CSize(std::abs(static_cast<long long>(h)) <= row.fitsUpTo ? 0 : 1, 0);
        });
        EXPECT_EQ(fitted, row.expected);
        // Growing steps and halvings across the int range, then one by one below 17.
        EXPECT_LE(measurements, 1 + 32 + kSteppedFitHeights);
    }
}

namespace {

// The fitting loop the windows, the screen and the printer used before the
// first guess came from one measured size: the height itself when the text
// fits there, else halving in on the largest magnitude above 16 (and above
// floor) that fits, else one unit at a time from 16 down to floor.
int HalvingFit(int height, int floor, const std::function<bool(int)>& fits)
{
    // A height that fits is returned as it is, even if it lies under the floor.
    if (fits(height))
        return height;
    if (height == 0)
        return floor == 0 ? 0 : 1;
    const int sign = height > 0 ? 1 : -1;
    // One less than the height, which has just been found too large: -100 starts the search at 99.
    // The arithmetic is in long long so that INT_MIN works too.
    const long long first = std::abs(static_cast<long long>(height)) - 1;
    // Nothing is left to search between the next height and the floor, so that height is returned
    // unmeasured: 10 with a floor of 9 gives 9.
    if (first <= floor)
        return sign * int(first);
    const long long bottom = std::max<long long>(floor, 16);
    long long low = bottom;
    long long high = first;
    while (low < high) {
        // Rounds up, so that low = mid moves forward when the two are neighbours: with 16 and 17
        // the middle is 17. Rounding down would give 16 again and the loop would not end. Low is
        // either a height that fitted or the untested bottom.
        const long long mid = low + (high - low + 1) / 2;
        if (fits(sign * int(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    // Above the bottom, low was measured and fits. If the floor itself is the bottom, it is
    // returned without measuring, as there is nothing smaller to try.
    if (low > bottom || bottom == floor)
        return sign * int(low);
    // The start is the smaller of the two, since a small height may lie under 16 already: height
    // 12 begins at 11. The floor is not measured but returned after the loop.
    for (long long m = std::min(bottom, first); m > floor; --m)
        if (fits(sign * int(m)))
            return sign * int(m);
    return sign * floor;
}

// The same as FitCase with a font face added, because real fonts differ in width at the same
// height.
struct RealFitCase {
    QString face;
    int height;
    CRect box;   // screen units
    QString text;
};

// Faces the templates name (which the system stands in for) and one it has,
// heights from the stored bound down, boxes from a dot to a page.
std::vector<RealFitCase> RealFitCases()
{
    // Two of the names may be replaced by the system's substitute, so the fits are also tried on
    // fonts whose real face is not the one asked for.
    const QString faces[] = {u"宋体"_s, u"黑体"_s, u"Noto Serif CJK SC"_s};
    const int heights[] = {-5000, -1234, -301, -40, -17, 12, 17, 18, 45, 99, 300, 777, 2000, 5000};
    const CRect boxes[] = {{0, 0, 1, 1},     {0, 0, 30, 12},  {10, 10, 130, 26}, {0, 0, 200, 40},
                           {0, 0, 5, 300},   {0, 0, 800, 20}, {0, 0, 2000, 800}};
    const QString texts[] = {u"12345.67"_s, u"北京远景贸易有限公司"_s, u"Account 6222 0210 0100 1234 567"_s,
                             QString()};
    // 3 faces, 14 heights, 7 boxes and 4 texts make 1176 cases. The screen test runs them for two
    // floors and the printer test once.
    std::vector<RealFitCase> cases;
    for (const QString& face : faces)
        for (int height : heights)
            for (const CRect& box : boxes)
                for (const QString& text : texts)
                    cases.push_back({face, height, box, text});
    return cases;
}

LOGFONT FaceFont(const QString& face, int height)
{
    LOGFONT font;
    font.lfFaceName = face;
    font.lfHeight = height;
    return font;
}

} // namespace

// The windows' floors (none, and the in-place windows' 9) on the screen's real
// fonts: a fit guessed from one size must come where the halving loop came, or
// what the user sees and prints would change.
TEST(DrawHelpers, FittingRealFontsComesWhereTheHalvingLoopCame)
{
    // Fonts made (distinct screen heights measured), over all fits.
    size_t fontsMade = 0;
    size_t halvingFontsMade = 0;
    for (const RealFitCase& c : RealFitCases()) {
        for (int floor : {0, 9}) {
            SCOPED_TRACE(testing::Message() << c.face.toStdString() << " " << c.height << " floor " << floor << " in "
                                            << c.box.Width() << " x " << c.box.Height() << " \""
                                            << c.text.toStdString() << "\"");
            // Shared by both searches through the lambda below, which sets the height before
            // measuring, so nothing carries over from one search to the next.
            LOGFONT trial = FaceFont(c.face, c.height);
            const auto size = [&](int h) {
                trial.lfHeight = h;
                return GetTextSize(trial, c.text);
            };
            std::set<int> halvingFonts;
            std::set<int> fonts;
            const int expected = HalvingFit(c.height, floor, [&](int h) {
                // Counts screen heights after the cut and not template heights: 46 and 47 both
                // come to 18 units and need one font.
                halvingFonts.insert(int(h * kScreenUnitsPerTemplateUnit));
                const CSize s = size(h);
                return s.cx <= c.box.Width() && s.cy <= c.box.Height();
            });
            // Both searches see the same sizes, so a different result can come only from the way
            // the heights are chosen.
            const int fitted = FitFontHeight(c.height, floor, c.box.Width(), c.box.Height(), [&](int h) {
                fonts.insert(int(h * kScreenUnitsPerTemplateUnit));
                return size(h);
            });
            EXPECT_EQ(fitted, expected);
            fontsMade += fonts.size();
            halvingFontsMade += halvingFonts.size();
            // FitFontToScreenBox takes no floor, so it can be compared only with the search that
            // goes down to 0.
            if (floor == 0) {
                LOGFONT font = FaceFont(c.face, c.height);
                FitFontToScreenBox(font, c.box.left, c.box.top, c.box.right, c.box.bottom, c.text);
                EXPECT_EQ(font.lfHeight, expected);
            }
        }
    }
    // Each size measured makes a font: the guess saves most of them.
    EXPECT_LT(fontsMade * 2, halvingFontsMade);
}

// Fits are remembered; one must not stand for a fit of another text, box,
// floor or measuring rule.
TEST(DrawHelpers, ARememberedFitAnswersOnlyTheSameQuestion)
{
    struct Row {
        const char* name;
        int floor;
        CRect box;
        QString text;
        bool fixedRule;
    };
    // Rows differ from the second one in one point each, so an answer kept under too small a key
    // would turn up in the wrong row. By the fixed rule ten characters in a width of 120 may be 12
    // units each: height 32 gives 12.8, cut to 12, and 33 gives 13, which is too wide.
    const Row rows[] = {
        {"real fonts", 0, {0, 0, 120, 16}, u"北京远景贸易有限公司"_s, false},
        {"the fixed rule", 0, {0, 0, 120, 16}, u"北京远景贸易有限公司"_s, true},
        {"a floor", 30, {0, 0, 120, 16}, u"北京远景贸易有限公司"_s, true},
        {"a wider box", 0, {0, 0, 240, 16}, u"北京远景贸易有限公司"_s, true},
        {"a taller box", 0, {0, 0, 120, 30}, u"北京远景贸易有限公司"_s, true},
        {"another text", 0, {0, 0, 120, 16}, u"货款"_s, true},
    };
    // The first pass fills the memory and the second asks again after the other questions have
    // come between.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", pass " << pass);
            // Set for each row, since the first one needs the real fonts. It has to come before
            // both searches, so that they measure by the same rule.
            Dc::SetFixedScreenMetrics(row.fixedRule);
            const LOGFONT font = FaceFont(u"宋体"_s, 300);
            LOGFONT trial = font;
            // Works out the answer anew from single measurements, so it does not rest on a
            // remembered fit.
            const int expected = HalvingFit(300, row.floor, [&](int h) {
                trial.lfHeight = h;
                const CSize s = GetTextSize(trial, row.text);
                return s.cx <= row.box.Width() && s.cy <= row.box.Height();
            });
            EXPECT_EQ(FitScreenFontHeight(font, 300, row.floor, row.box.Width(), row.box.Height(), row.text), expected);
            // Turned off by hand, as the rule changes within the loop. The checks are EXPECTs,
            // which do not leave the function, so this line is reached after a failed one too.
            Dc::SetFixedScreenMetrics(false);
        }
    }
}

// The same on a 24-pin printer's page (360 x 180 dpi) with its real fonts.
TEST(DrawHelpers, FittingRealFontsOnAPrinterComesWhereTheHalvingLoopCame)
{
    // Real fonts need a surface to measure on. The image is declared before the Dc that points to
    // it, and so outlives it.
    QImage page(2880, 1980, QImage::Format_RGB32);
    Dc dc(&page, 360, 180);
    const double factor = 2.5 * 180 * 0.003937;
    const auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
    for (const RealFitCase& c : RealFitCases()) {
        SCOPED_TRACE(testing::Message() << c.face.toStdString() << " " << c.height << " in " << c.box.Width() << " x "
                                        << c.box.Height() << " \"" << c.text.toStdString() << "\"");
        // Subtracting the rounded edges can differ from rounding the width: 10 and 130 become 18
        // and 230, which is 212, while 120 scaled at once would be 213. That one unit can change
        // the fitted height.
        const int width = scaled(c.box.right) - scaled(c.box.left);
        const int height = scaled(c.box.bottom) - scaled(c.box.top);
        LOGFONT trial = FaceFont(c.face, c.height);
        const int expected = HalvingFit(c.height, 0, [&](int h) {
            // The search hands over template heights; GetPrintTextSize turns them into device
            // units, so the result can be compared with lfHeight directly.
            trial.lfHeight = h;
            const CSize s = GetPrintTextSize(dc, trial, c.text);
            return s.cx <= width && s.cy <= height;
        });
        LOGFONT font = FaceFont(c.face, c.height);
        FitFontToBox(dc, font, c.box.left, c.box.top, c.box.right, c.box.bottom, c.text);
        EXPECT_EQ(font.lfHeight, expected);
    }
}

TEST(CWideString, MidClampsStartAndCount)
{
    const CWideString text(u"abcde"_s);
    struct Row {
        const char* name;
        int start;
        int count;
        QString expected;
    };
    // A negative start is raised to 0 without shortening the count: -2 with a count of 2 gives
    // \"ab\", not an empty text. The count is then cut to what is left, so 3 with a count of 10
    // gives \"de\".
    const Row rows[] = {
        {"count past the end is cut", 3, 10, "de"},
        {"negative start counts from 0", -2, 2, "ab"},
        {"negative count gives nothing", 1, -1, ""},
        {"start at the end gives nothing", 5, 1, ""},
        {"start past the end gives nothing", 7, 1, ""},
        {"the whole text", 0, 5, "abcde"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CWideString part = text.Mid(row.start, row.count);
        EXPECT_EQ(part.ToString(), row.expected);
        EXPECT_EQ(part.GetLength(), row.expected.size());
        // The part has a terminator of its own right after its last character, so its buffer can
        // be used as a C string.
        EXPECT_EQ(part.GetBuffer()[part.GetLength()], u'\0');
    }
    // Positions count characters and not bytes, so the second Chinese character is at 1.
    EXPECT_EQ(CWideString(u"壹贰叁"_s).Mid(1, 1).ToString(), u"贰"_s);
    EXPECT_EQ(CWideString(QString()).GetLength(), 0);
    // Even a null QString gives a buffer that can be read, holding just the terminator.
    EXPECT_EQ(CWideString(QString()).GetBuffer()[0], u'\0');
}

} // namespace
