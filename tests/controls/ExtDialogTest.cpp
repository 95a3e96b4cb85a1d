// The skinned dialog base: frame geometry, hit testing, hover and press of the
// caption buttons, drawing of the frame pieces, the window shape and the
// caption menu.
#include "controls/CDialogFrame.h"
#include "controls/CExtDialog.h"
#include "platform/Dc.h"

#include "SkinFolderFixture.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Window size shared by the frame and dialog tests. Expected positions are written relative to it,
// as the right and bottom pieces hang on those edges.
constexpr int kW = 400;
constexpr int kH = 300;

// A plain picture is enough for the geometry tests: they look at its size, never at its content.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// A frame with every picture present at the sizes of the program's skins.
CDialogFrame::FramePictures TestPictures(int buttonWidth = 63, int buttonHeight = 18)
{
    // The sizes fix the geometry expected below: a caption 30 high, side edges 3 wide and a bottom
    // edge 3 high. A button picture holds three states side by side, so 63 pixels make buttons 21
    // wide.
    CDialogFrame::FramePictures p;
    p.dialogTL = Blank(8, 30);
    p.frameTM = Blank(8, 30);
    p.frameTR = Blank(8, 30);
    p.frameL = Blank(3, 8);
    p.frameR = Blank(3, 8);
    p.frameB = Blank(26, 3);
    p.closeBtn = p.maxBtn = p.minBtn = p.restoreBtn = Blank(buttonWidth, buttonHeight);
    return p;
}

CDialogFrame MakeFrame(bool maximizeBox = true, bool minimizeBox = true,
                       CDialogFrame::FramePictures pictures = TestPictures())
{
    // The pictures come in by value and are moved on, so a test can alter its own copy, for
    // example by removing one, before building the frame.
    CDialogFrame frame(std::move(pictures));
    frame.SetStyle(true, maximizeBox, minimizeBox);
    frame.SetSize(kW, kH);
    return frame;
}

// Keeps the rectangles in drawing order and drops the other records, so a test can address each
// frame piece by its index.
std::vector<CRect> ImageRects(const Dc& dc)
{
    std::vector<CRect> rects;
    for (const DcRecord& r : dc.Records()) {
        if (r.kind == DcOp::DrawImage)
            rects.push_back(r.rect);
    }
    return rects;
}

} // namespace

TEST(DialogFrame, ClientAreaLiesInsideCaptionAndEdges)
{
    const CDialogFrame frame = MakeFrame();
    // With 400 by 300 this is x from 3 to 396 and y from 30 to 297. The right side gives up four
    // pixels, three for the edge picture and one for the last column, which the window shape
    // leaves out.
    EXPECT_EQ(frame.ClientRect(), CRect(3, 30, kW - 4, kH - 3));
}

// A button number with the picture size that decides its rectangle, so that one frame is built for
// each row.
struct ButtonRectCase {
    const char* name;
    int pictureWidth;
    int pictureHeight;
    int button;
    CRect expected;
};

class CaptionButtonRect : public testing::TestWithParam<ButtonRectCase> {};

TEST_P(CaptionButtonRect, FollowsThePictureWidth)
{
    const ButtonRectCase& c = GetParam();
    const CDialogFrame frame = MakeFrame(true, true, TestPictures(c.pictureWidth, c.pictureHeight));
    EXPECT_EQ(frame.GetCaptionButtonRect(c.button), c.expected);
}

// Each button is a third of its picture wide. For 63 pixels that is 21: close ends at W - 7 and
// starts at W - 28, maximise ends two pixels further left at W - 30 and starts at W - 51, and
// minimise starts at W - (28 + 42 + 2) = W - 72. For 90 pixels the width is 30, so close starts at
// W - 37 and maximise at W - 69. The top stays at 5 and the height is the picture's. A number that
// names no button gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionButtonRect,
    testing::Values(
        ButtonRectCase{"CloseAt7FromTheRight", 63, 18, CDialogFrame::kCloseButton, CRect(kW - 28, 5, kW - 7, 23)},
        ButtonRectCase{"MaximiseOneButtonAndTwoPixelsLeft", 63, 18, CDialogFrame::kMaximizeButton,
                       CRect(kW - 51, 5, kW - 30, 23)},
        ButtonRectCase{"MinimiseTwoThirdsAndTwoPixelsLeft", 63, 18, CDialogFrame::kMinimizeButton,
                       CRect(kW - 72, 5, kW - 51, 23)},
        ButtonRectCase{"WiderPictureWiderButton", 90, 20, CDialogFrame::kCloseButton, CRect(kW - 37, 5, kW - 7, 25)},
        ButtonRectCase{"WiderPictureMovesMaximise", 90, 20, CDialogFrame::kMaximizeButton,
                       CRect(kW - 69, 5, kW - 39, 25)},
        ButtonRectCase{"UnknownButtonIsEmpty", 63, 18, 3, CRect()}),
    [](const testing::TestParamInfo<ButtonRectCase>& info) { return std::string(info.param.name); });

