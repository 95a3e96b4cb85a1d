// The flat combo box: its frames by drawing kind in numbers, and the shared
// highlight that lets one box at a time raise its drop button.
#include "controls/CFlatComboBox.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace drawtest;
using namespace SystemLook;

namespace {

struct Frame3d {
    CRect rect;
    int topLeft;       // system colour indexes
    int bottomRight;
};

struct FlatRow {
    const char* name;
    bool enabled;
    int kind;
    std::vector<Frame3d> frames;   // after the outer frame, in order
};

[[maybe_unused]] void PrintTo(const FlatRow& row, std::ostream* os) { *os << row.name; }

class FlatFrame : public testing::TestWithParam<FlatRow> {};

// The fills of the 3-D frames, drawn the way the control draws each one.
std::vector<DcRecord> ExpectedFills(const std::vector<Frame3d>& frames, COLORREF outerTl, COLORREF outerBr)
{
    auto dc = RecordingDc();
    dc->Draw3dRect(CRect(0, 0, 120, 22), outerTl, outerBr);
    for (const Frame3d& f : frames)
        dc->Draw3dRect(f.rect, GetSysColor(f.topLeft), GetSysColor(f.bottomRight));
    return dc->Records();
}

constexpr int kThumb = 17;
constexpr int F = COLOR_BTNFACE;
constexpr int H = COLOR_BTNHIGHLIGHT;
constexpr int S = COLOR_BTNSHADOW;

} // namespace

TEST_P(FlatFrame, DrawsTheFramesOfItsKind)
{
    const FlatRow& row = GetParam();
    const COLORREF tl = RGB(1, 2, 3);
    const COLORREF br = RGB(4, 5, 6);
    auto dc = RecordingDc();
    CFlatComboBox::DrawFlatFrame(*dc, CRect(0, 0, 120, 22), row.enabled, kThumb, row.kind, tl, br);
    const std::vector<DcRecord> expected = ExpectedFills(row.frames, tl, br);
    ASSERT_EQ(dc->Records().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dc->Records()[i].kind, DcOp::FillSolidRect);
        EXPECT_EQ(dc->Records()[i].rect, expected[i].rect);
        EXPECT_EQ(dc->Records()[i].bkColor, expected[i].bkColor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FlatFrame,
    testing::Values(
        FlatRow{"Flat", true, CFlatComboBox::kFlat,
                {{CRect(1, 1, 119, 21), F, F}, {CRect(101, 2, 118, 20), F, F}, {CRect(102, 3, 117, 19), F, F},
                 {CRect(102, 2, 117, 20), H, H}, {CRect(101, 2, 117, 20), H, H}}},
        FlatRow{"Raised", true, CFlatComboBox::kRaised,
                {{CRect(1, 1, 119, 21), F, F}, {CRect(101, 2, 118, 20), F, F}, {CRect(102, 3, 117, 19), F, F},
                 {CRect(102, 2, 117, 20), H, S}}},
        FlatRow{"Pressed", true, CFlatComboBox::kPressed,
                {{CRect(1, 1, 119, 21), F, F}, {CRect(101, 2, 118, 20), F, F}, {CRect(102, 3, 117, 19), F, F},
                 {CRect(103, 3, 118, 21), S, H}}},
        FlatRow{"OtherKindAddsNothing", true, 3,
                {{CRect(1, 1, 119, 21), F, F}, {CRect(101, 2, 118, 20), F, F}, {CRect(102, 3, 117, 19), F, F}}},
        FlatRow{"DisabledKeepsFlatFramesOnly", false, CFlatComboBox::kRaised,
                {{CRect(1, 1, 119, 21), H, H}, {CRect(101, 2, 118, 20), F, F}, {CRect(102, 3, 117, 19), F, F}}}),
    [](const auto& info) { return std::string(info.param.name); });

class FlatComboPair : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        first = new CFlatComboBox(&window);
        first->setGeometry(10, 10, 120, 22);
        second = new CFlatComboBox(&window);
        second->setGeometry(150, 10, 120, 22);
        window.show();
    }
    void TearDown() override
    {
        // Leave the shared highlight as it was found.
        first->OnHoverTimer(Outside());
        second->OnHoverTimer(Outside());
    }
    QPoint Inside(const CFlatComboBox* combo) const { return combo->mapToGlobal(QPoint(20, 10)); }
    QPoint Outside() const { return window.mapToGlobal(QPoint(140, 80)); }

    QWidget window;
    CFlatComboBox* first = nullptr;
    CFlatComboBox* second = nullptr;
};

