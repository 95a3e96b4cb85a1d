// Skinned push buttons, check boxes and radio buttons: state images, the
// push face's slices, the check state, radio groups, arrow keys and double clicks.
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "platform/Dc.h"

#include "SkinFolderFixture.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Opens the drawing operations to the tests.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    using Base::DrawFace;
    using Base::GetStateImageOffset;
};

// Returns pointers into the context's own records, not copies. They hold until the records change,
// so a test that clears or draws again must call this again.
std::vector<const DcRecord*> RecordsOf(const Dc& dc, DcOp kind)
{
    std::vector<const DcRecord*> out;
    for (const DcRecord& r : dc.Records()) {
        if (r.kind == kind)
            out.push_back(&r);
    }
    return out;
}

// A window holding the controls, shown and active so that they take the focus.
class Window {
public:
    // The layout installs itself on the widget it is given, so no pointer is kept; Add reaches it
    // through widget.layout().
    Window()
    {
        widget.resize(300, 200);
        new QVBoxLayout(&widget);
    }
    // The layout makes the window the control's parent. The returned pointer is therefore good for
    // as long as the Window lives, and the caller must not delete it.
    template <class T>
    T* Add(T* control)
    {
        widget.layout()->addWidget(control);
        return control;
    }
    // Add the controls first, then call this before sending keys or checking focus: a widget has
    // the focus only while its window is active.
    void Show()
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    QWidget widget;
};

} // namespace

// The skin folder is a base member, so it is set up before the test body and before the members of
// derived fixtures, and goes away after them.
class ExtButtons : public testing::Test {
protected:
    SkinFolder skins;
};

TEST_F(ExtButtons, PushButtonTakesTheStateImageHeightAndKeepsItsWidth)
{
    CExtButton button(QStringLiteral("确定"));
    button.resize(120, 40);
    // The 120 asked for is kept, but the height of 40 gives way to 23, the height of one state
    // image.
    EXPECT_EQ(button.size(), QSize(120, 23));
    EXPECT_FALSE(button.IsCheckOrRadio());
}

TEST_F(ExtButtons, WidePushFaceRepeatsTheMiddleSlice)
{
    Probe<CExtButton> button(QStringLiteral("确定"));
    Dc dc(96, 96, CSize(200, 23), {}, false);
    dc.SetRecording(true);
    dc.SetFixedTextMetrics(true);
    // The face is drawn straight into the recording context, so the button need not be shown and
    // the state is passed in, not worked out from the mouse.
    button.DrawFace(dc, CRect(0, 0, 200, 23), CExtButton::kStateNormal);
    const auto images = RecordsOf(dc, DcOp::DrawImage);
    // Left 10, middles of 55 from x 10 while x < 190 (10, 65, 120, 175), right 10.
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images.front()->rect, CRect(0, 0, 10, 23));
    EXPECT_EQ(images[1]->rect, CRect(10, 0, 65, 23));
    // The last middle slice is not cut to fit: it runs to 230 on a face 200 wide. The right slice
    // must come after it, so that it covers columns 190 to 200.
    EXPECT_EQ(images[4]->rect, CRect(175, 0, 230, 23));
    EXPECT_EQ(images.back()->rect, CRect(190, 0, 200, 23));
    const auto texts = RecordsOf(dc, DcOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(texts.front()->rect, CRect(0, 0, 200, 23));
}

