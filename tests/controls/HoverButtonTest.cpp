// The hover button: hot state on enter and leave, pressed look, icons and
// text placement, tooltip text, and off-screen drawing.
#include "controls/CHoverButton.h"
#include "controls/CMemDC.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace drawtest;
using namespace SystemLook;

namespace {

// Sends the enter event straight to the widget, so its handler has finished when this returns and
// the real mouse pointer plays no part. The point (5, 5) serves as both the widget and the window
// position; only the global one is mapped.
void Enter(QWidget& w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(w.mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(&w, &e);
}

// A leave event carries no position, so a plain QEvent of that type is enough. Like Enter, it is
// delivered before the call returns.
void Leave(QWidget& w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &e);
}

// The pixmap is 16 x 16, the same size the tests pass to SetIcon, so the icon needs no scaling to
// fill its place.
QIcon SolidIcon(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

std::vector<DcRecord> Lines(const Dc& dc) { return OfKind(dc, DcOp::Line); }

} // namespace

// Walks one button through the hot state: enter sets it, and either leaving or losing the focus
// clears it.
TEST(HoverButton, FlatButtonIsHotBetweenEnterAndLeave)
{
    CHoverButton button(QStringLiteral("确定"));
    EXPECT_FALSE(button.IsHot());
    Enter(button);
    EXPECT_TRUE(button.IsHot());
    Leave(button);
    EXPECT_FALSE(button.IsHot());
    Enter(button);
    // No leave event is sent before this, so the focus loss alone must clear the hot state.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&button, &out);
    EXPECT_FALSE(button.IsHot());

    // The button is already cold here, so the last check shows that entering a button that is not
    // flat does not make it hot.
    button.SetFlat(false);
    Enter(button);
    EXPECT_FALSE(button.IsHot());
}

TEST(HoverButton, PressShowsThePressedState)
{
    CHoverButton button(QStringLiteral("确定"));
    button.resize(80, 24);
    button.show();
    EXPECT_FALSE(button.CurrentState().pressed);
    // Without a position QTest presses the centre of the widget, here about (40, 12), which is why
    // the button was given a size first.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.CurrentState().pressed);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.CurrentState().pressed);
}

namespace {

struct BorderRow {
    const char* name;
    bool flat, hot, pressed;
    // Expected background over the whole item rectangle: the active colour in the hot rows, the
    // inactive one in the others.
    COLORREF fill;
    std::vector<COLORREF> lineColours;   // of each drawn segment, in order
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const BorderRow& row, std::ostream* os) { *os << row.name; }

class HoverButtonBorder : public ::testing::TestWithParam<BorderRow> {};

} // namespace

// The state is handed to DrawItem in the item and no mouse events are sent, so each row tests
// drawing alone. Only the flat style and the two background colours come from the button itself.
TEST_P(HoverButtonBorder, DrawsTheBorderOfItsState)
{
    const BorderRow& row = GetParam();
    CHoverButton button;
    button.SetFlat(row.flat);
    // The two backgrounds differ so that the recorded fill shows which one DrawItem picked.
    button.SetActiveBgColor(RGB(200, 220, 255));
    button.SetInactiveBgColor(RGB(240, 240, 240));
    CHoverButton::ItemDraw item;
    item.rect = CRect(0, 0, 80, 24);
    item.hot = row.hot;
    item.pressed = row.pressed;
    auto dc = RecordingDc();
    button.DrawItem(*dc, item);
    EXPECT_TRUE(HasFill(*dc, item.rect, row.fill));
    const auto lines = Lines(*dc);
    // This must stop the test on a mismatch, because the loop uses the same index for the drawn
    // lines and the expected colours.
    ASSERT_EQ(lines.size(), row.lineColours.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].pen.color, row.lineColours[i]) << i;
}

// The pressed row is the hot row with highlight and shadow exchanged, which turns a raised edge
// into a sunken one. The idle flat row expects no segments at all. The raised style has two edges,
// so it expects eight segments: four colours with two segments each.
INSTANTIATE_TEST_SUITE_P(
    Rows, HoverButtonBorder,
    ::testing::Values(
        BorderRow{"flat_idle_no_border", true, false, false, RGB(240, 240, 240), {}},
        BorderRow{"flat_hot_thin_raised", true, true, false, RGB(200, 220, 255),
                  {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW),
                   GetSysColor(COLOR_BTNSHADOW)}},
        BorderRow{"flat_pressed_sunken", true, true, true, RGB(200, 220, 255),
                  {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
                   GetSysColor(COLOR_BTNHIGHLIGHT)}},
        BorderRow{"raised_edge", false, false, false, RGB(240, 240, 240),
                  {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT),
                   GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW),
                   GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Segments come as left, top, bottom, right. Under GDI's rule that a line leaves out its end
// point, the top line to x 80 covers 0 to 79 and the right line to y -1 reaches row 0. The left
// line stops at y 1 and leaves the corner (0, 0) to the top line. Swapping the order would change
// which colour wins where lines share a corner.
TEST(HoverButton, FlatHotBorderRunsAlongTheEdges)
{
    CHoverButton button;
    CHoverButton::ItemDraw item;
    item.rect = CRect(0, 0, 80, 24);
    item.hot = true;
    auto dc = RecordingDc();
    button.DrawItem(*dc, item);
    const auto lines = Lines(*dc);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{0, 23}, {0, 0}}));
    EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{0, 0}, {80, 0}}));
    EXPECT_EQ(lines[2].points, (std::vector<CPoint>{{0, 23}, {79, 23}}));
    EXPECT_EQ(lines[3].points, (std::vector<CPoint>{{79, 23}, {79, -1}}));
}