TEST(DialogFrame, MissingButtonPictureHasNoRectangleAndIsNeverHit)
{
    CDialogFrame::FramePictures pictures = TestPictures();
    pictures.closeBtn = QImage();
    const CDialogFrame frame = MakeFrame(true, true, pictures);
    EXPECT_TRUE(frame.GetCaptionButtonRect(CDialogFrame::kCloseButton).IsRectEmpty());
    // The point lies where the close button would be, x 385 between 372 and 393. Without a picture
    // there is no button to hit, so the caption band answers.
    EXPECT_EQ(frame.HitTest(CPoint(kW - 15, 12)), CDialogFrame::HTCAPTION);
}

TEST(DialogFrame, StateImagesComeFromFixedOffsets)
{
    const QImage picture = Blank(63, 18);
    // Each state is a third of the picture: 63 / 3 = 21, so hot starts at 21 and pressed at 42,
    // over the full height.
    EXPECT_EQ(CDialogFrame::ButtonSourceRect(picture, CDialogFrame::kNormal), CRect(0, 0, 21, 18));
    EXPECT_EQ(CDialogFrame::ButtonSourceRect(picture, CDialogFrame::kHot), CRect(21, 0, 42, 18));
    EXPECT_EQ(CDialogFrame::ButtonSourceRect(picture, CDialogFrame::kPressed), CRect(42, 0, 63, 18));
}

// One point and the hit code expected for it. maximizeBox is part of the row because it changes
// the answer both on the button and on the frame edge.
struct HitCase {
    const char* name;
    bool maximizeBox;
    CPoint point;
    int expected;
};

class FrameHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(FrameHitTest, Answers)
{
    const HitCase& c = GetParam();
    const CDialogFrame frame = MakeFrame(c.maximizeBox, true);
    EXPECT_EQ(frame.HitTest(c.point), c.expected);
}

