// The colour button and its popup: the forty colours, layout, hit testing,
// keyboard navigation, and the notifications of a selection.
#include "controls/CColorButton.h"
#include "controls/CColorPopup.h"
#include "controls/CColorPopupModel.h"

#include "Interceptors.h"
#include "SkinFolderFixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// The two boxes are addressed by an index just as the cells are, so the same calls take a cell
// from 0 to 39 or one of these constants.
constexpr int kCustom = CColorPopupModel::kCustomBox;
constexpr int kDefault = CColorPopupModel::kDefaultBox;
// This value has its top byte set, as the logged ff000000 shows. RGB() leaves that byte zero, so
// no colour made with RGB() can equal it.
constexpr COLORREF kDefaultColor = CColorPopupModel::kDefaultColor;
} // namespace

TEST(ColorPopupModel, FortyColoursWithTheirNames)
{
    // The position in this table is the cell number that the other tests use: 16 is Red and 38 is
    // Lavender. Moving an entry would change what those tests select.
    const std::array<std::pair<const char*, COLORREF>, 40> expected = {{
        {"Black", RGB(0, 0, 0)}, {"Brown", RGB(165, 42, 0)}, {"Dark Olive Green", RGB(0, 64, 64)},
        {"Dark Green", RGB(0, 85, 0)}, {"Dark Teal", RGB(0, 0, 94)}, {"Dark blue", RGB(0, 0, 139)},
        {"Indigo", RGB(75, 0, 130)}, {"Dark grey", RGB(40, 40, 40)}, {"Dark red", RGB(139, 0, 0)},
        {"Orange", RGB(255, 104, 32)}, {"Dark yellow", RGB(139, 139, 0)}, {"Green", RGB(0, 147, 0)},
        {"Teal", RGB(56, 142, 142)}, {"Blue", RGB(0, 0, 255)}, {"Blue-grey", RGB(123, 123, 192)},
        {"Grey - 40", RGB(102, 102, 102)}, {"Red", RGB(255, 0, 0)}, {"Light orange", RGB(255, 173, 91)},
        {"Lime", RGB(50, 205, 50)}, {"Sea green", RGB(60, 179, 113)}, {"Aqua", RGB(127, 255, 212)},
        {"Light blue", RGB(125, 158, 192)}, {"Violet", RGB(128, 0, 128)}, {"Grey - 50", RGB(127, 127, 127)},
        {"Pink", RGB(255, 192, 203)}, {"Gold", RGB(255, 215, 0)}, {"Yellow", RGB(255, 255, 0)},
        {"Bright green", RGB(0, 255, 0)}, {"Turquoise", RGB(64, 224, 208)}, {"Skyblue", RGB(192, 255, 255)},
        {"Plum", RGB(72, 0, 72)}, {"Light grey", RGB(192, 192, 192)}, {"Rose", RGB(255, 228, 225)},
        {"Tan", RGB(210, 180, 140)}, {"Light yellow", RGB(255, 255, 224)}, {"Pale green ", RGB(152, 251, 152)},
        {"Pale turquoise", RGB(175, 238, 238)}, {"Pale blue", RGB(104, 131, 139)}, {"Lavender", RGB(230, 230, 250)},
        {"White", RGB(255, 255, 255)},
    }};
    const auto& colors = CColorPopupModel::Colors();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Compares the characters of the names, including the space at the end of "Pale green ".
        EXPECT_STREQ(colors[i].name, expected[i].first);
        EXPECT_EQ(colors[i].color, expected[i].second);
    }
}

// One key press: the boxes present, the piece that is hot before it and the piece expected after
// it. The name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct NavigationCase {
    const char* name;
    bool hasDefault;
    bool hasCustom;
    int from;
    CColorPopupModel::Key key;
    int expected;
};

class ColorPopupNavigation : public testing::TestWithParam<NavigationCase> {};

