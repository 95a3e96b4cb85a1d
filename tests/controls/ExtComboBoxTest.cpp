// The skinned combo box: its type-ahead filter (as a rule and wired into the
// widget) and its face.
#include "controls/CComboFilter.h"
#include "controls/CExtComboBox.h"

#include "SkinFolderFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Four names contain 银行; the fifth, 建行分理处, does not, but it shares 建 with 建设银行. Typing 建 therefore
// leaves two items and 银行 leaves four, so the results of the two filters cannot be mistaken for
// each other.
const QStringList kBanks = {QStringLiteral("工商银行"), QStringLiteral("建设银行"), QStringLiteral("农业银行"),
                            QStringLiteral("中国银行"), QStringLiteral("建行分理处")};

// One edit and the answer expected for it. An empty optional in filtered means that the shown list
// stays as it is, which is not the same as an optional holding an empty list.
struct FilterStep {
    QString text;
    bool closeList;
    std::optional<QStringList> filtered;
};

struct FilterCase {
    const char* name;
    QStringList items;
    std::vector<FilterStep> steps;
    QStringList savedAfter;
};

class ComboFilterRule : public testing::TestWithParam<FilterCase> {};

TEST_P(ComboFilterRule, NarrowsToItemsContainingTheText)
{
    const FilterCase& c = GetParam();
    CComboFilter filter;
    // Plays the part of the widget's list: it starts full and takes over each narrowed result, so
    // the next edit hands the filter the narrowed items and not the full ones.
    QStringList shown = c.items;
    for (const FilterStep& step : c.steps) {
        SCOPED_TRACE(step.text.toStdString());
        const CComboFilter::Step result = filter.OnEditChange(step.text, shown);
        EXPECT_EQ(result.closeList, step.closeList);
        EXPECT_EQ(result.filtered, step.filtered);
        if (result.filtered)
            shown = *result.filtered;
    }
    // Checked after the last step, when shown may already be shorter: the filter must still hold
    // the full starting list, or it could not be given back.
    EXPECT_EQ(filter.SavedItems(), c.savedAfter);
}

