// Editing a template: inserting and removing parts, deleting the selection,
// the TAB order, selection, keyboard moves and resizes with their undo steps,
// the completeness check and what the record tables are told.

#include "TemplateFixtures.h"

#include "Interceptors.h"
#include "model/CDesignLabel.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CUndoStack.h"
#include "model/IFormDocObserver.h"

#include <gtest/gtest.h>

namespace {

// The record tables' side: what they were told, in order.
class RecordingObserver : public IFormDocObserver {
public:
    // Returns a fixed 42 that no insert would give by chance, so a test can tell that InsertObject
    // hands the observer's own result back to its caller.
    int ObjectInserted(CFormDoc&, CDesignObject& part) override
    {
        events << "inserted " + part.m_strName;
        return 42;
    }
    void ObjectRemoved(CFormDoc&, CDesignObject& part) override { events << "removed " + part.m_strName; }
    void ObjectRenamed(CFormDoc&, const QString& oldName, CDesignObject& part) override
    {
        events << "renamed " + oldName + " " + part.m_strName;
    }
    void ObjectRecordingChanged(CFormDoc&, CDesignObject& part) override { events << "recording " + part.m_strName; }
    void ObjectDigitsChanged(CFormDoc&, CDesignObject& part) override { events << "digits " + part.m_strName; }
    // One text per call, in the order of the calls, so a single comparison checks which notices
    // came, in what order and with which names.
    QStringList events;
};

// A template of parts 20 x 10 view units in a row, on a page of 400 x 200.
class TemplateEditing : public testing::Test {
protected:
    void SetUp() override
    {
        // The page is set in template units, 2.5 to a view unit: 1000 / 2.5 = 400 and 500 / 2.5 =
        // 200. The stacks belong to the fixture, and the document gets pointers to them, so tests
        // can read the steps directly.
        doc().m_nPageWidth = 1000;
        doc().m_nPageHeight = 500;
        doc().SetUndoStacks(&undo, &redo);
    }
    CFormDoc& doc() { return view.Doc(); }
    // A negative x asks for the next free place in the row: with two parts already there, x = 10 +
    // 30 * 2 = 70, which leaves a gap of 10 after the part before. Tests that depend on exact
    // rectangles count on this spacing.
    CDesignObject* Add(std::uint16_t kind, const QString& name, int x = -1, int y = 10)
    {
        if (x < 0)
            x = 10 + 30 * doc().GetCount();
        auto part = std::make_unique<KindPart>(kind, name, CRect(x, y, x + 20, y + 10));
        // The raw pointer has to be taken before the move, because the document owns the part
        // afterwards. It can be used as long as the part still exists.
        CDesignObject* raw = part.get();
        doc().InsertObject(std::move(part));
        return raw;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < view.Template()->GetCount(); ++i)
            names << view.Template()->GetObjectAt(i)->m_strName;
        return names;
    }
    // Pairs each name with the number stored in the part, so both the order of the list and the
    // renumbering are checked. A part in the right place with a stale number would still fail.
    QStringList TabNames() const
    {
        QStringList names;
        for (const CDesignObject* part : view.Template()->GetTabOrder())
            names << part->m_strName + ":" + QString::number(part->m_nTabOrder);
        return names;
    }

    TestBillView view;
    CUndoStack undo;
    CUndoStack redo;
};

// ---- insert and remove ----

