// The template printed in design mode, its page in the preview, and the
// design-mode "打印..." command with the print setup dialog.
#include "printing/TemplatePrint.h"

#include "PrintFixtures.h"
#include "core/Paths.h"
#include "platform/Dc.h"
#include "platform/Profile.h"
#include "printing/CPrintSetupCommands.h"
#include "printing/CPrintSetupDlg.h"
#include "printing/CTemplatePreviewPage.h"

#include <QPrinterInfo>
#include <QRadioButton>

namespace {

std::vector<CRect> Rectangles(const Dc& dc)
{
    std::vector<CRect> rects;
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::Rectangle)
            rects.push_back(r.rect);
    return rects;
}

class TemplatePrintTest : public PrintViewTest {
protected:
    void SetUp() override
    {
        PrintViewTest::SetUp();
        const QString ini = PrinterIniPath();
        for (const auto& [key, value] : {std::pair{kKeyVertLeftEdge, "2.5"}, std::pair{kKeyVertTopEdge, "1.5"},
                                         std::pair{kKeyHorzLeftEdge, "-3"}, std::pair{kKeyHorzTopEdge, "4"}})
            ASSERT_TRUE(Profile::WriteString(ini, kTestModel, key, QString::fromLatin1(value)));
    }
};

TEST_F(TemplatePrintTest, ThePageIsPlacedByEachAxisOwnResolution)
{
    // A 360 x 180 dot-matrix printer: 1.41732 dots per 0.1 mm across and
    // 0.70866 down. The page 2000 x 1000 is 2834.64 -> 2835 by 708.66 -> 709 dots.
    struct Row {
        const char* name;
        int orientation;
        double left;
        double top;
        CRect expected;
    };
    const Row rows[] = {
        // Upright: offsets 2.5 and 1.5 mm; origin (25 - 100, 15 - 100) = (-75, -85)
        // in 0.1 mm = (-106.299 -> -106, -60.236 -> -60) dots.
        {"Upright", PrinterChoice::kPortrait, 1.0, 1.0, CRect(106, 60, 106 + 2835, 60 + 709)},
        // Sideways: offsets -3 and 4 mm; origin (-30 - 50, 40 - 200) = (-80, -160)
        // = (-113.386 -> -113, -113.386 -> -113) dots.
        {"Sideways", PrinterChoice::kLandscape, 0.5, 2.0, CRect(113, 113, 113 + 2835, 113 + 709)},
    };
    CChequeView& view = MakeView(kModeDesign);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrinterChoice choice;
        choice.printerName = kTestQueue;
        choice.orientation = row.orientation;
        ProgramPrinter::Select(choice);
        view.m_dPrintLeftMargin = row.left;
        view.m_dPrintTopMargin = row.top;
        view.m_bPrintPageBorder = true;
        Dc dc(360, 180, CSize(3060, 1980));
        dc.SetRecording(true);
        TemplatePrint::PrintTemplate(view, dc);
        EXPECT_EQ(Rectangles(dc), std::vector<CRect>{row.expected});
    }
}

TEST_F(TemplatePrintTest, NothingIsPrintedOutsideDesignModeOrOnTheScreen)
{
    CChequeView& view = MakeView(kModeFill);
    Dc printer(360, 180, CSize(3060, 1980));
    printer.SetRecording(true);
    TemplatePrint::PrintTemplate(view, printer);
    EXPECT_TRUE(printer.Records().empty());
    view.m_nViewMode = kModeDesign;
    Dc screen(96, 96, CSize(800, 600), {}, false);
    screen.SetRecording(true);
    TemplatePrint::PrintTemplate(view, screen);
    EXPECT_TRUE(screen.Records().empty());
    // Without the border switch the page has no outline.
    view.m_bPrintPageBorder = false;
    TemplatePrint::PrintTemplate(view, printer);
    EXPECT_FALSE(printer.Records().empty());
    EXPECT_TRUE(Rectangles(printer).empty());
}

