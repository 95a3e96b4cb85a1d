// The list combo box: the list's height rule, opening on the current item,
// Escape, choosing a row, arrow keys, and the notification on every close.
#include "controls/CListCombo.h"
#include "controls/SystemLook.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The first three numbers go into FitRows, and the other fields are its expected result. The list
// width of 150 and the scroll bar width of 17 are the same for all rows, so the test passes them
// itself.
struct FitRow {
    const char* name;
    int count, rowHeight, available;
    int height;
    bool scrolls;
    int columnWidth;
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const FitRow& row, std::ostream* os) { *os << row.name; }

class ListFit : public ::testing::TestWithParam<FitRow> {};

// Gives each test a visible combo box with twenty entries, more than the heights set in these
// tests can show at once.
class ListComboFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 20; ++i)
            combo.addItem(QStringLiteral("票据 %1").arg(i));
        combo.resize(160, 22);
        combo.show();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }
    // Some tests end with the list still open, so it is closed here while the combo box still
    // exists.
    void TearDown() override { combo.ShowList(false); }
    // The row height depends on the font and style, so the tests express heights as multiples of
    // it.
    int RowHeight() { return combo.List().sizeHintForRow(0); }

    CListCombo combo;
};

} // namespace

TEST_P(ListFit, WholeRowsOrShrinkToTheRows)
{
    const FitRow& row = GetParam();
    const CComboListCtrl::Fit fit = CComboListCtrl::FitRows(row.count, row.rowHeight, row.available, 150, 17);
    EXPECT_EQ(fit.height, row.height);
    EXPECT_EQ(fit.scrolls, row.scrolls);
    EXPECT_EQ(fit.columnWidth, row.columnWidth);
}

