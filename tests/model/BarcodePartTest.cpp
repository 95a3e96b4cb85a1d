// The bar-code part: its defaults, which texts draw bars, black on paper and
// red in the preview, the design outline and the window, the property sheet's
// truncated positions, comparison and its archive record.

#include "PartArchiveBytes.h"
#include "TemplateFixtures.h"
#include "ZeroOffsetPrinter.h"

#include "TempProgram.h"
#include "controls/Barcodes.h"
#include "controls/CBarcodeWnd.h"
#include "model/CDesignBarCode.h"
#include "model/IPartSheets.h"

#include <gtest/gtest.h>

namespace {

// Paper has 360 dots across and 180 down, so mixing up the two axes would change every expected
// position. The preview page has 96 both ways. Recording is switched on before the page is handed
// out, because the tests read back what was drawn.
std::unique_ptr<Dc> Page(bool printing)
{
    auto dc = printing ? std::make_unique<Dc>(360, 180, CSize(2880, 1980))
                       : std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetRecording(true);
    return dc;
}

// The pointers refer to the page's own records, so the Dc must outlive the result, and further
// drawing on it may leave them dangling.
std::vector<const DcRecord*> Fills(const Dc& dc)
{
    std::vector<const DcRecord*> out;
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::FillSolidRect)
            out.push_back(&r);
    return out;
}

// The parts are not inserted into the view's document, yet Draw follows view.m_zoom, so the view
// has to be alive while a part draws.
class BarcodePart : public testing::Test {
protected:
    TempProgram program;
    TestBillView view;
};

TEST_F(BarcodePart, NewPartDefaults)
{
    CDesignBarCode part;
    EXPECT_EQ(part.m_strName, "BarCode0");
    EXPECT_EQ(part.m_nType, kKindBarCode);
    EXPECT_EQ(part.m_nBarKind, 0);
    EXPECT_EQ(part.GetText(), "1234567890");
    EXPECT_EQ(part.m_bRecord, 1);
    EXPECT_EQ(part.m_bPrint, 1);
}

// name becomes the suffix of the test's name, so it must be unique and hold no blanks. text is
// read as UTF-8.
struct BarsRow {
    const char* name;
    int kind;
    const char* text;
    bool bars;
};

class BarcodePartBars : public BarcodePart, public testing::WithParamInterface<BarsRow> {};

TEST_P(BarcodePartBars, DrawnForEveryTextItsKindEncodes)
{
    const BarsRow& row = GetParam();
    CDesignBarCode part(CRect(10, 10, 210, 70));
    part.m_nBarKind = row.kind;
    part.SetText(QString::fromUtf8(row.text));
    const auto dc = Page(false);
    EXPECT_EQ(part.Print(*dc), row.bars ? 1 : 0);
    // The white ground is a fill of its own, so a single fill does not count as bars; at least one
    // more is needed.
    EXPECT_EQ(Fills(*dc).size() > 1, row.bars);
}

// The default text does not fit every kind: switching a new part to UPC-E draws nothing until its
// text changes. Kind 12 stands for a number read from a stored template that no encoder takes; it
// has to print nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, BarcodePartBars,
    testing::Values(BarsRow{"EmptyText", kBarcodeCode39, "", false},
                    BarsRow{"ZeroInCode39", kBarcodeCode39, "0", true},
                    BarsRow{"LettersInCode39", kBarcodeCode39, "ABC", true},
                    BarsRow{"LeadingZerosInInterleaved25", kBarcodeInterleaved25, "0012", true},
                    BarsRow{"LettersInEan13", kBarcodeEan13, "ABC", false},
                    BarsRow{"DefaultTextInUpcE", kBarcodeUpcE, "1234567890", false},
                    BarsRow{"ChineseInPdf417", kBarcodePdf417, "收款人", true},
                    BarsRow{"StoredKindBeyondTheList", 12, "123", false}),
    [](const testing::TestParamInfo<BarsRow>& info) { return std::string(info.param.name); });

TEST_F(BarcodePart, RedInThePreviewBlackOnPaper)
{
    CDesignBarCode part(CRect(40, 40, 240, 100));   // template (100, 100, 600, 250)
    part.m_nBarKind = kBarcodeCode39;
    part.SetText("CHEQUE");
    const auto preview = Page(false);
    ASSERT_EQ(part.Print(*preview), 1);
    auto fills = Fills(*preview);
    EXPECT_EQ(fills[0]->rect, CRect(40, 40, 240, 100));
    EXPECT_EQ(fills[0]->bkColor, RGB(255, 255, 255));
    EXPECT_EQ(fills[1]->bkColor, RGB(255, 0, 0));

    // The far corner is scaled and cut like the near one: 600 x 360 x 0.003937 = 850.4 gives 850,
    // and 250 x 180 x 0.003937 = 177.2 gives 177.
    ZeroOffsetPrinter printer;
    const auto paper = Page(true);
    ASSERT_EQ(part.Print(*paper), 1);
    fills = Fills(*paper);
    EXPECT_EQ(fills[1]->bkColor, RGB(0, 0, 0));
    // 100 x 360 x 0.003937 = 141.7 across, 100 x 180 x 0.003937 = 70.9 down, cut.
    EXPECT_EQ(fills[0]->rect, CRect(141, 70, 850, 177));

    // With printing off, paper gets not even the white ground, which is why the record list must
    // be empty and not merely free of bars.
    part.m_bPrint = 0;
    const auto none = Page(true);
    EXPECT_EQ(part.Print(*none), 0);
    EXPECT_TRUE(none->Records().empty());
}

