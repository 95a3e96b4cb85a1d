// Where the static parts land on a printer: the template rectangle less the
// printer's offsets, in dots of the horizontal resolution across and of the
// vertical one down; and what they draw in the preview.

#include "TemplateFixtures.h"

#include "TempProgram.h"
#include "core/PrinterSettings.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

namespace {

const QString kPrinter = QStringLiteral("LQ24");
const QString kModel = QStringLiteral("Epson 24-Pin Series");

// A dot-matrix page of 360 x 180 dpi (or another resolution), text measured
// by the fixed rule.
std::unique_ptr<Dc> PrinterPage(int xdpi = 360, int ydpi = 180)
{
    auto dc = std::make_unique<Dc>(xdpi, ydpi, CSize(2880, 1980));
    dc->SetFixedTextMetrics(true);
    return dc;
}

std::unique_ptr<Dc> PreviewPage()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetFixedTextMetrics(true);
    return dc;
}

// The printer LQ24 set up in printer.ini, and the open bill printed on it.
class PartPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        SetPrinterModelLookup([](const QString& name) -> std::optional<QString> {
            if (name == kPrinter)
                return kModel;
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }
    void Configure(const QList<std::pair<QString, QString>>& keys, int feed, int pageWidth, int pageHeight)
    {
        Profile::DeleteSection(PrinterIniPath(), kModel);
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kModel, key, value));
        OpenBillPrintInfo bill;
        bill.pageWidth = pageWidth;
        bill.pageHeight = pageHeight;
        bill.feedDirection = feed;
        bill.printerName = kPrinter;
        SetOpenBillPrintInfoProvider([bill] { return bill; });
    }

    TempProgram program;
};

TEST_F(PartPrinting, PartsLandWhereTheFormulaPutsThem)
{
    struct Row {
        const char* name;
        QList<std::pair<QString, QString>> keys;
        int feed;
        int pageHeight;
        CRect label;
        CRect rect;
        CPoint lineFrom, lineTo;
    };
    const Row rows[] = {
        {"user-defined paper: offsets as stored (+15, +20)",
         {{"PAPER", "256"}, {"Box", "0"}, {"VERTLeftEdge", "1.5"}, {"VERTTopEdge", "2.0"}},
         OpenBillPrintInfo::kUpright, 1000,
         {403, 127, 1112, 198}, {120, 92, 829, 304}, {148, 269}, {1254, 269}},
        {"A4 against the left guide: offsets negated (-15, -20)",
         {{"PAPER", "9"}, {"Box", "1"}, {"VERTLeftEdge", "1.5"}, {"VERTTopEdge", "2.0"}},
         OpenBillPrintInfo::kUpright, 1000,
         {446, 155, 1155, 226}, {162, 120, 871, 333}, {191, 297}, {1296, 297}},
        {"A4 sideways, centred: shifted by half the height difference (-10, -105)",
         {{"PAPER", "9"}, {"Box", "0"}, {"HORZLeftEdge", "1.0"}, {"HORZTopEdge", "0.5"}},
         OpenBillPrintInfo::kSideways, 1900,
         {439, 216, 1148, 287}, {155, 180, 864, 393}, {184, 357}, {1289, 357}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Configure(row.keys, row.feed, 2000, row.pageHeight);

        CDesignLabel label;
        label.m_rcTemplate = CRect(300, 200, 800, 300);
        label.m_strText = "收款人";
        label.m_bPrint = 1;
        CDesignRect rect;
        rect.m_rcTemplate = CRect(100, 150, 600, 450);
        rect.m_nLineWidth = 2;
        rect.m_bPrint = 1;
        CDesignLine line;
        line.m_rcTemplate = CRect(120, 400, 900, 400);
        line.m_bPrint = 1;

        const auto dc = PrinterPage();
        EXPECT_EQ(label.Print(*dc), 1);
        EXPECT_EQ(rect.Print(*dc), 1);
        EXPECT_EQ(line.Print(*dc), 1);
        const auto& records = dc->Records();
        ASSERT_EQ(records.size(), 3u);

        EXPECT_EQ(records[0].kind, DcOp::DrawText);
        EXPECT_EQ(records[0].rect, row.label);
        EXPECT_EQ(records[0].text, "收款人");
        EXPECT_EQ(records[0].font.lfHeight, 25);   // 36 x 180 x 0.003937

        EXPECT_EQ(records[1].kind, DcOp::Rectangle);
        EXPECT_EQ(records[1].rect, row.rect);
        EXPECT_EQ(records[1].pen.width, 7);        // 2 x 2.5 x 360 x 0.003937
        EXPECT_EQ(records[1].brush.style, BS_NULL);

        EXPECT_EQ(records[2].kind, DcOp::Line);
        ASSERT_EQ(records[2].points.size(), 2u);
        EXPECT_EQ(records[2].points[0], row.lineFrom);
        EXPECT_EQ(records[2].points[1], row.lineTo);
        EXPECT_EQ(records[2].pen.width, 3);
    }
}

TEST_F(PartPrinting, APrintJobReadsTheOffsetsOnceAtItsStart)
{
    // User-defined paper: the offsets as stored, +15 across. The label's left
    // edge 300 lands at (300 - 15) x 360 x 0.003937 = 403 within the job,
    // though printer.ini changes under it; after the job the new offset (0)
    // gives 300 x 360 x 0.003937 = 425.
    Configure({{"PAPER", "256"}, {"Box", "0"}, {"VERTLeftEdge", "1.5"}, {"VERTTopEdge", "2.0"}},
              OpenBillPrintInfo::kUpright, 2000, 1000);
    CDesignLabel label;
    label.m_rcTemplate = CRect(300, 200, 800, 300);
    label.m_strText = "收款人";
    label.m_bPrint = 1;
    const auto dc = PrinterPage();
    {
        const PrintJobOffsets job;
        EXPECT_EQ(job.Offsets(), CPoint(15, 20));
        EXPECT_EQ(job.PrinterName(), kPrinter);
        label.Print(*dc);
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), kModel, "VERTLeftEdge", "0"));
        label.Print(*dc);
    }
    label.Print(*dc);
    const auto& records = dc->Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].rect.left, 403);
    EXPECT_EQ(records[1].rect.left, 403);
    EXPECT_EQ(records[2].rect.left, 425);
    EXPECT_EQ(PrintJobOffsets::Current(), nullptr);
}

