// The batch grid on the real main window: what a user types into a bill's
// batch rows is still there after another bill was opened in between, and
// the program keeps it in the set's 预打票据 document when it ends.

#include "MainWindowFixture.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

namespace {

class BatchGridE2eTest : public MainWindowFixture {};

QPoint CellCenter(CGridlet2000& grid, int col, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
}

TEST_F(BatchGridE2eTest, TypedBatchRowsOutliveOpeningAnotherBillAndTheProgram)
{
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    frame->setGeometry(frame->screen()->availableGeometry());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QString sample = theApp.Document()->GetPathName();
    const QString other = QFileInfo(sample).absolutePath() + QStringLiteral("/样张二.che");
    ASSERT_TRUE(QFile::copy(sample, other));

    // The 批量套打 tab.
    CModeTabCtrl* tabs = frame->ModeTab();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewMode(), 2);
    CGridlet2000& grid = *view->BatchGrid();
    ASSERT_TRUE(grid.isVisible());
    ASSERT_GT(grid.GetCols(0), 1) << "the sample cheque's parts have batch columns";
    const QString heading = grid.GetCellText(1, 0, 0);

    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, 1, 1));
    QTest::keyClick(grid.View(), Qt::Key_A);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("bc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(grid.GetCellText(1, 1, 0), QStringLiteral("abc"));
    grid.grab().save(ScreenshotPath(QStringLiteral("batch-grid-typed")));

    ASSERT_TRUE(frame->OpenBill(other));
    EXPECT_TRUE(GetChequeView()->BatchGrid()->GetCellText(1, 1, 0).isEmpty());
    ASSERT_TRUE(frame->OpenBill(sample));
    CGridlet2000& again = *GetChequeView()->BatchGrid();
    EXPECT_EQ(again.GetCellText(1, 0, 0), heading);
    EXPECT_EQ(again.GetCellText(1, 1, 0), QStringLiteral("abc"));

    // The program ends: the document of the bill keeps the row.
    const QString document = GetChequeView()->BatchGridPath();
    theApp.ExitInstance();
    CGridlet2000 saved;
    ASSERT_TRUE(saved.OpenFile(document, QString())) << document.toStdString();
    EXPECT_EQ(saved.GetCellText(1, 1, 0), QStringLiteral("abc"));
}

} // namespace