TEST_F(BarcodePart, DesignShowsTheBarsInsideAnUnfilledOutline)
{
    CDesignBarCode part(CRect(10, 10, 210, 70));
    part.m_nBarKind = kBarcodeCode39;
    part.SetText("ABC");
    // The zoom has to be set before Draw: the part's screen rectangle is doubled from (10, 10,
    // 210, 70) to (20, 20, 420, 140).
    view.m_zoom = 2.0;
    const auto dc = Page(false);
    part.Draw(*dc);
    const DcRecord* outline = nullptr;
    for (const DcRecord& r : dc->Records())
        if (r.kind == DcOp::Rectangle && !outline)
            outline = &r;
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->rect, CRect(20, 20, 420, 140));
    // A filled rectangle could cover the bars, so the outline must use the null brush.
    EXPECT_EQ(outline->brush.style, BS_NULL);
    EXPECT_GT(Fills(*dc).size(), 1u);

    CBarcodeWnd* window = part.BarcodeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetKind(), kBarcodeCode39);
    EXPECT_EQ(window->GetText(), "ABC");
    // QRect takes width and height, so 400 x 120 is the same area as the outline's corners. The
    // window follows the part's kind, text and place but stays hidden, since Draw puts the bars on
    // the page itself.
    EXPECT_EQ(window->geometry(), QRect(20, 20, 400, 120));
    EXPECT_FALSE(window->isVisible());
}

// Stands in for the property sheets by registering itself for as long as it lives. The destructor
// clears the registration, so no pointer to a dead object remains; two of these at once would
// replace each other.
class Sheets : public IPartSheets {
public:
    Sheets() { SetPartSheets(this); }
    ~Sheets() override { SetPartSheets(nullptr); }
    bool EditDate(DateProperties&) override { return false; }
    bool EditImage(ImageProperties&) override { return false; }
    bool EditBarcode(BarcodeProperties& v) override
    {
        // Copied before any change, so seen holds what the part offered, even when the sheet is
        // cancelled.
        seen = v;
        if (!confirm)
            return false;
        // Top and height are left as offered, so the test can tell that unedited sides keep their
        // place.
        v.left = 0;
        v.width = width;
        v.kind = kBarcodeMsi;
        v.tabNumber = 0;
        return true;
    }
    bool confirm = true;
    double width = 3.456;
    BarcodeProperties seen;
};

TEST_F(BarcodePart, SheetPositionsAreCutNotRounded)
{
    Sheets sheets;
    CDesignBarCode part(CRect(40, 40, 240, 100));
    // A cancelled sheet returns 2 and must leave the template rectangle alone. The sheet counts in
    // hundreds of template units: a width of 500 is shown as 5.0.
    sheets.confirm = false;
    EXPECT_EQ(part.EditProperties(), 2);
    EXPECT_EQ(part.m_rcTemplate, CRect(100, 100, 600, 250));
    EXPECT_DOUBLE_EQ(sheets.seen.width, 5.0);

    sheets.confirm = true;
    EXPECT_EQ(part.EditProperties(), 1);
    // 3.456 x 100 = 345.6 is cut to 345; rounding would give 346. The screen rectangle is then
    // derived from the template by 2.5: 345 / 2.5 = 138.
    EXPECT_EQ(part.m_rcTemplate, CRect(0, 100, 345, 250));
    EXPECT_EQ(part.m_rcScreen, CRect(0, 40, 138, 100));
    EXPECT_EQ(part.m_nBarKind, kBarcodeMsi);
    // Tab number 0 from the sheet ends up as tab order 1.
    EXPECT_EQ(part.m_nTabOrder, 1);

    // A width typed exactly keeps its last unit (2.51 x 100 is 250.999... in binary).
    sheets.width = 2.51;
    EXPECT_EQ(part.EditProperties(), 1);
    EXPECT_EQ(part.m_rcTemplate, CRect(0, 100, 251, 250));
}


TEST_F(BarcodePart, PartsDifferingOnlyInKindAreNotEqual)
{
    CDesignBarCode a(CRect(0, 0, 100, 40)), b(CRect(0, 0, 100, 40));
    // The names are made equal so that the kind is the only difference left. Further down the kind
    // is set back, which leaves the spare text as the only one.
    b.m_strName = a.m_strName;
    EXPECT_TRUE(a.IsEqual(&b, 0));
    b.m_nBarKind = kBarcodeEan8;
    EXPECT_FALSE(a.IsEqual(&b, 0));
    b.m_nBarKind = a.m_nBarKind;
    b.m_strBarSpare = "x";
    EXPECT_FALSE(a.IsEqual(&b, 0));
}

TEST_F(BarcodePart, ArchiveRecordFieldByField)
{
    // Screen units times 2.5 give the template rectangle in the header: 4, 8, 104, 48 become 10,
    // 20, 260, 120. The fields are given values other than the defaults, so a skipped or swapped
    // one shows up in the bytes.
    CDesignBarCode part(CRect(4, 8, 104, 48));
    part.m_nBarKind = kBarcodeJan;
    part.SetText("490123456789");
    part.m_bRecord = 0;
    part.m_strBarSpare = "备用";
    part.m_strDataLink = "Edit0";
    part.m_nTabOrder = 6;
    const QByteArray expected = PartBytes()
                                    .Header(0, 6, kKindBarCode, "BarCode0", CRect(10, 20, 260, 120), 1)
                                    .Str("490123456789").U32(kBarcodeJan).U32(0).Str("备用").Str("Edit0")
                                    .Get();
    const QByteArray written = WritePart(part);
    EXPECT_EQ(Hex(written), Hex(expected));
    CDesignBarCode read;
    ReadPart(read, written);
    EXPECT_TRUE(read.IsEqual(&part, 0));
    // Writing the part again also catches a field that was lost in reading but that IsEqual does
    // not compare.
    EXPECT_EQ(Hex(WritePart(read)), Hex(written));
}

} // namespace