TEST_F(TemplatePrintTest, ThePreviewPlacesTheMarginsByEachAxisOwnResolution)
{
    CChequeView& view = MakeView(kModeDesign);
    MessageLog messages;
    CTemplatePreviewPage page(view);
    // No printer: the page is empty, and the user is told.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("请确认默认打印机连接正确！")});
    EXPECT_EQ(page.GetPageSize(), CSize(0, 0));
    view.m_dPrintLeftMargin = 1.5;
    view.m_dPrintTopMargin = 0.5;
    view.m_bPrintPageBorder = true;
    // A screen of 360 x 180: the margins are (-150, -50) in 0.1 mm =
    // (-212.598 -> -212, -35.433 -> -35) pixels; the outline is the template
    // at 0.4 pixel per 0.1 mm, 800 x 400.
    Dc dc(360, 180, CSize(3000, 1500), {}, false);
    dc.SetRecording(true);
    page.Draw(dc);
    EXPECT_EQ(Rectangles(dc), std::vector<CRect>{CRect(212, 35, 212 + 800, 35 + 400)});
}

TEST_F(TemplatePrintTest, ApplyingSelectsThePrinterWithoutPrinting)
{
    m_defaultQueue = kTestQueue;
    CChequeView& view = MakeView(kModeDesign);
    PrintLogKeeper log;
    ModalLog modal([](QDialog& d) {
        auto& dialog = dynamic_cast<CPrintSetupDlg&>(d);
        dialog.SidewaysRadio()->setChecked(true);
        dialog.OnApply(CPrintSetupDlg::kApply);
        return dialog.result();
    });
    CPrintSetupCommands::OnPrintBill(view);
    EXPECT_EQ(modal.Dialogs(), QStringList{QStringLiteral("CPrintSetupDlg")});
    const std::optional<PrinterChoice> printer = ProgramPrinter::Defaults();
    ASSERT_TRUE(printer.has_value());
    EXPECT_EQ(printer->printerName, kTestQueue);
    EXPECT_EQ(printer->orientation, PrinterChoice::kLandscape);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(TemplatePrintTest, PrintingTheTemplateKeepsTheProgramsPrinterAsChosen)
{
    m_defaultQueue = kTestQueue;
    // The template's own paper and feed are not the program printer's business.
    Form().m_nFeedDirection = 2;
    Form().m_nPageWidth = 2100;
    Form().m_nPageHeight = 930;
    CChequeView& view = MakeView(kModeDesign);
    std::optional<PrinterChoice> chosen;
    ModalLog modal([&chosen](QDialog& d) {
        auto& dialog = dynamic_cast<CPrintSetupDlg&>(d);
        dialog.OnApply(IDOK);
        chosen = dialog.Choice();
        return dialog.result();
    });
    // The queue is known to the settings; the job starts only where a print
    // scheduler has it too (another test of this run may have started one).
    const bool scheduled = !QPrinterInfo::printerInfo(kTestQueue).isNull();
    MessageLog messages;
    CPrintSetupCommands::OnPrintBill(view);
    EXPECT_EQ(messages.Texts(),
              scheduled ? QStringList{} : QStringList{QStringLiteral("找不到打印机，请确认打印机连接正确！")});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->paperNumber, 4);
    EXPECT_EQ(chosen->orientation, PrinterChoice::kPortrait);
    EXPECT_EQ(ProgramPrinter::Defaults(), chosen);
}

TEST_F(TemplatePrintTest, CancellingChangesNothing)
{
    m_defaultQueue = kTestQueue;
    CChequeView& view = MakeView(kModeDesign);
    ModalLog modal;
    CPrintSetupCommands::OnPrintBill(view);
    EXPECT_EQ(modal.Dialogs().size(), 1);
    // Still the system default's own settings: nothing was selected.
    EXPECT_EQ(ProgramPrinter::Defaults(), ProgramPrinter::DefaultsOf(kTestQueue));
    m_defaultQueue.clear();
    EXPECT_FALSE(ProgramPrinter::Defaults().has_value());
}

} // namespace
