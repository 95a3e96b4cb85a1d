// Where the texts of a bill land on the paper, read back from the print
// scheduler's output by outside tools (Ghostscript's ps2pdf, poppler's
// pdftotext), independently of our drawing code: each text at its template
// position less the printer's offsets, upright and sideways.
#include "printing/CBillPrinter.h"

#include "BillPrinterFixture.h"
#include "Interceptors.h"
#include "PrintedPages.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kToleranceMm = 0.2;

class PrintPosition : public BillPrinterTest {};

TEST_F(PrintPosition, EachTextLandsAtItsPlaceLessThePrinterOffsets)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    // Custom paper: the offsets act as stored, in millimetres.
    ConfigurePrinter(QString::fromLatin1(CupsServer::kPostScriptModel), 3.5, -2.0, 1.5, 4.0, 256);
    // Ghostscript's PostScript writer codes the first glyph of the job as a
    // blank, which text extraction then drops: a first part takes it.
    const TestPart first{"标记", CRect(1900, 20, 2000, 100), "#"};
    const QList<TestPart> parts = {
        {"收款人", CRect(300, 200, 1300, 300), "PAYEE"},
        {"用途", CRect(1200, 550, 1900, 650), "PURPOSE"},
        {"账号", CRect(80, 780, 900, 880), "12345678"},
    };
    struct Row {
        const char* name;
        int feed;
        double leftOffset;  // mm, of that feed in printer.ini
        double topOffset;
    };
    const Row rows[] = {{"Upright", 1, 3.5, -2.0}, {"Sideways", 2, 1.5, 4.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool sideways = row.feed == 2;
        MakeBill(queue, row.feed, QList<TestPart>{first} + parts);
        ASSERT_TRUE(server->ClearOutput(queue));
        MessageLog messages;
        ASSERT_EQ(CBillPrinter(*m_view).PrintDirect(true), 1) << messages.Texts().join('|').toStdString();
        const QByteArray out = server->WaitForOutput(queue);
        ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        QString error;
        const std::optional<QList<PrintedPage>> pages = ReadPrintedPages(out, &error);
        ASSERT_TRUE(pages) << error.toStdString();
        const PrintedPage* page = &pages->first();
        // The paper as it enters the printer: the bill's 210 x 93 mm upright,
        // 93 mm wide and 210 mm long sideways (sizes are kept in whole points).
        EXPECT_NEAR(page->width, sideways ? 93.0 : 210.0, 0.36);
        EXPECT_NEAR(page->height, sideways ? 210.0 : 93.0, 0.36);
        // How far each text's measured line lies from its top: a property of
        // the font, the same for every text of this bill.
        QList<double> fromTop;
        for (const TestPart& part : parts) {
            SCOPED_TRACE(part.text);
            const int length = int(std::strlen(part.text));
            // Millimetres on the bill: the template rectangle (0.1 mm) less
            // the offsets of the feed (millimetres taken x 10, cut to whole units).
            const double left = (part.rect.left - int(row.leftOffset * 10)) / 10.0;
            const double top = (part.rect.top - int(row.topOffset * 10)) / 10.0;
            const QString seen = DescribeWords(page->words);
            if (!sideways) {
                const PrintedWord* found = FindPrintedText(page->words, length, left, top, top + 5.0);
                ASSERT_NE(found, nullptr) << seen.toStdString();
                EXPECT_NEAR(found->xMin, left, kToleranceMm);
                fromTop << top - found->yMin;
            } else {
                // The bill is turned on the paper: a bill point (x, y) lands at
                // (y, paper length - x), and the turned text is read one glyph
                // at a time, each at its origin on the line.
                QList<PrintedWord> glyphs;
                for (const PrintedWord& w : page->words) {
                    if (w.xMin > top && w.xMin < top + 8.0 && w.yMin > page->height - part.rect.right / 10.0 &&
                        w.yMin < page->height - left + 1.0)
                        glyphs << w;
                }
                ASSERT_EQ(glyphs.size(), length) << seen.toStdString();
                double start = 0.0;
                for (const PrintedWord& g : glyphs) {
                    start = std::max(start, g.yMin);
                    EXPECT_NEAR(g.xMin, glyphs.first().xMin, kToleranceMm);
                }
                EXPECT_NEAR(page->height - start, left, kToleranceMm);
                fromTop << glyphs.first().xMin - top;
            }
        }
        for (double d : fromTop) {
            EXPECT_NEAR(d, fromTop.first(), kToleranceMm);
            EXPECT_GE(d, 0.0);
        }
        m_view.reset();
    }
}

} // namespace
