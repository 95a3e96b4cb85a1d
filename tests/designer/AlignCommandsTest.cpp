// The align, size and spacing commands on a real template: which parts move
// where, the reference part, the spacing's order and gap, and the undo group
// each run leaves.

#include "model/TemplateFixtures.h"

#include "designer/AlignCommands.h"
#include "model/CDesignLabel.h"
#include "model/CDesignRect.h"
#include "model/CUndoStack.h"
#include "view/CommandIds.h"

#include <gtest/gtest.h>

using namespace AlignCommands;

namespace {

class AlignCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        doc().m_nPageWidth = 4000;
        doc().m_nPageHeight = 2000;
        doc().SetUndoStacks(&undo, &redo);
    }
    CFormDoc& doc() { return view.Doc(); }
    // A rectangle part, or a label for the odd ones, added to the list.
    CDesignObject* Add(const QString& name, const CRect& r, bool label = false)
    {
        std::unique_ptr<CDesignObject> part;
        if (label)
            part = std::make_unique<CDesignLabel>(r);
        else
            part = std::make_unique<CDesignRect>(r);
        part->m_strName = name;
        CDesignObject* raw = part.get();
        doc().InsertObject(std::move(part));
        return raw;
    }
    // The multi-selection of these parts, in this order, no current part.
    void Select(std::initializer_list<CDesignObject*> parts)
    {
        doc().ClearSelection();
        for (CDesignObject* part : parts)
            doc().AddToMultiSelection(part);
        doc().SelectMultiple();
    }
    // Takes the undo steps off the stack, oldest first.
    std::vector<const CUndoStep*> Steps()
    {
        kept.clear();
        while (auto step = undo.Pop())
            kept.insert(kept.begin(), std::move(*step));
        std::vector<const CUndoStep*> steps;
        for (const CUndoStep& s : kept)
            steps.push_back(&s);
        return steps;
    }

    TestBillView view;
    CUndoStack undo;
    CUndoStack redo;
    std::vector<CUndoStep> kept;
};

CRect Times(const CRect& r, double f)
{
    return CRect(int(r.left * f + 0.5), int(r.top * f + 0.5), int(r.right * f + 0.5), int(r.bottom * f + 0.5));
}

} // namespace

TEST_F(AlignCommandsTest, CommandIdsCarryTheirCodes)
{
    const std::pair<int, int> rows[] = {
        {Cmd::ID_ALIGN_LEFT, 0},  {Cmd::ID_ALIGN_TOP, 1},    {Cmd::ID_ALIGN_RIGHT, 2},
        {Cmd::ID_ALIGN_BOTTOM, 3}, {Cmd::ID_SAME_WIDTH, 4},  {Cmd::ID_SAME_HEIGHT, 5},
        {Cmd::ID_SAME_SIZE, 6},   {Cmd::ID_SPACE_HORZ, 7},   {Cmd::ID_SPACE_VERT, 8},
        {Cmd::ID_LOCK, -1},
    };
    for (const auto& [id, code] : rows)
        EXPECT_EQ(CodeOfCommand(id), code) << id;
    EXPECT_EQ(32874, Cmd::ID_ALIGN_LEFT);
    EXPECT_EQ(32871, Cmd::ID_ALIGN_TOP);
    EXPECT_EQ(32882, Cmd::ID_SAME_SIZE);
}

TEST_F(AlignCommandsTest, TwoPartsLeftAlignMovesOnlyTheOtherPartInOneUndoStep)
{
    CDesignObject* a = Add("A", CRect(10, 10, 30, 20));
    CDesignObject* b = Add("B", CRect(50, 40, 80, 60));
    Select({a, b});  // b, the last, is the reference
    redo.Push(CUndoStep{0, kUndoChanged, 1, a->Clone(), QString()});

    OnAlignCommand(doc(), kAlignLeft);

    EXPECT_EQ(a->m_rcScreen, CRect(50, 10, 70, 20));
    EXPECT_EQ(a->m_rcTemplate, CRect(125, 25, 175, 50));
    EXPECT_EQ(b->m_rcScreen, CRect(50, 40, 80, 60));
    const auto steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->nIndex, 0);
    EXPECT_EQ(steps[0]->nAction, kUndoChanged);
    EXPECT_EQ(steps[0]->nCount, 1);
    EXPECT_EQ(steps[0]->pObject->m_strName, "A");
    EXPECT_EQ(steps[0]->pObject->m_rcScreen, CRect(10, 10, 30, 20));
    EXPECT_EQ(redo.GetCount(), 0) << "a new edit empties the redo stack";
}

