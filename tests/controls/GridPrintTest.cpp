/*
 * Prints grid sheets to PDF and reads the files back as text, so the checks see what reached the
 * paper rather than the printer calls. Some tests go through the CGridlet2000 control with its own
 * printer, others hand a GridModel, settings and a QPrinter straight to GridPrint. In both cases
 * the printer must be pointed at a file before the sheet is printed. Preview and dialog tests put
 * a ModalLog in place first, which answers the modal dialogs and records their class names.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridPrint.h"
#include "PdfText.h"

#include "Interceptors.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// pdftotext reads some glyphs of the Noto CJK faces back as radicals (页 as
// U+2EDA); the AR PL UMing face maps back to the characters printed.
const QString kReadableFace = QStringLiteral("AR PL UMing CN");

// Only sets up the printer. The file is opened when printing starts, so a bad path shows up as a
// failed PrintSheet and a cancelled print leaves no file.
void ToPdf(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// Each text is expanded for page 2 of 5, two different numbers, so swapping page and count would
// fail. A code that is not known, and a lone ampersand at the end, must come through unchanged.
TEST(GridPrint, ExpandsPageText)
{
    const struct {
        const char* name;
        QString text;
        QString expected;
    } rows[] = {
        {"page and count", QStringLiteral("第&P页 共&S页"), QStringLiteral("第2页 共5页")},
        {"lower case codes", QStringLiteral("&p/&s"), QStringLiteral("2/5")},
        {"doubled ampersand", QStringLiteral("A&&B"), QStringLiteral("A&B")},
        {"other codes kept", QStringLiteral("&X&"), QStringLiteral("&X&")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GridPrint::ExpandPageText(row.text, 2, 5), row.expected) << row.name;
}

TEST(GridPrint, SheetPrintsToPdfWithTitleAndPageText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    CGridlet2000 grid;
    grid.SetDefaultFont(grid.FindFontIndex(kReadableFace, 1), 10);
    // Row 0 and column 0 count towards the sizes, so four rows and three columns give cells up to
    // column 2, row 3.
    grid.SetRows(4, 0);
    grid.SetCols(3, 0);
    grid.SetCellText(1, 1, 0, QStringLiteral("收款人"));
    grid.SetCellText(2, 1, 0, QStringLiteral("金额"));
    grid.SetCellText(1, 2, 0, QStringLiteral("张三"));
    grid.SetCellNumber(2, 2, 0, 1234.5);
    grid.SetPrintMargins(100, 100, 200, 100);
    grid.SetPrintHeaderFooter(QStringLiteral("银行日记账"), QStringLiteral("制表人：王五"), QStringLiteral("第&P页 共&S页"));
    ToPdf(grid.Printer(), path);
    // A first argument of 0 prints without a dialog, and 1 is the success result.
    ASSERT_EQ(grid.PrintSheet(0, 0), 1) << qPrintable(grid.LastFileError());
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("第1页 共1页"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("银行日记账")));
    EXPECT_TRUE(text.contains(QStringLiteral("制表人：王五")));
    EXPECT_TRUE(text.contains(QStringLiteral("张三")));
    EXPECT_TRUE(text.contains(QStringLiteral("1234.5")));
    // The text holds one form feed for each page, so a single one means the sheet fitted on one
    // page.
    EXPECT_EQ(text.count(u'\f'), 1);
}

// Prints 200 rows and checks every page on its own, since a title or page number missing from a
// middle page would not show in the text as a whole.
TEST(GridPrint, LongSheetRunsOverPagesWithTitleRowsRepeated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.pdf");
    GridModel m;
    constexpr int kRows = 200;
    m.SetDefaultFont(m.FindFontIndex(kReadableFace, true), 10);
    // One more than kRows because row 0 is the label row, which leaves rows 1 to 200 for the title
    // and the data.
    m.SetRows(kRows + 1, 0);
    m.SetCols(2, 0);
    // Makes row 1 the one title row, the row expected again at the top of later pages.
    m.SetFixedRowsCols(0, 0, 1);
    m.SetCellText(1, 1, 0, QStringLiteral("标题行"));
    for (int r = 2; r <= kRows; ++r)
        m.SetCellText(1, r, 0, QStringLiteral("row%1").arg(r));
    GridPrintSettings settings;
    settings.pageText = QStringLiteral("第&P页 共&S页");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, path);
    ASSERT_TRUE(GridPrint::PrintSheet(m, 0, settings, printer).ok);
    const QStringList pages = PdfText(path).split(u'\f', Qt::SkipEmptyParts);
    // Without a second page the loop below would prove nothing about repeated titles.
    ASSERT_GT(pages.size(), 1);
    // The count comes from the PDF itself, so the printed total has to agree with the pages really
    // produced.
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(count))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("标题行"))) << p;
    }
    // The bottom row must be on the last page, which catches rows dropped at the end of the run.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("row%1").arg(kRows)));
}

TEST(GridPrint, FailuresAreReported)
{
    GridModel m;
    QPrinter printer(QPrinter::HighResolution);
    QTemporaryDir dir;
    ToPdf(printer, dir.filePath("x.pdf"));
    GridPrintSettings settings;
    EXPECT_FALSE(GridPrint::PrintSheet(m, 3, settings, printer).ok);  // no such sheet
    // A4 is 21 cm wide, so 15 cm on each side leaves no width to print in.
    settings.left = settings.right = 1500;                             // 30 cm of margins
    EXPECT_FALSE(GridPrint::PrintSheet(m, 0, settings, printer).ok);
    // Default settings are passed here, so the margins above cannot be the cause and the missing
    // folder alone must make the print fail.
    ToPdf(printer, dir.filePath("no/such/folder/x.pdf"));
    EXPECT_FALSE(GridPrint::PrintSheet(m, 0, GridPrintSettings{}, printer).ok);
}

// The preview dialog is inspected from inside the ModalLog handler, which runs during
// PrintPreview, so the page count is already stored when the call returns.
TEST(GridPrint, PreviewDrawsTheSheetsPages)
{
    CGridlet2000 grid;
    grid.SetRows(400, 0);
    grid.SetCols(2, 0);
    // The only text sits in the bottom row, so the sheet has content well past its first page.
    grid.SetCellText(1, 399, 0, QStringLiteral("last"));
    grid.SetPrintHeaderFooter(QString(), QString(), QStringLiteral("第&P页 共&S页"));
    int pages = 0;
    ModalLog modals([&pages](QDialog& dialog) {
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
            // The widget knows its page count only after the preview has been generated, so this
            // has to come before pageCount.
            widget->updatePreview();
            pages = widget->pageCount();
        }
        return int(IDCANCEL);
    });
    grid.PrintPreview(1, 0);
    EXPECT_EQ(modals.Dialogs(), QStringList({"QPrintPreviewDialog"}));
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(grid.LastFileError().isEmpty()) << qPrintable(grid.LastFileError());
}

TEST(GridPrint, DialogsRunModallyAndCancelPrintsNothing)
{
    ModalLog modals;  // every dialog cancelled
    QTemporaryDir dir;
    const QString path = dir.filePath("cancel.pdf");
    CGridlet2000 grid;
    // The printer has a valid target, so a missing file at the end can only come from the cancel.
    ToPdf(grid.Printer(), path);
    // A first argument of 1 asks through the print dialog, and cancelling it gives 0.
    EXPECT_EQ(grid.PrintSheet(1, 0), 0);
    grid.PrintPreview(1, 0);
    grid.PageSetupDlg();
    EXPECT_EQ(modals.Dialogs(), QStringList({"QPrintDialog", "QPrintPreviewDialog", "QPageSetupDialog"}));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