TEST_P(ColorPopupNavigation, LeadsTo)
{
    const NavigationCase& c = GetParam();
    // RGB(1, 2, 3) is not in the table, so no cell is the chosen one at the start.
    CColorPopupModel model(c.hasDefault, c.hasCustom, RGB(1, 2, 3));
    // Sets the starting point without keys. The last two rows pass kNoCell to start with nothing
    // hot.
    model.ChangeSelection(c.from);
    EXPECT_EQ(model.Navigate(c.key), c.expected);
}

using Key = CColorPopupModel::Key;
// The grid has eight columns, so Down from cell 3 gives 11, and cells 32 to 39 form the last row.
// Going down, the ring runs from the last row to the custom box, the default box and then cell 0;
// a box that is absent is skipped. The column is not kept on the way round: 35 stands in column 3,
// yet without boxes Down leads to 0. Left and Right run through the cells in number order and pass
// from one row to the next.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorPopupNavigation,
    testing::Values(NavigationCase{"DownFromTheLastRowToCustom", true, true, 35, Key::Down, kCustom},
                    NavigationCase{"DownFromTheLastRowToDefaultWithoutCustom", true, false, 35, Key::Down, kDefault},
                    NavigationCase{"DownFromTheLastRowToTheFirstCellWithoutBoxes", false, false, 35, Key::Down, 0},
                    NavigationCase{"DownOneRow", true, true, 3, Key::Down, 11},
                    NavigationCase{"DownFromDefaultToTheFirstCell", true, true, kDefault, Key::Down, 0},
                    NavigationCase{"DownFromCustomToDefault", true, true, kCustom, Key::Down, kDefault},
                    NavigationCase{"RightFromTheLastCellToCustom", true, true, 39, Key::Right, kCustom},
                    NavigationCase{"RightWrapsToTheNextRow", true, true, 7, Key::Right, 8},
                    NavigationCase{"RightFromDefaultToTheFirstCell", true, true, kDefault, Key::Right, 0},
                    NavigationCase{"UpFromTheFirstRowToDefault", true, true, 3, Key::Up, kDefault},
                    NavigationCase{"UpFromTheFirstRowToCustomWithoutDefault", false, true, 3, Key::Up, kCustom},
                    NavigationCase{"UpOneRow", true, true, 11, Key::Up, 3},
                    NavigationCase{"UpFromDefaultToCustom", true, true, kDefault, Key::Up, kCustom},
                    NavigationCase{"UpFromCustomToTheLastCell", true, true, kCustom, Key::Up, 39},
                    NavigationCase{"LeftWrapsToTheRowAbove", true, true, 8, Key::Left, 7},
                    NavigationCase{"LeftFromTheFirstCellToDefault", true, true, 0, Key::Left, kDefault},
                    NavigationCase{"LeftFromCustomToTheLastCell", true, true, kCustom, Key::Left, 39},
                    NavigationCase{"NoHotCellDownGoesToCustom", true, true, CColorPopupModel::kNoCell, Key::Down,
                                   kCustom},
                    NavigationCase{"NoHotCellUpGoesToDefault", true, true, CColorPopupModel::kNoCell, Key::Up,
                                   kDefault}),
    [](const testing::TestParamInfo<NavigationCase>& info) { return std::string(info.param.name); });

TEST(ColorPopupModel, ChosenIndexFromTheColour)
{
    // The default colour selects the default box and a table colour selects its cell. Any other
    // colour falls to the custom box, or to kNoCell when the popup has no such box.
    EXPECT_EQ(CColorPopupModel(true, true, kDefaultColor).Chosen(), kDefault);
    EXPECT_EQ(CColorPopupModel(true, true, RGB(255, 0, 0)).Chosen(), 16);
    EXPECT_EQ(CColorPopupModel(true, true, RGB(1, 2, 3)).Chosen(), kCustom);
    EXPECT_EQ(CColorPopupModel(true, false, RGB(1, 2, 3)).Chosen(), CColorPopupModel::kNoCell);
}