// The button points follow from the rectangles at W = 400: 380 lies in close (372 to 393), 360 in
// maximise (349 to 370) and 340 in minimise (328 to 349). Without the maximise style the point 360
// falls through to the caption, and the left edge answers as a plain border and not as a sizing
// edge. The right bound is exclusive, so x = 400 is already outside.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrameHitTest,
    testing::Values(HitCase{"CloseButton", true, CPoint(kW - 20, 10), CDialogFrame::HTSYSMENU},
                    HitCase{"MaximiseButton", true, CPoint(kW - 40, 10), CDialogFrame::HTMAXBUTTON},
                    HitCase{"NoMaximiseWithoutTheStyle", false, CPoint(kW - 40, 10), CDialogFrame::HTCAPTION},
                    HitCase{"MinimiseButton", true, CPoint(kW - 60, 10), CDialogFrame::HTMINBUTTON},
                    HitCase{"CaptionBand", true, CPoint(100, 20), CDialogFrame::HTCAPTION},
                    HitCase{"Client", true, CPoint(100, 100), CDialogFrame::HTCLIENT},
                    HitCase{"SizingLeftEdge", true, CPoint(1, 100), CDialogFrame::HTLEFT},
                    HitCase{"SizingCorner", true, CPoint(kW - 2, kH - 2), CDialogFrame::HTBOTTOMRIGHT},
                    HitCase{"FixedFrameEdgeIsBorder", false, CPoint(1, 100), CDialogFrame::HTBORDER},
                    HitCase{"Outside", true, CPoint(kW, 10), CDialogFrame::HTNOWHERE}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST(DialogFrame, HoverMovesFromButtonToButtonAndLeaves)
{
    CDialogFrame frame = MakeFrame();
    // The return value tells whether the hot button changed. Moving straight from close to
    // maximise resets the first and lights the second in one call, a second move over the same
    // button returns false, and a move to the caption clears the hot button.
    EXPECT_TRUE(frame.OnMouseMove(CDialogFrame::HTSYSMENU));
    EXPECT_EQ(frame.ButtonStateOf(CDialogFrame::kCloseButton), CDialogFrame::kHot);
    EXPECT_TRUE(frame.OnMouseMove(CDialogFrame::HTMAXBUTTON));
    EXPECT_EQ(frame.ButtonStateOf(CDialogFrame::kCloseButton), CDialogFrame::kNormal);
    EXPECT_EQ(frame.ButtonStateOf(CDialogFrame::kMaximizeButton), CDialogFrame::kHot);
    EXPECT_FALSE(frame.OnMouseMove(CDialogFrame::HTMAXBUTTON));
    EXPECT_TRUE(frame.OnMouseMove(CDialogFrame::HTCAPTION));
    EXPECT_EQ(frame.HotButton(), CDialogFrame::kNoButton);
}

TEST(DialogFrame, PressShowsPressedAndReleaseGivesTheCommand)
{
    CDialogFrame frame = MakeFrame();
    // A press outside the caption buttons is refused and leaves the handling to the caller.
    EXPECT_FALSE(frame.OnPress(CDialogFrame::HTCAPTION));
    EXPECT_TRUE(frame.OnPress(CDialogFrame::HTSYSMENU));
    EXPECT_EQ(frame.ButtonStateOf(CDialogFrame::kCloseButton), CDialogFrame::kPressed);
    // The release returns the command and clears the hot button in the same call, so no button
    // stays lit after a click.
    EXPECT_EQ(frame.OnRelease(CDialogFrame::HTSYSMENU), CDialogFrame::Command::Close);
    EXPECT_EQ(frame.HotButton(), CDialogFrame::kNoButton);
    EXPECT_EQ(frame.OnRelease(CDialogFrame::HTMAXBUTTON), CDialogFrame::Command::Maximize);
    // The same hit code means two commands: the maximised flag turns Maximize into Restore.
    frame.SetMaximized(true);
    EXPECT_EQ(frame.OnRelease(CDialogFrame::HTMAXBUTTON), CDialogFrame::Command::Restore);
    EXPECT_EQ(frame.OnRelease(CDialogFrame::HTCAPTION), CDialogFrame::Command::None);
}

TEST(DialogFrame, CaptionMenuOnlyLeftOfTheButtonsAndInTheTopBand)
{
    const CDialogFrame frame = MakeFrame();
    EXPECT_TRUE(frame.IsCaptionMenuPoint(CPoint(10, 10)));
    // This is the last accepted point: x must stay below W - 42 = 358 and y below 25. The two
    // checks after it step just past one limit each.
    EXPECT_TRUE(frame.IsCaptionMenuPoint(CPoint(kW - 43, 24)));
    EXPECT_FALSE(frame.IsCaptionMenuPoint(CPoint(kW - 42, 10)));
    EXPECT_FALSE(frame.IsCaptionMenuPoint(CPoint(10, 25)));
}

TEST(DialogFrame, WindowShapeRoundsOnlyTheTopCornersAndDropsTheLastColumn)
{
    const QRegion shape = CDialogFrame::WindowRegion(kW, kH);
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The shape covers columns 0 to W - 2, so the right corner to test is W - 2 and not W - 1. The
    // lower corners belong to the shape; the last column is outside at any height, as the point at
    // y = 100 shows.
    EXPECT_FALSE(shape.contains(QPoint(kW - 2, 0)));
    EXPECT_TRUE(shape.contains(QPoint(5, 0)));
    EXPECT_TRUE(shape.contains(QPoint(0, 10)));
    EXPECT_TRUE(shape.contains(QPoint(0, kH - 1)));
    EXPECT_TRUE(shape.contains(QPoint(kW - 2, kH - 1)));
    EXPECT_FALSE(shape.contains(QPoint(kW - 1, 100)));
}

TEST(DialogFrame, DrawsTheFramePiecesWhereTheyBelong)
{
    // Without the maximise and minimise styles the close button is the one button drawn, which
    // keeps the list short.
    const CDialogFrame frame = MakeFrame(false, false);
    Dc dc(96, 96, CSize(kW, kH), {}, false);
    // Recording has to be on before Draw, as the test reads the drawing back from the records.
    dc.SetRecording(true);
    frame.Draw(dc, QString());
    const std::vector<CRect> rects = ImageRects(dc);
    // Top-left, 48 tiles of 8 from x 8 while x < W - 8, top-right, two edges,
    // the bottom and its corners, the close button.
    ASSERT_EQ(rects.size(), 1u + 48u + 1u + 2u + 3u + 1u);
    EXPECT_EQ(rects.front(), CRect(0, 0, 8, 30));
    EXPECT_EQ(rects[1], CRect(8, 0, 16, 30));
    EXPECT_EQ(rects[48], CRect(384, 0, 392, 30));
    // This piece starts at 391 while the last tile ends at 392. It is drawn later, so it covers
    // the shared column.
    EXPECT_EQ(rects[49], CRect(kW - 9, 0, kW - 1, 30));
    EXPECT_EQ(rects[50], CRect(0, 30, 3, kH - 3));
    EXPECT_EQ(rects[51], CRect(kW - 4, 30, kW - 1, kH - 3));
    // The bottom edge is one rectangle across the width, not a row of tiles. The corners are drawn
    // after it, and the right one covers the column both share.
    EXPECT_EQ(rects[52], CRect(3, kH - 3, kW - 3, kH));
    EXPECT_EQ(rects[53], CRect(0, kH - 3, 3, kH));
    EXPECT_EQ(rects[54], CRect(kW - 4, kH - 3, kW - 1, kH));
    EXPECT_EQ(rects[55], CRect(kW - 28, 5, kW - 7, 23));
}

TEST(DialogFrame, MissingPicturesAreSkipped)
{
    // All pictures are null here, so every image step of Draw has to pass over its piece without
    // failing or recording anything.
    CDialogFrame frame{CDialogFrame::FramePictures{}};
    frame.SetSize(kW, kH);
    Dc dc(96, 96, CSize(kW, kH), {}, false);
    dc.SetRecording(true);
    frame.Draw(dc, QStringLiteral("标题"));
    EXPECT_TRUE(ImageRects(dc).empty());
    EXPECT_EQ(dc.Records().size(), 1u);   // the caption text only
}

TEST(DialogFrame, CaptionTextIsWhiteBoldTwelveInTheBand)
{
    const CDialogFrame frame = MakeFrame();
    Dc dc(96, 96, CSize(kW, kH), {}, false);
    dc.SetRecording(true);
    // Fixed metrics make the text width independent of the installed fonts: each of the four
    // characters counts as 12 wide, so the rectangle runs from 10 to 10 + 4 * 12 = 58.
    dc.SetFixedTextMetrics(true);
    frame.DrawCaptionText(dc, QStringLiteral("账户设置"));
    ASSERT_EQ(dc.Records().size(), 1u);
    const DcRecord& text = dc.Records().front();
    EXPECT_EQ(text.kind, DcOp::DrawText);
    EXPECT_EQ(text.rect, CRect(10, 1, 10 + 4 * 12, 30));
    // Vertical centring works only together with the single-line flag, so both are expected.
    EXPECT_EQ(text.flags, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(text.textColor, RGB(255, 255, 255));
    EXPECT_EQ(text.bkMode, TRANSPARENT);
    EXPECT_EQ(text.font.lfHeight, 12);
    EXPECT_EQ(text.font.lfWeight, FW_BOLD);
    EXPECT_EQ(text.font.lfFaceName, QStringLiteral("宋体"));
}

TEST(DialogFrame, EmptyCaptionDrawsNoText)
{
    const CDialogFrame frame = MakeFrame();
    Dc dc(96, 96, CSize(kW, kH), {}, false);
    dc.SetRecording(true);
    frame.Draw(dc, QString());
    // The pictures are still drawn, so the records are not empty; each one is checked for being
    // something other than text.
    for (const DcRecord& r : dc.Records())
        EXPECT_NE(r.kind, DcOp::DrawText);
}

// --- the widget -------------------------------------------------------------------

class ExtDialogWidget : public testing::Test {
protected:
    // Built before each test body and destroyed after it, so it outlives the dialogs, which are
    // local to the tests.
    SkinFolder skins;
};

TEST_F(ExtDialogWidget, ClientAreaIsTheContentsRectangle)
{
    CExtDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // With no margins of its own the layout fills the contents rectangle exactly, so the label's
    // geometry shows where a dialog's children end up.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("内容"));
    layout->addWidget(label);
    dialog.resize(kW, kH);
    dialog.show();
    // QRect takes a width and a height: 393 by 267 from (3, 30) is the same area as the frame's
    // client rectangle, which ends at 396 and 297.
    EXPECT_EQ(dialog.contentsRect(), QRect(3, 30, kW - 7, kH - 33));
    EXPECT_EQ(label->geometry(), dialog.contentsRect());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.mask(), CDialogFrame::WindowRegion(kW, kH));
    EXPECT_EQ(dialog.GetCaptionButtonRect(CDialogFrame::kCloseButton), CRect(kW - 28, 5, kW - 7, 23));
    // This test never asks for a maximise button, yet the rectangle exists: it depends on the
    // picture, while the style decides whether the button is drawn and hit.
    EXPECT_TRUE(dialog.GetCaptionButtonRect(CDialogFrame::kMaximizeButton).IsRectEmpty() == false);
}

TEST_F(ExtDialogWidget, ShapeFollowsEveryResize)
{
    CExtDialog dialog;
    dialog.resize(kW, kH);
    dialog.show();
    // Resized while visible, so the shape must be renewed with each size and not just when the
    // dialog is first shown. An old mask would cut the window to the wrong outline.
    dialog.resize(250, 180);
    EXPECT_EQ(dialog.mask(), CDialogFrame::WindowRegion(250, 180));
}

TEST_F(ExtDialogWidget, HoverAndClickOnCloseRejectsTheDialog)
{
    CExtDialog dialog;
    dialog.resize(kW, kH);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint close = dialog.GetCaptionButtonRect(CDialogFrame::kCloseButton).ToQRect().center();
    // The pointer is first placed over the client area, so the next move really enters the button
    // and is seen as a change.
    QTest::mouseMove(&dialog, QPoint(100, 100));
    QTest::mouseMove(&dialog, close);
    EXPECT_EQ(dialog.Frame().HotButton(), CDialogFrame::kCloseButton);
    // Press and release are sent separately so that the pressed state can be read in between; the
    // dialog closes on the release.
    QTest::mousePress(&dialog, Qt::LeftButton, {}, close);
    EXPECT_EQ(dialog.Frame().PressedButton(), CDialogFrame::kCloseButton);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, close);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ExtDialogWidget, MaximiseButtonOnlyWithTheStyleAndItToggles)
{
    CExtDialog dialog;
    // Set before the dialog is shown, because changing window flags hides a visible window.
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
    dialog.resize(kW, kH);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint max = dialog.GetCaptionButtonRect(CDialogFrame::kMaximizeButton).ToQRect().center();
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, max);
    EXPECT_TRUE(dialog.isMaximized());
    // Asked for again because the buttons hang on the right edge: once the window has been
    // maximised its width differs, and the earlier point would miss the button.
    const QPoint restore = dialog.GetCaptionButtonRect(CDialogFrame::kMaximizeButton).ToQRect().center();
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, restore);
    EXPECT_FALSE(dialog.isMaximized());
}

