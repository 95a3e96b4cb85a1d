// The font-name combo: the recent faces at the top of its list (as a rule and
// wired to the user's choice), the case-blind selection by name, and how an
// entry is drawn.
#include "controls/CFontNameCombo.h"
#include "controls/CFontNameList.h"
#include "controls/SystemLook.h"

#include "DrawRecordHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// The tests below count on this order and size: Courier is entry 1, Georgia 2 and Tahoma 3, and
// the expected totals are these eight faces plus the recent ones.
const QStringList kFaces = {"Arial", "Courier", "Georgia", "Tahoma", "Verdana", "黑体", "楷体", "宋体"};

// A choice by face: the face's own entry in the full list (its last entry).
struct RecentRow {
    const char* name;
    QStringList chosen;
    QStringList top;     // the recent entries after the choices
    // The full list plus the recent entries: one choice gives 8 + 1 = 9, six choices give 8 + 5 =
    // 13.
    int count;           // entries in all
};

// googletest finds this by the row's type and prints the name in place of the raw bytes of the
// struct. Nothing here calls it directly, hence maybe_unused.
[[maybe_unused]] void PrintTo(const RecentRow& row, std::ostream* os) { *os << row.name; }

class RecentFaces : public testing::TestWithParam<RecentRow> {};

} // namespace

TEST_P(RecentFaces, KeepTheLastFiveAtTheTop)
{
    const RecentRow& row = GetParam();
    CFontNameList list;
    list.Reset(kFaces);
    // Choose takes an index into the combined list, so the index is looked up afresh each time:
    // once Georgia is on top, Arial's own entry has moved from 0 to 1. The last match is the one
    // in the full list, as a recent copy stands before it.
    for (const QString& face : row.chosen)
        list.Choose(int(list.Faces().lastIndexOf(face)));
    EXPECT_EQ(list.Faces().mid(0, list.RecentCount()), row.top);
    EXPECT_EQ(list.Count(), row.count);
    // The full list stays below, in its own order.
    EXPECT_EQ(list.Faces().mid(list.RecentCount()), kFaces);
}

// In the third row the sixth choice pushes out Arial, the oldest. In the last row the list goes
// Arial, then Courier Arial, then Georgia Courier Arial; choosing Arial again lifts it to the
// front, which leaves three recent faces and 8 + 3 = 11 entries.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecentFaces,
    testing::Values(
        RecentRow{"OneChoice", {"Georgia"}, {"Georgia"}, 9},
        RecentRow{"MostRecentFirst", {"Georgia", "Arial"}, {"Arial", "Georgia"}, 10},
        RecentRow{"SixChoicesKeepTheLastFive",
                  {"Arial", "Courier", "Georgia", "Tahoma", "Verdana", "黑体"},
                  {"黑体", "Verdana", "Tahoma", "Georgia", "Courier"},
                  13},
        RecentRow{"ChosenAgainMovesToTheTop", {"Arial", "Courier", "Georgia", "Arial"}, {"Arial", "Georgia", "Courier"}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontNameList, ChoosingARecentEntryMovesItWithoutAddingOne)
{
    CFontNameList list;
    list.Reset(kFaces);
    // No face is recent yet, so the index in kFaces is also the index in the list.
    list.Choose(int(kFaces.indexOf("Tahoma")));
    list.Choose(int(list.Faces().lastIndexOf("Courier")));
    // Guards the step below: the recent faces are now Courier and Tahoma, so index 1 means the
    // recent Tahoma and not an entry of the full list.
    ASSERT_EQ(list.FaceAt(1), QStringLiteral("Tahoma"));
    list.Choose(1);
    EXPECT_EQ(list.Faces().mid(0, 2), (QStringList{"Tahoma", "Courier"}));
    EXPECT_EQ(list.RecentCount(), 2);
    EXPECT_EQ(list.Count(), 10);
}

TEST(FontNameList, SeparatorLiesBetweenTheRecentFacesAndTheFullList)
{
    CFontNameList list;
    list.Reset(kFaces);
    // With no recent faces there is nothing to divide, so entry 0 has no line on either side.
    EXPECT_FALSE(list.HasLineBelow(0) || list.HasLineAbove(0));
    // Six choices leave five recent faces at 0 to 4, so the full list starts at entry 5.
    for (int i = 0; i < 6; ++i)
        list.Choose(int(list.Faces().lastIndexOf(kFaces[i])));
    // The division is reported from both sides, below entry 4 and above entry 5, and every other
    // entry must report neither.
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.HasLineBelow(i), i == 4);
        EXPECT_EQ(list.HasLineAbove(i), i == 5);
    }
}