TEST(ColorPopupModel, HotColourOfCellsAndBoxes)
{
    CColorPopupModel model(true, true, RGB(1, 2, 3));
    // ChangeSelection returns the colour of the piece made hot, and for a cell Current() follows
    // it.
    EXPECT_EQ(model.ChangeSelection(16), RGB(255, 0, 0));
    EXPECT_EQ(model.Current(), RGB(255, 0, 0));
    EXPECT_EQ(model.ChangeSelection(kDefault), kDefaultColor);
    EXPECT_EQ(model.Current(), kDefaultColor);
    // The custom box answers with the colour given to the constructor, since that colour is not in
    // the table.
    EXPECT_EQ(model.ChangeSelection(kCustom), RGB(1, 2, 3));
    EXPECT_EQ(model.Current(), kDefaultColor);   // the custom box leaves it
    // 41 lies past the last cell, 39. The custom box stays hot and its colour comes back.
    EXPECT_EQ(model.ChangeSelection(41), RGB(1, 2, 3));
    EXPECT_EQ(model.Hot(), kCustom);
}

TEST(ColorPopupModel, LayoutOfBoxesAndCells)
{
    const CColorPopupModel model(true, true, RGB(1, 2, 3));
    // The arguments are the popup's anchor point, the size of the box text, the screen, the
    // button's height of 22, the cell size of 18 and the margin of 2.
    const auto layout = model.ComputeLayout(CPoint(100, 100), CSize(40, 12), CRect(0, 0, 1920, 1080), 22, 18, 2);
    // Text boxes 12 + 4 x 2 + 2 = 22 high; the window 8 x 18 + 4 wide.
    EXPECT_EQ(layout.defaultBox, CRect(2, 2, 146, 26));
    // Five rows of 18 take the cells from 28 down to 118, and the custom box begins 4 below them.
    EXPECT_EQ(layout.customBox, CRect(2, 122, 146, 146));
    // The window is in screen coordinates, while the boxes and cells count from the window's own
    // corner.
    EXPECT_EQ(layout.window, CRect(100, 100, 248, 250));
    EXPECT_EQ(layout.CellRect(0), CRect(2, 28, 20, 46));
    // Cell 39 is column 7 of row 4, so its left is 2 + 7 x 18 = 128 and its top is 28 + 4 x 18 =
    // 100.
    EXPECT_EQ(layout.CellRect(39), CRect(128, 100, 146, 118));
    // x = 30 falls in the second column, 20 to 38, and y = 40 in the first row, 28 to 46, which
    // gives cell 1.
    EXPECT_EQ(model.HitTest(layout, CPoint(30, 40)), 1);
    EXPECT_EQ(model.HitTest(layout, CPoint(50, 10)), kDefault);
    EXPECT_EQ(model.HitTest(layout, CPoint(50, 130)), kCustom);
    // The corner lies in the margin, which belongs to no piece.
    EXPECT_EQ(model.HitTest(layout, CPoint(0, 0)), CColorPopupModel::kNoCell);
}

TEST(ColorPopupModel, StaysOnTheScreen)
{
    const CColorPopupModel model(true, true, RGB(1, 2, 3));
    const CRect screen(0, 0, 1000, 800);
    // The popup is 150 high, so from 780 it would reach 930 on a screen of 800. It is moved to the
    // other side of the button and ends at 758.
    const auto nearBottom = model.ComputeLayout(CPoint(100, 780), CSize(40, 12), screen, 22, 18, 2);
    EXPECT_EQ(nearBottom.window.bottom, 780 - 22);   // above the button
    // From 950 a width of 148 would reach 1098, so the popup is pushed left until its right edge
    // meets the screen's.
    const auto nearRight = model.ComputeLayout(CPoint(950, 100), CSize(40, 12), screen, 22, 18, 2);
    EXPECT_EQ(nearRight.window.right, 1000);
    const auto pastLeft = model.ComputeLayout(CPoint(-30, 100), CSize(40, 12), screen, 22, 18, 2);
    EXPECT_EQ(pastLeft.window.left, 0);
}