TEST_F(AlignCommandsTest, EdgeAndSizeCodesOnTwoPartsAroundTheReference)
{
    // P1 lies left of and above the reference R, P2 right of and below it.
    // R = (L, T, R, B) = (60, 30, 90, 45): 30 wide, 15 high.
    struct Row {
        const char* what;
        int code;
        CRect p1;
        CRect p2;
    };
    const Row rows[] = {
        {"左对齐: left := 60, width kept", kAlignLeft, {60, 10, 80, 20}, {60, 50, 100, 80}},
        {"上对齐: top := 30, height kept", kAlignTop, {10, 30, 30, 40}, {100, 30, 140, 60}},
        {"右对齐: right := 90, width kept", kAlignRight, {70, 10, 90, 20}, {50, 50, 90, 80}},
        {"下对齐: bottom := 45, height kept", kAlignBottom, {10, 35, 30, 45}, {100, 15, 140, 45}},
        {"宽度: left kept, 30 wide", kSameWidth, {10, 10, 40, 20}, {100, 50, 130, 80}},
        {"高度: top kept, 15 high", kSameHeight, {10, 10, 30, 25}, {100, 50, 140, 65}},
        {"宽度和高度", kSameSize, {10, 10, 40, 25}, {100, 50, 130, 65}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        doc().DeleteContents();
        undo.Clear();
        CDesignObject* p1 = Add("P1", CRect(10, 10, 30, 20));
        CDesignObject* p2 = Add("P2", CRect(100, 50, 140, 80), true);
        CDesignObject* r = Add("R", CRect(60, 30, 90, 45));
        Select({p1, p2, r});

        OnAlignCommand(doc(), row.code);

        EXPECT_EQ(p1->m_rcScreen, row.p1);
        EXPECT_EQ(p2->m_rcScreen, row.p2);
        EXPECT_EQ(p2->m_rcTemplate, Times(row.p2, 2.5));
        EXPECT_EQ(r->m_rcScreen, CRect(60, 30, 90, 45));
        const auto steps = Steps();
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0]->pObject->m_strName, "P1");
        EXPECT_EQ(steps[0]->pObject->m_rcScreen, CRect(10, 10, 30, 20));
        EXPECT_EQ(steps[1]->pObject->m_strName, "P2");
        EXPECT_EQ(steps[1]->nIndex, 1);
        EXPECT_EQ(steps[1]->pObject->m_rcScreen, CRect(100, 50, 140, 80));
        for (const CUndoStep* s : steps)
            EXPECT_EQ(s->nCount, 2);
    }
}

TEST_F(AlignCommandsTest, SpacingAcrossPacksTheInnerPartsWithEqualGaps)
{
    // Lefts 10, 50, 200, widths 20, 20, 40: W = 80, the last right is 240,
    // gap = (240 - 10 - 80) / 2 = 75, the middle part moves to 30 + 75 = 105.
    CDesignObject* c = Add("C", CRect(200, 5, 240, 15));
    CDesignObject* a = Add("A", CRect(10, 20, 30, 30));
    CDesignObject* b = Add("B", CRect(50, 40, 70, 50));
    Select({c, b, a});

    OnAlignCommand(doc(), kSpaceAcross);

    EXPECT_EQ(a->m_rcScreen, CRect(10, 20, 30, 30));
    EXPECT_EQ(b->m_rcScreen, CRect(105, 40, 125, 50));
    EXPECT_EQ(c->m_rcScreen, CRect(200, 5, 240, 15));
    // One step per part, also for the two that stay, in left order.
    const auto steps = Steps();
    ASSERT_EQ(steps.size(), 3u);
    const char* order[] = {"A", "B", "C"};
    const int index[] = {1, 2, 0};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(steps[j]->pObject->m_strName, order[j]);
        EXPECT_EQ(steps[j]->nIndex, index[j]);
        EXPECT_EQ(steps[j]->nCount, 3);
        EXPECT_EQ(steps[j]->nAction, kUndoChanged);
    }
    EXPECT_EQ(steps[1]->pObject->m_rcScreen, CRect(50, 40, 70, 50));
}

