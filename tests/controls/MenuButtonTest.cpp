// The menu button: its two menus, the command it returns (0 when dismissed),
// where the menu opens, and its arrow in numbers.
#include "controls/CMenuButton.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// One expected menu: popup is the title of its single top-level entry, and entries pairs each
// command number with its text in display order. Google Test builds the test name from name, so it
// must be unique and made of letters and digits.
struct MenuRow {
    const char* name;
    int menu;
    const char* popup;
    std::vector<std::pair<int, const char*>> entries;
};

[[maybe_unused]] void PrintTo(const MenuRow& row, std::ostream* os) { *os << row.name; }

class ButtonMenu : public testing::TestWithParam<MenuRow> {};

} // namespace

TEST_P(ButtonMenu, HoldsItsCommandsInOrder)
{
    const MenuRow& row = GetParam();
    // The unique_ptr owns the whole tree; popup and its actions are borrowed from it and live no
    // longer than menu does.
    const std::unique_ptr<QMenu> menu = CMenuButton::LoadMenuResource(row.menu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    const QMenu* popup = menu->actions().first()->menu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QString::fromUtf8(row.popup));
    // An assertion, not an expectation, because the loop below uses one index for both lists and a
    // shorter menu would be read past its end.
    ASSERT_EQ(popup->actions().size(), qsizetype(row.entries.size()));
    for (size_t i = 0; i < row.entries.size(); ++i) {
        EXPECT_EQ(popup->actions()[i]->data().toInt(), row.entries[i].first);
        EXPECT_EQ(popup->actions()[i]->text(), QString::fromUtf8(row.entries[i].second));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonMenu,
                         testing::Values(MenuRow{"Export", 168, "MENU BUTTON",
                                                 {{32832, "文本文件(&T)..."},
                                                  {32833, "Excel文件(&E)..."},
                                                  {32901, "Gridlet文件(&C)..."},
                                                  {32834, "数据库文件(&D)..."}}},
                                         MenuRow{"Import", 323, "IMPORTBUTTON",
                                                 {{32833, "Excel文件(E)..."},
                                                  {32834, "数据库文件(D)..."},
                                                  {33101, "3.X支票簿(Z)..."}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuButton, UnknownMenuIsNone)
{
    EXPECT_EQ(CMenuButton::LoadMenuResource(1), nullptr);
    CMenuButton button;
    // No key press is queued here, so the 0 has to come back without a pop-up waiting for input.
    EXPECT_EQ(button.PopupMenu(1), 0);
}

class MenuButtonPopup : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 80);
        // The window is the button's parent and deletes it, so the fixture keeps a plain pointer.
        button = new CMenuButton(QStringLiteral("导出"), &window);
        button->setGeometry(20, 10, 60, 24);
        window.show();
    }
    // Runs keys on the pop-up once it is open, noting where it opened.
    void Press(std::vector<Qt::Key> keys)
    {
        // Has to be called before PopupMenu, which returns only when the pop-up is finished; the
        // zero timer fires while it is open. The keys are captured by value because the parameter
        // is gone by then.
        QTimer::singleShot(0, button, [this, keys] {
            QWidget* popup = QApplication::activePopupWidget();
            // A failure here leaves only the lambda: the keys are not sent, and the test body
            // carries on.
            ASSERT_NE(popup, nullptr);
            openedAt = popup->pos();
            for (Qt::Key key : keys)
                QTest::keyClick(popup, key);
        });
    }

    QWidget window;
    CMenuButton* button = nullptr;
    QPoint openedAt;
};

TEST_F(MenuButtonPopup, DismissedWithEscapeIsZero)
{
    Press({Qt::Key_Escape});
    EXPECT_EQ(button->PopupMenu(CMenuButton::kExportMenu), 0);
}

TEST_F(MenuButtonPopup, ReturnsTheChosenCommandFromBelowTheButton)
{
    // The first Down highlights the first entry, so three of them reach the third import entry,
    // command 33101.
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(button->PopupMenu(CMenuButton::kImportMenu), CMenuButton::ID_IMPORT_CHEQUEBOOK);
    EXPECT_EQ(openedAt, button->mapToGlobal(QPoint(0, button->height())));
}

TEST(MenuButton, ArrowIsFourLinesOfSevenFiveThreeAndOne)
{
    auto dc = RecordingDc();
    const COLORREF colour = RGB(1, 2, 3);
    // The arrow is placed from the middle of the rectangle, here (10 + 30, 20 + 12) = (40, 32).
    CMenuButton::DrawArrow(*dc, CRect(10, 20, 70, 44), colour);   // w 60, h 24
    const auto lines = OfKind(*dc, DcOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    const int lengths[] = {7, 5, 3, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // For i = 0 the line is at x 38 from y 29 to 36, 7 long; for i = 3 it is at x 41 from y 32
        // to 33, 1 long. The upright lines shrink to the right, so the arrow lies on its side.
        const int x = 10 + 30 + i - 2;
        EXPECT_EQ(lines[i].points, (std::vector<CPoint>{CPoint(x, 20 + 12 + i - 3), CPoint(x, 20 + 12 - i + 4)}));
        EXPECT_EQ(lines[i].points[1].y - lines[i].points[0].y, lengths[i]);   // the last point is not drawn
        EXPECT_EQ(lines[i].pen.color, colour);
    }
}

TEST_F(MenuButtonPopup, ArrowIsGreyWhenDisabled)
{
    // The button is 60 by 24, so this is (28, 12). The longest line stands at x 28 and covers y 9
    // to 15, which puts the point well inside it.
    const QPoint tip(button->width() / 2 - 2, button->height() / 2);   // on the 7-pixel line
    EXPECT_EQ(FromQColor(button->grab().toImage().pixelColor(tip)),
              SystemLook::GetSysColor(SystemLook::COLOR_BTNTEXT));
    // The same pixel is read again after disabling, so only the colour may differ, not the arrow's
    // place.
    button->setEnabled(false);
    EXPECT_EQ(FromQColor(button->grab().toImage().pixelColor(tip)),
              SystemLook::GetSysColor(SystemLook::COLOR_GRAYTEXT));
}