TEST_F(TemplateEditing, InsertObjectPlacesTheNewPartAndMakesItCurrent)
{
    struct Row {
        const char* name;
        int index;
        QStringList order;
    };
    // The index is the place the new part ends up in: with 2, X comes after A and B and pushes C
    // back. Both -1 and an index past the end append.
    const Row rows[] = {
        {"at the end", -1, {"A", "B", "C", "X"}},
        {"at the head", 0, {"X", "A", "B", "C"}},
        {"after the part before the index", 2, {"A", "B", "X", "C"}},
        {"beyond the end", 9, {"A", "B", "C", "X"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so each one starts by emptying the document. Otherwise the
        // names and TAB numbers of the row before would be counted too.
        doc().DeleteContents();
        Add(kKindLabel, "A");
        Add(kKindLabel, "B");
        CDesignObject* c = Add(kKindLabel, "C");
        auto x = std::make_unique<KindPart>(kKindLabel, "X", CRect(0, 0, 5, 5));
        CDesignObject* raw = x.get();
        doc().InsertObject(std::move(x), row.index);
        EXPECT_EQ(Names(), row.order);
        EXPECT_EQ(doc().GetCurrentPart(), raw);
        EXPECT_TRUE(raw->m_bSelected && raw->m_bPrimary);
        EXPECT_FALSE(c->m_bSelected);
        // The TAB number does not follow the index. Even when X is inserted at the head of the
        // part list, it is the fourth part to arrive and so gets 4.
        EXPECT_EQ(raw->m_nTabOrder, 4);
    }
}

TEST_F(TemplateEditing, PartPutBackTakesItsTabPlace)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        Add(kKindEdit, name);
    auto back = std::make_unique<KindPart>(kKindEdit, "X", CRect(0, 0, 5, 5));
    // A part that arrives with a TAB number already set, as one put back after a deletion would,
    // claims that place. X takes 3, so C, D and E move on to 4, 5 and 6.
    back->m_nTabOrder = 3;
    doc().InsertObject(std::move(back));
    EXPECT_EQ(TabNames(), (QStringList{"A:1", "B:2", "X:3", "C:4", "D:5", "E:6"}));

    auto beyond = std::make_unique<KindPart>(kKindEdit, "Y", CRect(0, 0, 5, 5));
    // A number past the end is cut down to the next free one: six parts are in the list, so 20
    // becomes 7 and the numbering keeps no gap.
    beyond->m_nTabOrder = 20;
    doc().InsertObject(std::move(beyond));
    EXPECT_EQ(TabNames().last(), "Y:7");
    EXPECT_EQ(doc().GetTabOrder().size(), 7);
}

TEST_F(TemplateEditing, RecordTablesAreToldOfInsertsRemovalsAndChanges)
{
    RecordingObserver observer;
    // Inserted before the observer is set: InsertObject then returns 0, and Edit0 must not appear
    // in the list of events checked at the end.
    EXPECT_EQ(doc().InsertObject(std::make_unique<KindPart>(kKindEdit, "Edit0", CRect(0, 0, 5, 5))), 0);
    doc().SetObserver(&observer);
    EXPECT_EQ(doc().InsertObject(std::make_unique<KindPart>(kKindEdit, "Edit1", CRect(0, 0, 5, 5))), 42);
    CDesignObject* part = doc().FindObject("Edit1");
    doc().NotifyObjectRenamed(*part, "Old");
    doc().NotifyRecordingChanged(*part);
    doc().NotifyDigitsChanged(*part);
    // The observer reads the part's name while it is being told of the removal, so the notice has
    // to go out while the part is still alive.
    EXPECT_TRUE(doc().RemoveObject(part));
    EXPECT_EQ(observer.events,
              (QStringList{"inserted Edit1", "renamed Old Edit1", "recording Edit1", "digits Edit1", "removed Edit1"}));
}

TEST_F(TemplateEditing, RequiredChequeElementsCannotBeRemoved)
{
    MessageLog messages;
    CDesignObject* amount = Add(kKindCurrency, "金额");
    // The same part is refused with the cheque flag set and removed with it cleared, so the
    // refusal depends on the flag as well as on the name.
    doc().m_bCheque = 1;
    EXPECT_FALSE(doc().RemoveObject(amount));
    EXPECT_EQ(messages.Texts(), QStringList{"支票的必须元素\"金额\"不能删除！"});
    EXPECT_EQ(doc().GetCount(), 1);

    doc().m_bCheque = 0;
    EXPECT_TRUE(doc().RemoveObject(amount));
    EXPECT_EQ(doc().GetCount(), 0);
}

TEST_F(TemplateEditing, RemovedPartLeavesNoSelectionOrTabEntryBehind)
{
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* b = Add(kKindLabel, "B");
    Add(kKindLabel, "C");
    // B is current and in the multi-selection, and its TAB number is stale.
    b->m_nTabOrder = 1;
    doc().SelectObject(b);
    doc().AddToMultiSelection(a);
    doc().AddToMultiSelection(b);

    EXPECT_TRUE(doc().RemoveObject(b));
    EXPECT_EQ(doc().GetCurrentPart(), nullptr);
    EXPECT_EQ(doc().GetMultiSelection(), QList<CDesignObject*>{a});
    EXPECT_EQ(TabNames(), (QStringList{"A:1", "C:2"}));
}

// ---- deleting the selection ----

TEST_F(TemplateEditing, DeletingALabelAsksNothing)
{
    MessageLog messages;
    // Add leaves the new part current, so DeleteSelection has something to work on without a
    // separate selection.
    Add(kKindLabel, "Label0");
    doc().DeleteSelection();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(doc().GetCount(), 0);
    // Stops the test if no step was recorded, before the lines below follow the pointer from
    // Peek().
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.Peek()->nAction, kUndoDeleted);
    EXPECT_EQ(undo.Peek()->nCount, 1);
    // The document is empty by now, yet the step can still give the part's name: it keeps an
    // object of its own from which the part can be restored.
    EXPECT_EQ(undo.Peek()->pObject->m_strName, "Label0");
}