TEST_F(AlignCommandsTest, SpacingGapsTruncateTowardZero)
{
    struct Row {
        const char* what;
        int code;
        std::vector<std::pair<int, int>> spans;     // start, length along the axis, selection order
        std::vector<int> starts;                    // expected starts, same order
    };
    const Row rows[] = {
        // W = 40, (110 - 0 - 40) / 3 = 23 rest 1: 0, 33, 66, and the last gap is 24.
        {"across, a remainder", kSpaceAcross, {{0, 10}, {10, 10}, {30, 10}, {100, 10}}, {0, 33, 66, 100}},
        {"down, a remainder", kSpaceDown, {{0, 10}, {10, 10}, {30, 10}, {100, 10}}, {0, 33, 66, 100}},
        // A wide first part: W = 121, (30 - 0 - 121) / 2 = -45 (not -46); the
        // middle part overlaps at 101 - 45 = 56.
        {"negative gap", kSpaceAcross, {{0, 101}, {10, 10}, {20, 10}}, {0, 56, 20}},
        // Equal starts keep their selection order: B (10) first, then A and C
        // (both 50) as selected, so C is last and A moves to 20 + 10.
        {"equal starts", kSpaceAcross, {{50, 10}, {50, 30}, {10, 10}}, {30, 50, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        doc().DeleteContents();
        std::vector<CDesignObject*> parts;
        const bool across = row.code == kSpaceAcross;
        for (size_t i = 0; i < row.spans.size(); ++i) {
            const auto [start, length] = row.spans[i];
            const CRect r = across ? CRect(start, 7, start + length, 17) : CRect(7, start, 17, start + length);
            parts.push_back(Add(QString::number(i), r));
        }
        doc().ClearSelection();
        for (CDesignObject* p : parts)
            doc().AddToMultiSelection(p);

        OnAlignCommand(doc(), row.code);

        for (size_t i = 0; i < parts.size(); ++i) {
            const CRect& r = parts[i]->m_rcScreen;
            const int length = row.spans[i].second;
            const CRect expected = across ? CRect(row.starts[i], 7, row.starts[i] + length, 17)
                                          : CRect(7, row.starts[i], 17, row.starts[i] + length);
            EXPECT_EQ(r, expected) << "part " << i;
        }
    }
}

TEST_F(AlignCommandsTest, TooFewPartsChangeNothing)
{
    CDesignObject* a = Add("A", CRect(10, 10, 30, 20));
    CDesignObject* b = Add("B", CRect(50, 40, 80, 60));
    struct Row {
        int selected;
        int code;
        bool enabled;
    };
    const Row rows[] = {
        {0, kAlignLeft, false}, {1, kAlignLeft, false},  {2, kAlignLeft, true},  {2, kSameSize, true},
        {2, kSpaceAcross, false}, {2, kSpaceDown, false}, {1, kSameWidth, false}, {2, 9, false},
    };
    for (const Row& row : rows) {
        doc().ClearSelection();
        if (row.selected >= 1)
            doc().AddToMultiSelection(a);
        if (row.selected >= 2)
            doc().AddToMultiSelection(b);
        EXPECT_EQ(IsEnabled(doc(), row.code), row.enabled) << row.selected << " parts, code " << row.code;
    }
    // A single current part and nothing multi-selected: no change, no step.
    doc().SelectObject(a);
    OnAlignCommand(doc(), kAlignLeft);
    doc().ClearSelection();
    doc().AddToMultiSelection(a);
    doc().AddToMultiSelection(b);
    OnAlignCommand(doc(), kSpaceAcross);
    EXPECT_EQ(a->m_rcScreen, CRect(10, 10, 30, 20));
    EXPECT_EQ(b->m_rcScreen, CRect(50, 40, 80, 60));
    EXPECT_EQ(undo.GetCount(), 0);
}

TEST_F(AlignCommandsTest, AReferenceOutsideTheSelectionCountsEveryChangedPartInTheGroup)
{
    // The current part is the reference while two other parts are
    // multi-selected: both change, so the group holds two steps of count 2
    // and one undo takes back both.
    CDesignObject* r = Add("R", CRect(60, 30, 90, 45));
    CDesignObject* p1 = Add("P1", CRect(10, 10, 30, 20));
    CDesignObject* p2 = Add("P2", CRect(100, 50, 140, 80));
    doc().SelectObject(r);
    doc().AddToMultiSelection(p1);
    doc().AddToMultiSelection(p2);

    OnAlignCommand(doc(), kAlignTop);

    EXPECT_EQ(p1->m_rcScreen, CRect(10, 30, 30, 40));
    EXPECT_EQ(p2->m_rcScreen, CRect(100, 30, 140, 60));
    const auto steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]->nCount, 2);
    EXPECT_EQ(steps[1]->nCount, 2);
}
