// Design-mode editing without a window: a template of 800 x 400 page pixels
// at zoom 1 with no rulers, so view points and page points coincide.

#include "Interceptors.h"
#include "designer/CDesignEditor.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/IPropertyDialogs.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Mouse and key handlers are called directly, and the results are read from the form, its
// selection and the two undo stacks. Adding a part through the helpers makes it current but
// records no undo step, so tests that need an empty selection clear it first.
class DesignEditorTest : public ::testing::Test {
protected:
    DesignEditorTest() : editor(form, undo, redo, tool)
    {
        // One unit of 0.1 mm is 0.4 page pixels here: 2000 * 0.4 = 800.
        form.m_nPageWidth = 2000;   // 0.1 mm: 800 page pixels
        form.m_nPageHeight = 1000;  // 400 page pixels
        form.SetUndoStacks(&undo, &redo);
    }
    // The stacks are declared after the form and so are destroyed before it. The form must let go
    // of them first, or it would be left with dangling pointers.
    ~DesignEditorTest() override { form.SetUndoStacks(nullptr, nullptr); }

    // The form owns the part; the returned pointer is valid while the part stays in the form.
    CDesignObject* AddLabel(const QString& name, const CRect& r)
    {
        auto part = std::make_unique<CDesignLabel>(r);
        part->m_strName = name;
        CDesignObject* p = part.get();
        form.InsertObject(std::move(part));
        return p;
    }
    CDesignObject* AddEdit(const QString& name, const CRect& r)
    {
        auto part = std::make_unique<CDesignEdit>(r);
        part->m_strName = name;
        CDesignObject* p = part.get();
        form.InsertObject(std::move(part));
        return p;
    }
    // One press, one move and one release. With equal points it stands for a click, though the
    // move handler still runs.
    void Drag(const CPoint& from, const CPoint& to)
    {
        editor.OnLButtonDown(from);
        editor.OnMouseMove(to);
        editor.OnLButtonUp(to);
    }
    // The order of the arguments is the order of the selection, and the last part in it is the
    // reference. Afterwards there is no current part.
    void MultiSelect(std::initializer_list<CDesignObject*> parts)
    {
        form.ClearSelection();
        for (CDesignObject* p : parts)
            form.AddToMultiSelection(p);
        form.SelectMultiple();
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < form.GetCount(); ++i)
            names << form.GetObjectAt(i)->m_strName;
        return names;
    }

    CFormDoc form;
    CUndoStack undo;
    CUndoStack redo;
    // Shared with the editor, which sets it back to the select tool after a part has been drawn.
    int tool = kToolSelect;
    // Declared last because it is built on references to the four members above.
    CDesignEditor editor;
};