TEST_F(TemplateEditing, DeletingAPartWithRecordsAsksOnceWithItsName)
{
    // The log answers the question with No, so the part must survive the first attempt. The Yes
    // queued further down is used for the second one.
    MessageLog messages(IDNO);
    Add(kKindEdit, "收款人");
    doc().DeleteSelection();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text,
              "您正准备删除部件“收款人”\n删除后以前在该部件中套打和预开过的记录将全部丢失！\n删除吗？");
    EXPECT_EQ(messages.Messages()[0].caption, "删除部件");
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING | MB_YESNO));
    EXPECT_EQ(doc().GetCount(), 1);

    messages.QueueAnswer(IDYES);
    doc().DeleteSelection();
    EXPECT_EQ(doc().GetCount(), 0);
}

TEST_F(TemplateEditing, MultiSelectionWithARequiredElementDeletesNothing)
{
    MessageLog messages(IDYES);
    doc().m_bCheque = 1;
    // A stands before the required element. If parts were checked one at a time while deleting, A
    // would be gone before the refusal, so the whole selection has to be checked first.
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* amount = Add(kKindCurrency, "金额");
    CDesignObject* c = Add(kKindLine, "C");
    doc().ClearSelection();
    for (CDesignObject* part : {a, amount, c})
        doc().AddToMultiSelection(part);
    doc().DeleteSelection();
    // The question comes first and counts all three parts. The refusal follows although the answer
    // was Yes, and no undo step is left behind.
    EXPECT_EQ(messages.Texts(),
              (QStringList{"您正准备删除3个部件\n删除后以前在这些部件中套打和预开过的记录将全部丢失！\n删除吗？",
                           "支票的必须元素不能删除！"}));
    EXPECT_EQ(doc().GetCount(), 3);
    EXPECT_EQ(undo.GetCount(), 0);
}

TEST_F(TemplateEditing, MultiSelectionIsDeletedInTabOrder)
{
    MessageLog messages(IDYES);
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* b = Add(kKindLabel, "B");
    Add(kKindLabel, "C");
    // Add made C the current part. Clearing the selection leaves just the parts added below to be
    // deleted.
    doc().ClearSelection();
    doc().AddToMultiSelection(b);
    doc().AddToMultiSelection(a);
    doc().DeleteSelection();
    EXPECT_EQ(Names(), QStringList{"C"});
    EXPECT_EQ(TabNames(), QStringList{"C:1"});
    // B was added to the selection first, but A has the lower TAB number and is deleted first, so
    // B is the newest step. The count of 2 in the step gives the size of the group that belongs
    // together.
    ASSERT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.Peek()->pObject->m_strName, "B");
    EXPECT_EQ(undo.Peek()->nCount, 2);
    EXPECT_EQ(undo.Peek()->nIndex, 0);   // A was gone when B's index was taken
    EXPECT_TRUE(doc().GetMultiSelection().isEmpty());
}

// ---- selection ----

