// The print setup, the template print and the template preview page on the
// tests' own print scheduler: real queues, real papers, a real job.
#include "CupsServer.h"
#include "PrintFixtures.h"
#include "printing/CTemplatePreviewPage.h"
#include "printing/PreviewRules.h"
#include "printing/PrintSetupModel.h"
#include "printing/TemplatePrint.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace {

const QString kDotMatrix = QString::fromLatin1(CupsServer::kDotMatrixQueue);
const QString kPostScript = QString::fromLatin1(CupsServer::kPostScriptQueue);

class TemplatePrintCups : public testing::Test {
protected:
    void SetUp() override
    {
        m_rights = AppState().m_nRights;
        AppState().m_nRights = kAllRights;
        m_doc.OnNewDocument();
        m_doc.GetFormDoc().m_nPageWidth = 2000;
        m_doc.GetFormDoc().m_nPageHeight = 1000;
        ProgramPrinter::Select(std::nullopt);
    }
    void TearDown() override
    {
        m_view.reset();
        ProgramPrinter::Select(std::nullopt);
        AppState().m_nRights = m_rights;
    }
    CChequeView& MakeView()
    {
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->OnInitialUpdate();
        m_view->m_nViewMode = kModeDesign;
        return *m_view;
    }

    TempProgram m_program;
    std::int16_t m_rights = 0;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
};

TEST_F(TemplatePrintCups, TheSetupListsTheQueuesAndTheirPapers)
{
    REQUIRE_CUPS(server);
    PrinterChoice choice;
    choice.printerName = kDotMatrix;
    ProgramPrinter::Select(choice);
    MessageLog messages;
    PrintSetupModel model;
    model.Open();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(model.Printers().contains(kDotMatrix));
    EXPECT_TRUE(model.Printers().contains(kPostScript));
    ASSERT_GE(model.PrinterIndex(), 0);
    EXPECT_EQ(model.Printers()[model.PrinterIndex()], kDotMatrix);
    EXPECT_EQ(model.DriverName(), QString::fromLatin1(CupsServer::kDotMatrixModel));
    // The queue's own default paper, at its size in 0.1 mm.
    const QPageSize paper = QPrinterInfo::printerInfo(kDotMatrix).defaultPageSize();
    ASSERT_GE(model.PaperIndex(), 0);
    EXPECT_EQ(model.Papers()[model.PaperIndex()].number, int(paper.id()));
    EXPECT_NEAR(model.m_nPaperWidth, paper.size(QPageSize::Millimeter).width() * 10, 1);
    EXPECT_NEAR(model.m_nPaperHeight, paper.size(QPageSize::Millimeter).height() * 10, 1);
}

TEST_F(TemplatePrintCups, ThePreviewPageIsTheQueuesPhysicalPage)
{
    REQUIRE_CUPS(server);
    PrinterChoice choice;
    choice.printerName = kDotMatrix;
    choice.paperNumber = int(QPageSize::A4);
    ProgramPrinter::Select(choice);
    MessageLog messages;
    CTemplatePreviewPage page(MakeView());
    EXPECT_TRUE(messages.Texts().isEmpty());
    // A4 is 210 x 297 mm; the dots of each axis back in 0.1 mm lose at most one unit.
    EXPECT_NEAR(page.GetPageSize().cx, 2100, 1);
    EXPECT_NEAR(page.GetPageSize().cy, 2970, 1);
    EXPECT_EQ(page.SizeAt100(), PreviewRules::PageAt100(page.GetPageSize()));
}

TEST_F(TemplatePrintCups, TheTemplateIsPrintedAsOneJob)
{
    REQUIRE_CUPS(server);
    ASSERT_TRUE(server->ClearOutput(kPostScript));
    PrinterChoice choice;
    choice.printerName = kPostScript;
    choice.paperNumber = int(QPageSize::A4);
    ASSERT_TRUE(TemplatePrint::PrintTemplateJob(MakeView(), choice));
    const QByteArray out = server->WaitForOutput(kPostScript);
    EXPECT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
}

} // namespace
