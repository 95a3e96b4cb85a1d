// The text window: how it lays out and paints its text; and how a label
// draws itself and keeps its text window in step with the view.

#include "TemplateFixtures.h"

#include "model/CDesignLabel.h"
#include "model/CTextStatic.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Dc> Recorder()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetFixedTextMetrics(true);
    return dc;
}

std::vector<DcRecord> RecordsOf(const Dc& dc, DcOp kind)
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : dc.Records()) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

TEST(TextStatic, PlacesTheTextByItsAlignment)
{
    struct Row {
        const char* name;
        unsigned format;
        unsigned vertical;
        int fontHeight;
        CRect drawn;
    };
    // "AB" in a 100 x 40 window; the fixed rule makes it 10 x 10 at height 10.
    const Row rows[] = {
        {"top left", DT_LEFT, kAlignTop, 10, {0, 0, 10, 10}},
        {"middle centre", DT_CENTER, kAlignMiddle, 10, {45, 15, 55, 25}},
        {"bottom right", DT_RIGHT, kAlignBottom, 10, {90, 30, 100, 40}},
        {"taller than the window: full height", DT_CENTER, kAlignBottom, 50, {25, 0, 75, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTextStatic window;
        window.resize(100, 40);
        window.m_lf.lfHeight = row.fontHeight;
        window.SetWindowText("AB");
        window.SetDrawFormat(row.format);
        window.SetVerticalAlign(row.vertical);
        const auto dc = Recorder();
        window.Paint(*dc);
        const auto text = RecordsOf(*dc, DcOp::DrawText);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].rect, row.drawn);
        EXPECT_EQ(text[0].flags, row.format | DT_NOPREFIX);
        EXPECT_EQ(window.GetDrawFormat(), row.format | DT_NOPREFIX);
    }
}

TEST(TextStatic, BackgroundBorderAndSpreadText)
{
    CTextStatic window(nullptr, 6200);
    EXPECT_EQ(window.GetDlgCtrlID(), 6200);
    EXPECT_EQ(window.m_lf.lfHeight, 18);
    window.resize(100, 40);
    window.SetWindowText("AB");
    window.SetBkColor(RGB(1, 2, 3));

    auto dc = Recorder();
    window.Paint(*dc);
    auto fills = RecordsOf(*dc, DcOp::Rectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, CRect(0, 0, 101, 41));
    EXPECT_EQ(fills[0].brush.color, RGB(1, 2, 3));
    EXPECT_EQ(fills[0].pen.style, PS_NULL);
    EXPECT_TRUE(RecordsOf(*dc, DcOp::Polyline).empty());

    window.m_bTransparent = 1;
    window.m_bBorder = 1;
    window.m_bSpread = 1;
    dc = Recorder();
    window.Paint(*dc);
    EXPECT_TRUE(RecordsOf(*dc, DcOp::Rectangle).empty());
    const auto letters = RecordsOf(*dc, DcOp::DrawText);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].rect, CRect(0, 0, 50, 40));
    EXPECT_EQ(letters[1].bkMode, TRANSPARENT);
    const auto border = RecordsOf(*dc, DcOp::Polyline);
    ASSERT_EQ(border.size(), 1u);
    // The right and bottom lines lie inside the window, where they show.
    EXPECT_EQ(border[0].points, (std::vector<CPoint>{{0, 0}, {99, 0}, {99, 39}, {0, 39}, {0, 0}}));
}

TEST(TextStatic, VerticalAlignmentAboveTwoIsIgnored)
{
    CTextStatic window;
    window.SetVerticalAlign(kAlignBottom);
    window.SetVerticalAlign(3);
    EXPECT_EQ(window.GetVerticalAlign(), unsigned(kAlignBottom));
}