TEST(FontNameList, FindIgnoresCase)
{
    CFontNameList list;
    list.Reset(kFaces);
    EXPECT_EQ(list.Find("arial"), 0);
    EXPECT_EQ(list.Find("TAHOMA"), 3);
    EXPECT_EQ(list.Find("Helvetica"), -1);
    // Index 8 is one past the last face and gives an empty name.
    EXPECT_EQ(list.FaceAt(8), QString());
}

namespace {

struct EntryRow {
    const char* name;
    bool selected;
    bool enabled;
    // The two colours are compared for enabled rows only; a disabled row leaves them at 0 and is
    // checked against Grey and InactiveBorder.
    COLORREF back;
    COLORREF text;
};

[[maybe_unused]] void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.name; }

class FontEntry : public testing::TestWithParam<EntryRow> {};

COLORREF Grey() { return SystemLook::GetSysColor(SystemLook::COLOR_GRAYTEXT); }
// Read when called, because the palette belongs to the running application; a constant at
// namespace level would be built before main has made one.
COLORREF InactiveBorder() { return FromQColor(QApplication::palette().color(QPalette::Inactive, QPalette::Window)); }

} // namespace

TEST_P(FontEntry, IsDrawnInItsOwnFace)
{
    const EntryRow& row = GetParam();
    auto dc = RecordingDc();
    const CRect r(0, 18, 150, 36);
    CFontNameCombo::DrawEntry(*dc, r, QStringLiteral("楷体"), 18, row.selected, row.enabled, false, false);
    // One fill has to cover the whole entry, so a background painted twice or in pieces fails
    // here.
    const auto fills = OfKind(*dc, DcOp::FillSolidRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, r);
    // Disabled wins over selected: the DisabledSelected row expects the same inactive background
    // as Disabled.
    EXPECT_EQ(fills[0].bkColor, row.enabled ? row.back : InactiveBorder());
    const DcRecord* text = FindText(*dc, QStringLiteral("楷体"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, r);
    EXPECT_EQ(text->textColor, row.enabled ? row.text : Grey());
    EXPECT_EQ(text->bkMode, TRANSPARENT);
    // The mask leaves other text flags free; just vertical centring and the single line are
    // required.
    EXPECT_EQ(text->flags & (DT_VCENTER | DT_SINGLELINE), unsigned(DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(text->font.lfFaceName, QStringLiteral("楷体"));
    EXPECT_EQ(text->font.lfHeight, -13);   // (18 - 8) points at 96 dots per inch
}

INSTANTIATE_TEST_SUITE_P(Rows, FontEntry,
                         testing::Values(EntryRow{"Normal", false, true, RGB(255, 255, 255), RGB(0, 0, 0)},
                                         EntryRow{"Selected", true, true, RGB(0, 0, 128), RGB(255, 255, 255)},
                                         EntryRow{"Disabled", false, false, 0, 0},
                                         EntryRow{"DisabledSelected", true, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontNameCombo, FaceSizeIsTheItemHeightLessEightInPoints)
{
    // Points become pixels by 96 / 72, cut toward zero: 18 - 8 = 10 points is 13.33, so 13; 19 - 8
    // = 11 points is 14.67, so 14 where rounding would give 15; 17 - 8 = 9 points is exactly 12.
    // The minus sign asks for character height rather than cell height.
    struct {
        const char* name;
        int itemHeight;
        int lfHeight;
    } const rows[] = {{"TenPoints", 18, -13}, {"ElevenPointsCutTowardZero", 19, -14}, {"NinePoints", 17, -12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dc = RecordingDc();
        CFontNameCombo::DrawEntry(*dc, CRect(0, 0, 150, row.itemHeight), QStringLiteral("Arial"), row.itemHeight,
                                  false, true, false, false);
        const DcRecord* text = FindText(*dc, QStringLiteral("Arial"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font.lfHeight, row.lfHeight);
    }
}

TEST(FontNameCombo, SeparatorLinesAndTheEmptyEntry)
{
    auto dc = RecordingDc();
    // The last argument asks for the line below. The bottom edge 36 lies outside the rectangle, so
    // the line runs along 35, the entry's last pixel row.
    CFontNameCombo::DrawEntry(*dc, CRect(0, 18, 150, 36), QStringLiteral("Arial"), 18, false, true, false, true);
    auto lines = OfKind(*dc, DcOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{CPoint(0, 35), CPoint(150, 35)}));

    auto above = RecordingDc();
    // The argument before it asks for the line above, which runs at 19, one pixel under the top
    // edge 18.
    CFontNameCombo::DrawEntry(*above, CRect(0, 18, 150, 36), QStringLiteral("Arial"), 18, false, true, true, false);
    lines = OfKind(*above, DcOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{CPoint(0, 19), CPoint(150, 19)}));

    auto empty = RecordingDc();
    CFontNameCombo::DrawEntry(*empty, CRect(0, 0, 150, 18), QString(), 18, false, true, false, false);
    // An empty name leaves a single record, the background fill; a text record, even an empty one,
    // would fail the count.
    ASSERT_EQ(empty->Records().size(), 1u);
    EXPECT_TRUE(HasFill(*empty, CRect(0, 0, 150, 18), RGB(255, 255, 255)));
}

class FontNameComboWidget : public testing::Test {
protected:
    void SetUp() override
    {
        combo = new CFontNameCombo(&window);
        combo->ResetFaces(kFaces);
        window.resize(200, 60);
        window.show();
        // A widget receives keyboard focus only in an active window, so the activation is awaited
        // before setFocus. If it fails, the ASSERT ends SetUp and googletest skips the test body.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }

    QWidget window;
    // Owned by the window as its child and deleted with it, so the fixture must not delete it.
    CFontNameCombo* combo = nullptr;
};

TEST_F(FontNameComboWidget, StartsOnEntryOne)
{
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->GetSelectedFontName(), QStringLiteral("Courier"));
    EXPECT_EQ(combo->view()->sizeHintForRow(0), combo->ItemHeight());
    EXPECT_EQ(combo->ItemHeight(), combo->fontMetrics().height() + 6);
}

TEST_F(FontNameComboWidget, SelectFontNameIgnoresCase)
{
    EXPECT_TRUE(combo->SelectFontName("tahoma"));
    EXPECT_EQ(combo->currentIndex(), 3);
    // A name that is not found clears the selection instead of leaving Tahoma selected.
    EXPECT_FALSE(combo->SelectFontName("Helvetica"));
    EXPECT_EQ(combo->currentIndex(), -1);
    // With nothing selected the name is entry 1's.
    EXPECT_EQ(combo->GetSelectedFontName(), QStringLiteral("Courier"));
}

TEST_F(FontNameComboWidget, UsersChoiceGoesToTheTopAndIsSelected)
{
    QTest::keyClick(combo, Qt::Key_Down);   // from Courier to Georgia
    // The key moves the selection to entry 2, Georgia. The choice then inserts Georgia at the top,
    // and the selection follows it to entry 0 rather than staying on a shifted index.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->GetSelectedFontName(), QStringLiteral("Georgia"));
    EXPECT_EQ(combo->count(), kFaces.size() + 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Georgia"));
    EXPECT_EQ(combo->List().RecentCount(), 1);

    // Programmatic selections are no choices.
    combo->SelectFontName("Arial");
    EXPECT_EQ(combo->List().RecentCount(), 1);
}

TEST(FontNameCombo, ListsTheMachinesOutlineFaces)
{
    const QStringList faces = CFontNameCombo::TrueTypeFaceNames();
    EXPECT_FALSE(faces.isEmpty());
    // Built without ResetFaces, so the constructor itself has to fill the list with the machine's
    // faces.
    CFontNameCombo combo;
    EXPECT_EQ(combo.List().Faces(), faces);
    EXPECT_EQ(combo.count(), faces.size());
}