// --- the button and the popup --------------------------------------------------------

class ColorButtonWidget : public testing::Test {
protected:
    // Shows a real window with the button at its top and records the button's five notifications
    // in log, in the order they arrive.
    void SetUp() override
    {
        window.resize(200, 120);
        auto* layout = new QVBoxLayout(&window);
        // The layout makes the button a child of the window, which then deletes it. The fixture's
        // pointer owns nothing.
        button = new CColorButton;
        layout->addWidget(button);
        layout->addStretch();
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation arrives through the event loop, so the test must wait for it. If it fails
        // here, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Builds one slot for each notification name. Colours are logged in hexadecimal without
        // leading zeros, and a COLORREF holds red in its lowest byte, so pure red reads ff, green
        // ff00 and blue ff0000.
        auto note = [this](const char* what) {
            return [this, what](COLORREF c) { log << QStringLiteral("%1 %2").arg(what).arg(c, 0, 16); };
        };
        QObject::connect(button, &CColorButton::SelChange, button, note("change"));
        QObject::connect(button, &CColorButton::DropDown, button, note("dropdown"));
        QObject::connect(button, &CColorButton::CloseUp, button, note("closeup"));
        QObject::connect(button, &CColorButton::SelEndOk, button, note("ok"));
        QObject::connect(button, &CColorButton::SelEndCancel, button, note("cancel"));
    }
    // Opens the popup as a user would, by a click on the button. The click returns while the popup
    // is still open, so the test can go on to send it keys and mouse moves. The opening itself
    // logs a dropdown line.
    CColorPopup* Open()
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        CColorPopup* popup = button->Popup();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Moves the mouse over a cell (from a margin first, so that the move is
    // never dropped as a repeat of the last position).
    static void Hover(CColorPopup* popup, const QPoint& at)
    {
        QTest::mouseMove(popup, QPoint(1, 1));
        QTest::mouseMove(popup, at);
    }
    // Takes a cell number or one of the two box constants and gives a point in the popup's own
    // coordinates, ready for Hover and mouseClick.
    QPoint CellCentre(CColorPopup* popup, int index) const
    {
        const auto& layout = popup->GetLayout();
        if (index == kDefault)
            return layout.defaultBox.ToQRect().center();
        if (index == kCustom)
            return layout.customBox.ToQRect().center();
        return layout.CellRect(index).ToQRect().center();
    }

    // Declared before the window, so the skin folder is destroyed after the widgets.
    SkinFolder skins;
    QWidget window;
    CColorButton* button = nullptr;
    QStringList log;
};

TEST_F(ColorButtonWidget, DefaultColourShowsWhiteAndOpensWithTheDefaultBoxChosen)
{
    EXPECT_EQ(button->GetColor(), kDefaultColor);
    const QImage face = button->grab().toImage();
    // The default colour is a marker and not a drawable RGB value, so the face has to show white
    // for it.
    EXPECT_EQ(face.pixelColor(10, button->height() / 2), QColor(Qt::white));
    CColorPopup* popup = Open();
    EXPECT_EQ(popup->Model().Chosen(), kDefault);
    EXPECT_TRUE(button->IsPopupOpen());
    // Opening sends one notification, which carries the colour the button has at that moment.
    EXPECT_EQ(log, QStringList{QStringLiteral("dropdown ff000000")});
    popup->close();
}

TEST_F(ColorButtonWidget, ColourOutsideTheTableMarksTheCustomBox)
{
    button->SetColor(RGB(1, 2, 3));
    CColorPopup* popup = Open();
    EXPECT_EQ(popup->Model().Chosen(), kCustom);
    popup->close();
}

TEST_F(ColorButtonWidget, TrackingFollowsTheMouseAndEscapeBringsTheColourBack)
{
    button->SetColor(RGB(0, 0, 255));
    // With tracking on, the button takes the colour of the hovered cell at once, before anything
    // is chosen.
    button->SetTrackSelection(1);
    CColorPopup* popup = Open();
    // Drops the dropdown line logged by Open, so that the list below holds just what the mouse and
    // Escape cause.
    log.clear();
    Hover(popup, CellCentre(popup, 16));
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 0));
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(button->GetColor(), RGB(0, 0, 255));
    EXPECT_FALSE(button->IsPopupOpen());
    // The hover reports red. By the time of closeup and cancel the blue is back, so both carry
    // ff0000, and the return to blue sends no change of its own.
    EXPECT_EQ(log, (QStringList{QStringLiteral("change ff"), QStringLiteral("closeup ff0000"),
                                QStringLiteral("cancel ff0000")}));
}