// Names that differ only in case count as equal, as they do in the form: "Edit0" and "EDIT0" are
// duplicates.
bool HasDuplicateNames(const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            if (names[i].compare(names[j], Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

// A part of 20 x 10 = 200 pixels is taken by a band that covers at least 100 of them.
TEST_F(DesignEditorTest, RubberBandTakesPartsCoveredByHalf)
{
    struct Row {
        const char* what;
        CPoint corner;
        bool selected;
    };
    // The band starts at (95, 95) and the part at (100, 100). A corner at (110, 110) covers 10 x
    // 10 = 100 pixels, just enough; (109, 110) covers 9 x 10 = 90. The corner (100, 100) only
    // meets the part and covers nothing.
    const Row rows[] = {
        {"exactly half of the part", {110, 110}, true},
        {"one pixel column less than half", {109, 110}, false},
        {"the whole part", {130, 130}, true},
        {"a band that touches the part only at its edge", {100, 100}, false},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty form. The page size is set again afterwards, so the press
        // is on the page whatever the clearing leaves.
        form.DeleteContents();
        form.m_nPageWidth = 2000;
        form.m_nPageHeight = 1000;
        CDesignObject* part = AddLabel(QStringLiteral("L"), CRect(100, 100, 120, 110));
        // The new part is current, which would make the check below succeed without the band.
        form.ClearSelection();
        Drag(CPoint(95, 95), row.corner);
        // A single part caught by the band may be the current one or a member of the
        // multi-selection; either counts as taken.
        EXPECT_EQ(form.GetMultiSelection().contains(part) || form.GetCurrentPart() == part, row.selected) << row.what;
        EXPECT_FALSE(editor.m_bRubberBand) << row.what;
    }
}

TEST_F(DesignEditorTest, RubberBandCountsAStraightLineOnePixelThick)
{
    // A horizontal line 20 pixels long: a band over its left half takes it.
    auto line = std::make_unique<CDesignLine>(200, 50, 220, 50);
    CDesignObject* p = line.get();
    form.InsertObject(std::move(line));
    form.ClearSelection();
    // The line has no height, so its plain area would be 0. Taken as 20 x 1 pixels, it is covered
    // from x 200 to 210, which is 10 of 20 and just half.
    Drag(CPoint(190, 40), CPoint(210, 60));
    EXPECT_EQ(form.GetCurrentObject(), p);
}

TEST_F(DesignEditorTest, ClickOnEmptySpaceClearsTheSelectionAndSelectsNothing)
{
    CDesignObject* part = AddLabel(QStringLiteral("L"), CRect(100, 100, 120, 110));
    ASSERT_EQ(form.GetCurrentPart(), part);
    // The press alone drops the selection and starts a band; the release then has an empty band,
    // which takes nothing.
    editor.OnLButtonDown(CPoint(300, 300));
    EXPECT_TRUE(editor.m_bRubberBand);
    EXPECT_EQ(form.GetCurrentPart(), nullptr);
    editor.OnLButtonUp(CPoint(300, 300));
    EXPECT_EQ(form.GetCurrentObject(), nullptr);
    EXPECT_FALSE(part->m_bSelected);
}

// Ctrl on a part that is already selected does not remove it. It moves to the end of the list, and
// the reference mark passes from C to A.
TEST_F(DesignEditorTest, CtrlClickOnASelectedPartMakesItTheReference)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    CDesignObject* c = AddLabel("C", CRect(90, 10, 110, 20));
    MultiSelect({a, b, c});
    // The flag is set directly, with no key event, and stays on for the press and the release.
    editor.m_bCtrlDown = true;
    editor.OnLButtonDown(CPoint(15, 15));
    editor.OnLButtonUp(CPoint(15, 15));
    const QList<CDesignObject*> expected{b, c, a};
    EXPECT_EQ(form.GetMultiSelection(), expected) << "all three stay, the clicked one last";
    EXPECT_EQ(form.GetCurrentPart(), nullptr);
    EXPECT_TRUE(a->m_bPrimary);
    EXPECT_FALSE(c->m_bPrimary);
}

// The current part joins the multi-selection first and the clicked one follows, so A is not lost.
// A multi-selection and a current part exclude each other, hence the null at the end.
TEST_F(DesignEditorTest, CtrlClickAddsAPartToTheCurrentOne)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    form.SelectObject(a);
    editor.m_bCtrlDown = true;
    editor.OnLButtonDown(CPoint(55, 15));
    editor.OnLButtonUp(CPoint(55, 15));
    const QList<CDesignObject*> expected{a, b};
    EXPECT_EQ(form.GetMultiSelection(), expected);
    EXPECT_EQ(form.GetCurrentPart(), nullptr);
}

TEST_F(DesignEditorTest, MultiMoveLeavesLockedPartsAndRecordsOneGroup)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    CDesignObject* c = AddLabel("C", CRect(90, 10, 110, 20));
    // Locked before the drag but still selected, so the move has to pass over it.
    b->m_bLocked = 1;
    MultiSelect({a, b, c});
    undo.Clear();
    Drag(CPoint(15, 15), CPoint(25, 20));   // by (10, 5)
    EXPECT_EQ(a->m_rcScreen, CRect(20, 15, 40, 25));
    EXPECT_EQ(b->m_rcScreen, CRect(50, 10, 70, 20)) << "the locked part stays";
    EXPECT_EQ(c->m_rcScreen, CRect(100, 15, 120, 25));
    // One step for each part that moved and none for the locked one. The count of 2 in the step is
    // what lets a single undo take both back.
    ASSERT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.Peek()->nCount, 2);
    EXPECT_EQ(undo.Peek()->nAction, int(kUndoChanged));
    // The top step belongs to C, the last part moved.
    EXPECT_EQ(undo.Peek()->pObject->m_rcScreen, CRect(90, 10, 110, 20)) << "the copy is the state before";
}

