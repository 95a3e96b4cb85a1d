// Where the serial edit, the amount box and the edit part put their characters
// on paper, at dot-matrix, laser and inkjet resolutions with printer offsets
// of either sign: every expectation is worked out here from the placement
// rule (template position less the offsets, times the resolution of its own
// axis, cut toward zero) and the kinds' column rules, walked step by step.

#include "FillPartFixtures.h"

#include "model/CAmountGridEdit.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "model/SymbolGlyphs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kInchPerUnit = 0.003937;   // one 0.1 mm template unit
const QString kGuard = QString(QChar(0x2297));   // what the guard "U" of "Wingdings 2" shows

// A template length (0.1 mm) in dots of one axis, cut toward zero.
int Dots(double units, int dpi) { return int(std::trunc(units * dpi * kInchPerUnit)); }

// A printer offset stored in millimetres, in template units, cut toward zero.
int OffsetUnits(const char* mm) { return int(std::trunc(std::stod(mm) * 10.0)); }

struct Page {
    const char* name;
    int xdpi, ydpi;
    const char* leftMm;   // the printer's offsets as printer.ini keeps them
    const char* topMm;
};

void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }

class PrintPlacement : public testing::TestWithParam<Page> {
protected:
    void SetUp() override
    {
        const Page& page = GetParam();
        printer = std::make_unique<PrinterP>(page.leftMm, page.topMm);
        ox = OffsetUnits(page.leftMm);
        oy = OffsetUnits(page.topMm);
    }
    // A template rectangle where it lands on paper.
    CRect OnPaper(const CRect& t) const
    {
        const Page& page = GetParam();
        return CRect(Dots(t.left - ox, page.xdpi), Dots(t.top - oy, page.ydpi), Dots(t.right - ox, page.xdpi),
                     Dots(t.bottom - oy, page.ydpi));
    }
    std::unique_ptr<Dc> Paper() const { return PrinterPage(GetParam().xdpi, GetParam().ydpi); }

    TestBillView view;
    std::unique_ptr<PrinterP> printer;
    int ox = 0, oy = 0;
};

// The serial edit's columns over (L, T, R, B): w and the remainder by integer
// division; a counter t, 0 at first, steps up before each column while below
// the remainder; column k spans L + k w + t - 1 to L + (k + 1) w + t. Returns
// each column's character area, the left e dots of it.
std::vector<CRect> SerialCharacterAreas(const CRect& r, int n, int e)
{
    std::vector<CRect> areas;
    const int w = (r.right - r.left) / n;
    const int remainder = (r.right - r.left) % n;
    int t = 0;
    for (int k = 0; k < n; ++k) {
        if (t < remainder)
            ++t;
        const int left = r.left + k * w + t - 1;
        areas.emplace_back(left, r.top, left + e, r.bottom);
    }
    return areas;
}

std::vector<DcRecord> NonEmpty(const std::vector<DcRecord>& records)
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : records)
        if (!r.text.isEmpty())
            out.push_back(r);
    return out;
}