TEST_F(ColorButtonWidget, KeysMoveTheHotCellAndEnterChoosesIt)
{
    button->SetColor(RGB(255, 0, 0));   // cell 16
    CColorPopup* popup = Open();
    // The mouse sets the starting cell, 35 in the last row, and the keys go on from there.
    Hover(popup, CellCentre(popup, 35));
    QTest::keyClick(popup, Qt::Key_Down);
    EXPECT_EQ(popup->Model().Hot(), kCustom);
    // Up from the custom box leads to the last cell, 39, and Left from there to 38.
    QTest::keyClick(popup, Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Left);
    EXPECT_EQ(popup->Model().Hot(), 38);
    log.clear();
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(button->GetColor(), RGB(230, 230, 250));
    // Without tracking, the change is reported once and last, after closeup and ok. Lavender,
    // RGB(230, 230, 250), reads fae6e6 because blue comes first in the hexadecimal form.
    EXPECT_EQ(log, (QStringList{QStringLiteral("closeup fae6e6"), QStringLiteral("ok fae6e6"),
                                QStringLiteral("change fae6e6")}));
}

TEST_F(ColorButtonWidget, ChoosingTheDefaultBoxReportsTheDefaultColour)
{
    button->SetColor(RGB(255, 0, 0));
    CColorPopup* popup = Open();
    Hover(popup, CellCentre(popup, kDefault));
    // The click lands on the point already hovered, so the default box is hot when the button is
    // pressed.
    QTest::mouseClick(popup, Qt::LeftButton, {}, CellCentre(popup, kDefault));
    EXPECT_EQ(button->GetColor(), kDefaultColor);
    EXPECT_TRUE(log.contains(QStringLiteral("ok ff000000")));
}

TEST_F(ColorButtonWidget, CustomBoxTakesTheColourDialogsChoice)
{
    // Stands in for the user of the colour dialog: it sets a colour and answers OK, and no dialog
    // waits for input.
    ModalLog modal([](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(10, 20, 30));
        return int(IDOK);
    });
    button->SetColor(RGB(255, 0, 0));
    CColorPopup* popup = Open();
    Hover(popup, CellCentre(popup, kCustom));
    // Space chooses the hot piece, as Return does in the other tests.
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_EQ(modal.Dialogs(), QStringList{QStringLiteral("QColorDialog")});
    EXPECT_EQ(button->GetColor(), RGB(10, 20, 30));
    // RGB(10, 20, 30) is logged from blue to red: 30 is 1e, 20 is 14 and 10 is 0a.
    EXPECT_TRUE(log.contains(QStringLiteral("ok 1e140a")));
}

TEST_F(ColorButtonWidget, CancelledColourDialogCancelsTheSelection)
{
    ModalLog modal;   // cancels
    button->SetColor(RGB(255, 0, 0));
    CColorPopup* popup = Open();
    Hover(popup, CellCentre(popup, kCustom));
    // Choosing the custom box opens the colour dialog. Its cancellation ends the whole selection,
    // so the button keeps its red and cancel reports ff.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 0));
    EXPECT_TRUE(log.contains(QStringLiteral("cancel ff")));
}

