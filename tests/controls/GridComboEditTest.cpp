// A drop-down cell of the grid: style 4 is a list to choose from, style 6
// offers its items and takes a typed text as well (a new category).
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(GridComboEdit, StyleSixTakesTypedTextStyleFourOnlyItsItems)
{
    CGridlet2000 grid;
    grid.Create(QStringLiteral("grid"), true, CRect(0, 0, 400, 300), nullptr, 1);
    grid.SetCols(3, 0);
    grid.SetRows(3, 0);
    grid.show();
    // The editor opens inside the view, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const struct {
        int style;
        bool editable;
        QString typed;
        QString stored;
    } cases[] = {{4, false, QStringLiteral("新类"), QStringLiteral("乙")}, {6, true, QStringLiteral("新类"), QStringLiteral("新类")}};
    int row = 0;
    for (const auto& c : cases) {
        ++row;
        grid.SetCellComboList(1, row, 0, QStringLiteral("甲\n乙\n"), c.style);
        // Both cells start on the second item. Style 4 gets no typed text, so Return must store
        // that same item again.
        grid.SetCellText(1, row, 0, QStringLiteral("乙"));
        GridView* view = grid.View();
        view->Refresh();
        const QModelIndex index = view->TableModel()->IndexOf(1, row);
        view->setCurrentIndex(index);
        view->edit(index);
        QComboBox* combo = nullptr;
        // The editor is looked up among the view's children; the condition also assigns combo for
        // the checks that follow.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (combo = view->findChild<QComboBox*>()) != nullptr; })) << c.style;
        EXPECT_EQ(combo->isEditable(), c.editable) << c.style;
        EXPECT_EQ(combo->currentText(), QStringLiteral("乙")) << c.style;
        if (combo->isEditable())
            combo->setEditText(c.typed);
        QTest::keyClick(combo, Qt::Key_Return);
        // Runs the events still queued, so that the edit is stored before the cell is read.
        QTest::qWait(0);
        EXPECT_EQ(grid.GetCellText(1, row, 0), c.stored) << c.style;
        // Waits for the editor to go, or the next round could find this combo box instead of its
        // own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->findChild<QComboBox*>() == nullptr; })) << c.style;
    }
}

} // namespace
