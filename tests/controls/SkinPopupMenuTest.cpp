// Skinned pop-ups: entry geometry and colours, choosing a command, and the
// pop-up hook's border.
#include "controls/CSkinPopupMenu.h"
#include "controls/Palette.h"
#include "controls/SkinnedMenus.h"
#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// An ordinary entry by default. Separators pass an empty text and id 0 here, but the calls below
// mark them by a flag of their own.
SkinMenuItem Item(const QString& text, int id = 1)
{
    SkinMenuItem item;
    item.m_nCommandId = id;
    item.m_strText = text;
    return item;
}

} // namespace

TEST(SkinPopupMenu, SeparatorsAreSixHighAndEntries22)
{
    auto dc = RecordingDc();
    LOGFONT lf;
    // A negative lfHeight gives the character height itself, and the font has to be selected
    // before measuring because the width comes from the device context.
    lf.lfHeight = -12;
    dc->SelectFont(lf);
    EXPECT_EQ(CSkinPopupMenu::MeasureItem(*dc, Item(QString(), 0), true).cy, 6);
    // Two Chinese characters of 12 each plus the 22-pixel strip make 46 wide.
    EXPECT_EQ(CSkinPopupMenu::MeasureItem(*dc, Item(QStringLiteral("打印")), false), CSize(2 * 12 + 22, 22));
}

namespace {

// One state of an entry and the colours wanted for it. The strip is expected only while the entry
// is not selected, since the selection colour covers the full width.
struct SkinRow {
    const char* name;
    bool selected, disabled, checked;
    COLORREF face;          // fill of the whole entry
    bool strip;             // the light-blue strip at the left
    COLORREF text;
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const SkinRow& row, std::ostream* os) { *os << row.name; }

class SkinPopupEntry : public ::testing::TestWithParam<SkinRow> {};

} // namespace