// The icon sits 3 from the left and is centred vertically: (30 - 16) / 2 = 7. The text is 12 high,
// so its top is (30 - 12) / 2 = 9, and its left is 19 + 69 / 2 = 53 in whole numbers.
TEST(HoverButton, IconLeftOfCentredTextOrCentredAlone)
{
    CHoverButton button(QStringLiteral("OK"));
    QFont font = button.font();
    font.setPixelSize(12);   // fixed rule: "OK" is 12 wide and 12 high
    button.setFont(font);
    button.SetIcon(SolidIcon(Qt::red), QIcon(), 16, 16);
    CHoverButton::ItemDraw item;
    item.rect = CRect(0, 0, 100, 30);
    item.text = QStringLiteral("OK");
    auto dc = RecordingDc();
    button.DrawItem(*dc, item);
    const auto images = OfKind(*dc, DcOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, CRect(3, 7, 19, 23));
    const DcRecord* text = FindText(*dc, QStringLiteral("OK"));
    ASSERT_NE(text, nullptr);
    // Centred in the rest: from x 16 + 3 = 19, 81 wide.
    EXPECT_EQ(text->rect, CRect(19 + (81 - 12) / 2, 9, 19 + (81 - 12) / 2 + 12, 21));

    // The button still has its own text "OK", so the centred icon shows that DrawItem goes by the
    // item's text. Its left is then (100 - 16) / 2 = 42.
    item.text.clear();
    auto alone = RecordingDc();
    button.DrawItem(*alone, item);
    EXPECT_EQ(OfKind(*alone, DcOp::DrawImage)[0].rect, CRect(42, 7, 58, 23));

    // Pressed: the icon moves by (1, 1).
    item.pressed = true;
    // A fresh recording makes index 0 the image of this drawing and not of an earlier one.
    auto pressed = RecordingDc();
    button.DrawItem(*pressed, item);
    EXPECT_EQ(OfKind(*pressed, DcOp::DrawImage)[0].rect, CRect(43, 8, 59, 24));
}

// The second icon is null, yet an image must be drawn whether the button is hot or not.
TEST(HoverButton, OneIconShowsInBothStates)
{
    CHoverButton button;
    button.SetIcon(SolidIcon(Qt::blue), QIcon(), 16, 16);
    for (bool hot : {false, true}) {
        CHoverButton::ItemDraw item;
        item.rect = CRect(0, 0, 40, 40);
        item.hot = hot;
        auto dc = RecordingDc();
        button.DrawItem(*dc, item);
        EXPECT_EQ(OfKind(*dc, DcOp::DrawImage).size(), 1u) << hot;
    }
}

TEST(HoverButton, TooltipKeepsTheLatestText)
{
    CHoverButton button;
    button.SetTooltipText(QStringLiteral("第一"));
    button.SetTooltipText(QStringLiteral("第二"));
    EXPECT_EQ(button.TooltipText(), QStringLiteral("第二"));
    // An empty text changes nothing: the old text stays, and the tooltip stays active although
    // false is passed. With a real text, as in the call after it, false does switch the tooltip
    // off.
    button.SetTooltipText(QString(), false);
    EXPECT_EQ(button.TooltipText(), QStringLiteral("第二"));
    EXPECT_TRUE(button.IsTooltipActive());
    button.SetTooltipText(QStringLiteral("第三"), false);
    EXPECT_FALSE(button.IsTooltipActive());
}

TEST(HoverButton, HotButtonShowsTheActiveColourOnScreen)
{
    CHoverButton button(QStringLiteral("确定"));
    button.resize(80, 24);
    button.SetActiveBgColor(RGB(10, 20, 200));
    button.SetInactiveBgColor(RGB(240, 240, 240));
    // Pixel (40, 3) is below the border's top row and well above the vertical centre where the
    // text goes, so it shows the background. grab() paints the widget anew, so each call reflects
    // the current hot state.
    EXPECT_EQ(button.grab().toImage().pixelColor(40, 3), QColor(240, 240, 240));
    Enter(button);
    EXPECT_EQ(button.grab().toImage().pixelColor(40, 3), QColor(10, 20, 200));
}

// Drawing goes to a buffer and reaches the target only when the CMemDC is destroyed. The inner
// scope sets that moment, and also ends it while the target's Dc still exists.
TEST(MemDC, DrawsOffScreenUntilItEnds)
{
    QImage target(50, 50, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it needs a known colour before pixels are compared.
    target.fill(Qt::white);
    Dc dc(&target);
    {
        CMemDC memory(dc, CRect(10, 10, 30, 30));
        EXPECT_TRUE(memory.IsOffScreen());
        // The fill is larger than the buffered rectangle on purpose: only (10, 10) to (29, 29) may
        // turn red, as right and bottom are exclusive. Pixel (30, 30) therefore stays white.
        memory->FillSolidRect(CRect(0, 0, 50, 50), RGB(255, 0, 0));
        EXPECT_EQ(target.pixelColor(15, 15), QColor(Qt::white));
    }
    EXPECT_EQ(target.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(29, 29), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));
}

TEST(MemDC, PrintingTargetIsDrawnDirectly)
{
    Dc printer(300, 300, CSize(2400, 3300));
    // Recording has to be on before the CMemDC is made, so that everything it does to the target
    // is seen.
    printer.SetRecording(true);
    {
        CMemDC memory(printer, CRect(0, 0, 100, 100));
        EXPECT_FALSE(memory.IsOffScreen());
        memory->FillSolidRect(CRect(0, 0, 10, 10), RGB(1, 2, 3));
    }
    // Exactly one record means the fill went straight through and no copy followed when the CMemDC
    // ended.
    ASSERT_EQ(printer.Records().size(), 1u);
    EXPECT_EQ(printer.Records()[0].kind, DcOp::FillSolidRect);
}
