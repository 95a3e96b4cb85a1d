// The skinned toolbar: buttons by state, texts, drop-down arrows, separators,
// the background and edges, and the cursor over the grip strip.
#include "controls/CExtToolBar.h"
#include "controls/CGridToolBar.h"
#include "controls/Palette.h"

#include "DrawRecordHelpers.h"

#include <QAction>
#include <QHoverEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

QImage Icon()
{
    QImage image(16, 15, QImage::Format_ARGB32);
    image.fill(qRgb(0, 128, 0));
    return image;
}

CExtToolBar::ButtonDraw Button()
{
    CExtToolBar::ButtonDraw b;
    b.rect = CRect(0, 0, 23, 22);   // the image at ((23 - 16) / 2, (22 - 15) / 2) = (3, 3)
    b.image = Icon();
    return b;
}

struct ButtonRow {
    const char* name;
    bool selected, hot, checked, disabled;
    COLORREF fill;                  // 0: no fill
    COLORREF frame;                 // 0: no frame
    std::vector<CRect> images;      // in drawing order
};

// Rows print as their names.
[[maybe_unused]] void PrintTo(const ButtonRow& row, std::ostream* os) { *os << row.name; }

class ToolBarButton : public ::testing::TestWithParam<ButtonRow> {};

} // namespace