// In LaterEditsNarrowTheKeptList, 建 cuts the shown list to two items, of which one contains 银行.
// The second edit still expects four matches, which can come only from the kept list. A text
// without a match is treated by position: as the first edit (邮政) it leaves the list open and
// unchanged, after a narrowing edit (农村) it closes the list. Empty text after a narrowing edit
// closes it too.
INSTANTIATE_TEST_SUITE_P(
    Rows, ComboFilterRule,
    testing::Values(
        FilterCase{"FirstEditKeepsTheFullList", kBanks,
                   {{QStringLiteral("建"), false, QStringList{QStringLiteral("建设银行"), QStringLiteral("建行分理处")}}},
                   kBanks},
        FilterCase{"LaterEditsNarrowTheKeptList", kBanks,
                   {{QStringLiteral("建"), false, QStringList{QStringLiteral("建设银行"), QStringLiteral("建行分理处")}},
                    {QStringLiteral("银行"), false,
                     QStringList{QStringLiteral("工商银行"), QStringLiteral("建设银行"), QStringLiteral("农业银行"),
                                 QStringLiteral("中国银行")}}},
                   kBanks},
        FilterCase{"NoMatchAtFirstChangesNothing", kBanks, {{QStringLiteral("邮政"), false, std::nullopt}}, kBanks},
        FilterCase{"NoMatchLaterClosesTheList", kBanks,
                   {{QStringLiteral("农"), false, QStringList{QStringLiteral("农业银行")}},
                    {QStringLiteral("农村"), true, std::nullopt}},
                   kBanks},
        FilterCase{"EmptyTextClosesTheList", kBanks,
                   {{QStringLiteral("中"), false, QStringList{QStringLiteral("中国银行")}}, {QString(), true, std::nullopt}},
                   kBanks},
        FilterCase{"CaseCounts", {QStringLiteral("ABC"), QStringLiteral("abc")},
                   {{QStringLiteral("ab"), false, QStringList{QStringLiteral("abc")}}},
                   {QStringLiteral("ABC"), QStringLiteral("abc")}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

QStringList ItemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Types text as key presses that carry the characters (Chinese included).
void Type(QWidget* target, const QString& text)
{
    // The events are sent straight to the target and handled before sendEvent returns, so callers
    // can check the result at once. The text travels in the event, as Chinese characters have no
    // key code of their own. Each QChar is one UTF-16 unit, so a character outside the basic plane
    // would arrive as two separate presses.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

class ExtComboBoxWidget : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        // The layout hands both boxes to the window as children, so the window deletes them and
        // the raw pointers below own nothing.
        auto* layout = new QVBoxLayout(&window);
        editable = new CExtComboBox;
        editable->setEditable(true);
        editable->addItems(kBanks);
        // Adding items to an empty combo box selects the first one and puts its name in the edit
        // field. Clearing the text lets each test type into an empty field.
        editable->setEditText(QString());
        list = new CExtComboBox;
        list->addItems(kBanks);
        layout->addWidget(editable);
        layout->addWidget(list);
        window.show();
        // Focus takes effect only in an active window, so activation comes first. Both pointers
        // are set before the assertion, which matters because TearDown also runs when SetUp fails
        // here.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        editable->setFocus();
    }
    void TearDown() override
    {
        // Some tests end with the list still open; it is closed here while the boxes still exist.
        editable->hidePopup();
        list->hidePopup();
    }

    // Declared before the window, so it is built first and destroyed after the window and its
    // boxes.
    SkinFolder skins;
    QWidget window;
    CExtComboBox* editable = nullptr;
    CExtComboBox* list = nullptr;
};

TEST_F(ExtComboBoxWidget, TypingNarrowsTheListAndKeepsTextAndCaret)
{
    Type(editable, QStringLiteral("建"));
    EXPECT_EQ(ItemsOf(*editable), (QStringList{QStringLiteral("建设银行"), QStringLiteral("建行分理处")}));
    EXPECT_TRUE(editable->view()->isVisible());
    EXPECT_EQ(editable->currentText(), QStringLiteral("建"));
    // Replacing the items could reset the edit field; the caret must stay behind the one typed
    // character for the next one to be appended.
    EXPECT_EQ(editable->lineEdit()->cursorPosition(), 1);

    // The open list has the keyboard; typing still edits the text.
    Type(editable->view(), QStringLiteral("设"));
    EXPECT_EQ(editable->currentText(), QStringLiteral("建设"));
    EXPECT_EQ(ItemsOf(*editable), QStringList{QStringLiteral("建设银行")});
    EXPECT_EQ(editable->lineEdit()->cursorPosition(), 2);

    // Clearing the text closes the list.
    QTest::keyClick(editable->view(), Qt::Key_Backspace);
    // The first Backspace leaves 建, which still has matches; this second one empties the text, and
    // that is what closes the list.
    QTest::keyClick(editable->view(), Qt::Key_Backspace);
    EXPECT_EQ(editable->currentText(), QString());
    EXPECT_FALSE(editable->view()->isVisible());
}

TEST_F(ExtComboBoxWidget, ClickBringsBackTheFullListBeforeItOpens)
{
    Type(editable, QStringLiteral("农"));
    editable->hidePopup();
    // Hiding the list leaves it narrowed to 农业银行. The press on the drop button has to restore all
    // five items before the list shows, without touching the typed 农.
    QTest::mouseClick(editable, Qt::LeftButton, {}, editable->DropButtonRect().ToQRect().center());
    EXPECT_EQ(ItemsOf(*editable), kBanks);
    EXPECT_EQ(editable->currentText(), QStringLiteral("农"));
    EXPECT_TRUE(editable->view()->isVisible());
}

TEST_F(ExtComboBoxWidget, LeavingTheControlGivesTheFullListBack)
{
    Type(editable, QStringLiteral("中"));
    editable->hidePopup();
    // Moving the focus to the other box is what ends the filtering: the items return, the text
    // stays and the filter goes inactive.
    list->setFocus();
    EXPECT_EQ(ItemsOf(*editable), kBanks);
    EXPECT_EQ(editable->currentText(), QStringLiteral("中"));
    EXPECT_FALSE(editable->Filter().IsActive());
}

TEST_F(ExtComboBoxWidget, DropButtonSitsInsideTheFrameAndShowsItsState)
{
    const int w = editable->width();
    // The button is 15 wide and 16 high, from w - 17 to w - 2 and from 2 to 18, which leaves two
    // pixels at the right and at the top for the frame.
    EXPECT_EQ(editable->DropButtonRect(), CRect(w - 17, 2, w - 2, 18));
    EXPECT_EQ(editable->DropButtonState(), 0);
    // The enter event is made by hand at a point inside the button, so the hover state does not
    // depend on where the real pointer is. Disabling afterwards must win over the hover.
    QEnterEvent enter(QPointF(w - 10, 8), QPointF(w - 10, 8), editable->mapToGlobal(QPointF(w - 10, 8)));
    QApplication::sendEvent(editable, &enter);
    EXPECT_EQ(editable->DropButtonState(), 1);
    editable->setEnabled(false);
    EXPECT_EQ(editable->DropButtonState(), 3);
}

TEST_F(ExtComboBoxWidget, FocusedDropDownListShowsTheHighlight)
{
    list->setFocus();
    ASSERT_TRUE(list->IsFocused());
    const QImage focused = list->grab().toImage();
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // Five pixels left of the button's left edge at w - 17, so the sample shows the face and not
    // the button.
    const QPoint inFace(list->width() - 22, list->height() - 5);
    EXPECT_EQ(focused.pixelColor(inFace), highlight);
    EXPECT_EQ(focused.pixelColor(0, list->height() / 2), ToQColor(RGB(134, 153, 211)));

    editable->setFocus();
    const QImage unfocused = list->grab().toImage();
    EXPECT_EQ(unfocused.pixelColor(inFace), QColor(Qt::white));
}

TEST_F(ExtComboBoxWidget, DisabledShowsTheInnerGreyFrameAndDisabledButton)
{
    list->setEnabled(false);
    const QImage face = list->grab().toImage();
    EXPECT_EQ(face.pixelColor(1, list->height() / 2), ToQColor(RGB(212, 208, 200)));
    const QImage strip = skins.Picture(QStringLiteral("combobox.bmp"));
    const CRect button = list->DropButtonRect();
    // The strip holds button images 15 pixels wide, so state 3, disabled, starts at x = 3 * 15 =
    // 45. One pixel near the middle of the button is compared with the same pixel of that image.
    EXPECT_EQ(face.pixelColor(button.left + 7, button.top + 8), strip.pixelColor(45 + 7, 8));
}