TEST_F(FlatComboPair, MovingOverStartsTheHoverTimer)
{
    EXPECT_FALSE(first->IsHoverTimerActive());
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), first->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(first, &move);
    EXPECT_TRUE(first->IsHoverTimerActive());
    first->OnHoverTimer(Outside());
    EXPECT_FALSE(first->IsHoverTimerActive());
}

TEST_F(FlatComboPair, SecondBoxRisesOnlyAfterTheFirstIsFlatAgain)
{
    first->OnHoverTimer(Inside(first));
    EXPECT_EQ(first->CurrentKind(), CFlatComboBox::kRaised);
    EXPECT_TRUE(CFlatComboBox::IsAnyHot());

    // Straight onto the second box: it waits while the first is raised.
    second->OnHoverTimer(Inside(second));
    EXPECT_EQ(second->CurrentKind(), CFlatComboBox::kFlat);

    first->OnHoverTimer(Inside(second));
    EXPECT_EQ(first->CurrentKind(), CFlatComboBox::kFlat);
    EXPECT_FALSE(CFlatComboBox::IsAnyHot());

    second->OnHoverTimer(Inside(second));
    EXPECT_EQ(second->CurrentKind(), CFlatComboBox::kRaised);
}

TEST_F(FlatComboPair, ButtonDownShowsThePressedButtonAndReleaseTheFlatOne)
{
    first->OnHoverTimer(Inside(first));
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(20, 10));   // no items: no list opens
    ASSERT_TRUE(first->IsLButtonDown());
    first->OnHoverTimer(Inside(first));
    EXPECT_EQ(first->CurrentKind(), CFlatComboBox::kPressed);
    EXPECT_FALSE(CFlatComboBox::IsAnyHot());
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(first->IsLButtonDown());
    EXPECT_EQ(first->CurrentKind(), CFlatComboBox::kFlat);
}

TEST_F(FlatComboPair, PaintCoversTheOuterFrameWithTheButtonFace)
{
    const QImage shot = first->grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(FromQColor(shot.pixelColor(60, 21)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(FromQColor(shot.pixelColor(1, 10)), GetSysColor(COLOR_BTNFACE));
}

TEST(FlatComboShared, ABoxDestroyedWhileRaisedGivesTheHighlightBack)
{
    struct Row {
        const char* name;
        bool destroyRaised;   // destroy the raised box, else a flat one beside it
        bool hotAfter;
    };
    const Row rows[] = {
        {"the raised box goes: another may rise", true, false},
        {"a flat box goes: the raised one keeps the highlight", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(300, 100);
        auto raised = std::make_unique<CFlatComboBox>(&window);
        raised->setGeometry(10, 10, 120, 22);
        auto flat = std::make_unique<CFlatComboBox>(&window);
        flat->setGeometry(150, 10, 120, 22);
        window.show();
        const QPoint outside = window.mapToGlobal(QPoint(140, 80));

        raised->OnHoverTimer(raised->mapToGlobal(QPoint(20, 10)));
        ASSERT_EQ(raised->CurrentKind(), CFlatComboBox::kRaised);
        ASSERT_TRUE(CFlatComboBox::IsAnyHot());
        if (row.destroyRaised)
            raised.reset();
        else
            flat.reset();
        EXPECT_EQ(CFlatComboBox::IsAnyHot(), row.hotAfter);

        if (row.destroyRaised) {
            // The box left under the mouse rises at its next hover step.
            flat->OnHoverTimer(flat->mapToGlobal(QPoint(20, 10)));
            EXPECT_EQ(flat->CurrentKind(), CFlatComboBox::kRaised);
            flat->OnHoverTimer(outside);
        } else {
            raised->OnHoverTimer(outside);
        }
        EXPECT_FALSE(CFlatComboBox::IsAnyHot()) << "the flag is left as it was found";
    }
}
