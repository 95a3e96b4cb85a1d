// A user fills three rows of the sample cheque in batch mode, prints them as
// one job on the private print scheduler's PostScript queue, finds the three
// printed bills in the bill query window, voids one and exports the query to
// an Excel workbook, which reads back with the same rows. Positions on paper
// are read back by outside tools (Ghostscript's ps2pdf, poppler's pdftotext).

#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "PrintedPages.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "printing/CPrintRangeDlg.h"
#include "records/CBillQueryDlg.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

namespace {

// Where the sample cheque's stub prints the amount (存根金额), in millimetres.
constexpr double kStubLeft = 19.0, kStubTop = 54.0, kStubRight = 66.0, kStubBottom = 60.0;
constexpr double kToleranceMm = 0.3;

// The data rows of a grid's first sheet (the label row and column are no
// data): numbers as numbers, everything else as its text.
QList<QVariantList> Values(const CGridlet2000& grid)
{
    QList<QVariantList> rows;
    for (int r = 1; r < grid.GetRows(0); ++r) {
        QVariantList cells;
        for (int c = 1; c < grid.GetCols(0); ++c) {
            if (grid.GetCellValueKind(c, r, 0) == 2)
                cells << std::round(grid.GetCellNumber(c, r, 0) * 1e6) / 1e6;
            else
                cells << grid.GetCellText(c, r, 0);
        }
        // A workbook keeps no empty columns at the end of a row.
        while (!cells.isEmpty() && cells.last().toString().isEmpty())
            cells.removeLast();
        rows << cells;
    }
    return rows;
}

class BillQueryE2e : public MainWindowFixture {
protected:
    QPoint CellCenter(CGridlet2000& grid, int col, int row) const
    {
        GridView* view = grid.View();
        view->Refresh();
        return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
    }
    // A cell typed in as a user does: a click, a key that opens the editor,
    // the text (Chinese through the input method), Enter.
    void TypeCell(CGridlet2000& grid, int col, int row, const QString& text)
    {
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, col, row));
        ASSERT_EQ(grid.GetCurrentCol(), col);
        ASSERT_EQ(grid.GetCurrentRow(), row);
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(grid.View(), text.left(1));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(grid.View(), Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(editor, &commit);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QApplication::processEvents();
        ASSERT_EQ(grid.GetCellText(col, row, 0), text);
    }
    void ClickTool(CBillQueryDlg& dialog, int id)
    {
        QWidget* button = dialog.ToolBar()->widgetForAction(dialog.Action(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(BillQueryE2e, ThreeBatchRowsPrintedAsOneJobAreFoundVoidedAndExported)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
    ASSERT_TRUE(server->ClearOutput(queue));
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_EQ(GetTemplateName(theApp.Document()->GetPathName()), QStringLiteral("样张"))
        << theApp.Document()->GetPathName().toStdString();

    // Batch mode, by its tab.
    CModeTabCtrl* tabs = frame->ModeTab();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kModeBatch).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetChequeView()->GetViewMode() == kModeBatch; }));
    CGridlet2000* batch = GetChequeView()->BatchGrid();
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(batch));
    // The bill's batch document has a column per part.
    ASSERT_GT(batch->GetCols(0), 1);
    int payeeCol = 0, amountCol = 0;
    for (int c = 1; c < batch->GetCols(0); ++c) {
        if (batch->GetCellText(c, 0, 0) == QStringLiteral("收款人全称"))
            payeeCol = c;
        if (batch->GetCellText(c, 0, 0) == QStringLiteral("金额"))
            amountCol = c;
    }
    ASSERT_GT(payeeCol, 0);
    ASSERT_GT(amountCol, 0);
    const QStringList payees{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")};
    const QStringList amounts{QStringLiteral("1234.5"), QStringLiteral("2345.6"), QStringLiteral("3456.7")};
    // Room for three rows below the headings.
    if (batch->GetRows(0) < 4)
        batch->SetRows(4, 0);
    for (int i = 0; i < 3; ++i) {
        TypeCell(*batch, payeeCol, i + 1, payees[i]);
        TypeCell(*batch, amountCol, i + 1, amounts[i]);
    }

    // "打印..." of batch mode: the rows 1 to 3 as one job.
    {
        MessageLog messages(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            if (auto* range = dynamic_cast<CPrintRangeDlg*>(&d)) {
                range->m_nFirst = 1;
                range->m_nLast = 3;
                return int(QDialog::Accepted);
            }
            if (auto* overprint = dynamic_cast<COverprintDlg*>(&d)) {
                overprint->m_strPrinterName = queue;
                overprint->m_nFeed = 0;
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QAction* print = frame->MenuAction(Cmd::ID_PRINT_DIALOG);
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return print->isEnabled(); }));
        print->trigger();
        EXPECT_EQ(dialogs.Dialogs(), (QStringList{"CPrintRangeDlg", "COverprintDlg"})) << messages.Texts().join('|').toStdString();
    }
    const QByteArray out = server->WaitForOutput(queue);
    ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
    EXPECT_EQ(out.count("%%Page:"), 3);
    QString error;
    const auto pages = ReadPrintedPages(out, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    ASSERT_EQ(pages->size(), 3);
    // Each bill's amount on the stub ("￥" and the amount with two decimals),
    // where the stub's amount field starts. Extraction codes the glyphs anew:
    // a text is known by its length and place.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int length = 1 + int(QString::number(amounts[i].toDouble(), 'f', 2).size());
        const QList<PrintedWord>& words = pages->at(i).words;
        const PrintedWord* found = FindPrintedText(words, length, kStubLeft, kStubTop, kStubBottom);
        ASSERT_NE(found, nullptr) << DescribeWords(words).toStdString();
        EXPECT_NEAR(found->xMin, kStubLeft, kToleranceMm);
        EXPECT_LE(found->xMax, kStubRight);
    }

    // "票据查询": the three printed bills of this month.
    QTemporaryDir exportDir;
    const QString workbook = exportDir.filePath(QStringLiteral("票据查询.xlsx"));
    QList<QVariantList> shown;
    int voidedId = 0;
    int payeeShown = 0;
    MessageLog messages(IDOK);
    ModalLog windows([&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d)) {
            files->selectFile(workbook);
            return int(QDialog::Accepted);
        }
        auto* query = dynamic_cast<CBillQueryDlg*>(&d);
        if (!query)
            return int(QDialog::Rejected);
        query->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(query));
        CGridlet2000& grid = query->Grid();
        CBillQueryModel& m = query->Model();
        const int payee = m.HeadingColumn(QStringLiteral("收款人全称"));
        payeeShown = payee;
        const int amount = m.HeadingColumn(QStringLiteral("金额"));
        const int voided = m.HeadingColumn(QStringLiteral("已作废"));
        EXPECT_GT(payee, 0);
        EXPECT_GT(amount, 0);
        EXPECT_GT(voided, 0);
        std::vector<int> rows;
        for (int row = 1; row < grid.GetRows(0); ++row)
            if (m.RecordId(row) > 0)
                rows.push_back(row);
        EXPECT_EQ(rows.size(), 3u);
        if (rows.size() != 3)
            return int(QDialog::Rejected);
        QStringList found;
        for (int row : rows)
            found << grid.GetCellText(payee, row, 0) + ' ' + QString::number(grid.GetCellNumber(amount, row, 0), 'f', 2);
        found.sort();
        EXPECT_EQ(found, (QStringList{"丙公司 3456.70", "乙公司 2345.60", "甲公司 1234.50"}));

        // The second bill is voided: its row label, then "作废".
        const int row = rows[1];
        QHeaderView* labels = grid.View()->verticalHeader();
        grid.View()->Refresh();
        const int section = grid.View()->TableModel()->IndexOf(1, row).row();
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {},
                          QPoint(labels->width() / 2,
                                 labels->sectionViewportPosition(section) + labels->sectionSize(section) / 2));
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        grid.GetSelectedRange(&c1, &r1, &c2, &r2);
        EXPECT_EQ(r1, row);
        EXPECT_EQ(r2, row);
        ClickTool(*query, CBillQueryDlg::ID_VOID);
        voidedId = m.RecordId(row);
        EXPECT_EQ(grid.GetCellText(voided, row, 0), QStringLiteral("是"));

        // The query into an Excel workbook through the grid's own export.
        ClickTool(*query, CBillQueryDlg::ID_EXPORT_EXCEL);
        shown = Values(grid);
        const QImage shot = query->grab().toImage();
        shot.save(ScreenshotPath(QStringLiteral("BillQuery")));
        ClickTool(*query, CBillQueryDlg::ID_CLOSE);
        return query->result();
    });
    QAction* open = frame->MenuAction(Cmd::ID_QUERY_RECORDS);
    if (open) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return open->isEnabled(); }));
        open->trigger();
    } else {
        ASSERT_TRUE(frame->Router().Route(Cmd::ID_QUERY_RECORDS));
    }
    ASSERT_EQ(windows.Dialogs(), (QStringList{"CBillQueryDlg", "QFileDialog"})) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(messages.Texts().filter(QStringLiteral("确认要作废")).size(), 1);

    // The void is in the record table.
    ASSERT_GT(voidedId, 0);
    const QString table = GetRecordTableName(theApp.Document()->GetPathName());
    const QString voidColumn = GetFieldInnerName(GetFieldMapTableName(table), QStringLiteral("已作废"));
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                              .arg(CAdoDatabase::QuoteName(voidColumn), CAdoDatabase::QuoteName(table)),
                                          {voidedId})),
              QStringLiteral("是"));

    // The workbook reads back with the rows the window showed.
    CGridlet2000 reader;
    ASSERT_EQ(reader.ImportExcelFile(workbook), 1) << reader.LastFileError().toStdString();
    const QList<QVariantList> read = Values(reader);
    const auto lines = [](const QList<QVariantList>& rows) {
        QStringList out;
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells.join('|');
        }
        return out.join('\n').toStdString();
    };
    EXPECT_EQ(read, shown) << lines(read) << "\n----\n" << lines(shown);
    // The three bills are in it, the second one void.
    int bills = 0;
    for (const QVariantList& row : read)
        bills += payees.contains(row.value(payeeShown - 1).toString()) ? 1 : 0;
    EXPECT_EQ(bills, 3);
}

} // namespace