// While the button is down a multi-selected part might still be dragged with the others, so the
// selection narrows to it only when no movement followed.
TEST_F(DesignEditorTest, PressAndReleaseOnAMultiSelectedPartSelectsItAlone)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    MultiSelect({a, b});
    Drag(CPoint(55, 15), CPoint(55, 15));
    EXPECT_EQ(form.GetCurrentPart(), b);
    EXPECT_TRUE(form.GetMultiSelection().isEmpty());
    EXPECT_FALSE(a->m_bSelected);
}

TEST_F(DesignEditorTest, EveryToolDrawsItsKindOnce)
{
    const struct {
        int tool;
        int kind;
    } rows[] = {
        {kToolLabel, kKindLabel},         {kToolEdit, kKindEdit},       {kToolDropdown, kKindDropdown},
        {kToolDate, kKindDate},           {kToolAmount, kKindCurrency}, {kToolBarCode, kKindBarCode},
        {kToolPicture, kKindImage},       {kToolLine, kKindLine},       {kToolRect, kKindRect},
        {kToolSeal, kKindSeal},           {kToolPassword, kKindPassword}, {kToolSpacedEdit, kKindSerialEdit},
        {kToolCheckBox, kKindCheckBox},
    };
    // The select tool and the end mark draw nothing, so they have no kind.
    EXPECT_EQ(KindOfTool(kToolSelect), -1);
    EXPECT_EQ(KindOfTool(kToolCount), -1);
    for (const auto& row : rows) {
        EXPECT_EQ(KindOfTool(row.tool), row.kind) << row.tool;
        const int before = form.GetCount();
        // Chosen anew in each round, because the tool falls back to select after one part.
        editor.SetTool(row.tool);
        // Every part gets a row of its own, 20 pixels apart. The thirteenth starts at 10 + 20 * 12
        // = 250 and ends at 265, still on the page of 400.
        const int y = 10 + 20 * before;
        Drag(CPoint(300, y), CPoint(340, y + 15));
        ASSERT_EQ(form.GetCount(), before + 1) << row.tool;
        const CDesignObject* part = form.GetObjectAt(before);
        EXPECT_EQ(part->m_nType, row.kind) << row.tool;
        // Dates and amount boxes size themselves to their layout; every part starts at the press.
        EXPECT_EQ(part->m_rcScreen.TopLeft(), CPoint(300, y)) << row.tool;
        EXPECT_EQ(form.GetCurrentPart(), part) << row.tool;
        EXPECT_EQ(tool, kToolSelect) << "a tool draws one part";
        // Action 0 is an insertion, and its index is the place at the end of the list where the
        // new part went.
        ASSERT_EQ(undo.Peek()->nAction, 0);
        EXPECT_EQ(undo.Peek()->nIndex, before);
    }
    EXPECT_FALSE(HasDuplicateNames(Names()));
}

// The rectangle of a line is not normalized: left 300 is greater than right 200. Sorting the edges
// would turn the falling line into its mirror image.
TEST_F(DesignEditorTest, LineToolKeepsTheDirectionOfTheDrag)
{
    editor.SetTool(kToolLine);
    Drag(CPoint(300, 100), CPoint(200, 150));
    ASSERT_EQ(form.GetCount(), 1);
    EXPECT_EQ(form.GetObjectAt(0)->m_rcScreen, CRect(300, 100, 200, 150));
}

TEST_F(DesignEditorTest, ToolUsesTheZoomAndTheRulerOrigin)
{
    // Zoom 2 with rulers: view point (140, 240) is page point ((140 - 40) / 2, (240 - 40) / 2).
    editor.SetGeometry(2.0, CPoint(-40, -40));
    editor.SetTool(kToolRect);
    // The release point converts the same way: (180 - 40) / 2 = 70 and (260 - 40) / 2 = 110.
    Drag(CPoint(140, 240), CPoint(180, 260));
    ASSERT_EQ(form.GetCount(), 1);
    EXPECT_EQ(form.GetObjectAt(0)->m_rcScreen, CRect(50, 100, 70, 110));
}

TEST_F(DesignEditorTest, PressOutsideThePageDoesNothing)
{
    editor.SetTool(kToolEdit);
    // The page ends at x 800, so the press is not handled and no part is begun, even with a tool
    // chosen.
    EXPECT_FALSE(editor.OnLButtonDown(CPoint(900, 10)));
    EXPECT_FALSE(editor.m_bInserting);
}