TEST_P(PrintPlacement, SerialEditColumns)
{
    const Page& page = GetParam();
    struct Row {
        const char* name;
        CRect stored;     // template units
        int mode;
        int highest;
        QString text;
        QStringList shown;   // from the highest place down; the guard as kGuard
    };
    const Row rows[] = {
        {"amount 4.5 over 万 to 分", {300, 200, 1003, 290}, kSerialAmount, 6, "4.5",
         {"", "", "", kGuard, "肆", "伍", "零"}},
        {"right left of left and bottom above top", {1003, 290, 300, 200}, kSerialAmount, 6, "4.5",
         {"", "", "", kGuard, "肆", "伍", "零"}},
        {"an upside-down rectangle only", {301, 400, 977, 320}, kSerialAmount, 4, "12",
         {kGuard, "壹", "贰", "零", "零"}},
        {"text columns keep an ampersand", {120, 80, 580, 150}, kSerialText, 3, "A&B", {"", "A", "&", "B"}},
        {"inverted text columns", {580, 150, 119, 80}, kSerialText, 11, "A&B",
         {"", "", "", "", "", "", "", "", "", "A", "&", "B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignSerialEdit part(CRect(0, 0, 200, 30));
        part.m_nMode = row.mode;
        part.m_nHighest = row.highest;
        part.m_nLowest = 0;
        part.m_nEditWidth = 37;
        part.m_lf.lfWidth = 15;
        part.RepositionChild();
        part.SetText(row.text);
        part.m_rcTemplate = row.stored;

        const auto dc = Paper();
        EXPECT_EQ(part.Print(*dc), 1);
        const int n = row.highest + 1;
        const std::vector<CRect> areas = SerialCharacterAreas(OnPaper(row.stored), n, Dots(37, page.xdpi));
        const std::vector<DcRecord> texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), size_t(n));
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            const DcRecord& r = texts[size_t(k)];
            EXPECT_EQ(r.rect, areas[size_t(k)]);
            EXPECT_EQ(r.text, row.shown[k]);
            EXPECT_EQ(r.font.lfHeight, Dots(40, page.ydpi));
            EXPECT_EQ(r.font.lfWidth, Dots(15, page.xdpi));
            EXPECT_EQ(r.flags & (DT_CENTER | DT_VCENTER | DT_SINGLELINE), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (!row.shown[k].isEmpty()) {
                // What lands on paper is the character itself, "&" included.
                ASSERT_EQ(r.lines.size(), 1u);
                EXPECT_EQ(r.lines[0].text, row.shown[k]);
            }
        }
    }
}

TEST_P(PrintPlacement, SerialEditForTheScreenOnlyPrintsNothing)
{
    CDesignSerialEdit part(CRect(0, 0, 200, 30));
    part.m_rcTemplate = CRect(300, 200, 800, 290);
    part.SetText("123.45");
    part.m_bPrint = 0;
    const auto paper = Paper();
    EXPECT_EQ(part.Print(*paper), 0);
    EXPECT_TRUE(paper->Records().empty());
    const auto preview = PreviewPage();
    EXPECT_EQ(part.Print(*preview), 0);
    EXPECT_TRUE(preview->Records().empty());

    part.m_bPrint = 1;
    const auto printed = Paper();
    EXPECT_EQ(part.Print(*printed), 1);
    EXPECT_EQ(NonEmpty(TextRecords(*printed)).size(), 4u) << "the guard and 壹 贰 叁 in 千 to 元";
}

// The amount box's slot of column k (1 at the left) of a box from L, W wide,
// with N columns: c = W / N, r = W mod N, e(k) = min(k, r); the slot spans
// L + c (k - 1) + e(k) - 1 to L + c k + e(k).
std::pair<int, int> AmountSlot(int left, int width, int n, int k)
{
    const int c = width / n;
    const int r = width % n;
    const int e = std::min(k, r);
    return {left + c * (k - 1) + e - 1, left + c * k + e};
}

