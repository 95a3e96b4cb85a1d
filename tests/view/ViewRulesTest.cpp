// The mode rules and the zoom arithmetic of the bill view, without a window.
#include "view/ViewModeRules.h"
#include "view/ZoomRules.h"

#include "view/ViewCommandIds.h"

#include <gtest/gtest.h>

namespace {

// The refusals are spelled out in full because the test compares whole strings: a change of
// wording in the rules fails here until both agree.
const QString kDesignRefusal = QStringLiteral("对不起，你没有权限修改模板，请跟管理员联系！");
const QString kQueryRefusal = QStringLiteral("对不起，你没有权限查询记录，请跟管理员联系！");

// One call of Decide and its expected outcome. rights is a bit set; in the rows, bit 1 opens
// design and bit 8 opens the records. An empty refusal means that the user is told nothing.
struct ModeCase {
    const char* name;
    int requested;
    int rights;
    bool frame;
    int mode;
    QString refusal;
};

TEST(ViewModeRules, RightsDecideTheModeAndTheRefusal)
{
    // The second row asks for design (0) with rights 2 | 8 = 10; bit 1 is missing, so fill (1)
    // comes back with the design refusal. The last row asks for mode 7 with the twelve low bits
    // set: it becomes fill because of its range and not its rights, hence without a refusal. With
    // no frame the requested mode passes unchecked, even with rights 0.
    const ModeCase rows[] = {
        {"DesignWithTheDesignRight", 0, 1, true, 0, {}},
        {"DesignWithoutItFallsBackToFill", 0, 2 | 8, true, 1, kDesignRefusal},
        {"FillNeedsNoRight", 1, 0, true, 1, {}},
        {"BatchNeedsNoRight", 2, 0, true, 2, {}},
        {"RecordWithTheQueryRight", 3, 8, true, 3, {}},
        {"RecordWithoutItFallsBackToFill", 3, 1 | 2, true, 1, kQueryRefusal},
        {"NoFrameYetNoCheckForDesign", 0, 0, false, 0, {}},
        {"NoFrameYetNoCheckForRecord", 3, 0, false, 3, {}},
        {"AModeOutOfRangeIsFill", 7, 4095, true, 1, {}},
    };
    for (const ModeCase& row : rows) {
        // The expectations below don't stop the loop, so the trace is what tells which row failed.
        SCOPED_TRACE(row.name);
        const ViewModeDecision d = ViewModeRules::Decide(row.requested, row.rights, row.frame);
        EXPECT_EQ(d.mode, row.mode);
        EXPECT_EQ(d.refusal, row.refusal);
    }
}

TEST(ViewModeRules, ToolbarButtonsPerMode)
{
    using namespace ViewCmd;
    // Looks a button up in the mode's list. An empty result means that the mode doesn't mention
    // the button, which is different from hiding it (false).
    const auto shown = [](int mode, int id) -> std::optional<bool> {
        for (const auto& [button, show] : ViewModeRules::ToolbarButtons(mode))
            if (button == id)
                return show;
        return std::nullopt;
    };
    // Every mode sets each button another mode hides, so that entering a mode
    // gives its whole toolbar whatever mode came before.
    struct Row {
        int id;
        // The expected state in modes 0, 1, 2 and 3, in that order. std::nullopt demands that the
        // mode's list leave the button out; a false there would fail.
        std::optional<bool> design, fill, batch, record;
    };
    const Row rows[] = {
        {kLock, true, true, false, false},          {kSetBackground, true, false, false, false},
        {kProperties, true, false, false, false},   {kPreIssue, false, true, false, false},
        {kGenerateBill, false, true, false, false}, {kClearBatch, false, false, true, false},
        {kOverprint, false, true, true, false},     {kPrint, true, false, false, true},
        {kZoomBox, true, false, false, false},      {kPaste, false, std::nullopt, std::nullopt, std::nullopt},
        {kNewBill, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(shown(0, row.id), row.design);
        EXPECT_EQ(shown(1, row.id), row.fill);
        EXPECT_EQ(shown(2, row.id), row.batch);
        EXPECT_EQ(shown(3, row.id), row.record);
    }
    // The zoom box belongs to design mode alone, so the other three modes have to hide it
    // explicitly.
    EXPECT_EQ(ViewModeRules::ZoomBoxShown(0), std::optional<bool>(true));
    EXPECT_EQ(ViewModeRules::ZoomBoxShown(1), std::optional<bool>(false));
    EXPECT_EQ(ViewModeRules::ZoomBoxShown(2), std::optional<bool>(false));
    EXPECT_EQ(ViewModeRules::ZoomBoxShown(3), std::optional<bool>(false));
}

TEST(ZoomRules, TheNineLevelsTheirTextsAndCommands)
{
    // The rows stand in the order of kZoomLevels, since the loop compares the two by index.
    struct Row {
        int id;
        double zoom;
        const char* text;
    };
    // A zoom of 0.0 is no scale but the mark of the whole page level, and its text is a word
    // instead of a percentage.
    const Row rows[] = {{32840, 3.0, "300%"}, {32835, 2.0, "200%"}, {32836, 1.5, "150%"},
                        {32837, 1.0, "100%"}, {32933, 0.9, "90%"},  {32841, 0.8, "80%"},
                        {32838, 0.5, "50%"},  {32839, 0.2, "20%"},  {32935, 0.0, "整页"}};
    // This has to stop the test: with fewer levels than rows, the loop would read past the end of
    // kZoomLevels.
    ASSERT_EQ(std::size(rows), kZoomLevels.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(kZoomLevels[i].commandId, rows[i].id);
        const ZoomLevel* level = ZoomRules::LevelOf(rows[i].id);
        // An ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->zoom, rows[i].zoom);
        EXPECT_EQ(ZoomRules::ZoomText(level->zoom), QString::fromUtf8(rows[i].text));
    }
    // An id without a level gives null, even one directly after a valid id (32841), so callers
    // have to test the pointer.
    EXPECT_EQ(ZoomRules::LevelOf(32842), nullptr);
    // Cut, not rounded.
    EXPECT_EQ(ZoomRules::ZoomText(0.666), "66%");
}

TEST(ZoomRules, WholePageTakesTheSmallerRatio)
{
    struct Row {
        const char* name;
        CSize page, area;
        double zoom;
    };
    // In WidthBinds the ratios are 400 / 800 = 0.5 and 600 / 300 = 2, and the smaller one keeps
    // the page inside the area on both axes. Enlarges takes 2.5 from 3 and 2.5, so there is no cap
    // at 1. A page with a zero side has no ratio and gets 1.0.
    const Row rows[] = {
        {"WidthBinds", {800, 300}, {400, 600}, 0.5},
        {"HeightBinds", {800, 300}, {1600, 150}, 0.5},
        {"Enlarges", {100, 100}, {300, 250}, 2.5},
        {"ZeroWidthIsOne", {0, 300}, {400, 600}, 1.0},
        {"ZeroHeightIsOne", {300, 0}, {400, 600}, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(ZoomRules::WholePageZoom(row.page, row.area), row.zoom);
    }
}

TEST(ZoomRules, FirstWholePageLayoutUsesTheScreenLessFrameAndTreePane)
{
    // The height loses 111 in each case: 1080 - 111 = 969. A tree pane takes another 150 from the
    // side it is docked along, which leaves 1770 x 969 beside it or 1920 x 819 above or below it.
    EXPECT_EQ(ZoomRules::FirstLayoutArea({1920, 1080}, TreePaneDock::None), CSize(1920, 1080 - 111));
    EXPECT_EQ(ZoomRules::FirstLayoutArea({1920, 1080}, TreePaneDock::LeftOrRight), CSize(1920 - 150, 1080 - 111));
    EXPECT_EQ(ZoomRules::FirstLayoutArea({1920, 1080}, TreePaneDock::TopOrBottom), CSize(1920, 1080 - 111 - 150));
}

TEST(ZoomRules, ScrollSizesFollowPageZoomModeAndRulers)
{
    // A page of 1775 x 800 template units is 710 x 320 pixels at 100 %.
    const CSize scaled = ZoomRules::ScaledPage(1775, 800);
    // The factor is 0.4 pixels per template unit: 1775 x 0.4 = 710 and 800 x 0.4 = 320.
    EXPECT_EQ(scaled, CSize(710, 320));
    // With rulers the origin is moved by -40 on both axes, and the scroll size has to grow by the
    // same 40.
    const CPoint rulers(-40, -40), none(0, 0);
    struct Row {
        const char* name;
        double zoom;
        int mode;
        CPoint origin;
        CSize byZoom, byMode;
    };
    // In fill mode the rulers' 40 is left out even though the origin carries it: 2 x 710 = 1420
    // after a zoom, 1430 with the margin of 10 after a mode switch. Batch and record give an empty
    // size on a mode switch, but the plain page on a zoom.
    const Row rows[] = {
        // 0.9 x 710 = 639, 0.9 x 320 = 288; + 10 + 40 with rulers in design.
        {"DesignNinetyWithRulers", 0.9, 0, rulers, {689, 338}, {689, 338}},
        {"DesignWithoutRulers", 1.0, 0, none, {720, 330}, {720, 330}},
        // A zoom leaves fill mode's size at the page; a mode switch adds the margin.
        {"FillDouble", 2.0, 1, rulers, {1420, 640}, {1430, 650}},
        {"BatchHasNone", 1.0, 2, rulers, {710, 320}, {0, 0}},
        {"RecordHasNone", 1.0, 3, rulers, {710, 320}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ZoomRules::ZoomScrollSize(scaled, row.zoom, row.mode, row.origin), row.byZoom);
        EXPECT_EQ(ZoomRules::ModeScrollSize(scaled, row.zoom, row.mode, row.origin), row.byMode);
    }
}

TEST(ZoomRules, RulerMarkersStayOnTheRulers)
{
    // top_ and left_ are the expected marker rectangles, as left, top, right, bottom; the
    // underscore keeps them apart from the edges passed in.
    struct Row {
        const char* name;
        int left, right, top, bottom;
        CRect top_, left_;
    };
    // An edge before 30 is moved to 30. In the last row left 12 becomes 30 and right 20 would lie
    // before it, so right becomes 30 too and the marker is empty, not inverted. The vertical edges
    // 0 and 10 go the same way.
    const Row rows[] = {
        {"Inside", 100, 180, 60, 90, {100, 5, 180, 26}, {5, 60, 26, 90}},
        {"LeftEdgeAt12StartsAt30", 12, 80, 40, 50, {30, 5, 80, 26}, {5, 40, 26, 50}},
        {"RightBeforeCorrectedLeftHasNoWidth", 12, 20, 0, 10, {30, 5, 30, 26}, {5, 30, 26, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZoomRules::Markers m = ZoomRules::RulerMarkers(row.left, row.right, row.top, row.bottom);
        EXPECT_EQ(m.top, row.top_);
        EXPECT_EQ(m.left, row.left_);
    }
}

} // namespace