TEST_F(DesignEditorTest, ClickOnADatePartRecordsAStep)
{
    editor.SetTool(kToolDate);
    Drag(CPoint(100, 100), CPoint(200, 130));
    // Removes the step of the drawing, so that the count below belongs to the click.
    undo.Clear();
    form.ClearSelection();
    Drag(CPoint(150, 115), CPoint(150, 115));
    EXPECT_EQ(undo.GetCount(), 1);
    // A label clicked without moving records nothing.
    AddLabel("L", CRect(300, 100, 350, 120));
    form.ClearSelection();
    undo.Clear();
    Drag(CPoint(310, 110), CPoint(310, 110));
    EXPECT_EQ(undo.GetCount(), 0);
}

// Inserted parts take the TAB numbers 1, 2 and 3 in turn, so the rows step through them and go
// from the last back to the first.
TEST_F(DesignEditorTest, TabWalksTheTabOrderAndWraps)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    CDesignObject* c = AddLabel("C", CRect(90, 10, 110, 20));
    ASSERT_EQ(c->m_nTabOrder, 3);
    const struct {
        CDesignObject* from;
        CDesignObject* to;
    } rows[] = {{a, b}, {b, c}, {c, a}};
    for (const auto& row : rows) {
        form.SelectObject(row.from);
        editor.OnKeyDown(Qt::Key_Tab);
        EXPECT_EQ(form.GetCurrentPart(), row.to) << row.from->m_strName.toStdString();
    }
    form.ClearSelection();
    editor.OnKeyDown(Qt::Key_Tab);
    EXPECT_EQ(form.GetCurrentPart(), a) << "nothing selected: after the last entry comes the first";
}

// An arrow moves the current part by one pixel. With Shift it shifts only the right or bottom
// edge, as Down does here from 20 to 21.
TEST_F(DesignEditorTest, ArrowsMoveAndShiftArrowsResize)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    editor.OnKeyDown(Qt::Key_Right);
    EXPECT_EQ(a->m_rcScreen, CRect(11, 10, 31, 20));
    editor.OnKeyDown(Qt::Key_Shift);
    editor.OnKeyDown(Qt::Key_Down);
    EXPECT_EQ(a->m_rcScreen, CRect(11, 10, 31, 21));
    // The editor remembers Shift from its key events. Without this release the next arrow would
    // resize again instead of moving.
    editor.OnKeyUp(Qt::Key_Shift);
    editor.OnKeyDown(Qt::Key_Up);
    EXPECT_EQ(a->m_rcScreen, CRect(11, 9, 31, 20));
}

// For a multi-selection the new state is common to all: if at least one part is locked, all are
// unlocked, otherwise all are locked. Mixed flags therefore become equal with the first call.
TEST_F(DesignEditorTest, LockTurnsTheWholeSelectionTogether)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    b->m_bLocked = 1;
    MultiSelect({a, b});
    EXPECT_TRUE(editor.LockChecked());
    editor.LockObjects();
    EXPECT_EQ(a->m_bLocked + b->m_bLocked, 0) << "one was locked: both unlocked";
    EXPECT_FALSE(editor.LockChecked());
    editor.LockObjects();
    EXPECT_EQ(a->m_bLocked + b->m_bLocked, 2) << "none was locked: both locked";

    // Both are locked at this point. With A current, only its own flag changes and B keeps its
    // lock.
    form.SelectObject(a);
    editor.LockObjects();
    EXPECT_EQ(a->m_bLocked, 0) << "a current part's flag turns over";
    EXPECT_EQ(b->m_bLocked, 1);
    form.ClearSelection();
    EXPECT_FALSE(editor.CanLock());
}