TEST_F(TemplateEditing, SelectionStatesAndThePageAreaRepainted)
{
    view.m_zoom = 1.5;
    view.m_pageOffset = -40;
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* b = Add(kKindLabel, "B");
    CDesignObject* c = Add(kKindLabel, "C");

    // Inserting the parts may already have caused repaints. Emptying the list ties the rectangle
    // checked below to SelectObject.
    view.m_invalidatedRects.clear();
    doc().SelectObject(a);
    EXPECT_EQ(doc().GetCurrentPart(), a);
    EXPECT_FALSE(c->m_bSelected);
    ASSERT_FALSE(view.m_invalidatedRects.empty());
    // (0, 0, 400, 200) x 1.5, less the page offset, 6 more each way.
    EXPECT_EQ(view.m_invalidatedRects.back(), CRect(34, 34, 646, 346));

    doc().ClearSelection();
    for (CDesignObject* part : {b, c, a})
        doc().AddToMultiSelection(part);
    doc().SelectMultiple();
    // With several parts selected there is no single current part, so GetCurrentPart gives null,
    // while GetCurrentObject still gives the primary one. Callers have to choose the one that
    // suits them.
    EXPECT_EQ(doc().GetCurrentPart(), nullptr);
    EXPECT_TRUE(a->m_bSelected && b->m_bSelected && c->m_bSelected);
    EXPECT_TRUE(a->m_bPrimary);
    EXPECT_FALSE(b->m_bPrimary || c->m_bPrimary);
    EXPECT_EQ(doc().GetCurrentObject(), a);

    doc().UnselectObject(b);
    EXPECT_FALSE(b->m_bSelected);
    // UnselectObject clears the flag on the part but leaves the list alone, so B still counts
    // among the three.
    EXPECT_EQ(doc().GetMultiSelection().size(), 3);

    doc().ClearSelection();
    doc().AddToMultiSelection(b);
    doc().SelectMultiple();
    // A list with one entry is turned into an ordinary selection: the part becomes current and the
    // list is emptied.
    EXPECT_EQ(doc().GetCurrentPart(), b);
    EXPECT_TRUE(doc().GetMultiSelection().isEmpty());
}

TEST_F(TemplateEditing, ClickInsideARectanglePassesToThePartUnderIt)
{
    auto frame = std::make_unique<CDesignRect>(CRect(0, 0, 200, 100));
    CDesignObject* rect = frame.get();
    doc().InsertObject(std::move(frame));
    CDesignObject* label = Add(kKindLabel, "Label", 80, 40);
    // The point (90, 45) lies inside both the rectangle and the label at (80, 40, 100, 50), and
    // the label wins. At (2, 50), close to the left border, the rectangle itself is hit.
    EXPECT_EQ(doc().HitTestObjects(90, 45), label);
    EXPECT_EQ(doc().HitTestObjects(2, 50), rect);
    EXPECT_EQ(doc().HitTestObjects(300, 300), nullptr);
}

// ---- keyboard resizes ----

TEST_F(TemplateEditing, ARunOfResizesOfOnePartIsOneUndoStep)
{
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* b = Add(kKindLabel, "B");
    // A dummy step, so that the check for an empty redo stack below proves that a new edit clears
    // it.
    redo.Push(CUndoStep{});
    doc().SelectObject(a);
    for (int i = 0; i < 3; ++i)
        doc().ResizeSelection(1, 0);
    EXPECT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.Peek()->strText, "RESIZE");
    // The step keeps the rectangle from before the first resize, right edge 30, while the part has
    // grown to 33. One undo therefore takes back the whole run.
    EXPECT_EQ(undo.Peek()->pObject->m_rcScreen, CRect(10, 10, 30, 20));
    EXPECT_EQ(a->m_rcScreen, CRect(10, 10, 33, 20));
    EXPECT_EQ(redo.GetCount(), 0);

    // Resizing B ends A's run. When A is resized again, the newest step belongs to B, so a third
    // step is pushed instead of adding to A's old one.
    doc().SelectObject(b);
    doc().ResizeSelection(0, 1);
    doc().SelectObject(a);
    doc().ResizeSelection(0, 1);
    EXPECT_EQ(undo.GetCount(), 3);

    const std::optional<CUndoStep> newest = undo.Pop();
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->pObject->m_strName, "A");
    EXPECT_EQ(newest->nIndex, 0);
    EXPECT_EQ(undo.GetCount(), 2);
}

TEST_F(TemplateEditing, ResizesOfDifferentSealsAreSeparateSteps)
{
    auto s = std::make_unique<CDesignSeal>(CRect(10, 10, 50, 50));
    CDesignObject* seal = s.get();
    doc().InsertObject(std::move(s));
    // The second part is a label. Its resize follows the seal's directly, and still gets a step of
    // its own because the newest step belongs to another part.
    CDesignObject* label = Add(kKindLabel, "A");
    doc().SelectObject(seal);
    doc().ResizeSelection(1, 1);
    doc().SelectObject(label);
    doc().ResizeSelection(1, 1);
    EXPECT_EQ(undo.GetCount(), 2);
}

