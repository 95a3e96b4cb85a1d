/*
 * Exercises the grid's HTML, text and Excel exports by writing into a temporary folder and looking
 * at the bytes or reading them back. BuildSheet supplies one sheet with the awkward contents:
 * markup characters, a tab, a line break and a merged range. Exports are called on the model
 * through GridExport, or on the control, where 1 means written, 0 means not, and LastFileError
 * holds the reason. The dialog test answers file dialogs through PickFile, so that no window waits
 * for a user.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include "Interceptors.h"

#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Cells are addressed as column, row, sheet. Row 0 and column 0 are the labels, so a sheet of 4 x
// 4 has 3 x 3 cells of data.
void BuildSheet(GridModel& m)
{
    m.SetRows(4, 0);
    m.SetCols(4, 0);
    m.SetCellText(1, 1, 0, QStringLiteral("收款人"));
    m.SetCellText(2, 1, 0, QStringLiteral("a<b & \"c\""));
    m.SetCellNumber(3, 1, 0, 12.5);
    m.SetCellText(1, 2, 0, QStringLiteral("tab\there"));
    m.SetCellText(2, 2, 0, QStringLiteral("two\nlines"));
    // The range is left, top, right, bottom: columns 1 to 2 of row 3, which the HTML shows as
    // colspan 2.
    m.MergeCells(Grid::Range{1, 3, 2, 3}, 0);
    m.SetCellText(1, 3, 0, QStringLiteral("合并"));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(GridExport, HtmlTableHoldsEscapedTextsAndSpans)
{
    GridModel m;
    BuildSheet(m);
    QTemporaryDir dir;
    CGridlet2000 grid;
    grid.Model().SwapContents(m);
    const QString path = dir.filePath("out.htm");
    ASSERT_EQ(grid.ExportHtmlFile(path), 1) << qPrintable(grid.LastFileError());
    const QString html = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>收款人</td><td>a&lt;b &amp; &quot;c&quot;</td><td>12.5</td></tr>")))
        << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td colspan=\"2\">合并</td><td></td></tr>"))) << qPrintable(html);
    EXPECT_FALSE(html.contains(QStringLiteral("<td>A</td>")));  // no label row
}

TEST(GridExport, TextFileOpensInExcelAndReadsBack)
{
    GridModel m;
    BuildSheet(m);
    const QByteArray bytes = GridExport::EncodeText(m, 0);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Row 2 has an empty third cell, so its line ends in a tab before the line break. Without the
    // quotes the inner tab and newline would split the cells.
    EXPECT_TRUE(bytes.contains("\"tab\there\"\t\"two\nlines\"\t\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ASSERT_TRUE(GridExport::ExportText(m, 0, path).ok);
    GridModel back;
    ASSERT_TRUE(GridImport::ImportText(path, GridImport::kSeparatorTab, QString(), back).ok);
    // The file holds texts as displayed, so the number 12.5 is compared by its display text.
    // Labels are skipped.
    for (int r = 1; r < m.Rows(0); ++r)
        for (int c = 1; c < m.Cols(0); ++c)
            EXPECT_EQ(back.CellText(c, r, 0), m.DisplayText(c, r, 0)) << c << "," << r;
}

TEST(GridExport, FailuresAreReported)
{
    GridModel m;
    BuildSheet(m);
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("no/such/folder/out");
    CGridlet2000 grid;
    EXPECT_EQ(grid.ExportExcelFile(missingFolder + ".xlsx"), 0);
    EXPECT_FALSE(grid.LastFileError().isEmpty());
    EXPECT_EQ(grid.ExportHtmlFile(missingFolder + ".htm"), 0);
    EXPECT_FALSE(GridExport::ExportText(m, 0, missingFolder + ".txt").ok);
    EXPECT_FALSE(GridExport::ExportText(m, 5, dir.filePath("x.txt")).ok);  // no such sheet
}

TEST(GridExport, FailedExcelExportKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.xlsx");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    GridModel m;
    m.SetRows(2, 0);
    m.SetCols(2, 0);
    m.SetCellText(1, 1, 0, QString(40000, u'x'));  // past a workbook cell's 32,767 characters
    EXPECT_FALSE(GridExport::ExportExcel(m, path).ok);
    EXPECT_EQ(ReadAll(path), "old");
    // Hidden files are listed too, so a temporary file left behind by the failed export would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"old.xlsx"}));
}

// A file dialog answered with a path, as the user would pick it.
std::function<int(QDialog&)> PickFile(const QString& path)
{
    // The path is captured by value because the returned function outlives the argument. A dialog
    // of another kind is cancelled.
    return [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(IDCANCEL);
        files->selectFile(path);
        return int(IDOK);
    };
}

TEST(GridExport, OwnDialogsWriteAndReadTheChosenFile)
{
    QTemporaryDir dir;
    CGridlet2000 grid;
    grid.SetRows(2, 0);
    grid.SetCols(2, 0);
    grid.SetCellText(1, 1, 0, QStringLiteral("甲"));
    {
        ModalLog modals(PickFile(dir.filePath("book")));
        EXPECT_EQ(grid.SaveAsExcelDlg(), 1) << qPrintable(grid.LastFileError());
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("book.xlsx")));  // the filter's ending is added
    {
        ModalLog modals(PickFile(dir.filePath("rows.txt")));
        EXPECT_EQ(grid.SaveAsTextDlg(), 1);
    }
    EXPECT_EQ(ReadAll(dir.filePath("rows.txt")), QByteArray("\xEF\xBB\xBF") + QStringLiteral("甲\r\n").toUtf8());
    {
        CGridlet2000 reader;
        ModalLog modals(PickFile(dir.filePath("book.xlsx")));
        EXPECT_EQ(reader.OpenExcelFileDlg(), 1);
        EXPECT_EQ(reader.GetCellText(1, 1, 0), QStringLiteral("甲"));
    }
    {
        ModalLog modals;  // cancelled
        // A cancel returns 0, the same value as the failed write below.
        EXPECT_EQ(grid.SaveAsExcelDlg(), 0);
    }
    {
        MessageLog messages;
        ModalLog modals(PickFile(dir.filePath("no/such/folder/book.xlsx")));
        EXPECT_EQ(grid.SaveAsExcelDlg(), 0);
        // The failure reaches the user as a single message with the text LastFileError keeps.
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().constFirst().text, grid.LastFileError());
    }
}

}  // namespace