TEST_F(DesignEditorTest, UndoAndRedoAKeyboardMoveOfAGroup)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    CDesignObject* c = AddLabel("C", CRect(90, 10, 110, 20));
    MultiSelect({a, b, c});
    undo.Clear();
    editor.OnKeyDown(Qt::Key_Down);
    // A group move by key writes one step per part, just as a drag does.
    ASSERT_EQ(undo.GetCount(), 3);

    // One call takes back all three steps of the group and passes them to the redo stack, so the
    // two counts change places. The multi-selection is built up again as well.
    editor.Undo();
    EXPECT_EQ(a->m_rcScreen, CRect(10, 10, 30, 20));
    EXPECT_EQ(b->m_rcScreen, CRect(50, 10, 70, 20));
    EXPECT_EQ(c->m_rcScreen, CRect(90, 10, 110, 20));
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(redo.GetCount(), 3);
    EXPECT_EQ(form.GetMultiSelection().size(), 3);
    EXPECT_EQ(form.GetCurrentPart(), nullptr);

    editor.Redo();
    EXPECT_EQ(a->m_rcScreen, CRect(10, 11, 30, 21));
    EXPECT_EQ(c->m_rcScreen, CRect(90, 11, 110, 21));
    EXPECT_EQ(undo.GetCount(), 3);
    EXPECT_EQ(redo.GetCount(), 0);
    EXPECT_EQ(form.GetMultiSelection().size(), 3);
}

TEST_F(DesignEditorTest, UndoOfAnInsertionAndItsRedo)
{
    AddLabel("A", CRect(10, 10, 30, 20));
    editor.SetTool(kToolEdit);
    Drag(CPoint(100, 100), CPoint(200, 120));
    ASSERT_EQ(form.GetCount(), 2);
    // Name and TAB number are copied, because the part leaves the form with the undo and a pointer
    // to it could no longer be used.
    const QString name = form.GetObjectAt(1)->m_strName;
    const int tab = form.GetObjectAt(1)->m_nTabOrder;

    editor.Undo();
    EXPECT_EQ(form.GetCount(), 1);
    EXPECT_TRUE(editor.CanRedo());

    // The part comes back at its old index with its old name and TAB number, and becomes current.
    editor.Redo();
    ASSERT_EQ(form.GetCount(), 2);
    const CDesignObject* back = form.GetObjectAt(1);
    EXPECT_EQ(back->m_nType, kKindEdit);
    EXPECT_EQ(back->m_strName, name);
    EXPECT_EQ(back->m_nTabOrder, tab);
    EXPECT_EQ(form.GetCurrentPart(), back);

    // A new edit empties the redo history.
    editor.Undo();
    // The undo just before has filled the redo stack, so there is something for the new drawing to
    // empty.
    editor.SetTool(kToolRect);
    Drag(CPoint(300, 100), CPoint(320, 120));
    EXPECT_FALSE(editor.CanRedo());
}

TEST_F(DesignEditorTest, SwapPutsBackTheOtherStateAndTheTabPlace)
{
    CDesignObject* a = AddEdit("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddEdit("B", CRect(50, 10, 70, 20));
    CDesignObject* c = AddEdit("C", CRect(90, 10, 110, 20));
    // The state before a change: C was named "Old", stood elsewhere and held TAB place 1.
    std::unique_ptr<CDesignObject> copy = c->Clone();
    copy->m_strName = QStringLiteral("Old");
    copy->m_nTabOrder = 1;
    copy->SetScreenRect(CRect(200, 200, 220, 210));
    // A step made by hand: C is at index 2, and the step is a group of one. The stack takes over
    // the copy.
    undo.Push(CUndoStep{2, kUndoChanged, 1, std::move(copy), QString()});

    // Undo exchanges the contents of the part and the step and leaves the object itself in place,
    // so the pointer c stays usable. The TAB order changes by a swap, from A, B, C to C, B, A; B
    // does not move.
    editor.Undo();
    EXPECT_EQ(c->m_strName, QStringLiteral("Old"));
    EXPECT_EQ(c->m_rcScreen, CRect(200, 200, 220, 210));
    const QList<CDesignObject*> swapped{c, b, a};
    EXPECT_EQ(form.GetTabOrder(), swapped) << "C takes place 1, A the place C left";
    EXPECT_EQ(a->m_nTabOrder, 3);
    EXPECT_EQ(c->m_nTabOrder, 1);
    EXPECT_EQ(form.GetCurrentPart(), c);
    ASSERT_EQ(redo.GetCount(), 1);
    EXPECT_EQ(redo.Peek()->pObject->m_strName, QStringLiteral("C")) << "the step now holds the replaced state";

    // The same exchange in the other direction brings back the first state, including A's TAB
    // place.
    editor.Redo();
    EXPECT_EQ(c->m_strName, QStringLiteral("C"));
    EXPECT_EQ(c->m_rcScreen, CRect(90, 10, 110, 20));
    const QList<CDesignObject*> original{a, b, c};
    EXPECT_EQ(form.GetTabOrder(), original);
}

TEST_F(DesignEditorTest, RefusedUndoStepStaysOnItsStack)
{
    // In a cheque some names are required and their parts may not be deleted. Undoing an insertion
    // is a deletion, so it meets the same rule.
    form.m_bCheque = 1;
    editor.SetTool(kToolEdit);
    Drag(CPoint(100, 100), CPoint(200, 120));
    ASSERT_EQ(form.GetCount(), 1);
    // Renamed to a required cheque element afterwards, without a step of its own.
    form.GetObjectAt(0)->m_strName = QStringLiteral("金额");

    MessageLog messages;
    // The refusal is reported and the undo stops there: form and stacks remain as they were.
    editor.Undo();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("支票的必须元素\"金额\"不能删除！"));
    EXPECT_EQ(form.GetCount(), 1);
    EXPECT_EQ(undo.GetCount(), 1) << "the step that could not be applied stays";
    EXPECT_EQ(redo.GetCount(), 0) << "a redo would insert a second copy of the part";
    EXPECT_FALSE(editor.CanRedo());
}