TEST_F(TemplateEditing, ResizeIsRefusedWhereItWouldGoWrong)
{
    struct Row {
        const char* name;
        CRect start;
        bool locked;
        CPoint step;
        CRect after;
        int steps;
    };
    // The minimum is 6 view units each way, and width and height are judged separately: from 6 x
    // 10, a step of (-1, -1) gives 6 x 9. A part already below the minimum may grow but not
    // shrink. A step is recorded when the rectangle changes.
    const Row rows[] = {
        {"grows", {10, 10, 30, 20}, false, {2, 3}, {10, 10, 32, 23}, 1},
        {"stops at the minimum size", {10, 10, 16, 20}, false, {-1, -1}, {10, 10, 16, 19}, 1},
        {"at the minimum in both ways", {10, 10, 16, 16}, false, {-1, -1}, {10, 10, 16, 16}, 0},
        {"below the minimum may grow", {10, 10, 13, 13}, false, {1, 0}, {10, 10, 14, 13}, 1},
        {"below the minimum may not shrink", {10, 10, 13, 13}, false, {-1, -1}, {10, 10, 13, 13}, 0},
        {"locked", {10, 10, 30, 20}, true, {2, 3}, {10, 10, 30, 20}, 0},
        {"off the page", {380, 10, 400, 20}, false, {1, 0}, {380, 10, 400, 20}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc().DeleteContents();
        // The page size is set again after the contents are deleted, because the last row needs
        // the right edge at 400 to be refused.
        doc().m_nPageWidth = 1000;
        doc().m_nPageHeight = 500;
        undo.Clear();
        CDesignObject* part = Add(kKindLabel, "A", row.start.left, row.start.top);
        // Add makes parts of 20 x 10, so the size the row asks for is set here, before the resize.
        part->SetScreenRect(row.start);
        part->m_bLocked = row.locked ? 1 : 0;
        doc().ResizeSelection(row.step.x, row.step.y);
        EXPECT_EQ(part->m_rcScreen, row.after);
        EXPECT_EQ(undo.GetCount(), row.steps);
    }
}

TEST_F(TemplateEditing, OnePartMultiSelectionResizesLikeTheCurrentPart)
{
    CDesignObject* a = Add(kKindLabel, "A");
    doc().ClearSelection();
    doc().AddToMultiSelection(a);
    doc().ResizeSelection(4, 0);
    EXPECT_EQ(a->m_rcScreen, CRect(10, 10, 34, 20));
    // The stored rectangle has to follow the one on screen, at 2.5 template units to a view unit:
    // 34 * 2.5 = 85 and 20 * 2.5 = 50.
    EXPECT_EQ(a->m_rcTemplate, CRect(25, 25, 85, 50));
}

// ---- keyboard moves ----

TEST_F(TemplateEditing, MovesOfOnePartAreOneStepAndAnotherPartGetsItsOwn)
{
    CDesignObject* a = Add(kKindLabel, "A");
    CDesignObject* b = Add(kKindLabel, "B");   // the same size as A
    doc().SelectObject(a);
    doc().MoveSelection(1, 0);
    doc().MoveSelection(1, 0);
    EXPECT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(a->m_rcScreen, CRect(12, 10, 32, 20));
    doc().SelectObject(b);
    // A and B are the same size, so comparing sizes could not tell that this move belongs to
    // another part. The step must be matched by the part.
    doc().MoveSelection(0, 1);
    EXPECT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.Peek()->pObject->m_strName, "B");
    EXPECT_EQ(undo.Peek()->strText, "");

    // Leaving the page does nothing, also no step.
    doc().SelectObject(a);
    // From x = 12 this would end at -8. The move is refused as a whole and not shortened to stop
    // at the edge.
    doc().MoveSelection(-20, 0);
    EXPECT_EQ(a->m_rcScreen, CRect(12, 10, 32, 20));
    EXPECT_EQ(undo.GetCount(), 2);
}

TEST_F(TemplateEditing, MultiSelectionMovesItsUnlockedParts)
{
    CDesignObject* a = Add(kKindLabel, "A", 0, 10);
    CDesignObject* b = Add(kKindLabel, "B", 50, 10);
    CDesignObject* c = Add(kKindLabel, "C", 100, 10);
    // The locked part stays in the selection but does not move, and the steps leave it out: the
    // group count checked below is 2, not 3.
    c->m_bLocked = 1;
    doc().ClearSelection();
    for (CDesignObject* part : {a, b, c})
        doc().AddToMultiSelection(part);

    // The bounding box touches the left edge.
    doc().MoveSelection(-1, 0);
    EXPECT_EQ(a->m_rcScreen, CRect(0, 10, 20, 20));
    EXPECT_EQ(undo.GetCount(), 0);

    doc().MoveSelection(3, 2);
    doc().MoveSelection(3, 2);
    EXPECT_EQ(a->m_rcScreen, CRect(6, 14, 26, 24));
    EXPECT_EQ(b->m_rcScreen, CRect(56, 14, 76, 24));
    EXPECT_EQ(c->m_rcScreen, CRect(100, 10, 120, 20));
    // Two moves of the same group make two steps, one for each part moved, not four. The second
    // move adds to the steps of the first.
    ASSERT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.Peek()->nCount, 2);
    EXPECT_EQ(undo.Peek()->strText, "MULMOVE");

    // Another selection of as many parts is another user action.
    CDesignObject* d = Add(kKindLabel, "D", 150, 10);
    doc().ClearSelection();
    doc().AddToMultiSelection(c);
    doc().AddToMultiSelection(d);
    // With C unlocked, two parts move again, just as before. The count alone would match the
    // previous group, so the parts themselves must be compared for the total to reach 4.
    c->m_bLocked = 0;
    doc().MoveSelection(1, 0);
    EXPECT_EQ(undo.GetCount(), 4);
}