// In the first row 100 / 16 allows 6 whole rows, so the height is 96 and the column gets 150 - 17
// = 133 beside the scroll bar. Five rows of 20 fill 100 exactly and need no bar. Three rows shrink
// the list to 48. With no rows there is nothing to shrink to, so 100 stays.
INSTANTIATE_TEST_SUITE_P(Rows, ListFit,
                         ::testing::Values(FitRow{"more_than_fit_whole_rows_beside_a_scroll_bar", 20, 16, 100, 96, true, 133},
                                           FitRow{"exactly_fitting", 5, 20, 100, 100, false, 150},
                                           FitRow{"few_rows_shrink", 3, 16, 100, 48, false, 150},
                                           FitRow{"no_rows_keep_the_height", 0, 16, 100, 100, false, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListComboFixture, ListBelowTheComboWithWholeRowsPlusFour)
{
    const int h = RowHeight();
    ASSERT_GT(h, 0);
    // Half a row too much is asked for, and the list must cut it off to show five whole rows. The
    // window is then taller than those rows by kExtraHeight.
    combo.SetListHeight(5 * h + h / 2);
    combo.ShowList(true);
    ASSERT_TRUE(combo.IsListVisible());
    EXPECT_EQ(combo.List().geometry().topLeft(), combo.mapToGlobal(QPoint(0, combo.height())));
    EXPECT_EQ(combo.List().height(), 5 * h + CComboListCtrl::kExtraHeight);
    EXPECT_EQ(combo.List().width(), combo.GetListWidth());
    EXPECT_EQ(combo.List().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Three rows need far less than the 400 asked for, so the list takes their height and drops the
// scroll bar.
TEST(ListCombo, FewItemsShrinkTheList)
{
    CListCombo combo;
    combo.addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    combo.resize(120, 22);
    combo.show();
    combo.SetListHeight(400);
    combo.ShowList(true);
    EXPECT_EQ(combo.List().height(), 3 * combo.List().sizeHintForRow(0) + CComboListCtrl::kExtraHeight);
    EXPECT_EQ(combo.List().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    combo.ShowList(false);
}

// Row 12 must be selected and also stand at the top, where (2, 2) falls. That is possible because
// five rows from 12 on end at 16, before the last row, 19.
TEST_F(ListComboFixture, OpensOnTheCurrentItemScrolledToIt)
{
    combo.setCurrentIndex(12);
    combo.SetListHeight(5 * RowHeight());
    combo.ShowList(true);
    EXPECT_EQ(combo.List().currentIndex().row(), 12);
    EXPECT_EQ(combo.List().indexAt(QPoint(2, 2)).row(), 12);
}

// The Down key moves only the list's selection to 4. Escape drops that move, so the combo box
// stays at 3, and the one notification reports 3.
TEST_F(ListComboFixture, EscapeKeepsTheSelectionAndStillNotifies)
{
    combo.setCurrentIndex(3);
    QSignalSpy activated(&combo, &QComboBox::activated);
    combo.ShowList(true);
    QTest::keyClick(&combo.List(), Qt::Key_Down);
    EXPECT_EQ(combo.List().currentIndex().row(), 4);
    QTest::keyClick(&combo.List(), Qt::Key_Escape);
    EXPECT_FALSE(combo.IsListVisible());
    EXPECT_EQ(combo.currentIndex(), 3);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 3);
}

// Right acts as Down and Left as Up, so the selection goes 5, 6, 7, 6. Nothing reaches the combo
// box until Return commits row 6.
TEST_F(ListComboFixture, EnterAndArrowsChooseTheRow)
{
    combo.setCurrentIndex(5);
    QSignalSpy activated(&combo, &QComboBox::activated);
    combo.ShowList(true);
    QTest::keyClick(&combo.List(), Qt::Key_Right);   // down
    QTest::keyClick(&combo.List(), Qt::Key_Right);
    QTest::keyClick(&combo.List(), Qt::Key_Left);    // up
    EXPECT_EQ(combo.List().currentIndex().row(), 6);
    QTest::keyClick(&combo.List(), Qt::Key_Return);
    EXPECT_FALSE(combo.IsListVisible());
    EXPECT_EQ(combo.currentIndex(), 6);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 6);
}

TEST_F(ListComboFixture, ClickingARowChoosesItAndNotifies)
{
    combo.setCurrentIndex(0);
    QSignalSpy activated(&combo, &QComboBox::activated);
    // Made after the starting index is set, so it counts only the change caused by the click.
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    combo.ShowList(true);
    const QModelIndex row = combo.List().model()->index(2, 0);
    const QPoint at = combo.List().visualRect(row).center();
    // visualRect gives viewport coordinates, so the mouse events go to the viewport and not to the
    // list itself. No button is down during the move, which shows that hovering alone selects.
    QTest::mouseMove(combo.List().viewport(), at);
    EXPECT_EQ(combo.List().currentIndex().row(), 2);   // the row under the mouse is selected
    QTest::mouseClick(combo.List().viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(combo.IsListVisible());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 2);
}

// The combo box's built-in pop-up, reached through view(), must stay hidden while the separate
// list opens.
TEST_F(ListComboFixture, AClickOnTheComboOpensItsOwnListNotTheComboBoxs)
{
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_TRUE(combo.IsListVisible());
    EXPECT_FALSE(combo.view()->isVisible());
    combo.ShowList(false);
    // The second press of two quick clicks arrives as a double-click event and not as a press, so
    // that event has to open the list as well.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(combo.mapToGlobal(QPoint(10, 10))),
                      Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&combo, &twice);
    EXPECT_TRUE(combo.IsListVisible());
}

// The click must close the list without opening it again. It works like Escape: the row reached
// with Down is dropped, 7 stays current, and there is one notification.
TEST_F(ListComboFixture, AClickOnTheComboWhileOpenClosesTheList)
{
    combo.setCurrentIndex(7);
    QSignalSpy activated(&combo, &QComboBox::activated);
    combo.ShowList(true);
    QTest::keyClick(&combo.List(), Qt::Key_Down);
    QTest::mouseClick(&combo, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(combo.IsListVisible());
    EXPECT_EQ(combo.currentIndex(), 7);
    EXPECT_EQ(activated.count(), 1);
}

// Until a size is set, the width is that of the combo box and the height is maxVisibleItems rows.
// Set values then replace both.
TEST(ListCombo, ListSizeDefaultsToTheComboBoxs)
{
    CListCombo combo;
    combo.addItem(QStringLiteral("甲"));
    combo.resize(140, 22);
    EXPECT_EQ(combo.GetListWidth(), 140);
    EXPECT_EQ(combo.GetListHeight(), combo.maxVisibleItems() * combo.view()->sizeHintForRow(0));
    combo.SetListWidth(300);
    combo.SetListHeight(90);
    EXPECT_EQ(combo.GetListWidth(), 300);
    EXPECT_EQ(combo.GetListHeight(), 90);
}

// Closing normally reports the current index, but with no items that index is -1, and neither
// signal may be sent. Each way of closing gets its own row.
TEST(ListCombo, ClosingAnEmptyListReportsNoSelection)
{
    struct Row {
        const char* name;
        std::function<void(CListCombo&)> close;
    };
    const Row rows[] = {
        {"Escape", [](CListCombo& c) { QTest::keyClick(&c.List(), Qt::Key_Escape); }},
        {"Enter on no row", [](CListCombo& c) { QTest::keyClick(&c.List(), Qt::Key_Return); }},
        {"a click on the combo box", [](CListCombo& c) { QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(10, 10)); }},
        {"closed by its owner", [](CListCombo& c) { c.ShowList(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new combo box and new spies for each row keep the counts from carrying over.
        // SCOPED_TRACE adds the row's name to any failure.
        CListCombo combo;
        combo.resize(160, 22);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        QSignalSpy activated(&combo, &QComboBox::activated);
        QSignalSpy textActivated(&combo, &QComboBox::textActivated);
        combo.ShowList(true);
        ASSERT_TRUE(combo.IsListVisible());
        row.close(combo);
        EXPECT_FALSE(combo.IsListVisible());
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(activated.count(), 0) << "no row was chosen, so none is reported";
        EXPECT_EQ(textActivated.count(), 0);
    }
}
