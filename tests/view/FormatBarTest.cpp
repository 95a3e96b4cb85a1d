// The format bar as it is built: its boxes, its buttons in order with their
// tips, the size search of the size box, and the commands it sends.

#include "view/CFormatBar.h"

#include "controls/CExtComboBox.h"
#include "controls/CFontNameCombo.h"
#include "view/CommandIds.h"

#include <QAction>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Cmd;

TEST(FormatBar, BoxesStartDisabledAndTheSizesAreTheTwentyOffered)
{
    CFormatBar bar;
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("格式栏")) << "the name the toolbars' menu shows";
    EXPECT_EQ(bar.property("controlId").toInt(), 113);
    EXPECT_FALSE(bar.FontNameBox().isEnabled());
    EXPECT_FALSE(bar.FontSizeBox().isEnabled());
    EXPECT_EQ(bar.FontNameBox().property("controlId").toInt(), 111);
    EXPECT_EQ(bar.FontSizeBox().property("controlId").toInt(), 112);
    QStringList sizes;
    for (int i = 0; i < bar.FontSizeBox().count(); ++i)
        sizes << bar.FontSizeBox().itemText(i);
    EXPECT_EQ(sizes, (QStringList{"5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                                  "28", "32", "36", "48", "72"}));
    EXPECT_EQ(bar.SelectedFontSize(), QString());
}

TEST(FormatBar, ButtonsInOrderWithTheirTips)
{
    CFormatBar bar;
    EXPECT_EQ(bar.Commands(), (QList<int>{ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_TEXT_LEFT, ID_FORMAT_TEXT_CENTER,
                                          ID_FORMAT_TEXT_RIGHT, ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_TOP,
                                          ID_ALIGN_BOTTOM, ID_SPACE_HORZ, ID_SPACE_VERT, ID_SAME_WIDTH,
                                          ID_SAME_HEIGHT, ID_SAME_SIZE}));
    const std::tuple<int, const char*, const char*> rows[] = {
        {33104, "加粗", "加粗"},           {33116, "居右", "居右"},
        {32878, "水平", "水平间距相同"},   {32879, "垂直", "垂直间距相同"},
        {32881, "宽度", "相同宽度"},       {32882, "相同宽度和高度", "相同宽度和高度"},
    };
    for (const auto& [id, tip, prompt] : rows) {
        QAction* action = bar.ActionOf(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(tip)) << id;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(prompt)) << id;
    }
    // Separators after each box and between the four groups of buttons.
    int separators = 0;
    for (QAction* action : bar.actions())
        separators += action->isSeparator() ? 1 : 0;
    EXPECT_EQ(separators, 6);
}

TEST(FormatBar, SizeSearchStartsAtTheSecondEntryAndWraps)
{
    const QStringList& sizes = CFormatBar::FontSizes();
    const std::pair<const char*, int> rows[] = {
        {"12", 7},  // exact
        {"1", 5},   // the first from "6" on that begins with 1 is "10"
        {"5", 0},   // none after the first: wraps round to "5"
        {"3", 16},  // "32"
        {"2", 11},  // "20"
        {"13", -1}, {"-12", -1}, {"", -1},
    };
    for (const auto& [text, index] : rows)
        EXPECT_EQ(CFormatBar::FindSizeEntry(sizes, QString::fromUtf8(text)), index) << text;
}

TEST(FormatBar, ShowBoxesSelectsQuietlyAndButtonsSendTheirCommands)
{
    CFormatBar bar;
    QSignalSpy spy(&bar, &CFormatBar::CommandChosen);
    const QString face = bar.FontNameBox().itemText(2);
    bar.ShowBoxes(true, face, true, "1");
    EXPECT_TRUE(bar.FontNameBox().isEnabled());
    EXPECT_TRUE(bar.FontSizeBox().isEnabled());
    EXPECT_EQ(bar.SelectedFontName(), face);
    EXPECT_EQ(bar.SelectedFontSize(), "10");
    bar.ShowBoxes(true, QString(), true, QString());
    EXPECT_EQ(bar.FontNameBox().currentIndex(), -1);
    EXPECT_EQ(bar.SelectedFontSize(), QString());
    bar.ShowBoxes(false, face, false, "12");
    EXPECT_FALSE(bar.FontNameBox().isEnabled());
    EXPECT_FALSE(bar.FontSizeBox().isEnabled());
    EXPECT_EQ(spy.count(), 0) << "showing is no choice";

    bar.ActionOf(ID_SPACE_VERT)->trigger();
    bar.ActionOf(ID_FORMAT_BOLD)->trigger();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), ID_SPACE_VERT);
    EXPECT_EQ(spy.at(1).at(0).toInt(), ID_FORMAT_BOLD);
    bar.FontSizeBox().setEnabled(true);
    bar.FontSizeBox().setCurrentIndex(7);
    Q_EMIT bar.FontSizeBox().activated(7);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toInt(), CFormatBar::kFontSizeId);
}
