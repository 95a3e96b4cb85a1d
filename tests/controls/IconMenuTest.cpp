// The icon menu: building from a description, images from a toolbar, the
// accelerator column, and the geometry of each kind of entry.
#include "controls/CIconMenu.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QAction>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace drawtest;
using namespace SystemLook;

namespace {

// A negative height in a LOGFONT asks for the character height in pixels rather than the cell
// height. Tests that select this font can work out widths as 6 per ASCII character.
LOGFONT TwelvePixels()
{
    LOGFONT lf;
    lf.lfHeight = -12;   // fixed rule: an ASCII character 6 wide
    return lf;
}

// A toolbar strip of n images, each filled with its own colour on the light-grey mask.
QImage Strip(int n)
{
    // Each image is a 6 x 6 square, from 4 to 9 in both directions, on the grey ground. The format
    // has no alpha, so the grey is the only mark of the background. Image i is coloured (10 * i,
    // 0, 100), so neighbouring images differ.
    QImage strip(CIconMenu::kIconWidth * n, CIconMenu::kIconHeight, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    for (int i = 0; i < n; ++i)
        for (int y = 4; y < 10; ++y)
            for (int x = 4; x < 10; ++x)
                strip.setPixel(i * CIconMenu::kIconWidth + x, y, qRgb(10 * i, 0, 100));
    return strip;
}

// File ▸ Open (1), Save (2), separator, Recent ▸ a.che (3); Help (4, no pop-up).
struct Description {
    // The menus are members because addMenu does not take ownership of a menu passed by pointer.
    // They must outlive the menus built from them, so each test declares its Description before
    // its CIconMenu.
    QMenu bar;
    QMenu file{QStringLiteral("File")};
    QMenu recent{QStringLiteral("Recent")};
    QAction* open = nullptr;
    Description()
    {
        // The tab parts the entry's text from its accelerator, and the action's data holds the
        // command id by which FindCommand looks it up.
        open = file.addAction(QStringLiteral("Open\tCtrl+O"));
        open->setData(1);
        file.addAction(QStringLiteral("Save As\tCtrl+Shift+S"))->setData(2);
        file.addSeparator();
        recent.addAction(QStringLiteral("a.che"))->setData(3);
        file.addMenu(&recent);
        bar.addMenu(&file);
        bar.addAction(QStringLiteral("Help"))->setData(4);
    }
};

} // namespace

// Entries of the top level must not be owner-drawn, while all entries of the pop-up are, its
// separator included.
TEST(IconMenu, BuildsTopLevelPlainAndPopupsOwnerDrawn)
{
    Description d;
    CIconMenu menu;
    ASSERT_TRUE(menu.LoadMenu(&d.bar));
    ASSERT_EQ(menu.Items().size(), 2u);
    for (const auto& item : menu.Items())
        EXPECT_FALSE(item->m_nFlags & MF_OWNERDRAW) << item->m_strText.toStdString();
    CIconMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // Help opens no pop-up, so asking for its submenu gives null.
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    ASSERT_EQ(file->Items().size(), 4u);
    for (const auto& item : file->Items())
        EXPECT_TRUE(item->m_nFlags & MF_OWNERDRAW);
    EXPECT_TRUE(file->Items()[2]->m_nFlags & MF_SEPARATOR);
    // Positions count the separator: Open is 0, Save As 1, the separator 2 and Recent 3.
    ASSERT_NE(file->GetSubMenu(3), nullptr);
    EXPECT_EQ(file->GetSubMenu(3)->Items().front()->m_nCommandId, 3);
    // Commands at any depth are found from the top.
    ASSERT_NE(menu.FindCommand(3), nullptr);
    EXPECT_EQ(menu.FindCommand(3)->m_strText, QStringLiteral("a.che"));
    EXPECT_EQ(menu.FindCommand(99), nullptr);
}

TEST(IconMenu, MissingDescriptionFails)
{
    CIconMenu menu;
    EXPECT_FALSE(menu.LoadMenu(nullptr));
}

// The spy watches the description's action while the built entry's action is triggered. A count of
// 1 shows that the choice arrives there, and that it arrives once only.
TEST(IconMenu, ChoosingAnEntryTriggersTheDescriptionsAction)
{
    Description d;
    CIconMenu menu;
    menu.LoadMenu(&d.bar);
    QSignalSpy spy(d.open, &QAction::triggered);
    menu.FindCommand(1)->m_pAction->trigger();
    EXPECT_EQ(spy.count(), 1);
}

// The action is disabled after LoadMenu, so a state taken over only while building would be out of
// date.
TEST(IconMenu, TakesOverTheDescriptionsStatesWhenOpened)
{
    Description d;
    CIconMenu menu;
    menu.LoadMenu(&d.bar);
    d.open->setEnabled(false);
    CIconMenu* file = menu.GetSubMenu(0);
    // Emitting the signal by hand stands for opening the pop-up, without putting a menu on the
    // screen.
    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(menu.FindCommand(1)->m_pAction->isEnabled());
}

// Texts are padded with blanks before the tab until they reach a common column. At 6 per character
// the column is 18 * 6 = 108, so "Open" (24) gets 14 blanks and "Save As" (42) gets 11.
TEST(IconMenu, AcceleratorsStartAtOneColumn)
{
    auto dc = RecordingDc();
    // Widths come from the selected font, so it must be in place before the texts are aligned.
    dc->SelectFont(TwelvePixels());
    const QStringList aligned = CIconMenu::AlignAccelerators(
        {QStringLiteral("Open\tCtrl+O"), QStringLiteral("Save As\tCtrl+S"), QStringLiteral("Close all windows")}, *dc);
    // The widest part before a tab is the tab-less entry: 17 characters + a blank.
    const int column = dc->GetTextExtent(QStringLiteral("Close all windows ")).cx;
    // Only the first two entries have a tab; the third sets the column but gets no padding itself,
    // as the last check shows.
    for (int i = 0; i < 2; ++i) {
        const QString head = aligned[i].section('\t', 0, 0);
        EXPECT_EQ(dc->GetTextExtent(head).cx, column) << aligned[i].toStdString();
    }
    EXPECT_EQ(aligned[0].section('\t', 1), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(aligned[2], QStringLiteral("Close all windows"));
}

TEST(IconMenu, BuiltLevelsAlignTheirAccelerators)
{
    // LoadMenu measures the texts while it builds, so the fixed widths must be on during that
    // call. The setting is static and would reach into other tests, so it is switched off right
    // after.
    Dc::SetFixedScreenMetrics(true);   // every ASCII character equally wide
    Description d;
    CIconMenu menu;
    menu.LoadMenu(&d.bar);
    Dc::SetFixedScreenMetrics(false);
    const QString open = menu.FindCommand(1)->m_strText;
    const QString save = menu.FindCommand(2)->m_strText;
    // With equal character widths, the same tab index means the same column on the screen.
    EXPECT_EQ(open.indexOf('\t'), save.indexOf('\t'));
    EXPECT_TRUE(open.startsWith(QStringLiteral("Open ")));
}

// Image numbers count buttons only. The 0 in the id list is a separator and uses up no image, so
// the third place, a.che, gets image 1. That command lies in the nested pop-up, so the lookup must
// go through all levels.
TEST(IconMenu, ToolbarImagesGoToCommandsWithAButton)
{
    Description d;
    CIconMenu menu;
    menu.LoadMenu(&d.bar);
    // Buttons: Save (image 0), separator, a.che (image 1); Open has no button.
    const MenuImageSource toolbar{128, Strip(2), {2, 0, 3}};
    EXPECT_TRUE(menu.LoadToolbarIcons(toolbar));
    // A source id of -1 marks a command without an image.
    EXPECT_EQ(menu.FindCommand(1)->m_nSourceId, -1);
    EXPECT_EQ(menu.FindCommand(2)->m_nSourceId, 128);
    EXPECT_EQ(menu.FindCommand(2)->m_nImageIndex, 0);
    EXPECT_EQ(menu.FindCommand(3)->m_nImageIndex, 1);
    // A null strip is refused, and command 1 stays without an image although the source lists it.
    EXPECT_FALSE(menu.LoadToolbarIcons(MenuImageSource{129, QImage(), {1}}));
    EXPECT_EQ(menu.FindCommand(1)->m_nSourceId, -1);
}

// The menu starts empty, so command 7 cannot be found and has to be added with the given text. The
// new entry is owner-drawn and takes image 0 of the source, whose id list is empty.
TEST(IconMenu, SetItemIconAppendsAnUnknownCommand)
{
    CIconMenu menu;
    const QString text = QStringLiteral("Print");
    menu.SetItemIcon(&text, 7, MenuImageSource{300, Strip(1), {}});
    CIconMenuItem* item = menu.FindCommand(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_strText, text);
    EXPECT_EQ(item->m_nImageIndex, 0);
    EXPECT_TRUE(item->m_nFlags & MF_OWNERDRAW);
}

// A separator asks for no width and half the system menu height. "Open" needs 4 * 6 for the text
// plus 2 * 16 + 1, which is 57. The height never drops below 19, the height of the image box.
TEST(IconMenu, MeasuresEntriesAndSeparators)
{
    auto dc = RecordingDc();
    dc->SelectFont(TwelvePixels());
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(CIconMenu::MeasureItem(*dc, QString(), true), CSize(0, menuHeight / 2));
    EXPECT_EQ(CIconMenu::MeasureItem(*dc, QStringLiteral("Open"), false),
              CSize(4 * 6 + 2 * 16 + 1, std::max(menuHeight, 19)));
}

TEST(IconMenu, CheckedEntryWithoutImageShowsTheTickInASunkenBox)
{
    CIconMenu menu;
    auto dc = RecordingDc();
    const CRect r(0, 0, 120, 23);   // g = (23 - 19) / 2 = 2
    // After the text, the flags are separator, checked, grayed and selected, in that order; the
    // empty image makes DrawItem fall back to the tick.
    menu.DrawItem(*dc, r, CIconMenu::ItemDraw{QStringLiteral("Grid"), false, true, false, false, {}, false});
    EXPECT_TRUE(HasFill(*dc, r, GetSysColor(COLOR_MENU)));
    EXPECT_TRUE(HasFill(*dc, CRect(1, 4, 17, 19), GetSysColor(COLOR_3DLIGHT)));
    // The sunken edge: shadow along the top, highlight along the bottom.
    EXPECT_TRUE(HasFill(*dc, CRect(1, 4, 16, 5), GetSysColor(COLOR_BTNSHADOW)));
    // The bottom line spans the full width from 1 to 17, while the top line stops at 16 and leaves
    // the right corner free.
    EXPECT_TRUE(HasFill(*dc, CRect(1, 18, 17, 19), GetSysColor(COLOR_BTNHIGHLIGHT)));
    // The tick: 21 pixels from (5, 8); its first pixel is the top row's x 6.
    EXPECT_EQ(PixelCount(*dc, GetSysColor(COLOR_MENUTEXT)), 21);
    EXPECT_TRUE(HasFill(*dc, CRect(11, 8, 12, 9), GetSysColor(COLOR_MENUTEXT)));
    // Counted from the tick's origin (5, 8), this pixel is at x 2 in the row at y 6.
    EXPECT_TRUE(HasFill(*dc, CRect(7, 14, 8, 15), GetSysColor(COLOR_MENUTEXT)));
}

namespace {

// The three states go into DrawItem and the remaining fields say what must be recorded. A boxFill
// of 0 means no box is checked, so black cannot serve as an expected fill.
struct ImageRow {
    const char* name;
    bool selected, grayed, checked;
    COLORREF boxFill;           // fill of the 20 x 19 box, 0 when none
    bool raised, sunken;
    int highlightLeft;          // left of the highlight fill, -1 when none
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const ImageRow& row, std::ostream* os) { *os << row.name; }

class IconMenuImageEntry : public ::testing::TestWithParam<ImageRow> {};

} // namespace

TEST_P(IconMenuImageEntry, DrawsTheImageColumn)
{
    const ImageRow& row = GetParam();
    CIconMenu menu;
    auto dc = RecordingDc();
    const CRect r(0, 10, 150, 33);   // g = 2: box (0, 12)-(20, 31), image at (2, 14)
    const CRect box(0, 12, 20, 31);
    menu.DrawItem(*dc, r, CIconMenu::ItemDraw{QStringLiteral("Save"), false, row.checked, row.grayed, row.selected,
                                              Strip(1), false});
    EXPECT_EQ(row.highlightLeft >= 0, HasFill(*dc, CRect(row.highlightLeft, 10, 150, 33), GetSysColor(COLOR_HIGHLIGHT)));
    if (row.boxFill != 0)
        EXPECT_TRUE(HasFill(*dc, box, row.boxFill));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Raised means light on top and shadow at the bottom, and sunken is the reverse. Comparing for
    // equality also makes the plain rows fail if a complete edge of either kind turns up.
    EXPECT_EQ(row.raised, HasFill(*dc, CRect(0, 12, 19, 13), light) && HasFill(*dc, CRect(0, 30, 20, 31), shadow));
    EXPECT_EQ(row.sunken, HasFill(*dc, CRect(0, 12, 19, 13), shadow) && HasFill(*dc, CRect(0, 30, 20, 31), light));
    // The frame in the menu colour around the image column.
    const auto frames = OfKind(*dc, DcOp::FrameRect);
    ASSERT_EQ(frames.size(), 1u);
    // The frame is the box drawn in by one pixel on each side, and it lies just outside the image,
    // which starts at (2, 14).
    EXPECT_EQ(frames[0].rect, CRect(1, 13, 19, 30));
    const auto images = OfKind(*dc, DcOp::DrawImage);
    if (row.grayed) {
        // Embossed: the button face under a highlight copy one pixel down-right and the shadow copy.
        EXPECT_TRUE(HasFill(*dc, CRect(2, 14, 18, 29), GetSysColor(COLOR_BTNFACE)));
        ASSERT_EQ(images.size(), 2u);
        // The order matters: the highlight copy goes first, and the shadow copy then covers it
        // except for the rim at the lower right.
        EXPECT_EQ(images[0].rect, CRect(3, 15, 19, 30));
        EXPECT_EQ(images[1].rect, CRect(2, 14, 18, 29));
    } else {
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].rect, CRect(2, 14, 18, 29));
    }
}