TEST_P(ToolBarButton, DrawsFaceFrameAndImageByState)
{
    const ButtonRow& row = GetParam();
    CExtToolBar bar;
    CExtToolBar::ButtonDraw b = Button();
    b.selected = row.selected;
    b.hot = row.hot;
    b.checked = row.checked;
    b.disabled = row.disabled;
    auto dc = RecordingDc();
    bar.DrawButton(*dc, b);
    EXPECT_EQ(row.fill != 0, HasFill(*dc, b.rect, row.fill));
    const auto frames = OfKind(*dc, DcOp::FrameRect);
    ASSERT_EQ(frames.size(), row.frame != 0 ? 1u : 0u);
    if (!frames.empty()) {
        EXPECT_EQ(frames[0].rect, b.rect);
        EXPECT_EQ(frames[0].brush.color, row.frame);
    }
    const auto images = OfKind(*dc, DcOp::DrawImage);
    ASSERT_EQ(images.size(), row.images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(images[i].rect, row.images[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ToolBarButton,
    ::testing::Values(
        ButtonRow{"normal", false, false, false, false, 0, 0, {{3, 3, 19, 18}}},
        // The grey shadow in place, the image raised one pixel up and left.
        ButtonRow{"hot", false, true, false, false, RGB(229, 243, 255), RGB(178, 206, 230), {{3, 3, 19, 18}, {2, 2, 18, 17}}},
        ButtonRow{"pressed", true, false, false, false, RGB(205, 226, 245), RGB(145, 185, 219), {{3, 3, 19, 18}}},
        ButtonRow{"checked", false, false, true, false, RGB(205, 226, 245), RGB(145, 185, 219), {{3, 3, 19, 18}}},
        ButtonRow{"hot_before_checked", false, true, true, false, RGB(229, 243, 255), RGB(178, 206, 230),
                  {{3, 3, 19, 18}, {2, 2, 18, 17}}},
        ButtonRow{"disabled_silhouette", false, false, false, true, 0, 0, {{3, 3, 19, 18}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtToolBar, HotImageWithoutShadowIsPlain)
{
    CExtToolBar bar;
    bar.m_bHotShadow = false;
    CExtToolBar::ButtonDraw b = Button();
    b.hot = true;
    auto dc = RecordingDc();
    bar.DrawButton(*dc, b);
    ASSERT_EQ(OfKind(*dc, DcOp::DrawImage).size(), 1u);
}

TEST(ExtToolBar, ButtonTextBelowOrBesideTheImage)
{
    CExtToolBar bar;
    CExtToolBar::ButtonDraw b = Button();
    b.rect = CRect(0, 0, 50, 40);
    b.text = QStringLiteral("打印");
    auto below = RecordingDc();
    bar.DrawButton(*below, b);
    const DcRecord* text = FindText(*below, b.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, CRect(0, 15 + 6, 50, 40));
    EXPECT_EQ(text->flags, DT_CENTER | DT_SINGLELINE);
    EXPECT_EQ(text->textColor, RGB(7, 57, 130));
    EXPECT_EQ(text->font.lfFaceName, QStringLiteral("宋体"));
    EXPECT_EQ(text->font.lfHeight, -12);   // 9 points
    // With a text the image moves 7 up: ((50 - 16) / 2, (40 - 15) / 2 - 7).
    EXPECT_EQ(OfKind(*below, DcOp::DrawImage)[0].rect, CRect(17, 5, 33, 20));

    b.list = true;
    b.disabled = true;
    auto beside = RecordingDc();
    bar.DrawButton(*beside, b);
    text = FindText(*beside, b.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, CRect(16 + 3, 0, 50, 40));
    EXPECT_EQ(text->flags, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(text->textColor, RGB(128, 128, 128));
}

TEST(ExtToolBar, DropDownArrowAndItsFrame)
{
    CExtToolBar bar;
    CExtToolBar::ButtonDraw b = Button();
    b.rect = CRect(0, 0, 36, 22);
    b.dropDown = true;
    b.hot = true;
    auto dc = RecordingDc();
    bar.DrawButton(*dc, b);
    const COLORREF blue = RGB(7, 57, 130);
    EXPECT_TRUE(HasFill(*dc, CRect(27, 16, 32, 17), blue));
    EXPECT_TRUE(HasFill(*dc, CRect(28, 17, 31, 18), blue));
    EXPECT_TRUE(HasFill(*dc, CRect(29, 18, 30, 19), blue));
    const auto frames = OfKind(*dc, DcOp::FrameRect);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].rect, CRect(22, 0, 36, 22));
    EXPECT_EQ(frames[1].brush.color, bar.m_crHotFrame);

    // A drop-down button's text stops 13 short of the right and its image moves 7 left.
    b.hot = false;
    b.rect = CRect(0, 0, 50, 40);
    b.text = QStringLiteral("A");
    auto text = RecordingDc();
    bar.DrawButton(*text, b);
    ASSERT_NE(FindText(*text, b.text), nullptr);
    EXPECT_EQ(FindText(*text, b.text)->rect.right, 37);
    EXPECT_EQ(OfKind(*text, DcOp::DrawImage)[0].rect.left, 17 - 7);
    EXPECT_TRUE(OfKind(*text, DcOp::FrameRect).empty());
}

TEST(ExtToolBar, SeparatorIsABlueAndWhiteLine)
{
    auto dc = RecordingDc();
    CExtToolBar::DrawSeparator(*dc, CRect(40, 0, 48, 24));
    EXPECT_TRUE(HasFill(*dc, CRect(43, 2, 44, 22), RGB(83, 124, 174)));
    EXPECT_TRUE(HasFill(*dc, CRect(44, 2, 45, 22), kWhite));
}

TEST(ExtToolBar, BackgroundTilesAndEdges)
{
    QImage background(10, 40, QImage::Format_RGB32);
    background.fill(qRgb(220, 235, 250));
    const CRect window(0, 0, 200, 30), client(8, 2, 198, 28);
    auto dc = RecordingDc();
    CExtToolBar::EraseBackground(*dc, client, background);
    const auto tiles = OfKind(*dc, DcOp::DrawImage);
    ASSERT_EQ(tiles.size(), 19u);
    EXPECT_EQ(tiles[0].rect, CRect(8, 2, 18, 28));
    EXPECT_EQ(tiles[18].rect, CRect(188, 2, 198, 28));

    auto nc = RecordingDc();
    CExtToolBar::NcPaint(*nc, window, client, background);
    EXPECT_TRUE(HasFill(*nc, CRect(0, 0, 198, 2), kWhite));
    EXPECT_TRUE(HasFill(*nc, CRect(0, 28, 197, 29), RGB(233, 240, 251)));    // bottom band, top line
    EXPECT_TRUE(HasFill(*nc, CRect(0, 29, 198, 30), RGB(136, 168, 193)));    // and bottom line
    EXPECT_TRUE(HasFill(*nc, CRect(199, 0, 200, 30), RGB(136, 168, 193)));   // right band
    ASSERT_EQ(OfKind(*nc, DcOp::DrawImage).size(), 1u);
    EXPECT_EQ(OfKind(*nc, DcOp::DrawImage)[0].rect, CRect(0, 2, 8, 28));
    EXPECT_TRUE(HasFill(*nc, CRect(5, 6, 7, 8), kWhite));                    // the grip's first dot

    auto flush = RecordingDc();
    CExtToolBar::NcPaint(*flush, window, CRect(0, 2, 198, 28), QImage());
    EXPECT_FALSE(HasFill(*flush, CRect(5, 6, 7, 8), kWhite));
}

TEST(ExtToolBar, SizeAllCursorOverTheGripStripOnly)
{
    QMainWindow frame;
    auto* bar = new CGridToolBar;   // owned by the frame
    frame.addToolBar(bar);
    bar->addAction(QStringLiteral("打印"));
    frame.resize(400, 300);
    frame.show();
    QCoreApplication::processEvents();
    const CRect strip = bar->GripperStrip();
    ASSERT_FALSE(strip.IsRectEmpty());
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.right, bar->ClientRect().left);
    // The buttons start right of the strip.
    EXPECT_GE(bar->widgetForAction(bar->actions().first())->x(), strip.right);
    auto hover = [bar](QPoint p) {
        QHoverEvent e(QEvent::HoverMove, p, bar->mapToGlobal(p), QPoint(-1, -1));
        QCoreApplication::sendEvent(bar, &e);
    };
    hover(QPoint(strip.right / 2, 10));
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeAllCursor);
    hover(QPoint(strip.right + 30, 10));
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
    bar->setMovable(false);
    EXPECT_TRUE(bar->GripperStrip().IsRectEmpty());
}

TEST(ExtToolBar, NoGripOutsideAMainWindow)
{
    CExtToolBar bar;
    bar.resize(200, 30);
    EXPECT_TRUE(bar.GripperStrip().IsRectEmpty());
    EXPECT_EQ(bar.ClientRect().top, bar.layout()->contentsMargins().top());
}

TEST(ExtToolBar, ButtonsAreDrawnByTheToolbar)
{
    CExtToolBar bar;
    bar.setIconSize(QSize(16, 15));
    QAction* grid = bar.addAction(QIcon(QPixmap::fromImage(Icon())), QStringLiteral("表格"));
    grid->setCheckable(true);
    grid->setChecked(true);
    grid->setEnabled(false);   // never hot, wherever the pointer is
    bar.resize(bar.sizeHint());
    bar.show();
    QCoreApplication::processEvents();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(grid));
    ASSERT_NE(button, nullptr);
    const CExtToolBar::ButtonDraw state = bar.StateOf(*button);
    EXPECT_TRUE(state.checked);
    EXPECT_TRUE(state.disabled);
    EXPECT_TRUE(state.text.isEmpty());
    // Checked comes before disabled: the pressed fill inside the frame.
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(205, 226, 245));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(145, 185, 219));
}

TEST(ExtToolBar, ShippedBackgroundsAreTenPixelTiles)
{
    const QString skins = QStringLiteral(VELLIX_SOURCE_RESOURCES "/Skins/");
    const QImage menu(skins + QStringLiteral("Bkgnd_Menu.bmp"));
    const QImage toolbar(skins + QStringLiteral("toolbarBk.bmp"));
    EXPECT_EQ(menu.size(), QSize(CExtToolBar::kBackgroundTile, 25));
    EXPECT_EQ(toolbar.width(), CExtToolBar::kBackgroundTile);
    EXPECT_GE(toolbar.height(), 40);
    EXPECT_EQ(menu.pixelColor(0, 24), ToQColor(Palette::kFrame));
}