TEST_F(ExtButtons, DisabledCaptionIsEngravedAndPressedCaptionShifts)
{
    Probe<CExtButton> button(QStringLiteral("确定"));
    Dc dc(96, 96, CSize(80, 23), {}, false);
    dc.SetRecording(true);
    button.DrawFace(dc, CRect(0, 0, 80, 23), CExtButton::kStateDisabled);
    auto texts = RecordsOf(dc, DcOp::DrawText);
    // Two texts make the engraving: a white copy one pixel right and down, then the grey one on
    // top. The order matters, as the white copy would otherwise cover the grey.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->textColor, RGB(255, 255, 255));
    EXPECT_EQ(texts[0]->rect, CRect(1, 1, 81, 24));
    EXPECT_EQ(texts[1]->textColor, RGB(128, 128, 128));
    EXPECT_EQ(texts[1]->rect, CRect(0, 0, 80, 23));

    // Without clearing, the two disabled texts would be counted again. The pointers in texts are
    // stale from here until they are fetched anew.
    dc.ClearRecords();
    button.DrawFace(dc, CRect(0, 0, 80, 23), CExtButton::kStatePressed);
    texts = RecordsOf(dc, DcOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    // The rectangle moves by one pixel both ways and keeps its 80 x 23 size, so the caption shifts
    // without being laid out differently.
    EXPECT_EQ(texts[0]->rect, CRect(1, 1, 81, 24));
}

TEST_F(ExtButtons, PushStateImagesAreStackedQuarters)
{
    Probe<CExtButton> button;
    const QImage& strip = button.Skin();
    ASSERT_FALSE(strip.isNull());
    // The four states lie one below the other in the order normal, hot, pressed, disabled. A strip
    // 92 high, for example, would give offsets 0, 23, 46 and 69.
    const int quarter = strip.height() / 4;
    EXPECT_EQ(button.GetStateImageOffset(strip.width(), strip.height(), CExtButton::kStateNormal), CPoint(0, 0));
    EXPECT_EQ(button.GetStateImageOffset(strip.width(), strip.height(), CExtButton::kStateHot), CPoint(0, quarter));
    EXPECT_EQ(button.GetStateImageOffset(strip.width(), strip.height(), CExtButton::kStatePressed), CPoint(0, 2 * quarter));
    EXPECT_EQ(button.GetStateImageOffset(strip.width(), strip.height(), CExtButton::kStateDisabled), CPoint(0, 3 * quarter));
}

TEST_F(ExtButtons, DrawStateFollowsPressDisabledAndHover)
{
    Window window;
    auto* button = window.Add(new CExtButton(QStringLiteral("确定")));
    window.Show();
    // The real cursor may happen to lie over the new window, which would start the button as hot.
    // The leave event gives a known start.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->GetDrawState(), CExtButton::kStateNormal);
    // The mouse comes over the button.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->GetDrawState(), CExtButton::kStateHot);
    // The pointer is still over the button, so this also shows that pressed wins over hot.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->GetDrawState(), CExtButton::kStatePressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // No leave event was sent since the hover, so disabled has to win over hot as well.
    button->setEnabled(false);
    EXPECT_EQ(button->GetDrawState(), CExtButton::kStateDisabled);
}

TEST_F(ExtButtons, DoubleClickGivesTwoClicks)
{
    Window window;
    auto* button = window.Add(new CExtButton(QStringLiteral("确定")));
    window.Show();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const QPoint at(5, 5);
    // What the window system delivers for a double click.
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    // The second press of a double click arrives as its own event type, not as a normal press. The
    // button must treat it as a press, or the release after it would not make the second click.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(button, &second);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 2);
}

// One check state and draw state, with the x offset expected in a strip of eight images: an
// unchecked and a checked one for each of the four draw states.
struct CheckOffsetCase {
    const char* name;
    int check;
    int state;
    int expectedX;
};

// Uses WithParamInterface because ExtButtons is already a test class; TestWithParam would bring in
// a second testing::Test base.
class CheckBoxOffset : public ExtButtons, public testing::WithParamInterface<CheckOffsetCase> {};

TEST_P(CheckBoxOffset, PairsUncheckedThenChecked)
{
    const CheckOffsetCase& c = GetParam();
    Probe<CExtCheckBox> box;
    box.SetCheck(c.check);
    // The strip is 104 wide, so one image is 104 / 8 = 13. The offset is 13 * (2 * state place + 1
    // if checked): disabled is at place 3, so its checked image is at 13 * 7 = 91. A check value
    // of 2 picks the same image as 1.
    EXPECT_EQ(box.GetStateImageOffset(104, 13, c.state), CPoint(c.expectedX, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckBoxOffset,
    testing::Values(CheckOffsetCase{"Normal", 0, CExtButton::kStateNormal, 0},
                    CheckOffsetCase{"NormalChecked", 1, CExtButton::kStateNormal, 13},
                    CheckOffsetCase{"Hot", 0, CExtButton::kStateHot, 26},
                    CheckOffsetCase{"HotChecked", 1, CExtButton::kStateHot, 39},
                    CheckOffsetCase{"Pressed", 0, CExtButton::kStatePressed, 52},
                    CheckOffsetCase{"DisabledChecked", 1, CExtButton::kStateDisabled, 91},
                    CheckOffsetCase{"TwoShowsChecked", 2, CExtButton::kStateNormal, 13}),
    [](const testing::TestParamInfo<CheckOffsetCase>& info) { return std::string(info.param.name); });

TEST_F(ExtButtons, CheckBoxDrawsItsBoxCentredAndCaptionAfterIt)
{
    Probe<CExtCheckBox> box(QStringLiteral("打印"));
    Dc dc(96, 96, CSize(100, 21), {}, false);
    dc.SetRecording(true);
    // The widget is disabled as well as the state passed in, so the test does not tell which of
    // the two greys the caption.
    box.setEnabled(false);
    box.DrawFace(dc, CRect(0, 0, 100, 21), CExtButton::kStateDisabled);
    const auto images = RecordsOf(dc, DcOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    // The 13 pixel box is centred in a height of 21: (21 - 13) / 2 = 4, so it runs from 4 to 17.
    EXPECT_EQ(images.front()->rect, CRect(0, 4, 13, 17));
    const auto texts = RecordsOf(dc, DcOp::DrawText);
    // One grey text, unlike the disabled push button, whose caption is drawn twice.
    ASSERT_EQ(texts.size(), 1u);
    // The caption starts 5 pixels after the box: 13 + 5 = 18.
    EXPECT_EQ(texts.front()->rect.left, 18);
    EXPECT_EQ(texts.front()->textColor, RGB(128, 128, 128));
}

TEST_F(ExtButtons, CheckBoxClickAndSpaceToggleBeforeTheClick)
{
    Window window;
    auto* box = window.Add(new CExtCheckBox(QStringLiteral("打印")));
    window.Show();
    QList<int> seen;
    // Reads the state inside the clicked handler, which shows that the toggle is done before
    // listeners are told.
    QObject::connect(box, &QAbstractButton::clicked, box, [&] { seen.append(box->GetCheck()); });
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(box->GetCheck(), 1);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->GetCheck(), 0);
    // A check of 2 counts as checked, so the next toggle goes to 0 and not on to another value.
    // Setting it by code emits no click, which is why seen holds three entries and no 2.
    box->SetCheck(2);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(seen, (QList<int>{1, 0, 0}));
}

// Three radios in one window without a QButtonGroup, so sharing a parent is what makes them a
// group. The window owns them; the array just points at them.
class RadioGroup : public ExtButtons {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            radios[i] = window.Add(new CExtRadioButton(QStringLiteral("选项%1").arg(i)));
        radios[0]->SetCheck(1);
        window.Show();
    }
    QList<int> Checks() const
    {
        return {radios[0]->GetCheck(), radios[1]->GetCheck(), radios[2]->GetCheck()};
    }
    Window window;
    CExtRadioButton* radios[3] = {};
};

TEST_F(RadioGroup, ClickingAnUncheckedOneUnchecksTheOthers)
{
    QTest::mouseClick(radios[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Checks(), (QList<int>{0, 0, 1}));
    // The second click lands on a radio that is already checked; a plain toggle would leave the
    // group with none.
    QTest::mouseClick(radios[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Checks(), (QList<int>{0, 0, 1}));
}

TEST_F(RadioGroup, SpaceChecksLikeAClickAndNeverUnchecks)
{
    radios[1]->setFocus();
    QTest::keyClick(radios[1], Qt::Key_Space);
    EXPECT_EQ(Checks(), (QList<int>{0, 1, 0}));
    QTest::keyClick(radios[1], Qt::Key_Space);
    EXPECT_EQ(Checks(), (QList<int>{0, 1, 0}));
}

// The fields from, hidden, disabled and expectedChecked are indexes into the fixture's three
// radios.
struct ArrowCase {
    const char* name;
    int from;
    Qt::Key key;
    int hidden;     // -1: none
    int disabled;   // -1: none
    int expectedChecked;
};

class RadioArrows : public RadioGroup, public testing::WithParamInterface<ArrowCase> {};

TEST_P(RadioArrows, MoveTheCheckToTheNextUsableRadio)
{
    const ArrowCase& c = GetParam();
    // SetUp left the first radio checked. Clearing all of them by hand gives a known start without
    // relying on SetCheck to uncheck the others.
    for (auto* r : radios)
        r->SetCheck(0);
    radios[c.from]->SetCheck(1);
    if (c.hidden >= 0)
        radios[c.hidden]->hide();
    if (c.disabled >= 0)
        radios[c.disabled]->setEnabled(false);
    // Attached after the setup and before the key, so it counts what the arrow does. The arrow has
    // to click the target exactly once, not merely move the check.
    QSignalSpy clicked(radios[c.expectedChecked], &QAbstractButton::clicked);
    radios[c.from]->setFocus();
    QTest::keyClick(radios[c.from], c.key);
    QList<int> expected{0, 0, 0};
    expected[c.expectedChecked] = 1;
    EXPECT_EQ(Checks(), expected);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(radios[c.expectedChecked]->hasFocus());
}

// The step wraps around the three radios: Up from 0 goes to 2 and Down from 2 goes to 0. With
// radio 1 hidden or disabled, Right from 0 passes over it to 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, RadioArrows,
    testing::Values(ArrowCase{"RightGoesForward", 0, Qt::Key_Right, -1, -1, 1},
                    ArrowCase{"DownGoesForward", 1, Qt::Key_Down, -1, -1, 2},
                    ArrowCase{"LeftGoesBack", 2, Qt::Key_Left, -1, -1, 1},
                    ArrowCase{"UpWrapsToTheLast", 0, Qt::Key_Up, -1, -1, 2},
                    ArrowCase{"DownWrapsToTheFirst", 2, Qt::Key_Down, -1, -1, 0},
                    ArrowCase{"SkipsHidden", 0, Qt::Key_Right, 1, -1, 2},
                    ArrowCase{"SkipsDisabled", 0, Qt::Key_Right, -1, 1, 2}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(ExtButtons, OnlyRadioOfItsGroupKeepsItsCheck)
{
    Window window;
    // A QButtonGroup does not own its buttons; the window still deletes them. The groups are
    // declared later and so are gone before the radios.
    QButtonGroup first;
    QButtonGroup second;
    auto* alone = window.Add(new CExtRadioButton(QStringLiteral("甲")));
    auto* other = window.Add(new CExtRadioButton(QStringLiteral("乙")));
    first.addButton(alone);
    second.addButton(other);
    alone->SetCheck(1);
    // Both stay checked although they share a parent, because here the button groups decide who
    // belongs together.
    other->SetCheck(1);
    window.Show();
    alone->setFocus();
    // With no other member to go to, the arrow must leave this check alone and not reach into the
    // second group.
    QTest::keyClick(alone, Qt::Key_Down);
    EXPECT_EQ(alone->GetCheck(), 1);
    EXPECT_EQ(other->GetCheck(), 1);
    // The radio counts itself among its group's members, so the list is not empty even when it is
    // alone.
    EXPECT_EQ(alone->GroupMembers().size(), 1);
}