// Being checked decides between sunken and raised, and being selected changes the box fill from
// the light colour to the menu colour. The highlight of a selected entry starts at 21, one pixel
// to the right of the 20 wide box, so it never runs under the image.
INSTANTIATE_TEST_SUITE_P(
    Rows, IconMenuImageEntry,
    ::testing::Values(
        ImageRow{"normal", false, false, false, RGB(0, 0, 0), false, false, -1},
        ImageRow{"checked_light_sunken_box", false, false, true, SystemLook::GetSysColor(SystemLook::COLOR_3DLIGHT),
                 false, true, -1},
        ImageRow{"selected_raised", true, false, false, SystemLook::GetSysColor(SystemLook::COLOR_MENU), true, false, 21},
        ImageRow{"selected_checked_sunken", true, false, true, SystemLook::GetSysColor(SystemLook::COLOR_MENU), false,
                 true, 21},
        ImageRow{"grayed_embossed", false, true, false, RGB(0, 0, 0), false, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangle is 9 high, so the shadow lies at 20 + 9 / 2 = 24 and the highlight directly below
// it at 25. The count of two records shows that no background is drawn for a separator.
TEST(IconMenu, SeparatorIsAnEtchedLineAcrossTheMiddle)
{
    CIconMenu menu;
    auto dc = RecordingDc();
    menu.DrawItem(*dc, CRect(0, 20, 100, 29), CIconMenu::ItemDraw{QString(), true, false, false, false, {}, false});
    ASSERT_EQ(dc->Records().size(), 2u);
    EXPECT_TRUE(HasFill(*dc, CRect(0, 24, 100, 25), GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(HasFill(*dc, CRect(0, 25, 100, 26), GetSysColor(COLOR_BTNHIGHLIGHT)));
}

// The text is split at the tab and drawn in two calls, and the padding blanks stay with the first
// part. Both rectangles are moved up by one pixel, and the accelerator's right edge is 200 - 16 =
// 184.
TEST(IconMenu, TextFromX25AndAcceleratorRightAligned16Short)
{
    CIconMenu menu;
    auto dc = RecordingDc();
    menu.DrawItem(*dc, CRect(0, 0, 200, 21),
                  CIconMenu::ItemDraw{QStringLiteral("Open  \tCtrl+O"), false, false, false, false, {}, false});
    const DcRecord* head = FindText(*dc, QStringLiteral("Open  "));
    const DcRecord* accel = FindText(*dc, QStringLiteral("Ctrl+O"));
    // Both records must exist before they are dereferenced below.
    ASSERT_TRUE(head && accel);
    EXPECT_EQ(head->rect, CRect(25, -1, 200, 20));
    EXPECT_EQ(head->flags, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(accel->rect, CRect(25, -1, 184, 20));
    EXPECT_EQ(accel->flags, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(head->textColor, GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(head->bkMode, TRANSPARENT);
}

// The text is drawn twice: first in the highlight colour, moved by (1, 1) from the normal place,
// then in grey at the normal place. The reverse order would put the highlight on top of the grey
// text.
TEST(IconMenu, GrayedTextIsEngraved)
{
    CIconMenu menu;
    auto dc = RecordingDc();
    menu.DrawItem(*dc, CRect(0, 0, 200, 21), CIconMenu::ItemDraw{QStringLiteral("Cut"), false, false, true, false, {}, false});
    const auto texts = OfKind(*dc, DcOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect, CRect(26, 0, 201, 21));
    EXPECT_EQ(texts[0].textColor, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(texts[1].rect, CRect(25, -1, 200, 20));
    EXPECT_EQ(texts[1].textColor, GetSysColor(COLOR_GRAYTEXT));
}

// The result is a mask: background pixels become fully transparent, and foreground pixels take the
// colour passed last, whatever colour they had. The bool decides whether highlight-coloured pixels
// count as foreground.
TEST(IconMenu, EmbossShapeKeepsOnlyTheForeground)
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(192, 192, 192));   // mask colour: background
    image.setPixel(1, 0, qRgb(255, 255, 255));   // highlight: background unless the bitmap method
    image.setPixel(2, 0, qRgb(0, 0, 128));       // foreground
    const QImage mask = CIconMenu::EmbossShape(image, RGB(192, 192, 192), false, RGB(1, 2, 3));
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(1, 0)), 0);
    EXPECT_EQ(mask.pixel(2, 0), qRgb(1, 2, 3));
    const QImage dib = CIconMenu::EmbossShape(image, RGB(192, 192, 192), true, RGB(1, 2, 3));
    EXPECT_EQ(dib.pixel(1, 0), qRgb(1, 2, 3));
}
