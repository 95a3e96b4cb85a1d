// The skinned menu bar: taking over a window's menu bar, item states, the
// hook while the mouse is over it, opening and switching pop-ups, painting.
#include "controls/CExtMenuBar.h"
#include "controls/CSkinPopupMenu.h"
#include "controls/Palette.h"
#include "controls/SkinnedMenus.h"

#include "DrawRecordHelpers.h"
#include "TempProgram.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "UrlCatcher.h"

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class MenuBarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(500, 300);
        QMenu* file = frame.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        file->addAction(QStringLiteral("打开"))->setData(1);
        QMenu* edit = frame.menuBar()->addMenu(QStringLiteral("编辑(&E)"));
        edit->addAction(QStringLiteral("复制"))->setData(2);
        frame.menuBar()->addAction(QStringLiteral("服务"));
        QMenuBar* system = frame.menuBar();
        system->resize(frame.width(), system->sizeHint().height());
        for (QAction* a : system->actions())
            systemRects << system->actionGeometry(a);
        ASSERT_TRUE(bar.Create(&frame));
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override
    {
        UnhookPopupMenus();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QPoint Centre(int i) const { return bar.Items()[std::size_t(i)]->m_rect.ToQRect().center(); }
    // A mouse message to the open pop-up, at a point of the bar.
    void SendToPopup(QEvent::Type type, const QPoint& barPoint, Qt::MouseButton button = Qt::NoButton)
    {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        const QPoint global = bar.mapToGlobal(barPoint);
        QMouseEvent e(type, popup->mapFromGlobal(global), global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), {});
        QCoreApplication::sendEvent(popup, &e);
    }

    TempProgram program;
    QMainWindow frame;
    CExtMenuBar bar;
    QList<QRect> systemRects;
};

} // namespace

TEST_F(MenuBarFixture, TakesOverTheMenuBarAtItsPositionsMovedRight)
{
    EXPECT_EQ(frame.menuWidget(), &bar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.findChild<QMenuBar*>(), nullptr);
    ASSERT_EQ(bar.Items().size(), 3u);
    const QStringList captions = {QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("服务")};
    for (int i = 0; i < 3; ++i) {
        const CBarItem& item = *bar.Items()[std::size_t(i)];
        EXPECT_EQ(item.m_strCaption, captions[i]);
        const QRect s = systemRects[i];
        EXPECT_EQ(item.m_rect, CRect(s.x() + 9, 4, s.x() + s.width() + 9, 4 + s.height()));
    }
    // The pop-ups outlive the menu bar they came from.
    ASSERT_NE(bar.Items()[0]->m_pAction, nullptr);
    EXPECT_NE(bar.Items()[0]->m_pAction->menu(), nullptr);
    EXPECT_EQ(bar.height(), 25);
}

TEST(ExtMenuBar, ParentWithoutMenuGivesNoItems)
{
    QWidget window;
    CExtMenuBar bar;
    EXPECT_TRUE(bar.Create(&window));
    EXPECT_TRUE(bar.Items().empty());
    EXPECT_EQ(bar.HitTest(CPoint(20, 10)), -1);
}

namespace {

struct StateRow {
    const char* name;
    bool menuMode;
    int oldIndex, newIndex;
    std::array<int, 3> before, after;
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const StateRow& row, std::ostream* os) { *os << row.name; }

class MenuBarStates : public ::testing::TestWithParam<StateRow> {};

} // namespace