TEST_F(TemplateEditing, MovingTheWholeTemplateRecordsEveryPart)
{
    Add(kKindLabel, "A", 10, 10);
    Add(kKindLabel, "B", 50, 10);
    // The distance is subtracted: (5, -5) takes A from (10, 10) to (5, 15), that is left and down.
    doc().MoveAllObjects(5, -5);
    EXPECT_EQ(doc().GetObjectAt(0)->m_rcScreen, CRect(5, 15, 25, 25));
    EXPECT_EQ(doc().GetObjectAt(1)->m_rcScreen, CRect(45, 15, 65, 25));
    ASSERT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(undo.Peek()->nIndex, 1);
    EXPECT_EQ(undo.Peek()->nCount, 2);
}

// ---- completeness and TAB stops ----

TEST_F(TemplateEditing, CompletenessLooksAtPrintedInputParts)
{
    struct Row {
        const char* name;
        std::uint16_t kind;
        int print;
        QString text;
        int complete;
    };
    // The four input kinds edit, drop-down, amount and password make the template incomplete when
    // they are printed and empty. An empty date does not, nor does an edit that is not printed.
    const Row rows[] = {
        {"empty printed edit", kKindEdit, 1, "", 0},
        {"empty edit not printed", kKindEdit, 0, "", 1},
        {"filled edit", kKindEdit, 1, "x", 1},
        {"empty drop-down", kKindDropdown, 1, "", 0},
        {"empty amount", kKindCurrency, 1, "", 0},
        {"empty password", kKindPassword, 1, "", 0},
        {"empty date does not count", kKindDate, 1, "", 1},
        {"labels do not count", kKindLabel, 1, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh document for each row, without a view. It hides the fixture's doc() inside the
        // loop, so the parts of the rows cannot mix.
        CFormDoc doc;
        auto part = std::make_unique<KindPart>(row.kind, "P", CRect(0, 0, 5, 5), row.text);
        part->m_bPrint = row.print;
        doc.InsertObject(std::move(part));
        EXPECT_EQ(doc.IsComplete(), row.complete);
    }
}

TEST_F(TemplateEditing, RequiredElementsOnlyOnACheque)
{
    const QStringList required{"金额", "用途", "日期", "支票号码", "收款人全称"};
    for (const QString& name : required)
        Add(kKindEdit, name);
    // The trailing space makes this a different name, so names have to match exactly. The parts
    // are plain edits here, which shows that the name decides and not the kind.
    CDesignObject* other = Add(kKindEdit, "金额 ");
    doc().m_bCheque = 1;
    for (const QString& name : required)
        EXPECT_TRUE(doc().IsRequiredElement(doc().FindObject(name))) << name.toStdString();
    EXPECT_FALSE(doc().IsRequiredElement(other));
    doc().m_bCheque = 0;
    EXPECT_FALSE(doc().IsRequiredElement(doc().FindObject("金额")));
}

TEST_F(TemplateEditing, StaticPartsAreSkippedInTheTabOrder)
{
    // The parts are not inserted: whether the TAB key skips a part is judged from the part alone.
    auto label = std::make_unique<CDesignLabel>(CRect(0, 0, 10, 10));
    EXPECT_TRUE(doc().IsTabSkipped(label.get()));
    EXPECT_TRUE(doc().IsTabSkipped(std::make_unique<CDesignRect>(CRect(0, 0, 10, 10)).get()));
    EXPECT_TRUE(doc().IsTabSkipped(std::make_unique<CDesignSeal>(CRect(0, 0, 10, 10)).get()));
}

} // namespace
