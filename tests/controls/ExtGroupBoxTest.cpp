// The skinned group box: its rounded frame and opaque caption in numbers, the
// caption hiding the frame line, and a caption change repainting only the
// frame band.
#include "controls/CExtGroupBox.h"
#include "controls/Palette.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Keeps the region of every paint.
class RecordingGroupBox : public CExtGroupBox {
public:
    using CExtGroupBox::CExtGroupBox;
    std::vector<QRegion> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted.push_back(event->region());
        CExtGroupBox::paintEvent(event);
    }
};

// A white dialog face with a group box on it.
struct WhiteDialog {
    WhiteDialog()
    {
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, Qt::white);
        window.setPalette(p);
        window.resize(260, 140);
    }
    QWidget window;
};

} // namespace

TEST(ExtGroupBox, FrameIsARoundedRectangleInsideTheClientArea)
{
    CExtGroupBox box(QStringLiteral("付款方式"));
    auto dc = RecordingDc();
    box.DrawGroupFrame(*dc, CRect(0, 0, 200, 100));
    const auto rounds = OfKind(*dc, DcOp::RoundRect);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].rect, CRect(1, 7, 199, 99));
    EXPECT_EQ(rounds[0].corner, CSize(10, 10));
    EXPECT_EQ(rounds[0].pen.color, Palette::kFrame);
    EXPECT_EQ(rounds[0].pen.style, PS_SOLID);
    EXPECT_EQ(rounds[0].brush.style, BS_NULL);

    box.m_nFrameStyle = 0;
    auto none = RecordingDc();
    box.DrawGroupFrame(*none, CRect(0, 0, 200, 100));
    EXPECT_TRUE(none->Records().empty());
}

namespace {

struct CaptionRow {
    const char* name;
    const char* text;
    bool atEdge;
    CRect rect;   // the caption's rectangle; empty: no caption
};

[[maybe_unused]] void PrintTo(const CaptionRow& row, std::ostream* os) { *os << row.name; }

class GroupCaption : public testing::TestWithParam<CaptionRow> {};

} // namespace

TEST_P(GroupCaption, IsBlueOnWhiteBetweenBlanks)
{
    const CaptionRow& row = GetParam();
    CExtGroupBox box(QString::fromUtf8(row.text));
    box.m_bCaptionAtEdge = row.atEdge;
    auto dc = RecordingDc();
    box.DrawGroupCaption(*dc, CRect(0, 0, 200, 100));
    const auto texts = OfKind(*dc, DcOp::DrawText);
    if (row.rect.IsRectEmpty()) {
        EXPECT_TRUE(texts.empty());
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QLatin1Char(' ') + QString::fromUtf8(row.text) + QLatin1Char(' '));
    EXPECT_EQ(texts[0].rect, row.rect);
    EXPECT_EQ(texts[0].bkMode, OPAQUE);
    EXPECT_EQ(texts[0].bkColor, kWhite);
    EXPECT_EQ(texts[0].textColor, RGB(0, 71, 213));
    EXPECT_EQ(texts[0].flags, unsigned(DT_SINGLELINE));
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupCaption,
                         testing::Values(CaptionRow{"AtTwelveOne", "付款方式", false, CRect(12, 1, 200, 100)},
                                         CaptionRow{"AtTheEdge", "付款方式", true, CRect(0, 0, 200, 100)},
                                         CaptionRow{"EmptyHasNone", "", false, CRect()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtGroupBox, CaptionHidesTheFrameLineBehindIt)
{
    WhiteDialog dialog;
    auto* captioned = new CExtGroupBox(QStringLiteral("设置票据尺寸"), &dialog.window);
    captioned->setGeometry(0, 0, 200, 60);
    auto* plain = new CExtGroupBox(&dialog.window);
    plain->setGeometry(0, 70, 200, 60);
    dialog.window.show();
    const QImage withCaption = dialog.window.grab(captioned->geometry()).toImage();
    const QImage withoutCaption = dialog.window.grab(plain->geometry()).toImage();
    // The top line of the frame runs along y = 7.
    EXPECT_EQ(FromQColor(withoutCaption.pixelColor(14, 7)), Palette::kFrame);
    EXPECT_EQ(FromQColor(withCaption.pixelColor(14, 7)), kWhite);
    EXPECT_EQ(FromQColor(withCaption.pixelColor(190, 7)), Palette::kFrame);
    EXPECT_EQ(FromQColor(withCaption.pixelColor(1, 30)), Palette::kFrame);
    // Inside the frame the dialog's face shows.
    EXPECT_EQ(FromQColor(withCaption.pixelColor(100, 30)), kWhite);
}

TEST(ExtGroupBox, SetTextRepaintsOnlyTheFrameBand)
{
    WhiteDialog dialog;
    auto* box = new RecordingGroupBox(QStringLiteral("旧"), &dialog.window);
    box->setGeometry(10, 10, 200, 100);
    dialog.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.window));
    QApplication::processEvents();
    box->painted.clear();

    box->SetText(QStringLiteral("新的标题"));
    EXPECT_EQ(box->Text(), QStringLiteral("新的标题"));
    ASSERT_EQ(box->painted.size(), 1u);
    const QRegion band = QRegion(0, 0, 200, 100).subtracted(QRegion(3, 14, 194, 83));
    EXPECT_EQ(box->painted[0], band);
    EXPECT_EQ(box->FrameBand(), band);

    box->painted.clear();
    box->SetText(QString());   // null: nothing changes
    EXPECT_EQ(box->Text(), QStringLiteral("新的标题"));
    EXPECT_TRUE(box->painted.empty());
}

TEST(ExtGroupBox, LayoutPlacesControlsInsideTheBand)
{
    CExtGroupBox box;
    EXPECT_EQ(box.contentsMargins(), QMargins(3, 14, 3, 3));
}
