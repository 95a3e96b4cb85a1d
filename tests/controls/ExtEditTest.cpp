// The skinned edit: its fixed height, its frame rings (and the hover-frame
// widths), and the grey face of a disabled edit.
#include "controls/CExtEdit.h"
#include "controls/Palette.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
} // namespace

TEST(ExtEdit, IsAlways21PixelsHigh)
{
    CExtEdit edit;
    edit.setGeometry(10, 20, 150, 40);
    EXPECT_EQ(edit.geometry(), QRect(10, 20, 150, 21));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* inLayout = new CExtEdit;
    layout->addWidget(inLayout);
    window.resize(200, 200);
    window.show();
    EXPECT_EQ(inLayout->height(), CExtEdit::kHeight);
}

TEST(ExtEdit, NormalFrameIsAFrameRingThenAWhiteRing)
{
    auto dc = RecordingDc();
    CExtEdit::DrawEditFrame(*dc, CRect(0, 0, 120, 21), Palette::kFrame, false, true, true);
    const auto frames = OfKind(*dc, DcOp::FrameRect);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].rect, CRect(0, 0, 120, 21));
    EXPECT_EQ(frames[0].brush.color, Palette::kFrame);
    EXPECT_EQ(frames[1].rect, CRect(1, 1, 119, 20));
    EXPECT_EQ(frames[1].brush.color, kWhite);
}

namespace {

struct HoverRow {
    const char* name;
    bool focused;
    bool mouseOver;
    COLORREF outer;    // pixel (0, 0)
    COLORREF second;   // pixel (1, 1)
};

[[maybe_unused]] void PrintTo(const HoverRow& row, std::ostream* os) { *os << row.name; }

class HoverFrame : public testing::TestWithParam<HoverRow> {};

} // namespace

TEST_P(HoverFrame, LeavesAGreyRingOfTwoOneOrNoPixels)
{
    const HoverRow& row = GetParam();
    QImage image(40, 21, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        Dc dc(&image);
        CExtEdit::DrawEditFrame(dc, CRect(0, 0, 40, 21), Palette::kFrame, true, row.focused, row.mouseOver);
    }
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), row.outer);
    EXPECT_EQ(FromQColor(image.pixelColor(1, 1)), row.second);
    EXPECT_EQ(FromQColor(image.pixelColor(39, 20)), row.outer);
    // The client area is not painted.
    EXPECT_EQ(FromQColor(image.pixelColor(2, 2)), kBlack);
    EXPECT_EQ(FromQColor(image.pixelColor(20, 10)), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HoverFrame,
    testing::Values(HoverRow{"NeitherFocusNorMouse", false, false, CExtEdit::kHoverBand, CExtEdit::kHoverBand},
                    HoverRow{"FocusOnly", true, false, CExtEdit::kHoverBand, Palette::kFrame},
                    HoverRow{"MouseOnly", false, true, CExtEdit::kHoverBand, Palette::kFrame},
                    HoverRow{"FocusAndMouse", true, true, Palette::kFrame, Palette::kFrame}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct DisabledRow {
    const char* name;
    QLineEdit::EchoMode echo;
    const char* text;
    const char* shown;   // null: nothing drawn
};

[[maybe_unused]] void PrintTo(const DisabledRow& row, std::ostream* os) { *os << row.name; }

class DisabledFace : public testing::TestWithParam<DisabledRow> {};

} // namespace

TEST_P(DisabledFace, IsGreyWithGreyText)
{
    const DisabledRow& row = GetParam();
    CExtEdit edit;
    edit.setEchoMode(row.echo);
    edit.setText(QString::fromUtf8(row.text));
    edit.setEnabled(false);
    auto dc = RecordingDc();
    const CRect client(0, 0, 96, 17);
    edit.DrawDisabledFace(*dc, client);
    EXPECT_TRUE(HasFill(*dc, client, Palette::kDisabledFace));
    const auto texts = OfKind(*dc, DcOp::DrawText);
    if (!row.shown) {
        EXPECT_TRUE(texts.empty());
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QString::fromUtf8(row.shown));
    EXPECT_EQ(texts[0].rect, CRect(1, 1, 96, 17));
    EXPECT_EQ(texts[0].textColor, Palette::kDisabledText);
    EXPECT_EQ(texts[0].flags, unsigned(DT_SINGLELINE | DT_NOPREFIX));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DisabledFace,
    testing::Values(DisabledRow{"PlainText", QLineEdit::Normal, "工行 A&B", "工行 A&B"},
                    DisabledRow{"PasswordAsStars", QLineEdit::Password, "密码ab", "****"},
                    DisabledRow{"EmptyDrawsNoText", QLineEdit::Normal, "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtEdit, WidgetShowsTheFrameAndTheDisabledFace)
{
    QWidget window;
    window.resize(200, 60);
    auto* edit = new CExtEdit(&window);
    edit->setGeometry(10, 10, 120, 30);
    window.show();
    QImage shot = edit->grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), Palette::kFrame);
    EXPECT_EQ(FromQColor(shot.pixelColor(119, 20)), Palette::kFrame);
    EXPECT_EQ(FromQColor(shot.pixelColor(1, 10)), kWhite);

    edit->setEnabled(false);
    shot = edit->grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), Palette::kFrame);
    EXPECT_EQ(FromQColor(shot.pixelColor(1, 10)), kWhite);
    EXPECT_EQ(FromQColor(shot.pixelColor(2, 2)), Palette::kDisabledFace);
    EXPECT_EQ(FromQColor(shot.pixelColor(117, 18)), Palette::kDisabledFace);
}
