// The preset data manager from the real main window (its own Xvfb display):
// the toolbar's "预置数据" opens it, the user opens the payee list, adds a
// row, types a payee, saves and leaves; the list's file holds the payee.

#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "presetdata/CPresetDataDlg.h"
#include "presetdata/PresetLists.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

using PresetDataE2e = MainWindowFixture;

QPoint CellCenter(CGridlet2000& grid, int col, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
}

TEST_F(PresetDataE2e, APayeeTypedIntoThePayeeListIsSavedToItsFile)
{
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    QWidget* button = EnabledToolbarButton(*frame, Cmd::ID_PRESET_DATA);
    ASSERT_NE(button, nullptr);

    const QString payees = PresetLists::kPayees;
    MessageLog messages;
    ModalLog modals([&](QDialog& d) {
        auto* dlg = qobject_cast<CPresetDataDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(IDCANCEL);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        QListWidget& list = dlg->ListBox();
        const QList<QListWidgetItem*> items = list.findItems(payees, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        if (items.isEmpty())
            return int(IDCANCEL);
        const QPoint at = list.visualItemRect(items.first()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(dlg->CurrentList(), payees);

        CGridlet2000& grid = dlg->Grid();
        const int row = grid.GetRows(0);
        QTest::mouseClick(dlg->Button(CPresetDataDlg::IDC_ADD_ROW), Qt::LeftButton);
        EXPECT_EQ(grid.GetRows(0), row + 1);
        // Typing into the new row's first cell: the edit opens on a key, the
        // Chinese name arrives as an input method's committed text.
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, 1, row));
        QTest::keyClick(grid.View(), Qt::Key_A);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(IDCANCEL);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("北京测试有限公司"));
        QApplication::sendEvent(editor, &typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid.GetCellText(1, row, 0), "北京测试有限公司");
        dlg->grab().save(ScreenshotPath(QStringLiteral("preset-data-payee")));

        QTest::mouseClick(dlg->Button(CPresetDataDlg::IDC_SAVE), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<CExtButton*>(QStringLiteral("exit")), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CPresetDataDlg"});
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();

    GridModel saved;
    ASSERT_TRUE(PresetLists::ReadList(payees, saved));
    QStringList names;
    for (int r = 1; r < saved.Rows(0); ++r)
        names << saved.CellText(1, r, 0);
    EXPECT_TRUE(names.contains("北京测试有限公司")) << names.join(',').toStdString();
    EXPECT_EQ(saved.CellText(1, 0, 0), "收款人全称");
}

} // namespace