TEST_F(DesignEditorTest, UndoOfADeletionNeverRepeatsAName)
{
    CDesignObject* edit = AddEdit("Edit0", CRect(10, 10, 30, 20));
    form.SelectObject(edit);
    {
        // Answers the question before the deletion with Yes; without that answer the part would
        // stay.
        MessageLog messages(IDYES);
        editor.OnKeyDown(Qt::Key_Delete);
    }
    ASSERT_EQ(form.GetCount(), 0);
    ASSERT_EQ(undo.GetCount(), 1);
    // Meanwhile another part took the name, in another spelling.
    AddLabel("EDIT0", CRect(100, 100, 130, 120));

    // The part returns to index 0, ahead of the label. Its old name is now in use, so it gets the
    // next free one, Edit1.
    editor.Undo();
    ASSERT_EQ(form.GetCount(), 2);
    EXPECT_FALSE(HasDuplicateNames(Names())) << Names().join(',').toStdString();
    EXPECT_EQ(form.GetObjectAt(0)->m_strName, QStringLiteral("Edit1"));
}

TEST_F(DesignEditorTest, ToolsNeverRepeatAName)
{
    // The existing name is in lower case, so a search for a free name that respected case could
    // give the same name again.
    AddEdit("edit0", CRect(10, 10, 30, 20));
    editor.SetTool(kToolEdit);
    Drag(CPoint(100, 100), CPoint(200, 120));
    ASSERT_EQ(form.GetCount(), 2);
    EXPECT_FALSE(HasDuplicateNames(Names())) << Names().join(',').toStdString();
}

// The command is available only while there is something left to select, so it is off for an empty
// form and again once all parts are selected.
TEST_F(DesignEditorTest, SelectAllTakesEveryPart)
{
    EXPECT_FALSE(editor.CanSelectAll()) << "no parts, nothing selected";
    AddLabel("A", CRect(10, 10, 30, 20));
    AddLabel("B", CRect(50, 10, 70, 20));
    editor.SelectAll();
    EXPECT_EQ(form.GetMultiSelection().size(), 2);
    EXPECT_EQ(form.GetCurrentPart(), nullptr);
    EXPECT_FALSE(editor.CanSelectAll());
}

TEST_F(DesignEditorTest, OverlayShowsTheBandAndTheMovedOutlines)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    CDesignObject* b = AddLabel("B", CRect(50, 10, 70, 20));
    form.ClearSelection();
    editor.OnLButtonDown(CPoint(200, 200));
    // The drag goes left and down, so the corners have to be sorted: x from 150 to 200, y from 200
    // to 250.
    editor.OnMouseMove(CPoint(150, 250));
    ASSERT_EQ(editor.CurrentOverlay().rects.size(), 1u);
    EXPECT_EQ(editor.CurrentOverlay().rects[0], CRect(150, 200, 200, 250));
    editor.OnLButtonUp(CPoint(150, 250));
    EXPECT_TRUE(editor.CurrentOverlay().rects.empty()) << "the band goes with the release";

    MultiSelect({a, b});
    editor.OnLButtonDown(CPoint(15, 15));
    // The outlines show where the parts would land. The move is by (5, 3), so A's corner (10, 10)
    // appears at (15, 13). Both selected parts have an outline, in the order of the selection.
    editor.OnMouseMove(CPoint(20, 18));
    const CDesignEditor::Overlay overlay = editor.CurrentOverlay();
    ASSERT_EQ(overlay.rects.size(), 2u);
    EXPECT_EQ(overlay.rects[0], CRect(15, 13, 35, 23));
    EXPECT_EQ(overlay.rects[1], CRect(55, 13, 75, 23));
    editor.OnLButtonUp(CPoint(20, 18));
}