TEST_F(PartPrinting, LabelFontAndFlagsOnThePrinter)
{
    Configure({{"PAPER", "256"}, {"Box", "0"}}, OpenBillPrintInfo::kUpright, 2000, 1000);
    struct Row {
        const char* name;
        int align;
        int ydpi;
        int fontHeight;
        unsigned flags;
    };
    const Row rows[] = {
        {"centred single line at 360 x 180", 12, 180, 25, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX},
        {"centred and wrapped at 360 x 360", 4, 360, 51, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX},
        {"unknown code: left", 3, 180, 25, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignLabel label;
        label.m_rcTemplate = CRect(0, 0, 500, 100);
        label.m_bPrint = 1;
        label.m_nAlign = row.align;
        const auto dc = PrinterPage(360, row.ydpi);
        label.Print(*dc);
        ASSERT_EQ(dc->Records().size(), 1u);
        EXPECT_EQ(dc->Records()[0].font.lfHeight, row.fontHeight);
        EXPECT_EQ(dc->Records()[0].flags, row.flags);
    }
}

TEST_F(PartPrinting, PartsNotMeantForPrintPrintNothing)
{
    Configure({{"PAPER", "256"}}, OpenBillPrintInfo::kUpright, 2000, 1000);
    TestBillView view;
    CDesignLabel label(CRect(10, 10, 50, 30));
    CDesignRect rect(CRect(10, 10, 50, 30));
    CDesignLine line(10, 10, 50, 10);
    CDesignSeal seal(CRect(10, 10, 50, 50));
    const auto dc = PrinterPage();
    EXPECT_EQ(label.Print(*dc), 0);
    EXPECT_EQ(rect.Print(*dc), 0);
    EXPECT_EQ(line.Print(*dc), 0);
    EXPECT_EQ(seal.Print(*dc), 0);
    EXPECT_TRUE(dc->Records().empty());
}

TEST_F(PartPrinting, TemplatePrintedInDesignModeUsesEachAxisOwnResolution)
{
    CDesignLabel label;
    label.m_rcTemplate = CRect(300, 200, 800, 300);
    const auto dc = PrinterPage();
    label.Draw(*dc);
    ASSERT_FALSE(dc->Records().empty());
    EXPECT_EQ(dc->Records()[0].kind, DcOp::Rectangle);
    // x at 360 dpi: 300 -> 425.2, 800 -> 1133.9; y at 180 dpi: 200 -> 141.7, 300 -> 212.6.
    EXPECT_EQ(dc->Records()[0].rect, CRect(425, 141, 1133, 212));
    EXPECT_EQ(dc->Records()[0].rop2, R2_COPYPEN);
    EXPECT_EQ(dc->Records().back().font.lfHeight, 51);
}

TEST_F(PartPrinting, PreviewDrawsTheStaticLookThenThePrintedTextInRed)
{
    CDesignLabel label;
    label.m_rcScreen = CRect(10, 20, 110, 40);
    label.m_strText = "A";
    label.m_bPrint = 1;
    const auto dc = PreviewPage();
    label.DrawPreview(*dc);
    label.Print(*dc);
    const auto& records = dc->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].textColor, RGB(0, 0, 0));
    EXPECT_EQ(records[1].textColor, RGB(255, 0, 0));
    for (const DcRecord& r : records) {
        EXPECT_EQ(r.rect, CRect(10, 20, 110, 40));
        EXPECT_EQ(r.font.lfHeight, 14);   // 36 x 0.4
    }
    EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));

    CDesignRect rect;
    rect.m_rcScreen = CRect(5, 5, 50, 50);
    rect.m_nLineWidth = 2;
    dc->ClearRecords();
    rect.DrawPreview(*dc);
    EXPECT_EQ(rect.Print(*dc), 0);
    ASSERT_EQ(dc->Records().size(), 1u);
    EXPECT_EQ(dc->Records()[0].rect, CRect(5, 5, 50, 50));
    EXPECT_EQ(dc->Records()[0].pen.width, 2);
}

} // namespace