TEST(LabelWindow, NewLabelHasAHiddenWindowUntilFillMode)
{
    TestBillView view;
    auto owned = std::make_unique<CDesignLabel>(CRect(10, 10, 60, 30));
    CDesignLabel* label = owned.get();
    view.Doc().InsertObject(std::move(owned));
    CTextStatic* window = label->TextWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), view.Window());
    EXPECT_EQ(window->GetDlgCtrlID(), CDesignLabel::kTextWindowId);
    EXPECT_TRUE(window->isHidden());

    const auto dc = Recorder();
    label->m_bSelected = false;
    view.Doc().DrawObjects(*dc);
    const auto outline = RecordsOf(*dc, DcOp::Rectangle);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].rect, CRect(10, 10, 60, 30));
    EXPECT_EQ(RecordsOf(*dc, DcOp::DrawText)[0].text, "");
    EXPECT_TRUE(window->isHidden());

    view.Doc().SetDisplayMode(kDisplayFill);
    view.Doc().DrawObjects(*dc);
    EXPECT_FALSE(window->isHidden());
    view.Doc().SetDisplayMode(kDisplayHidden);
    view.Doc().DrawObjects(*dc);
    EXPECT_TRUE(window->isHidden());
}

TEST(LabelWindow, WindowFollowsTheLabelZoomAndScroll)
{
    TestBillView view;
    view.m_zoom = 2.0;
    view.m_scroll = CPoint(10, 20);
    CDesignLabel label(CRect(10, 10, 60, 30));
    label.m_strText = "户名";
    label.m_bMultiLine = 1;
    label.m_nAlign = 4;
    label.m_bBorder = 1;
    label.m_bTransparent = 0;
    label.m_crBk = RGB(9, 8, 7);
    label.RepositionChild();

    const CTextStatic* window = label.TextWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(10, 0, 100, 40));
    EXPECT_EQ(window->m_lf.lfHeight, 28);   // 36 x 2 x 0.4
    EXPECT_EQ(window->m_lf.lfFaceName, "宋体");
    EXPECT_EQ(window->GetWindowText(), "户名");
    EXPECT_EQ(window->GetDrawFormat(), DT_CENTER | DT_WORDBREAK | kDrawTextEditControl);
    EXPECT_EQ(window->GetBkColor(), RGB(9, 8, 7));
    EXPECT_EQ(window->m_bBorder, 1);
    EXPECT_EQ(window->m_bTransparent, 0);

    label.SetText("账号");
    EXPECT_EQ(window->GetWindowText(), "账号");
}

TEST(LabelWindow, DesignTextIsDrawnIntoTheZoomedRectangle)
{
    TestBillView view;
    view.m_zoom = 2.0;
    CDesignLabel label(CRect(10, 10, 60, 30));
    label.m_strText = "A";
    label.m_bMultiLine = 1;
    label.m_nAlign = 1;
    const auto dc = Recorder();
    label.Draw(*dc);
    const auto text = RecordsOf(*dc, DcOp::DrawText);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].rect, CRect(20, 20, 120, 60));
    EXPECT_EQ(text[0].font.lfHeight, 28);
    EXPECT_EQ(text[0].flags, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | kDrawTextEditControl);
    EXPECT_EQ(text[0].bkMode, TRANSPARENT);
}

TEST(LabelWindow, CopiesHaveWindowsOfTheirOwnAndWindowsGoWithTheirLabel)
{
    TestBillView view;
    auto label = std::make_unique<CDesignLabel>(CRect(10, 10, 60, 30));
    label->m_strText = "A";
    label->RepositionChild();
    const std::unique_ptr<CDesignObject> copy = label->Clone();
    auto* labelCopy = dynamic_cast<CDesignLabel*>(copy.get());
    ASSERT_NE(labelCopy, nullptr);
    EXPECT_EQ(labelCopy->m_strName, label->m_strName);
    ASSERT_NE(labelCopy->TextWindow(), nullptr);
    EXPECT_NE(labelCopy->TextWindow(), label->TextWindow());

    const QPointer<CTextStatic> window = label->TextWindow();
    label.reset();
    EXPECT_TRUE(window.isNull());
}

TEST(LabelWindow, AWindowDeletedWithItsParentIsNotDeletedAgain)
{
    auto parent = std::make_unique<QWidget>();
    OwnedWidget<QWidget> owner(new QWidget(parent.get()));
    EXPECT_TRUE(bool(owner));
    parent.reset();
    EXPECT_FALSE(bool(owner));
    EXPECT_EQ(owner.get(), nullptr);
}

} // namespace