TEST_F(ExtDialogWidget, CaptionMenuMovesOnlyWhenNotMaximisedAndCloses)
{
    CExtDialog dialog;
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
    dialog.resize(kW, kH);
    dialog.show();
    // The caller owns the menu. It is built without being shown, so the test can read its entries
    // and trigger them without blocking in a pop-up.
    std::unique_ptr<QMenu> menu = dialog.CreateCaptionMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("移动(&M)"));
    EXPECT_EQ(menu->actions()[0]->data().toInt(), CExtDialog::ID_CAPTION_MOVE);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("关闭(&C)"));

    dialog.showMaximized();
    // A menu reflects the state at the time it is created, so a second one is built after
    // maximising; there the move entry must be disabled.
    std::unique_ptr<QMenu> maximised = dialog.CreateCaptionMenu();
    EXPECT_FALSE(maximised->actions()[0]->isEnabled());
    maximised->actions()[1]->trigger();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ExtDialogWidget, RightClickNearTheButtonsOpensNoMenu)
{
    CExtDialog dialog;
    dialog.resize(kW, kH);
    dialog.show();
    // x = 370 is past the menu limit of W - 42 = 358, though y = 10 is inside the band.
    QContextMenuEvent nearButtons(QContextMenuEvent::Mouse, QPoint(kW - 30, 10), dialog.mapToGlobal(QPoint(kW - 30, 10)));
    QCoreApplication::sendEvent(&dialog, &nearButtons);
    // An event starts out accepted, so a false value here means that the dialog turned it down.
    EXPECT_FALSE(nearButtons.isAccepted());
    // y = 27 is still in the 30-pixel caption but below the menu band, which ends at 25; x = 50
    // alone would be allowed.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(50, 27), dialog.mapToGlobal(QPoint(50, 27)));
    QCoreApplication::sendEvent(&dialog, &below);
    EXPECT_FALSE(below.isAccepted());
}