TEST_F(ColorButtonWidget, PressOutsideCancels)
{
    button->SetColor(RGB(0, 255, 0));
    // Tracking is needed for this case to mean something: the hover over cell 16 turns the button
    // red, and the press outside has to bring the green back.
    button->SetTrackSelection(1);
    // A QPointer becomes null when its object is deleted, so the check after the press works
    // whether the popup was hidden or destroyed.
    QPointer<CColorPopup> popup = Open();
    Hover(popup, CellCentre(popup, 16));
    // Negative coordinates are relative to the popup and so lie outside it, above and to the left.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_FALSE(popup && popup->isVisible());
    EXPECT_EQ(button->GetColor(), RGB(0, 255, 0));
    EXPECT_TRUE(log.contains(QStringLiteral("cancel ff00")));
}

TEST_F(ColorButtonWidget, LosingTheActivationCancels)
{
    button->SetColor(RGB(0, 0, 255));
    QPointer<CColorPopup> popup = Open();
    // Emits the application's own signal by hand, so the test does not have to take the activation
    // away from the real program.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup && popup->isVisible());
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("cancel ff0000")));
}

namespace {

// The pixels where two pictures of the popup differ, as one bounding box.
QRect Changed(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, and uniting with that gives the other operand unchanged. Equal
    // pictures therefore return an empty box. The second picture must be at least as large as the
    // first.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A hot cell is drawn with a raised edge round the cell as drawn; every pixel
// of that outline, corners included, must hit that cell and no other.
TEST_F(ColorButtonWidget, HitsMatchTheDrawnCells)
{
    // The mark of the chosen piece is in the first picture and the later ones alike, so it does
    // not count as a difference.
    button->SetColor(RGB(1, 2, 3));   // chosen: the custom box
    CColorPopup* popup = Open();
    // The first picture is the base for every comparison. A piece already hot in it would show up
    // in each difference and widen the boxes.
    ASSERT_EQ(popup->Model().Hot(), CColorPopupModel::kNoCell);
    const QImage nothingHot = popup->grab().toImage();

    // Every piece made hot by the keys alone, left to right and top down.
    std::vector<int> order{kDefault};
    // The list follows the path of the Right key: the default box, cells 0 to 39, then the custom
    // box.
    for (int i = 0; i < CColorPopupModel::kCellCount; ++i)
        order.push_back(i);
    order.push_back(kCustom);
    std::vector<std::pair<int, QRect>> drawn;
    QTest::keyClick(popup, Qt::Key_Up);   // no hot cell: the default box
    for (size_t i = 0; i < order.size(); ++i) {
        // The first piece is already hot from the Up key, so Right is pressed from the second one
        // on.
        if (i > 0)
            QTest::keyClick(popup, Qt::Key_Right);
        // Stops at the first mismatch, because a box measured for the wrong piece would spoil the
        // checks that follow.
        ASSERT_EQ(popup->Model().Hot(), order[i]);
        // Compared with the picture without a hot cell, not with the previous step, so the box
        // covers the present piece and not the one just left.
        const QRect box = Changed(nothingHot, popup->grab().toImage());
        ASSERT_FALSE(box.isEmpty()) << "piece " << order[i];
        drawn.emplace_back(order[i], box);
    }

    // A second pass, after all the pictures are taken: hovering changes the hot piece and would
    // upset the walk by keys.
    for (const auto& [index, box] : drawn) {
        SCOPED_TRACE(testing::Message() << "piece " << index << " drawn at " << box.x() << "," << box.y() << " "
                                        << box.width() << "x" << box.height());
        // The right and bottom corners of a QRect are its last pixels inside, not one past them,
        // so all four corners lie on the drawn outline. The centre is tried as well.
        for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()}) {
            Hover(popup, corner);
            EXPECT_EQ(popup->Model().Hot(), index) << "at " << corner.x() << "," << corner.y();
        }
    }
    popup->close();
}