TEST_P(MenuBarStates, SetItemStates)
{
    const StateRow& row = GetParam();
    CExtMenuBar bar;
    QAction a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    bar.BuildItems({&a, &b, &c}, {QRect(0, 0, 30, 18), QRect(30, 0, 30, 18), QRect(60, 0, 30, 18)});
    for (int i = 0; i < 3; ++i)
        const_cast<CBarItem&>(*bar.Items()[std::size_t(i)]).m_nState = row.before[std::size_t(i)];
    bar.SetItemStates(row.menuMode, row.oldIndex, row.newIndex);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.Items()[std::size_t(i)]->m_nState, row.after[std::size_t(i)]) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MenuBarStates,
    ::testing::Values(StateRow{"menu_new_none_opens_old", true, 1, -1, {0, 1, 0}, {0, 16, 0}},
                      StateRow{"menu_both_moves_open", true, 0, 2, {16, 0, 0}, {0, 0, 16}},
                      StateRow{"menu_old_none_opens_new", true, -1, 1, {0, 0, 0}, {0, 16, 0}},
                      StateRow{"hover_from_none", false, -1, 2, {0, 0, 0}, {0, 0, 1}},
                      StateRow{"hover_none_to_none", false, -1, -1, {0, 0, 0}, {0, 0, 0}},
                      StateRow{"hover_moves", false, 0, 1, {1, 0, 0}, {0, 1, 0}},
                      StateRow{"hover_leaves", false, 1, -1, {0, 16, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarFixture, HoverFollowsTheMouseAndHooksPopups)
{
    QEnterEvent enter(QPointF(Centre(0)), QPointF(Centre(0)), QPointF(bar.mapToGlobal(Centre(0))));
    QCoreApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(IsPopupHookInstalled());
    QTest::mouseMove(&bar, Centre(0));
    EXPECT_EQ(bar.HotItem(), 0);
    EXPECT_EQ(bar.Items()[0]->m_nState, CBarItem::kHot);
    QTest::mouseMove(&bar, Centre(1));
    EXPECT_EQ(bar.HotItem(), 1);
    EXPECT_EQ(bar.Items()[0]->m_nState, CBarItem::kNormal);
    EXPECT_EQ(bar.Items()[1]->m_nState, CBarItem::kHot);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(IsPopupHookInstalled());
    EXPECT_EQ(bar.HotItem(), -1);
    EXPECT_EQ(bar.Items()[1]->m_nState, CBarItem::kNormal);
}

TEST_F(MenuBarFixture, PressOpensTheSkinnedPopupBelowTheItem)
{
    QWidget* popup = nullptr;
    bool skinned = false, open = false, hooked = false;
    QTimer::singleShot(0, &bar, [&] {
        popup = QApplication::activePopupWidget();
        skinned = popup && dynamic_cast<CSkinPopupMenu*>(popup->style()) != nullptr;
        open = bar.Items()[0]->m_nState == CBarItem::kOpen;
        hooked = IsPopupHookInstalled();
        if (popup)
            popup->close();
    });
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, bar.Items()[0]->m_pAction->menu());
    EXPECT_TRUE(skinned);
    EXPECT_TRUE(open);
    EXPECT_TRUE(hooked);
    const CRect& r = bar.Items()[0]->m_rect;
    EXPECT_EQ(popup->pos(), bar.mapToGlobal(QPoint(r.left, r.bottom)));
    // Closed without moving to another item: menu mode is over.
    EXPECT_FALSE(bar.IsMenuMode());
    EXPECT_EQ(bar.Items()[0]->m_nState, CBarItem::kNormal);
    EXPECT_EQ(dynamic_cast<CSkinPopupMenu*>(popup->style()), nullptr);
}

TEST_F(MenuBarFixture, MovingToAnotherItemSwitchesPopups)
{
    QWidget* second = nullptr;
    QTimer::singleShot(0, &bar, [&] {
        SendToPopup(QEvent::MouseMove, Centre(1));   // closes the first pop-up
        QTimer::singleShot(0, &bar, [&] {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(bar.IsMenuMode());
            EXPECT_EQ(bar.HotItem(), 1);
            EXPECT_EQ(bar.Items()[0]->m_nState, CBarItem::kNormal);
            EXPECT_EQ(bar.Items()[1]->m_nState, CBarItem::kOpen);
            QTimer::singleShot(0, &bar, [&] {
                second = QApplication::activePopupWidget();
                if (second)
                    second->close();
            });
            // The next move over the bar opens the new item's pop-up.
            QMouseEvent move(QEvent::MouseMove, Centre(1), bar.mapToGlobal(Centre(1)), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(&bar, &move);
        });
    });
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(0));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(second, bar.Items()[1]->m_pAction->menu());
}

TEST_F(MenuBarFixture, ClickingTheOpenItemClosesItAndLeavesItHot)
{
    bool stillOpen = true;
    QTimer::singleShot(0, &bar, [&] {
        SendToPopup(QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
        stillOpen = QApplication::activePopupWidget() != nullptr;
    });
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(0));
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(bar.IsMenuMode());
    EXPECT_EQ(bar.Items()[0]->m_nState, CBarItem::kHot);
}

TEST_F(MenuBarFixture, ClickOffTheItemsEndsMenuModeAndRemovesTheHook)
{
    bool hooked = true;
    QTimer::singleShot(0, &bar, [&] {
        SendToPopup(QEvent::MouseButtonPress, QPoint(400, 100), Qt::LeftButton);
        hooked = IsPopupHookInstalled();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(1));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(1));
    EXPECT_FALSE(hooked);
    EXPECT_FALSE(bar.IsMenuMode());
    EXPECT_EQ(bar.HotItem(), -1);
}

TEST_F(MenuBarFixture, DoubleClickActsAsAPress)
{
    QWidget* popup = nullptr;
    QTimer::singleShot(0, &bar, [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QMouseEvent twice(QEvent::MouseButtonDblClick, Centre(1), bar.mapToGlobal(Centre(1)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(&bar, &twice);
    EXPECT_EQ(popup, bar.Items()[1]->m_pAction->menu());
}

TEST_F(MenuBarFixture, ItemWithoutPopupOpensTheServicePage)
{
    UrlCatcher pages({QStringLiteral("file")});
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(2));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(2));
    ASSERT_EQ(pages.opened.size(), 1);
    EXPECT_EQ(pages.opened[0], QUrl::fromLocalFile(program.Home() + QStringLiteral("/Quillam软件服务商index.htm")));
    EXPECT_FALSE(bar.IsMenuMode());
}

TEST(ExtMenuBar, PaintsTilesItemsAndGrip)
{
    TempProgram program;
    QImage skin(10, 25, QImage::Format_RGB32);
    skin.fill(Qt::white);
    QDir().mkpath(program.Home() + QStringLiteral("/Skins"));
    ASSERT_TRUE(skin.save(program.Home() + QStringLiteral("/Skins/Bkgnd_Menu.bmp")));
    QWidget window;
    CExtMenuBar bar;
    bar.Create(&window);
    bar.resize(35, 25);
    QAction a(QStringLiteral("File")), b(QStringLiteral("Edit"));
    bar.BuildItems({&a, &b}, {QRect(0, 0, 40, 18), QRect(40, 0, 40, 18)});
    bar.SetItemStates(false, -1, 0);   // hot
    bar.SetItemStates(true, -1, 1);    // open
    auto dc = RecordingDc();
    bar.DoPaint(*dc);
    const auto tiles = OfKind(*dc, DcOp::DrawImage);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[3].rect, CRect(30, 0, 40, 25));
    EXPECT_TRUE(HasFill(*dc, CRect(9, 4, 49, 22), RGB(244, 252, 255)));
    EXPECT_TRUE(HasFill(*dc, CRect(49, 4, 89, 22), Palette::kLightBlue));
    const auto frames = OfKind(*dc, DcOp::FrameRect);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].brush.color, Palette::kFrame);
    const auto lines = OfKind(*dc, DcOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0], CPoint(50, 21));
    EXPECT_EQ(lines[0].points[1], CPoint(88, 21));
    EXPECT_EQ(lines[0].pen.color, RGB(255, 255, 255));
    const DcRecord* caption = FindText(*dc, QStringLiteral("Edit"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->rect, CRect(49, 4, 89, 22));
    EXPECT_EQ(caption->flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(caption->textColor, Palette::kDarkBlue);
    // The grip: y = 6, 10, 14, 18 (< 25 - 5), a white dot and a dark-blue one above-left.
    for (int y : {6, 10, 14, 18}) {
        EXPECT_TRUE(HasFill(*dc, CRect(5, y, 7, y + 2), RGB(255, 255, 255))) << y;
        EXPECT_TRUE(HasFill(*dc, CRect(4, y - 1, 6, y + 1), Palette::kDarkBlue)) << y;
    }
    EXPECT_FALSE(HasFill(*dc, CRect(5, 22, 7, 24), RGB(255, 255, 255)));
}