TEST_P(PrintPlacement, AmountBoxDigitsStayInTheirColumns)
{
    const Page& page = GetParam();
    struct Row {
        const char* name;
        int fontHeight;   // template units
        bool header;
        QString amount;
        int highest, lowest;
    };
    const Row rows[] = {
        {"a face of 4 mm", 40, true, "1234.5", 9, 0},
        {"a face of 2 cm: digits wider than their columns", 200, false, "1234.5", 9, 0},
        {"a face of 3 cm over 万 to 元", 300, false, "86", 6, 2},
        {"a face of 2 cm with the header row", 200, true, "0.07", 9, 0},
    };
    const CRect stored(300, 200, 801, 700);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignCurrency part;
        part.m_rcTemplate = stored;
        part.m_lf.lfHeight = row.fontHeight;
        part.m_bHeader = row.header ? 1 : 0;
        part.m_nHighest = row.highest;
        part.m_nLowest = row.lowest;
        part.SetText(row.amount);

        const auto dc = Paper();
        EXPECT_EQ(part.Print(*dc), 1);

        const CRect box = OnPaper(stored);
        const int face = Dots(row.fontHeight, page.ydpi);
        // Below the header: the labels' line height and a gap of 1 mm.
        const int top = row.header ? box.top + std::min(face + Dots(10, page.ydpi), box.Height()) : box.top;
        const int n = row.highest - row.lowest + 1;
        // The digit text: the integer digits and two decimals, leading zeros gone.
        const int point = int(row.amount.indexOf('.'));
        QString digits = point < 0 ? row.amount + "00" : row.amount.left(point) + (row.amount.mid(point + 1) + "00").left(2);
        while (digits.startsWith('0'))
            digits.remove(0, 1);
        const int len = int(digits.size());

        struct Expected {
            QString text;
            CRect rect;
        };
        std::vector<Expected> expected;
        for (int p = row.lowest; p < len && p <= row.highest; ++p) {
            const auto [left, right] = AmountSlot(box.left, box.Width(), n, row.highest - p + 1);
            expected.push_back({QString(digits[len - 1 - p]), CRect(left, top, right, box.bottom)});
        }
        // The sign in the place above the digits, widened to the left when
        // wider than its slot (a full-width character is as wide as the face).
        auto [left, right] = AmountSlot(box.left, box.Width(), n, row.highest - len + 1);
        if (face > right - left)
            left = right - face;
        expected.push_back({QStringLiteral("￥"), CRect(left, top, right, box.bottom)});

        const std::vector<DcRecord> texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), expected.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(expected[i].text.toStdString());
            EXPECT_EQ(texts[i].text, expected[i].text);
            EXPECT_EQ(texts[i].rect, expected[i].rect);
            EXPECT_EQ(texts[i].font.lfHeight, face);
        }
    }
}

TEST_P(PrintPlacement, EditGuardPrintsAsTheGuardGlyph)
{
    const Page& page = GetParam();
    CDesignEdit part;
    part.m_rcTemplate = CRect(250, 120, 650, 260);
    part.m_rcScreen = CRect(100, 48, 260, 104);
    part.m_bNumeric = 0;
    part.m_bFitFont = 0;
    part.InputWindow()->setText("U");
    part.InputWindow()->FinishEditing();

    const auto dc = Paper();
    EXPECT_EQ(part.Print(*dc), 1);
    const std::vector<DcRecord> texts = TextRecords(*dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, kGuard);
    EXPECT_EQ(texts[0].font.lfFaceName, InstalledGlyph(kWingdings2Face, kGuardGlyph).face);
    // Left aligned and centred down the field: one full-width glyph as wide
    // and as high as the face.
    const CRect field = OnPaper(part.m_rcTemplate);
    const int face = Dots(40, page.ydpi);
    const int top = field.top + (field.Height() - face) / 2;
    EXPECT_EQ(texts[0].rect, CRect(field.left, top, field.left + face, top + face));

    // The serial edit draws its guard the same way.
    CDesignSerialEdit serial(CRect(0, 0, 200, 30));
    serial.m_nLowest = 0;
    serial.RepositionChild();
    serial.m_rcTemplate = part.m_rcTemplate;
    serial.SetText("4.5");
    const auto serialDc = Paper();
    serial.Print(*serialDc);
    const std::vector<DcRecord> serialTexts = NonEmpty(TextRecords(*serialDc));
    ASSERT_FALSE(serialTexts.empty());
    EXPECT_EQ(serialTexts[0].text, texts[0].text);
    EXPECT_EQ(serialTexts[0].font.lfFaceName, texts[0].font.lfFaceName);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintPlacement,
                         testing::Values(Page{"dot_matrix_180x180_offsets_1_5_and_2", 180, 180, "1.5", "2.0"},
                                         Page{"laser_300x300_negative_offsets", 300, 300, "-1.75", "-2.5"},
                                         Page{"dot_matrix_360x180_small_offsets", 360, 180, "0.25", "-0.75"},
                                         Page{"inkjet_600x600_no_offsets", 600, 600, "0", "0"}),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

} // namespace
