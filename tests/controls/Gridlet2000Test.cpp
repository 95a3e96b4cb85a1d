/*
 * Exercises the CGridlet2000 control from its plain setters and getters up to real mouse and key
 * input. Tests without a fixture work on a hidden grid and check the data, formulas, units, undo
 * and signals. Tests on the GridletShown fixture need an exposed window, because they use cell
 * positions, focus, headers and popup menus. Grid coordinates are column first and count the label
 * row and column as 0, while the Qt view model starts at the first data cell, so its indexes are
 * one lower.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridSeriesDialog.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"

#include "Interceptors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A shown grid of rows x cols with texts "r<row>c<col>".
class GridletShown : public testing::Test {
protected:
    // Mouse and focus tests need real geometry, so the window must be exposed and the view
    // refreshed before a test body runs.
    void SetUp() override
    {
        grid.resize(600, 400);
        Fill(5, 4);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.View()->Refresh();
    }

    // Labels in row 0 and column 0 stay empty, so Fill(5, 4) writes r1c1 to r4c3.
    void Fill(int rows, int cols)
    {
        grid.SetRows(rows, 0);
        grid.SetCols(cols, 0);
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < cols; ++c)
                grid.SetCellText(c, r, 0, QStringLiteral("r%1c%2").arg(r).arg(c));
    }

    // Takes grid coordinates and gives a point in viewport coordinates. The refresh comes first so
    // that the rectangle reflects changes just made to the model.
    QPoint CellCenter(int col, int row) const
    {
        GridView* view = grid.View();
        view->Refresh();
        return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
    }

    CGridlet2000 grid;
};

} // namespace

// Runs each member with a column, row, sheet, index or value that a 3 by 3 grid with one sheet
// cannot accept. Setters must leave the document alone and getters must return an empty or zero
// result.
TEST(Gridlet2000, NoMemberHarmsTheGridOutsideIt)
{
    CGridlet2000 grid;
    grid.SetRows(3, 0);
    grid.SetCols(3, 0);
    grid.SetCellText(1, 1, 0, "x");
    // Clears the flag raised by the setup, so that the check after the loop shows whether any call
    // marked the grid as modified.
    grid.SetModified(0);
    // The encoded bytes cover the saved document as a whole, so a change to a cell other than the
    // addressed one is noticed too.
    const QByteArray before = GridDocument::Encode(grid.Model());
    int a = -7, b = -7, c = -7, d = -7;
    // Valid columns and rows are 0 to 2 and the only sheet is 0. An index of -1 can address a
    // whole row or column, so -2 and -5 serve as the plainly invalid negatives. Calls such as
    // SetCellBackColor(-1, 9, 0, 0) combine a valid -1 with a row outside the grid.
    const std::function<void()> calls[] = {
        [&] { grid.SetCellText(9, 1, 0, "y"); }, [&] { grid.SetCellTextAlt(1, 9, 0, "y"); },
        [&] { grid.SetCellNumber(1, 1, 5, 1); }, [&] { grid.SetCellNumberAlt(-5, 1, 0, 1); },
        [&] { grid.SetCellAlign(1, 1, 9, 36); }, [&] { grid.SetRangeAlign(1, 1, 9, 9, 0, 36); },
        [&] { grid.SetCellNumType(-2, 1, 0, 2); }, [&] { grid.SetCellNumberDigits(1, -2, 0, 2); },
        [&] { grid.SetCellMoneyDigits(7, 7, 0, 2); }, [&] { grid.SetCellMoneyStyle(1, 1, 3, 4); },
        [&] { grid.SetCellMoneyOption(1, 7, 0, 1); }, [&] { grid.SetCellDateStyle(7, 1, 0, 22); },
        [&] { grid.SetCellTextColor(1, 1, 0, 999); }, [&] { grid.SetCellBackColor(1, 1, 0, -4); },
        [&] { grid.SetCellBackColor(-1, 9, 0, 0); }, [&] { grid.SetCellFont(1, 1, 0, 55); },
        [&] { grid.SetCellFontStyle(1, 9, 0, 2); }, [&] { grid.SetCellFontSize(1, 1, 0, -3); },
        [&] { grid.SetCellInputMode(9, -1, 0, 5); }, [&] { grid.SetCellComboList(1, 9, 0, "a\n", 0); },
        [&] { grid.SetCellCheckBox(9, 1, 0, "", 2); }, [&] { grid.SetCellPasswordChar(1, 1, 4, "*"); },
        [&] { grid.SetCellMaxLength(1, 9, 0, 6); }, [&] { grid.SetCellTag(3, 3, 0, "t"); },
        [&] { grid.SetColWidth(1, 50, 9, 0); }, [&] { grid.SetColWidth(3, 50, 1, 0); },
        [&] { grid.SetRows(0, 0); }, [&] { grid.SetCols(-1, 0); }, [&] { grid.SetRows(5, 2); },
        [&] { grid.InsertRows(9, 1, 0); }, [&] { grid.InsertCols(1, 1, 3); }, [&] { grid.DeleteRows(0, 1, 0); },
        [&] { grid.DeleteCols(5, 1, 0); }, [&] { grid.InsertSheets(3, 1); }, [&] { grid.DeleteSheets(0, 1); },
        [&] { grid.DeleteSheets(4, 1); }, [&] { grid.SetSheetName(2, "n"); }, [&] { grid.SetCurrentSheet(3); },
        [&] { grid.MoveToCell(3, 3); }, [&] { grid.SelectRange(0, 0, 4, 4); }, [&] { grid.CopyRange(1, 1, 5, 5); },
        [&] { grid.PasteRange(7, 7, 0, 1, 1); }, [&] { grid.SortRange(1, 5, 1, 1, 2, 2); },
        [&] { grid.MergeCells(1, 1, 6, 6); }, [&] { grid.SetRangeBorder(1, 1, 9, 9, 0, 2, 0); },
        [&] { grid.SetCellFormula(1, 4, 0, "1+1"); }, [&] { grid.SetDefaultFont(44, 9); },
        [&] { grid.Undo(); }, [&] { grid.Redo(); },
        [&] { EXPECT_EQ(grid.GetCellText(4, 1, 0), QString()); },
        [&] { EXPECT_EQ(grid.GetCellNumber(1, 1, -1), 0); },
        [&] { EXPECT_EQ(grid.GetCellValueKind(1, 4, 0), 0); },
        [&] { EXPECT_EQ(grid.GetCellDisplayText(1, 1, 9), QString()); },
        [&] { EXPECT_EQ(grid.GetCellTag(-1, -1, 0), QString()); },
        [&] { EXPECT_EQ(grid.GetCellNumType(9, 9, 9), 0); },
        [&] { EXPECT_EQ(grid.GetCellBackColor(9, 1, 0), 0); },
        [&] { EXPECT_EQ(grid.GetCellTextColor(1, 9, 0), 0); },
        [&] { EXPECT_EQ(grid.GetCellInputMode(1, 1, 2), 0); },
        [&] { EXPECT_EQ(grid.GetColWidth(1, 9, 0), 0); },
        [&] { EXPECT_EQ(grid.GetRows(4), 0); }, [&] { EXPECT_EQ(grid.GetCols(-1), 0); },
        [&] { EXPECT_EQ(grid.GetSheetName(1), QString()); },
        [&] { EXPECT_EQ(grid.GetPaletteColor(99), 0u); },
        [&] { EXPECT_EQ(grid.GetCellName(0, 1), QString()); },
        [&] { EXPECT_EQ(grid.EvaluateFormulaText("1+1", 1, 1, 7, &a), QString()); EXPECT_NE(a, 0); },
        [&] { grid.GetSelectedRange(nullptr, nullptr, nullptr, nullptr); },
        [&] { grid.GetFixedRowsCols(nullptr, nullptr); },
    };
    // Comparing after every call, not once at the end, lets the message name the call that made
    // the change.
    for (size_t i = 0; i < std::size(calls); ++i) {
        calls[i]();
        EXPECT_EQ(GridDocument::Encode(grid.Model()), before) << "call " << i;
    }
    EXPECT_EQ(grid.IsModified(), 0);
    // The formula call above left a nonzero error in a, so the 0 must have been written by this
    // call.
    grid.GetSelectedRange(&a, &b, &c, &d);
    EXPECT_EQ(a, 0);
}

TEST(Gridlet2000, ValuesLooksAndUnits)
{
    CGridlet2000 grid;
    grid.SetCols(30, 0);
    grid.SetRows(4, 0);
    // C1 holds 100 and C2 holds -40, the operands of the formulas below. The two setters are
    // expected to store numbers alike.
    grid.SetCellNumberAlt(3, 1, 0, 100);
    grid.SetCellNumber(3, 2, 0, -40);
    EXPECT_EQ(grid.GetCellName(3, 8), "C8");
    // Column 26 is Z, 27 is AA and 28 is AB.
    EXPECT_EQ(grid.GetCellName(28, 3), "AB3") << "past Z the names go on with AA, AB";
    // The formula becomes SUM(C1:C2), and 100 plus -40 gives 60. The result 1 means the formula
    // was accepted.
    EXPECT_EQ(grid.SetCellFormula(3, 3, 0, QStringLiteral("SUM(%1:%2)").arg(grid.GetCellName(3, 1), grid.GetCellName(3, 2))), 1);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(3, 3, 0), 60);
    EXPECT_EQ(grid.GetCellValueKind(3, 3, 0), 2);
    int error = -1;
    // C2 is -40, so the condition holds and the first branch is returned.
    EXPECT_EQ(grid.EvaluateFormulaText("IF(C2<0,\"贷\",\"借\")", 1, 1, 0, &error), "贷");
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(grid.EvaluateFormulaNumber("C1+C2", 1, 1, 0, &error), 60);
    // Text asked for as a number gives 0, which is also a valid result, so only the error value
    // tells the two apart.
    EXPECT_DOUBLE_EQ(grid.EvaluateFormulaNumber("\"甲\"", 1, 1, 0, &error), 0);
    EXPECT_EQ(error, Grid::kErrValue);
    EXPECT_EQ(grid.EvaluateFormulaText("SUM(", 1, 1, 0, &error), QString());
    EXPECT_EQ(error, Grid::kErrSyntax);

    // The first argument is the unit of the width: 1 for pixels, 2 for twips. The width is set in
    // one unit and read in both, and 1500 twips giving 100 pixels fixes the ratio at 15.
    grid.SetColWidth(1, 80, 2, 0);
    EXPECT_EQ(grid.GetColWidth(1, 2, 0), 80);
    EXPECT_EQ(grid.GetColWidth(2, 2, 0), 80 * Grid::kTwipsPerPixel);
    grid.SetColWidth(2, 1500, 2, 0);
    EXPECT_EQ(grid.GetColWidth(1, 2, 0), 100);

    const int yellow = grid.FindColorIndex(RGB(248, 240, 148), 1);
    // A column of -1 addresses the whole row, which is why the colour is then found in column 1.
    grid.SetCellBackColor(-1, 1, 0, yellow);
    EXPECT_EQ(grid.GetPaletteColor(grid.GetCellBackColor(1, 1, 0)), RGB(248, 240, 148));
    // A row of -1 addresses the whole column, so these settings reach the -40 in row 2 and it is
    // shown with two decimals.
    grid.SetCellNumType(3, -1, 0, 2);
    grid.SetCellMoneyDigits(3, -1, 0, 2);
    grid.SetCellMoneyStyle(3, -1, 0, 4);
    EXPECT_EQ(grid.GetCellNumType(3, 2, 0), 2);
    EXPECT_EQ(grid.GetCellDisplayText(3, 2, 0), "-40.00");
    grid.SetCellInputMode(3, -1, 0, 5);
    EXPECT_EQ(grid.GetCellInputMode(3, 1, 0), 5);
    grid.SetFlagProp20(true);
    EXPECT_TRUE(grid.GetFlagProp20());
}

// One copy is pasted twice into another grid, so the copied range must outlive the first paste and
// be shared between controls. The third PasteRange argument chooses what is pasted: 2 brings
// values and leaves the colours, 3 brings the looks as well.
TEST(Gridlet2000, CopyBetweenGridsValuesThenLooks)
{
    CGridlet2000 shown, print;
    shown.SetRows(4, 0);
    shown.SetCols(3, 0);
    shown.SetCellText(1, 0, 0, "日期");
    shown.SetCellNumber(2, 1, 0, 5);
    shown.SetCellBackColor(2, 1, 0, shown.FindColorIndex(RGB(227, 237, 140), 1));
    // Takes columns 1 to 2 and rows 0 to 3.
    shown.CopyRange(1, 0, 2, 3);
    print.SetRows(9, 0);
    print.SetCols(4, 0);
    // Row 0 of the copy lands on row 4, so the coloured number from column 2, row 1 is found at
    // column 2, row 5.
    print.PasteRange(1, 4, 2, 1, 0);
    EXPECT_EQ(print.GetCellText(1, 4, 0), "日期");
    EXPECT_EQ(print.GetPaletteColor(print.GetCellBackColor(2, 5, 0)), RGB(255, 255, 255));
    print.PasteRange(1, 4, 3, 1, 0);
    EXPECT_EQ(print.GetPaletteColor(print.GetCellBackColor(2, 5, 0)), RGB(227, 237, 140));
    EXPECT_DOUBLE_EQ(print.GetCellNumber(2, 5, 0), 5);
}

TEST(Gridlet2000, UndoThroughTheWrapper)
{
    CGridlet2000 grid;
    grid.SetRows(3, 0);
    grid.SetCols(3, 0);
    // Changes are recorded only from here on. The test of calls outside the grid relies on the
    // opposite case, where Undo without this call changes nothing.
    grid.EnableUndo(1);
    grid.SetCellText(1, 1, 0, "a");
    EXPECT_EQ(grid.CanUndo(), 1);
    grid.Undo();
    EXPECT_EQ(grid.GetCellText(1, 1, 0), QString());
    EXPECT_EQ(grid.CanRedo(), 1);
    grid.Redo();
    EXPECT_EQ(grid.GetCellText(1, 1, 0), "a");
    // Drops the history but not the data, so the redone text stays and can no longer be undone.
    grid.ResetUndo();
    EXPECT_EQ(grid.CanUndo(), 0);
}

TEST(Gridlet2000, CurrentCellAndSheetEvents)
{
    CGridlet2000 grid;
    grid.SetRows(4, 0);
    grid.SetCols(4, 0);
    QSignalSpy cells(&grid, &CGridlet2000::CurrentCellChanged);
    QSignalSpy sheets(&grid, &CGridlet2000::CurrentSheetChanged);
    grid.MoveToCell(2, 3);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0], (QList<QVariant>{0, 0, 2, 3})) << "old column and row, then the new ones";
    grid.MoveToCell(2, 3);
    // Column and row 9 lie outside the 4 by 4 grid, so this is refused rather than moved to the
    // nearest cell.
    grid.MoveToCell(9, 9);
    EXPECT_EQ(cells.count(), 1) << "no move, no event";
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 3);

    // Adds two sheets from index 1, giving sheets 0 to 2.
    grid.InsertSheets(1, 2);
    grid.SetCurrentSheet(2);
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(sheets[0], (QList<QVariant>{0, 2}));
    // The shown sheet is the last one, so the grid falls back to sheet 1 and must announce that
    // change itself, without a SetCurrentSheet call.
    grid.DeleteSheets(2, 1);
    ASSERT_EQ(sheets.count(), 2);
    EXPECT_EQ(sheets[1].at(1).toInt(), 1) << "the sheet shown after deleting the shown one";
    EXPECT_EQ(grid.GetCurrentSheet(), 1);
}

// Changes the grid through the control and reads the outcome from the Qt view, model and tab bar.
TEST_F(GridletShown, ViewFollowsTheModel)
{
    GridView* view = grid.View();
    grid.SetRows(2001, 0);
    grid.MergeCells(1, 2, 2, 3);
    grid.SelectRange(1, 1, 2, 2);
    // Lets queued view updates run before the view is read.
    QApplication::processEvents();
    // Row 0 is shown as the header and not as a model row, so 2001 grid rows give 2000.
    EXPECT_EQ(view->model()->rowCount(), 2000);
    // The merge starts at grid column 1, row 2, which is view row 1, column 0, and covers grid
    // rows 2 and 3.
    EXPECT_EQ(view->rowSpan(1, 0), 2);
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 4);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "A") << "an empty label shows the letter";
    grid.SetCellText(1, 0, 0, "摘要");
    QApplication::processEvents();
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "摘要");
    // The second argument 2 selects whole rows.
    grid.SetSelectionMode(0, 2);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    grid.SetRedraw(false);
    EXPECT_FALSE(grid.IsRedrawOn());
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.IsRedrawOn());
    // A child widget is visible only when its window is shown as well, so this check needs the
    // fixture.
    EXPECT_FALSE(grid.findChild<QTabBar*>()->isVisible()) << "one sheet shows no tabs";
    grid.InsertSheets(1, 1);
    EXPECT_TRUE(grid.findChild<QTabBar*>()->isVisible());
}

// Follows one edit from click to stored text, then checks that read-only cells withstand both
// typing and Delete.
TEST_F(GridletShown, TypingEditsTheCellAndRaisesEditEnd)
{
    QSignalSpy moved(&grid, &CGridlet2000::CurrentCellChanged);
    QStringList seen;
    QObject::connect(&grid, &CGridlet2000::CellEditEnd, &grid, [&](QString& text, int&) { seen << text; });
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(2, 2));
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_GE(moved.count(), 1);
    // Key input reaches an editor only in an active window, and focusWidget below finds the editor
    // only then.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    // The key that opens the editor is also its first character, so typing "ew" afterwards
    // completes "new".
    QTest::keyClick(grid.View(), Qt::Key_N, Qt::NoModifier);  // a key opens the editor
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ew");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits after its key
    EXPECT_EQ(grid.GetCellText(2, 2, 0), "new");
    EXPECT_EQ(seen, QStringList{"new"});
    EXPECT_EQ(grid.GetCurrentRow(), 3) << "Enter moves down";
    EXPECT_EQ(grid.IsModified(), 1);

    // Mode 5 makes the whole of column 3 read-only.
    grid.SetCellInputMode(3, -1, 0, 5);
    grid.MoveToCell(3, 1);
    grid.View()->Refresh();
    QTest::keyClicks(grid.View(), "x");
    EXPECT_EQ(grid.GetCellText(3, 1, 0), "r1c3") << "a read-only cell takes no typing";

    // The selection spans an editable column 2 and the read-only column 3, so one key press tests
    // both outcomes.
    grid.SelectRange(2, 1, 3, 2);
    grid.View()->Refresh();
    QTest::keyClick(grid.View(), Qt::Key_Delete);
    EXPECT_EQ(grid.GetCellText(2, 1, 0), QString()) << "Delete empties the selection";
    EXPECT_EQ(grid.GetCellText(3, 2, 0), "r2c3") << "but not its read-only cells";
}

// Calls CommitEdit directly, which takes the same texts an editor would deliver but needs no focus
// or key events. The handler receives the text and the reject flag by reference, so it can replace
// the one or set the other before the cell is written.
TEST_F(GridletShown, EditEndHandlersChangeOrRefuseAndDatesArriveAsNumbers)
{
    GridView* view = grid.View();
    QString replaceWith;
    bool refuse = false;
    QStringList seen;
    QObject::connect(&grid, &CGridlet2000::CellEditEnd, &grid, [&](QString& text, int& reject) {
        seen << text;
        if (!replaceWith.isEmpty())
            text = replaceWith;
        if (refuse)
            reject = 1;
    });
    // A refused edit returns false and leaves the old text in place.
    refuse = true;
    EXPECT_FALSE(view->CommitEdit(1, 1, "拒绝"));
    EXPECT_EQ(grid.GetCellText(1, 1, 0), "r1c1");
    refuse = false;
    replaceWith = "改过";
    EXPECT_TRUE(view->CommitEdit(1, 1, "原文"));
    EXPECT_EQ(grid.GetCellText(1, 1, 0), "改过");
    replaceWith.clear();

    grid.SetCellNumType(2, 1, 0, 3);
    EXPECT_TRUE(view->CommitEdit(2, 1, "2024-03-05"));
    // The handler sees the day number as text and not the date typed: 5 March 2024 is day 45356
    // counted from 30 December 1899.
    EXPECT_EQ(seen.last(), "45356");
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 1, 0), 45356);
    EXPECT_FALSE(view->CommitEdit(2, 1, "三月")) << "a date cell refuses what is not a date";

    grid.SetCellNumType(3, 1, 0, 2);
    // The thousands separator is dropped on the way to the stored number.
    EXPECT_TRUE(view->CommitEdit(3, 1, "1,234.5"));
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(3, 1, 0), 1234.5);
    // Each of these characters takes two bytes, so a limit of 4 keeps two of the four. The edit is
    // shortened, not refused.
    grid.SetCellMaxLength(1, 2, 0, 4);
    EXPECT_TRUE(view->CommitEdit(1, 2, "账号账号"));
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "账号") << "the limit counts GB18030 bytes";

    grid.SetCellCheckBox(1, 3, 0, QString(), 2);
    // Any nonzero number counts as checked: 4 toggles to 0, and the next toggle writes 1 rather
    // than bringing 4 back.
    grid.SetCellNumber(1, 3, 0, 4);
    EXPECT_TRUE(view->ToggleCheck(1, 3));
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(1, 3, 0), 0);
    EXPECT_TRUE(view->ToggleCheck(1, 3));
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(1, 3, 0), 1);
}

TEST_F(GridletShown, ClicksRaiseTheirEvents)
{
    QSignalSpy doubles(&grid, &CGridlet2000::GridDblClick);
    QSignalSpy headings(&grid, &CGridlet2000::HeadingClick);
    // A real double click arrives as a press and release, then the double click.
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
    QTest::mouseDClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
    ASSERT_GE(doubles.count(), 1);
    EXPECT_EQ(doubles[0], (QList<QVariant>{3, 2}));
    QHeaderView* header = grid.View()->horizontalHeader();
    // Section 1 is the second data column, so the signal must report grid column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(headings.count(), 1);
    EXPECT_EQ(headings[0].at(0).toInt(), 2);
}

// The control asks for menu items through PopupMenuOpening each time, so the handler has to add
// them while that signal is being sent. It does so for place 1, the cells, and leaves the sheet
// tabs without a menu.
TEST_F(GridletShown, RightClickBuildsTheGridMenu)
{
    QSignalSpy right(&grid, &CGridlet2000::RightClick);
    QSignalSpy opening(&grid, &CGridlet2000::PopupMenuOpening);
    QSignalSpy chosen(&grid, &CGridlet2000::PopupMenuCommand);
    QObject::connect(&grid, &CGridlet2000::PopupMenuOpening, &grid, [&](int, int, int place) {
        if (place == 1) {
            grid.AddPopupMenuItem(1002, "过账", 0);
            grid.AddPopupMenuItem(1003, "取消过账", CGridlet2000::kMenuGrayed);
        }
    });
    const QPoint pos = CellCenter(2, 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, grid.View()->viewport()->mapToGlobal(pos));
    // The event returns while the menu is still open, which lets the test find the menu as the
    // active popup and trigger its items.
    QApplication::sendEvent(grid.View()->viewport(), &event);
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right[0], (QList<QVariant>{2, 3, 0}));
    ASSERT_EQ(opening.count(), 1);
    EXPECT_EQ(opening[0], (QList<QVariant>{2, 3, 1}));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    // The command carries the cell that was clicked along with the item's id.
    menu->actions()[0]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0], (QList<QVariant>{2, 3, 1002}));
    menu->close();

    // If this item were kept, it would turn up in the tab menu below, which is expected not to
    // appear.
    grid.AddPopupMenuItem(9, "外", 0);  // outside the opening event: ignored
    grid.InsertSheets(1, 1);
    QTabBar* tabs = grid.findChild<QTabBar*>();
    // The new tab needs its layout before tabRect gives a usable position.
    QApplication::processEvents();
    Q_EMIT tabs->customContextMenuRequested(tabs->tabRect(1).center());
    ASSERT_EQ(opening.count(), 2);
    EXPECT_EQ(opening[1].at(2).toInt(), CGridlet2000::kPlaceSheetTabs);
    EXPECT_EQ(grid.GetCurrentSheet(), 1) << "the tab under the mouse is shown first";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no items, no menu";
}

TEST_F(GridletShown, FillCommandsWorkOnTheSelection)
{
    grid.SetCellNumber(1, 1, 0, 1);
    // Selects column 1, rows 1 to 4, with the starting number 1 in its top cell.
    grid.SelectRange(1, 1, 1, 4);
    // Setting this option runs the fill at once, copying the top cell's 1 down to row 4.
    grid.SetOption289(Grid::kFillDown);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(1, 4, 0), 1);
    // Enters a step of 3 and accepts the dialog as a user would, from inside the FillSeriesDlg
    // call.
    ModalLog modal([](QDialog& d) {
        auto& series = static_cast<GridSeriesDialog&>(d);
        series.StepEdit()->setText("3");
        return int(IDOK);
    });
    grid.FillSeriesDlg();
    EXPECT_EQ(modal.Dialogs(), QStringList{"GridSeriesDialog"});
    // The series from 1 with step 3 runs 1, 4, 7, 10, so row 4 ends at 10.
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(1, 4, 0), 10);
}
