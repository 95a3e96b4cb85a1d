#pragma once
// What a cashier does to import the bank's statement in the journal window:
// 编辑 > 导入 > 对账单, the file chosen in the file dialog, then the wizard
// "导入对账单" driven page by page with the mouse and the keyboard (the
// separator, the rows to skip and the names row, each column's field and
// the rows left out), then 完成. For the end-to-end tests, also chained
// with the reconciliation that follows the import.

#include "JournalWindowInput.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "journal/CBoaDlg.h"
#include "journal/CBoaImportSheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A top-level item of the journal window's menu bar clicked, then the
// submenu's item, then the entry of the submenu.
inline void ChooseFromSubmenu(CBoaDlg& journal, int item, const QString& submenu, const QString& entry)
{
    CExtMenuBar* bar = journal.MenuBar();
    ASSERT_GT(int(bar->Items().size()), item);
    bool chosen = false;
    bool opened = false;
    int tries = 0;
    std::function<void()> choose = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries < 500)
                QTimer::singleShot(10, choose);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!opened && action->text() == submenu && action->menu()) {
                opened = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QTimer::singleShot(10, choose);
                return;
            }
            if (opened && action->text() == entry) {
                if (action->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                } else {
                    menu->close();
                }
                return;
            }
        }
        // The submenu is not open yet: ask again; a menu without the items closes.
        if (opened && ++tries < 500) {
            QTimer::singleShot(10, choose);
            return;
        }
        menu->close();
    };
    QTimer::singleShot(10, choose);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Items()[std::size_t(item)]->m_rect.ToQRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; })) << entry.toStdString();
    // Whatever popup is still open goes.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// 编辑 > 导入 > 对账单 in the journal window; the file dialog and the wizard
// that follow reach the test's dialog handler (AnswerStatementFile,
// DriveStatementWizard).
inline void ChooseStatementImport(CBoaDlg& journal)
{
    ChooseFromSubmenu(journal, 0, QStringLiteral("导入"), QStringLiteral("对账单"));
}

// The import's file dialog answered with path; false for another dialog.
inline bool AnswerStatementFile(QDialog& dialog, const QString& path, int* result)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files)
        return false;
    files->selectFile(path);
    *result = int(QDialog::Accepted);
    return true;
}

// What the cashier does in the wizard.
struct StatementWizardPlan {
    int separator = -1;         // the separator's radio button (text files); -1 none clicked
    int skipTop = 0;            // typed when not 0
    int skipBottom = 0;
    bool firstRowNames = false;  // the check box clicked
    QList<int> targets;         // the field of columns 1, 2, ... (StatementImport::Target)
    QList<int> excludedRows;    // rows of the last page left out
};

// A cell of a wizard grid clicked with the mouse, scrolled to first.
inline void ClickGridCell(CGridlet2000& grid, int col, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    const QModelIndex index = view->TableModel()->IndexOf(col, row);
    ASSERT_TRUE(index.isValid()) << col << "," << row;
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    ASSERT_EQ(grid.GetCurrentCol(), col);
    ASSERT_EQ(grid.GetCurrentRow(), row);
}

// An entry of a drop-down list chosen from its open list with the mouse.
inline void ChooseListEntry(QComboBox* combo, int index)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // The open list takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = list->model()->index(index, combo->modelColumn());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(combo->currentIndex(), index);
}

// A number typed into a field over what it held.
inline void TypeOver(QLineEdit* edit, int value)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::number(value));
}

// The wizard shown and driven as planned, 完成 clicked; the wizard's result.
inline int DriveStatementWizard(CBoaImportSheet& wizard, const StatementWizardPlan& plan)
{
    wizard.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    if (!QTest::qWaitForWindowExposed(&wizard))
        return int(QDialog::Rejected);
    // A click gives the focus (and so checks a box) only in the active window.
    // The window under it may hold on to the activation for a moment.
    for (int tries = 0; tries < 20 && QGuiApplication::focusWindow() != wizard.windowHandle(); ++tries) {
        wizard.activateWindow();
        QTest::qWait(50);
    }
    EXPECT_EQ(QGuiApplication::focusWindow(), wizard.windowHandle());
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFirstPage));
    if (plan.separator >= 0) {
        CExtRadioButton* button = wizard.SeparatorButton(plan.separator);
        EXPECT_NE(button, nullptr);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kRowPage));
    if (plan.skipTop)
        TypeOver(wizard.SkipTopEdit(), plan.skipTop);
    if (plan.skipBottom)
        TypeOver(wizard.SkipBottomEdit(), plan.skipBottom);
    if (plan.firstRowNames)
        QTest::mouseClick(wizard.FirstRowNamesBox(), Qt::LeftButton);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFieldPage));
    CGridlet2000& grid = wizard.FieldGrid();
    for (int i = 0; i < plan.targets.size(); ++i) {
        if (plan.targets[i] == StatementImport::kNotImported)
            continue;
        ClickGridCell(grid, i + 1, 1);
        ChooseListEntry(wizard.TargetList(), plan.targets[i]);
    }
    for (int row : plan.excludedRows) {
        ClickGridCell(grid, 1, row);
        QTest::mouseClick(wizard.ExcludeRowBox(), Qt::LeftButton);
    }
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
    wizard.hide();
    return wizard.result();
}
