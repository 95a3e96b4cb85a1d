// A user opens the batch-print window from the main window's toolbar on the
// demo set's sample cheque, deletes a record with the window's own toolbar
// button and closes the window with "关闭".

#include "MainWindowFixture.h"
#include "controls/CGridToolBar.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "records/CBatchPrintDlg.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"

#include <QToolBar>

namespace {

using BatchPrintE2e = MainWindowFixture;

// Gives null for a null action, for one that has no widget in this bar and for a hidden button, so
// a test clicks only what a user could see.
QWidget* ButtonOf(QToolBar& bar, QAction* action)
{
    QWidget* w = action ? bar.widgetForAction(action) : nullptr;
    return w && w->isVisible() ? w : nullptr;
}

TEST_F(BatchPrintE2e, TheToolbarButtonOpensTheWindowWhereARecordIsDeletedAndTheWindowClosed)
{
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    QAction* action = frame->ToolbarAction(Cmd::ID_BATCH_PRINT);
    ASSERT_NE(action, nullptr);
    // A click on a disabled button triggers nothing, so the test waits until the command is
    // enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }));
    QWidget* button = nullptr;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        if (QWidget* w = ButtonOf(*bar, action))
            button = w;
    ASSERT_NE(button, nullptr);

    // The first opening makes the sample's tables; the window shows only its heading.
    int rowsShown = -1;
    {
        // The handler answers in the user's place. The count starts at -1, so a handler that never
        // ran cannot pass for an empty grid.
        ModalLog first([&](QDialog& d) {
            rowsShown = dynamic_cast<CBatchPrintDlg&>(d).Grid().GetRows(0);
            return int(IDCANCEL);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(first.Dialogs(), QStringList{QStringLiteral("CBatchPrintDlg")});
    }
    EXPECT_EQ(rowsShown, 1);
    const QString table = GetRecordTableName(theApp.Document()->GetPathName());
    ASSERT_FALSE(table.isEmpty());
    // SQL needs the column's inner name, which the field map gives for the heading. Both tables
    // have to exist by now, hence the opening above.
    const QString printed = GetFieldInnerName(GetFieldMapTableName(table), QStringLiteral("已打印"));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES ('否')").arg(table, printed))), 0);

    QString caption;
    int rowsAfterDelete = -1;
    MessageLog messages(IDOK);  // "删除记录": 确定
    ModalLog modal([&](QDialog& d) {
        auto& window = dynamic_cast<CBatchPrintDlg&>(d);
        caption = window.windowTitle();
        // ButtonOf skips invisible widgets, so the window must be on screen before its buttons are
        // looked up.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.Grid().GetRows(0), 3);
        // Row 0 is the heading, so row 1 is the first of the two inserted records.
        window.Grid().SelectRange(1, 1, 1, 1);
        QWidget* remove = ButtonOf(*window.ToolBar(), window.ToolAction(CBatchPrintDlg::ID_DELETE_ROWS));
        // ASSERT_NE would not compile in a lambda that returns a value, so the check is EXPECT_NE
        // and the click is guarded by hand.
        EXPECT_NE(remove, nullptr);
        if (remove)
            QTest::mouseClick(remove, Qt::LeftButton);
        rowsAfterDelete = window.Grid().GetRows(0);
        window.grab().save(ScreenshotPath(QStringLiteral("batch-print")));
        QWidget* close = ButtonOf(*window.ToolBar(), window.ToolAction(CBatchPrintDlg::ID_CLOSE_WINDOW));
        EXPECT_NE(close, nullptr);
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        // The code that opened the window gets the result its own close button left.
        return window.result();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(modal.Dialogs(), QStringList{QStringLiteral("CBatchPrintDlg")});
    EXPECT_EQ(caption, QStringLiteral("批量套打－样张"));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("删除记录"));
    EXPECT_EQ(rowsAfterDelete, 2);
    // Two records were inserted and one deleted: the grid goes from 3 rows to 2 with its heading,
    // and the table must hold 1, which shows the deletion reached the database too.
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))).toInt(), 1);
}

} // namespace