TEST_P(SkinPopupEntry, DrawsFaceStripCheckAndText)
{
    const SkinRow& row = GetParam();
    auto dc = RecordingDc();
    // The entry starts at y 22, like a second row, so drawing that ignored the rectangle's top
    // would be noticed.
    const CRect r(0, 22, 140, 44);
    CSkinPopupMenu::DrawItem(*dc, r, Item(QStringLiteral("Print")), false, row.selected, row.disabled, row.checked);
    EXPECT_TRUE(HasFill(*dc, r, row.face));
    EXPECT_EQ(row.strip, HasFill(*dc, CRect(0, 22, 22, 44), Palette::kLightBlue));
    const DcRecord* text = FindText(*dc, QStringLiteral("Print"));
    ASSERT_NE(text, nullptr);
    // The text starts 6 pixels past the square strip: 22 + 6 = 28.
    EXPECT_EQ(text->rect, CRect(28, 22, 140, 44));
    EXPECT_EQ(text->textColor, row.text);
    EXPECT_EQ(text->bkMode, TRANSPARENT);
    const auto boxes = OfKind(*dc, DcOp::Rectangle);
    EXPECT_EQ(boxes.size(), row.checked && !row.disabled ? 1u : 0u);
    if (!boxes.empty()) {
        // The box is the 22-pixel square drawn in by 1 on every side, so (0, 22, 22, 44) becomes
        // (1, 23, 21, 43).
        EXPECT_EQ(boxes[0].rect, CRect(1, 23, 21, 43));
        EXPECT_EQ(boxes[0].pen.color, kWhite);
        EXPECT_EQ(boxes[0].brush.color, Palette::kOrange);
        EXPECT_EQ(PixelCount(*dc, kWhite), 21);   // the white tick from (7, 29)
        EXPECT_TRUE(HasFill(*dc, CRect(13, 29, 14, 30), kWhite));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SkinPopupEntry,
    ::testing::Values(SkinRow{"normal", false, false, false, RGB(255, 255, 255), true, RGB(0, 0, 0)},
                      SkinRow{"normal_checked", false, false, true, RGB(255, 255, 255), true, RGB(0, 0, 0)},
                      SkinRow{"selected", true, false, false, RGB(252, 165, 36), false, RGB(255, 255, 255)},
                      SkinRow{"selected_checked", true, false, true, RGB(252, 165, 36), false, RGB(255, 255, 255)},
                      SkinRow{"disabled", false, true, false, RGB(255, 255, 255), true, RGB(128, 128, 128)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkinPopupMenu, SeparatorIsALightBlueLineFrom28)
{
    auto dc = RecordingDc();
    CSkinPopupMenu::DrawItem(*dc, CRect(0, 10, 140, 16), Item(QString(), 0), true, false, false, false);
    // The entry is 6 high from y 10, so its middle is 13 and the line is one pixel thick. It
    // starts at 28, level with the texts of the other entries.
    EXPECT_TRUE(HasFill(*dc, CRect(28, 13, 140, 14), Palette::kLightBlue));
    EXPECT_TRUE(OfKind(*dc, DcOp::DrawText).empty());
    // A fresh context, so that the records of the first drawing do not count. A selected separator
    // draws nothing at all, not even its background.
    auto selected = RecordingDc();
    CSkinPopupMenu::DrawItem(*selected, CRect(0, 10, 140, 16), Item(QString(), 0), true, true, false, false);
    EXPECT_TRUE(selected->Records().empty());
}

TEST(SkinPopupMenu, PopupEntryCarriesTheFirstCommandBelowIt)
{
    // All three menus live on the stack; addMenu does not take ownership, so nothing is deleted
    // twice.
    QMenu top, sub, subsub;
    subsub.addAction(QStringLiteral("deep"))->setData(42);
    sub.addMenu(&subsub);
    top.addMenu(&sub);
    // An entry that opens a submenu has no command of its own. The search goes down through sub
    // and subsub to the first command, 42.
    EXPECT_EQ(CSkinPopupMenu::CommandOf(top.actions().first()), 42);
    CSkinPopupMenu skin;
    skin.Attach(&top, true);
    ASSERT_NE(skin.FindItem(top.actions().first()), nullptr);
    EXPECT_EQ(skin.FindItem(top.actions().first())->m_nCommandId, 42);
    // Attaching reached the submenu too, which now draws with skin as its style. A widget does not
    // own its style, so Detach gives the application's style back while skin still exists, and it
    // also forgets the items.
    EXPECT_EQ(sub.style(), &skin);
    skin.Detach();
    EXPECT_EQ(sub.style(), QApplication::style());
    EXPECT_EQ(skin.FindItem(top.actions().first()), nullptr);
}

TEST(SkinPopupMenu, EntriesTakeTheCheckMarkColumnAndShowTheirWholeText)
{
    // Text measured by the fixed rule: a Chinese character as wide as the
    // menu font is high.
    struct FixedText {
        // The fixed rule is a global switch. Holding it in an object turns it off again when the
        // test ends, even if an assertion leaves early.
        FixedText() { Dc::SetFixedScreenMetrics(true); }
        ~FixedText() { Dc::SetFixedScreenMetrics(false); }
    } fixed;
    // lfHeight can be negative, so its size is taken; a height of 0 would make the width checks
    // below prove nothing.
    const int h = std::abs(SystemLook::MenuFont().lfHeight);
    ASSERT_GT(h, 0);
    const int checkMark = SystemLook::GetSystemMetrics(SystemLook::SM_CXMENUCHECK);
    struct Row {
        const char* name;
        QString text;
        int characters;
    };
    const Row rows[] = {
        {"a short entry", QStringLiteral("打印"), 2},
        {"a long entry", QStringLiteral("另存为模板文件"), 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMenu menu;
        QAction* action = menu.addAction(row.text);
        CSkinPopupMenu skin;
        skin.Attach(&menu);
        menu.popup(QPoint(100, 100));
        // With h 12 and a check mark of 13, the short entry is 24 + 22 + 12 = 58 wide and its text
        // needs 22 + 6 + 24 = 52. The text begins 6 past the strip, so the check mark's share is
        // what gives it room.
        const QRect entry = menu.actionGeometry(action);
        // The entry measures its text plus the 22-pixel strip; the desktop adds
        // a check mark's width less one to every owner-drawn entry.
        EXPECT_EQ(entry.width(), row.characters * h + 22 + checkMark - 1);
        EXPECT_EQ(entry.height(), 22);
        // Its text is drawn from the entry's height plus 6 and must fit.
        EXPECT_GE(entry.width(), entry.height() + 6 + row.characters * h);
        menu.hide();
        skin.Detach();
    }
}

// A menu of two commands with a separator between them, and a button as the window it opens from.
class ShowSkinnedPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(80, 24);
        owner.show();
        print = menu.addAction(QStringLiteral("Print"));
        print->setData(101);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Preview"))->setData(102);
    }
    // Runs keys on the pop-up once it is open.
    void Press(std::vector<Qt::Key> keys)
    {
        // Queued before the menu is shown, because the showing call does not return until the menu
        // closes; the timer then fires while it is open.
        QTimer::singleShot(0, &menu, [this, keys] {
            for (Qt::Key key : keys)
                QTest::keyClick(&menu, key);
        });
    }
    QPushButton owner;
    QMenu menu;
    QAction* print = nullptr;
};

TEST_F(ShowSkinnedPopup, ReturnsTheChosenCommandWithoutTriggering)
{
    QSignalSpy spy(print, &QAction::triggered);
    // The first Down takes Print and the second skips the separator, so Return chooses Preview,
    // 102.
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ShowSkinnedPopupMenu(&owner, &menu), 102);
    EXPECT_EQ(spy.count(), 0);
    // The skin is attached only for the length of the call; afterwards the menu has the
    // application's style again.
    EXPECT_EQ(menu.style(), QApplication::style());
}

TEST_F(ShowSkinnedPopup, NothingChosenIsZero)
{
    Press({Qt::Key_Escape});
    EXPECT_EQ(ShowSkinnedPopupMenu(&owner, &menu), 0);
}

TEST_F(ShowSkinnedPopup, OpensAtTheWindowsBottomLeft)
{
    QPoint where;
    // The position is read while the menu is open, and closing it there is what lets the call
    // below return.
    QTimer::singleShot(0, &menu, [&] {
        where = menu.pos();
        menu.close();
    });
    ShowSkinnedPopupMenu(&owner, &menu);
    EXPECT_EQ(where, owner.mapToGlobal(QPoint(0, owner.height())));
}

TEST_F(ShowSkinnedPopup, ResourceUsesItsFirstPopup)
{
    QMenu resource;
    resource.addMenu(&menu);
    // One Down and Return choose Print inside the nested menu, which shows that the entries come
    // from the resource's first pop-up and not from its top level.
    Press({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ShowSkinnedMenuResource(&owner, &resource), 101);
    QMenu empty;
    // Without a pop-up the call must return 0 by itself, as no key is queued that could close a
    // menu.
    EXPECT_EQ(ShowSkinnedMenuResource(&owner, &empty), 0);
}

TEST(PopupHook, PopupsShownWhileHookedGetTheBlueAndWhiteBorder)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Print"));
    HookPopupMenus();
    // A single unhook at the end has to be enough, so this second call must not add another layer.
    HookPopupMenus();   // one hook only
    EXPECT_TRUE(IsPopupHookInstalled());
    menu.popup(QPoint(100, 100));
    QWidget* border = menu.findChild<QWidget*>(QStringLiteral("MenuBorder"));
    ASSERT_NE(border, nullptr);
    // The border is a child widget laid over the whole menu, found by its object name.
    EXPECT_EQ(border->geometry(), menu.rect());
    const QImage shot = menu.grab().toImage();
    // From the outside in: one pixel of frame colour, then white. The third check, halfway down,
    // shows that white also covers x 2 along the side.
    EXPECT_EQ(shot.pixelColor(0, 0), ToQColor(Palette::kFrame));
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(2, shot.height() / 2), QColor(Qt::white));
    menu.hide();
    // The border is removed by a deferred delete. No event loop runs here to carry it out, so the
    // pending deletes are sent by hand before looking for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.findChild<QWidget*>(QStringLiteral("MenuBorder")), nullptr);

    UnhookPopupMenus();
    EXPECT_FALSE(IsPopupHookInstalled());
    // The same menu is shown again, so the missing border can only come from the hook being gone.
    menu.popup(QPoint(100, 100));
    EXPECT_EQ(menu.findChild<QWidget*>(QStringLiteral("MenuBorder")), nullptr);
    menu.hide();
}
