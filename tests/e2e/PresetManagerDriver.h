#pragma once
// Drives "预置数据" from the main window's toolbar as a user does: the list
// opened with a double click, "增加行", the new row's cells typed, "保存",
// "退出". Shared by the end-to-end tests that need a preset row.

#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "presetdata/CPresetDataDlg.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

// values go into columns 1, 2, ... of the new row; beforeSave runs with the
// rows typed, before "保存".
inline void AddPresetRowThroughManager(const QString& listName, const QStringList& values,
                                       const std::function<void(CPresetDataDlg&)>& beforeSave = {})
{
    QWidget* button = EnabledToolbarButton(*theApp.MainFrame(), Cmd::ID_PRESET_DATA);
    ASSERT_NE(button, nullptr);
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
        const QList<QListWidgetItem*> items = list.findItems(listName, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        if (items.isEmpty())
            return int(IDCANCEL);
        const QPoint at = list.visualItemRect(items.first()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(dlg->CurrentList(), listName);

        CGridlet2000& grid = dlg->Grid();
        const int row = grid.GetRows(0);
        QTest::mouseClick(dlg->Button(CPresetDataDlg::IDC_ADD_ROW), Qt::LeftButton);
        EXPECT_EQ(grid.GetRows(0), row + 1);
        for (int c = 0; c < values.size(); ++c) {
            GridView* view = grid.View();
            view->Refresh();
            const QPoint cell = view->visualRect(view->TableModel()->IndexOf(c + 1, row)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
            // The edit opens on a key; the text arrives as an input method's commit.
            QTest::keyClick(view, Qt::Key_A);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return int(IDCANCEL);
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QInputMethodEvent typed;
            typed.setCommitString(values[c]);
            QApplication::sendEvent(editor, &typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(grid.GetCellText(c + 1, row, 0), values[c]);
        }
        if (beforeSave)
            beforeSave(*dlg);
        QTest::mouseClick(dlg->Button(CPresetDataDlg::IDC_SAVE), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<CExtButton*>(QStringLiteral("exit")), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CPresetDataDlg"});
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}