TEST_F(DesignEditorTest, ADraggedLineKeepsBothEndsOnThePage)
{
    // The page is 800 x 400: a line from (20, 50) to (60, 50) dragged 100 to the left stops at x 0.
    auto line = std::make_unique<CDesignLine>(20, 50, 60, 50);
    CDesignObject* p = line.get();
    form.InsertObject(std::move(line));
    form.ClearSelection();
    editor.OnLButtonDown(CPoint(40, 50));
    ASSERT_TRUE(editor.m_bDragging);
    // The pointer goes 40 to the left and 10 down. The left end would reach 20 - 40 = -20, so the
    // shift is cut to 20 and both ends take it: 0 and 40. The length stays 40, and the move down
    // is made in full.
    editor.OnMouseMove(CPoint(0, 60));
    editor.OnLButtonUp(CPoint(0, 60));
    EXPECT_EQ(p->m_rcScreen, CRect(0, 60, 40, 60));
}

namespace {

// The rectangle's sheet as a user fills it: a TAB place and the print switch, or Cancel.
class RectSheetAnswers : public IPropertyDialogs {
public:
    bool EditLabel(LabelProperties&) override { return false; }
    bool EditLine(LineProperties&) override { return false; }
    bool EditRect(RectProperties& values) override
    {
        // Counted before the answer, so a cancelled sheet is seen as opened too.
        ++opened;
        if (!confirm)
            return false;
        // The values are changed only when the sheet is confirmed; false tells the caller to drop
        // them.
        values.tabNumber = tabNumber;
        values.printed = true;
        return true;
    }
    bool confirm = true;
    int tabNumber = 0;
    int opened = 0;
};

} // namespace

TEST_F(DesignEditorTest, PropertyEditSwapsTabPlacesAndRecordsOneStep)
{
    CDesignObject* a = AddLabel("A", CRect(10, 10, 30, 20));
    editor.SetTool(kToolRect);
    Drag(CPoint(100, 100), CPoint(150, 130));
    CDesignObject* rect = form.GetCurrentPart();
    AddLabel("C", CRect(90, 10, 110, 20));
    ASSERT_EQ(rect->m_nTabOrder, 2);
    // Adding C made it current, so the rectangle has to be selected again before its sheet is
    // opened.
    form.SelectObject(rect);
    undo.Clear();

    RectSheetAnswers sheet;
    // The pointer is kept outside the test and refers to a local object. It has to be set back to
    // null before that object goes.
    SetPropertyDialogs(&sheet);
    sheet.confirm = false;
    editor.OnKeyDown(Qt::Key_Return);
    EXPECT_EQ(sheet.opened, 1) << "Enter opens the current part's sheet";
    EXPECT_EQ(undo.GetCount(), 0) << "Cancel changes nothing";

    sheet.confirm = true;
    sheet.tabNumber = 9;   // beyond the last place: the last
    // The menu command opens the same sheet as Enter. Place 9 is cut to 3, the number of parts,
    // and the rectangle changes places with C.
    editor.OnProperties();
    SetPropertyDialogs(nullptr);
    EXPECT_EQ(rect->m_nTabOrder, 3);
    EXPECT_EQ(form.GetTabOrder().last(), rect);
    EXPECT_EQ(form.GetTabOrder().first(), a);
    EXPECT_EQ(form.FindObject("C")->m_nTabOrder, 2) << "the part that held place 3 takes place 2";
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.Peek()->pObject->m_bPrint, 0) << "the step holds the state before the sheet";
    EXPECT_EQ(rect->m_bPrint, 1);

    // One step is enough for both changes: the print switch and the TAB place go back together.
    editor.Undo();
    EXPECT_EQ(rect->m_bPrint, 0);
    EXPECT_EQ(rect->m_nTabOrder, 2);
}
