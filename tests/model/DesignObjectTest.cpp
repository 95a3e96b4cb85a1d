// The part base: generated names, the screen rectangle of a stored part, the
// tracker's handles and colours, hit tests, the cursor and mouse tracking.

#include "TemplateFixtures.h"

#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/PrintLogSink.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A screen context that only records.
std::unique_ptr<Dc> ScreenRecorder() { return std::make_unique<Dc>(96, 96, CSize(), CRect(), false); }

// Keeps the records of one kind in the order they were drawn, so a test can tell handles or bands
// apart by index. The result holds copies: a list taken before further drawing stays as it was,
// and the test has to ask again to see the later records.
std::vector<DcRecord> RecordsOf(const Dc& dc, DcOp kind)
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : dc.Records()) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

Qt::CursorShape CursorOf(const TestBillView& view) { return view.Window()->cursor().shape(); }

// ---- names ----

TEST(DesignObject, MakeUniqueNameTakesTheFirstFreeNumber)
{
    struct Row {
        const char* name;
        std::vector<QString> present;
        QString expected;
    };
    // The lowest number whose full name is absent wins: with Label0 and Label2 present the result
    // is Label1, not Label3. A difference in case or a trailing space makes another name, so
    // "label0" and "Label0 " both leave Label0 free.
    const Row rows[] = {
        {"empty template", {}, "Label0"},
        {"next after the first", {"Label0"}, "Label1"},
        {"gap filled again", {"Label0", "Label2"}, "Label1"},
        {"names compare exactly", {"label0", "Label0 "}, "Label0"},
        {"other kinds do not count", {"Rect0", "Edit0"}, "Label0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        // The inserted parts are all of the edit kind, whatever they are called. A name therefore
        // counts as taken because of its text, not because a label carries it.
        for (const QString& name : row.present)
            view.Doc().InsertObject(std::make_unique<KindPart>(kKindEdit, name, CRect(0, 0, 10, 10)));
        // The label is given no document, so its name comes from that of the view alive at this
        // moment. The view and its parts must be in place before the label is constructed, and a
        // fresh view for the row keeps the names of earlier rows out.
        const CDesignLabel label(CRect(0, 0, 40, 20));
        EXPECT_EQ(label.m_strName, row.expected);
    }
}

TEST(DesignObject, FactoryMakesEveryKindAndNothingElse)
{
    // The loop runs one code past each end of the valid range, -1 and kDesignKindCount, for which
    // the factory has to return null rather than a default part.
    for (int code = -1; code <= kDesignKindCount; ++code) {
        SCOPED_TRACE(code);
        const std::unique_ptr<CDesignObject> part = CreateDesignObject(code);
        if (code < 0 || code >= kDesignKindCount) {
            EXPECT_EQ(part, nullptr);
            continue;
        }
        // Stops the test on null, because the lines after it dereference the part.
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->m_nType, code);
        // The kind table is indexed by the kind code itself. A new kind has to go into
        // kDesignKinds at the position equal to its code, or class name and prefix are compared
        // with those of another kind.
        EXPECT_STREQ(part->GetRuntimeClass()->m_lpszClassName, kDesignKinds[code].className);
        EXPECT_EQ(part->GetRuntimeClass()->m_wSchema, 1);
        // Just the prefix is compared, since the number behind it depends on which names are
        // already present.
        EXPECT_TRUE(part->m_strName.startsWith(kDesignKinds[code].namePrefix));
    }
}

TEST(DesignObject, EachKindNamesItselfWithItsPrefix)
{
    TestBillView view;
    // These parts are temporaries that are never inserted into the document, so the document stays
    // empty and the number stays 0 for all three.
    EXPECT_EQ(CDesignRect(CRect(0, 0, 10, 10)).m_strName, "Rect0");
    EXPECT_EQ(CDesignLine(0, 0, 10, 0).m_strName, "Line0");
    EXPECT_EQ(CDesignSeal(CRect(0, 0, 10, 10)).m_strName, "Seal0");
}

// ---- units ----

TEST(DesignObject, TemplateToScreenRoundsByKind)
{
    struct Row {
        const char* name;
        int value;
        int up, towardZero, nearest;
    };
    // One screen unit is 2.5 template units. 251 / 2.5 = 100.4 gives 101 rounded up and 100
    // otherwise; 249 / 2.5 = 99.6 gives 99 only toward zero. For -3 the quotient is -1.2, and Up
    // means toward positive infinity, so it gives -1 and not -2.
    const Row rows[] = {
        {"exact", 250, 100, 100, 100},
        {"just above", 251, 101, 100, 100},
        {"just below", 249, 100, 99, 100},
        {"negative", -3, -1, -1, -1},
        {"one unit", 1, 1, 0, 0},
        {"zero", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CDesignObject::TemplateToScreen(row.value, ScreenRounding::Up), row.up);
        EXPECT_EQ(CDesignObject::TemplateToScreen(row.value, ScreenRounding::TowardZero), row.towardZero);
        EXPECT_EQ(CDesignObject::TemplateToScreen(row.value, ScreenRounding::Nearest), row.nearest);
    }
}

TEST(DesignObject, StoredPartsRoundTheirScreenRectangleUp)
{
    struct Row {
        const char* name;
        CRect stored;
        CRect screen;
    };
    // Each edge is divided by 2.5 and rounded up on its own: 1 gives 0.4 and so 1, 251 gives 100.4
    // and so 101, -3 gives -1.2 and so -1. A stored part one unit wide thus still has a width on
    // the screen.
    const Row rows[] = {
        {"one unit", {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"exact and above", {250, 250, 251, 251}, {100, 100, 101, 101}},
        {"below and negative", {249, -3, 249, -3}, {100, -1, 100, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignLabel label;
        // Only the template rectangle is assigned here. The screen rectangle checked below belongs
        // to the second label, which works it out while loading.
        label.m_rcTemplate = row.stored;
        CArchive out(CArchive::store);
        label.Serialize(out);
        CDesignLabel read;
        CArchive in(CArchive::load, out.Buffer());
        read.Serialize(in);
        EXPECT_EQ(read.m_rcTemplate, row.stored);
        EXPECT_EQ(read.m_rcScreen, row.screen);
    }
}

TEST(DesignObject, DrawnPartsTakeTheirTemplateRectangleTimesTwoAndAHalf)
{
    const CDesignLabel label(CRect(1, 2, 3, 5));
    EXPECT_EQ(label.m_rcScreen, CRect(1, 2, 3, 5));
    // Going from screen to template, halves round up: 1, 2, 3 and 5 times 2.5 are 2.5, 5, 7.5 and
    // 12.5, which become 3, 5, 8 and 13.
    EXPECT_EQ(label.m_rcTemplate, CRect(3, 5, 8, 13));
}

// ---- tracker ----

TEST(DesignObject, TrackerDrawsABandAndEightHandles)
{
    TestBillView view;
    CDesignSeal part(CRect(100, 50, 140, 70));
    part.m_bSelected = true;
    const auto dc = ScreenRecorder();
    part.DrawTracker(*dc);

    // The band is three nested focus rectangles, the part's rectangle grown by 6, 4 and 2 pixels:
    // the left edge 100 gives 94, 96 and 98.
    const auto band = RecordsOf(*dc, DcOp::DrawFocusRect);
    ASSERT_EQ(band.size(), 3u);
    EXPECT_EQ(band[0].rect, CRect(94, 44, 146, 76));
    EXPECT_EQ(band[1].rect, CRect(96, 46, 144, 74));
    EXPECT_EQ(band[2].rect, CRect(98, 48, 142, 72));

    // Handles are 6 by 6 squares lying wholly outside the part. The corners come first, clockwise
    // from the top left, then the middles clockwise from the top. A middle handle is centred on
    // its edge: the top edge has its centre at 120, so the handle spans 117 to 123. Other tests
    // take index 0 as the top-left handle, so this order matters to them too.
    const std::vector<CRect> handles = {
        {94, 44, 100, 50}, {140, 44, 146, 50}, {140, 70, 146, 76}, {94, 70, 100, 76},
        {117, 44, 123, 50}, {140, 57, 146, 63}, {117, 70, 123, 76}, {94, 57, 100, 63},
    };
    const auto drawn = RecordsOf(*dc, DcOp::Rectangle);
    ASSERT_EQ(drawn.size(), handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(drawn[i].rect, handles[i]) << "handle " << i;
        EXPECT_EQ(drawn[i].rop2, R2_COPYPEN);
    }
    // The handles are painted solid, but the context is left in R2_NOTXORPEN, where drawing the
    // same figure twice restores the pixels. Code that draws after the tracker has to set its own
    // mode if it wants solid output.
    EXPECT_EQ(dc->GetROP2(), R2_NOTXORPEN);
}

TEST(DesignObject, HandleColourFollowsPrimaryLockAndSelection)
{
    struct Row {
        const char* name;
        bool primary;
        bool locked;
        int selectedWith;   // 0: current part; n: a multi-selection of n parts
        // White marks a selected part that is not primary, blue the primary one. Yellow shows the
        // lock, but just while the primary part is the sole selected one; with two parts selected
        // a locked primary is blue like an unlocked one.
        COLORREF colour;
    };
    const Row rows[] = {
        {"selected, not primary", false, false, 0, RGB(255, 255, 255)},
        {"primary", true, false, 0, RGB(0, 0, 255)},
        {"locked primary, single current part", true, true, 0, RGB(255, 255, 0)},
        {"locked primary, multi-selection of one", true, true, 1, RGB(255, 255, 0)},
        {"locked primary among two", true, true, 2, RGB(0, 0, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        CFormDoc& doc = view.Doc();
        auto owned = std::make_unique<CDesignSeal>(CRect(10, 10, 30, 30));
        // The raw pointer is taken before the move, because the document owns the part afterwards
        // and the test still has to set its flags and draw it.
        CDesignSeal* part = owned.get();
        doc.InsertObject(std::move(owned));
        if (row.selectedWith > 0) {
            // The second part goes into the document even when the row wants a multi-selection of
            // one. This shows that the colour depends on how many parts are selected, not on how
            // many the document holds.
            doc.InsertObject(std::make_unique<CDesignSeal>(CRect(50, 10, 70, 30)));
            // Empties the selection first, so that the multi-selection holds exactly the parts
            // added next.
            doc.ClearSelection();
            doc.AddToMultiSelection(part);
            if (row.selectedWith > 1)
                doc.AddToMultiSelection(doc.GetObjectAt(1));
        }
        // The flags are written after the insertion and selection calls, so DrawTracker sees the
        // values of the row whatever those calls did to them.
        part->m_bSelected = true;
        part->m_bPrimary = row.primary;
        part->m_bLocked = row.locked;
        const auto dc = ScreenRecorder();
        part->DrawTracker(*dc);
        const auto handles = RecordsOf(*dc, DcOp::Rectangle);
        ASSERT_EQ(handles.size(), 8u);
        EXPECT_EQ(handles[0].brush.color, row.colour);
    }
}

TEST(DesignObject, AtDoubleZoomHandlesAreSixPixelsButHitAreasTwelve)
{
    TestBillView view;
    view.m_zoom = 2.0;
    CDesignSeal part(CRect(100, 50, 140, 70));
    const auto dc = ScreenRecorder();
    part.DrawTracker(*dc);
    const auto handles = RecordsOf(*dc, DcOp::Rectangle);
    ASSERT_EQ(handles.size(), 8u);
    // The corner is zoomed first, (100, 50) to (200, 100), and the fixed 6 pixels are then taken
    // outward from it. Zooming the finished handle instead would give 188 to 200.
    EXPECT_EQ(handles[0].rect, CRect(194, 94, 200, 100));
    // Hit tests are in view units: the top-left handle spans 94..99, 12 pixels at this zoom.
    EXPECT_EQ(part.HitTest(94, 44), kHitTopLeft);
    EXPECT_EQ(part.HitTest(99, 49), kHitTopLeft);
    EXPECT_EQ(part.HitTest(93, 44), kHitNothing);
}

TEST(DesignObject, SealAtDoubleZoomDrawsItsEllipseWhereItsHandlesAre)
{
    TestBillView view;
    view.m_zoom = 2.0;
    // This switch is static and so shared by all contexts in the process; it has to be put back
    // within the test.
    Dc::SetFixedScreenMetrics(true);
    CDesignSeal seal(CRect(100, 50, 140, 70));
    seal.m_bSelected = true;
    const auto dc = ScreenRecorder();
    seal.Draw(*dc);
    // Restored before the first ASSERT, since a failing ASSERT returns at once and would leave the
    // switch on for the tests that run later.
    Dc::SetFixedScreenMetrics(false);
    const auto ellipses = RecordsOf(*dc, DcOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    // The ellipse is the screen rectangle times the zoom of 2, and the outer band below lies 6
    // pixels around that same rectangle. If Draw and the tracker applied the zoom differently, the
    // two would drift apart.
    EXPECT_EQ(ellipses[0].rect, CRect(200, 100, 280, 140));
    const auto band = RecordsOf(*dc, DcOp::DrawFocusRect);
    ASSERT_FALSE(band.empty());
    EXPECT_EQ(band[0].rect, CRect(194, 94, 286, 146));
}

// ---- hit tests ----

struct HitRow {
    const char* name;
    CPoint point;
    int code;
};

TEST(DesignObject, BaseHitTestFindsBodyThenHandles)
{
    // The left and top edges belong to an area, the right and bottom edges do not: x = 140 is no
    // longer body but the first column of the right middle handle. The point (105, 47) falls in
    // the gap between the top-left handle, ending before 100, and the top middle one, starting at
    // 117.
    const HitRow rows[] = {
        {"body", {120, 60}, kHitBody},
        {"top-left", {97, 47}, kHitTopLeft},
        {"top-right", {143, 47}, kHitTopRight},
        {"bottom-right", {143, 73}, kHitBottomRight},
        {"bottom-left", {97, 73}, kHitBottomLeft},
        {"top middle", {120, 47}, kHitTopMiddle},
        {"right middle", {143, 60}, kHitRightMiddle},
        {"bottom middle", {120, 73}, kHitBottomMiddle},
        {"left middle", {97, 60}, kHitLeftMiddle},
        {"right edge is outside the body", {140, 60}, kHitRightMiddle},
        {"beyond the handles", {150, 60}, kHitNothing},
        {"between two handles", {105, 47}, kHitNothing},
    };
    const CDesignSeal part(CRect(100, 50, 140, 70));
    for (const HitRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(part.HitTest(row.point.x, row.point.y), row.code);
    }
}

TEST(DesignObject, RectangleIsHitOnItsBorderOnly)
{
    // The body is a band around the border. At the left edge, 100, it takes in 95 and 104 but not
    // 93 or 105. Handles are tested before the band: (95, 130) lies in both and reports the left
    // middle handle, while (95, 110) has no handle there and reports the body.
    const HitRow rows[] = {
        {"middle passes through", {150, 130}, kHitNothing},
        {"three units inside the left edge", {103, 110}, kHitBody},
        {"last unit of the inner band", {104, 130}, kHitBody},
        {"first unit of the interior", {105, 130}, kHitNothing},
        {"five units outside", {95, 110}, kHitBody},
        {"seven units outside", {93, 110}, kHitNothing},
        {"handle before the band", {97, 97}, kHitTopLeft},
        {"left middle handle", {95, 130}, kHitLeftMiddle},
    };
    const CDesignRect rect(CRect(100, 100, 200, 160));
    for (const HitRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rect.HitTest(row.point.x, row.point.y), row.code);
    }
}

TEST(DesignObject, LineIsHitAlongItsSegmentAndAtItsEnds)
{
    struct Row {
        const char* name;
        // Used as two points, not as an area: left and top are end point 1, right and bottom end
        // point 2. The order is kept, so right may be less than left.
        CRect ends;
        CPoint point;
        int code;
    };
    // Distance is measured at right angles to the segment: (50, 52) is about 1.4 units from the
    // diagonal and hits, (50, 60) about 7.1 and misses. The end points are areas of their own
    // around each end, and (-5, 0) lies beyond both the area and the segment although it is on the
    // same straight line.
    const Row rows[] = {
        {"near a horizontal line", {0, 0, 100, 0}, {50, 2}, kHitBody},
        {"end point 1", {0, 0, 100, 0}, {1, 1}, kHitEndPoint1},
        {"end point 2", {0, 0, 100, 0}, {99, -1}, kHitEndPoint2},
        {"too far from the line", {0, 0, 100, 0}, {50, 4}, kHitNothing},
        {"band stops short of the end", {0, 0, 100, 0}, {-5, 0}, kHitNothing},
        {"vertical line", {20, 0, 20, 100}, {22, 50}, kHitBody},
        {"near a diagonal", {0, 0, 100, 100}, {50, 52}, kHitBody},
        {"off a diagonal", {0, 0, 100, 100}, {50, 60}, kHitNothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CDesignLine line(row.ends.left, row.ends.top, row.ends.right, row.ends.bottom);
        EXPECT_EQ(line.HitTest(row.point.x, row.point.y), row.code);
    }
}

// ---- cursor ----

TEST(DesignObject, HoverSetsTheCursorOfTheHandle)
{
    struct Row {
        const char* name;
        CPoint point;
        Qt::CursorShape shape;
    };
    const Row rows[] = {
        {"body", {120, 60}, Qt::SizeAllCursor},
        {"top-left", {97, 47}, Qt::SizeFDiagCursor},
        {"top-right", {143, 47}, Qt::SizeBDiagCursor},
        {"top middle", {120, 47}, Qt::SizeVerCursor},
        {"left middle", {97, 60}, Qt::SizeHorCursor},
        {"nothing", {200, 200}, Qt::ArrowCursor},
    };
    TestBillView view;
    CDesignSeal part(CRect(100, 50, 140, 70));
    const auto dc = ScreenRecorder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A cursor that no row expects is set first, so a result left over from the row before
        // cannot pass. It also shows that hovering over nothing actively sets the arrow.
        view.Window()->setCursor(Qt::CrossCursor);
        part.OnMouseMove(*dc, row.point.x, row.point.y);
        EXPECT_EQ(CursorOf(view), row.shape);
    }
}

TEST(DesignObject, LineCursorAtAnEndFollowsTheLastMatchingCorner)
{
    struct Row {
        const char* name;
        CRect ends;
        CPoint point;
        Qt::CursorShape shape;
    };
    // An end is matched against the corners of the line's bounding rectangle. On a horizontal line
    // top and bottom coincide, so the left end matches both the top-left and the bottom-left
    // corner; the later match, bottom-left, wins and gives the BDiag shape. On a diagonal each end
    // matches a single corner.
    const Row rows[] = {
        {"left end of a horizontal line", {0, 0, 100, 0}, {0, 0}, Qt::SizeBDiagCursor},
        {"right end of a horizontal line", {0, 0, 100, 0}, {100, 0}, Qt::SizeFDiagCursor},
        {"top end of a falling diagonal", {0, 0, 100, 100}, {0, 0}, Qt::SizeFDiagCursor},
        {"top end of a rising diagonal", {0, 100, 100, 0}, {100, 0}, Qt::SizeBDiagCursor},
        {"the segment", {0, 0, 100, 0}, {50, 1}, Qt::SizeAllCursor},
    };
    TestBillView view;
    const auto dc = ScreenRecorder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignLine line(row.ends.left, row.ends.top, row.ends.right, row.ends.bottom);
        view.Window()->setCursor(Qt::CrossCursor);
        line.OnMouseMove(*dc, row.point.x, row.point.y);
        EXPECT_EQ(CursorOf(view), row.shape);
    }
}

// ---- tracking ----

// Press, moves and release on one part, as the view sends them.
void Drag(CDesignObject& part, Dc& dc, const CPoint& from, const std::vector<CPoint>& moves)
{
    part.OnLButtonDown(dc, from.x, from.y);
    for (const CPoint& p : moves)
        part.OnMouseMove(dc, p.x, p.y);
    // The release comes at the last point moved to, or at the press point when there were no
    // moves, so the release itself adds no further displacement.
    const CPoint last = moves.empty() ? from : moves.back();
    part.OnLButtonUp(dc, last.x, last.y);
}

TEST(DesignObject, DraggingMovesOrResizesBothRectangles)
{
    struct Row {
        const char* name;
        CPoint press;
        std::vector<CPoint> moves;
        CRect screen;
        CRect stored;
    };
    // The part starts as (100, 100, 140, 120). A dragged edge goes to the pointer: pressed at 143
    // and moved to 160, the right edge becomes 160, not 157. The opposite edge stays put and the
    // size never falls below 6 in the dragged direction, so the top-left corner stops at (134,
    // 114). Moving the body adds the pointer's displacement instead. The stored edges are the
    // screen edges times 2.5, halves rounded up: 115 gives 287.5 and so 288.
    const Row rows[] = {
        {"top-left past the opposite corner keeps the minimum",
         {97, 97}, {{120, 110}, {150, 130}}, {134, 114, 140, 120}, {335, 285, 350, 300}},
        {"right middle moves the right edge only", {143, 110}, {{160, 130}}, {100, 100, 160, 120},
         {250, 250, 400, 300}},
        {"body moved by (+15, -4)", {120, 110}, {{135, 106}}, {115, 96, 155, 116}, {288, 240, 388, 290}},
        {"bottom middle past the top keeps the minimum", {120, 123}, {{120, 50}}, {100, 100, 140, 106},
         {250, 250, 350, 265}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        CDesignSeal part(CRect(100, 100, 140, 120));
        const auto dc = ScreenRecorder();
        Drag(part, *dc, row.press, row.moves);
        EXPECT_EQ(part.m_rcScreen, row.screen);
        EXPECT_EQ(part.m_rcTemplate, row.stored);
        // The release has to end the tracking and clear the hit code; otherwise a later hover
        // would go on dragging the part.
        EXPECT_FALSE(part.m_bTracking);
        EXPECT_EQ(part.m_nHitCode, kHitNothing);
    }
}

TEST(DesignObject, PressAndReleaseWithoutMovingOnlyRepaints)
{
    TestBillView view;
    CDesignSeal part(CRect(100, 100, 140, 120));
    const CRect stored = part.m_rcTemplate;
    const auto dc = ScreenRecorder();
    Drag(part, *dc, {120, 110}, {});
    EXPECT_EQ(part.m_rcScreen, CRect(100, 100, 140, 120));
    EXPECT_EQ(part.m_rcTemplate, stored);
    // Press and release together ask for exactly one repaint, and the template rectangle is not
    // recomputed to another value.
    EXPECT_EQ(view.m_invalidations, 1);
}

TEST(DesignObject, RubberBandIsDrawnInClientPixels)
{
    TestBillView view;
    view.m_zoom = 2.0;
    view.m_pageOffset = -40;
    view.m_scroll = CPoint(10, 20);
    CDesignSeal part(CRect(100, 100, 140, 120));
    const auto dc = ScreenRecorder();
    part.OnLButtonDown(*dc, 120, 110);
    part.OnMouseMove(*dc, 125, 110);

    // Zoomed, less the page offset, less the scroll position.
    const std::vector<CRect> marks = {{230, 220, 310, 260}, {230, 220, 310, 260}, {240, 220, 320, 260}};
    EXPECT_EQ(view.m_rulerMarks, marks);
    const auto bands = RecordsOf(*dc, DcOp::Rectangle);
    // Handles are recorded as rectangles too, so a count of one also means that no tracker is
    // drawn while dragging, and that the press alone draws no band.
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].rect, CRect(240, 220, 320, 260));
    EXPECT_EQ(bands[0].pen.style, PS_DOT);

    // The next step removes that band and draws the new one.
    part.OnMouseMove(*dc, 130, 110);
    const auto next = RecordsOf(*dc, DcOp::Rectangle);
    // The context keeps its earlier records: index 0 is the first band, index 1 the same rectangle
    // drawn again to remove it, index 2 the new band at 110 * 2 + 40 - 10 = 250.
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[1].rect, CRect(240, 220, 320, 260));
    EXPECT_EQ(next[2].rect, CRect(250, 220, 330, 260));
}

TEST(DesignObject, LockedPartNeitherMovesNorChangesTheCursor)
{
    TestBillView view;
    CDesignSeal part(CRect(100, 100, 140, 120));
    part.m_bLocked = 1;
    const auto dc = ScreenRecorder();
    view.Window()->setCursor(Qt::CrossCursor);
    // The point is on the body, where an unlocked part would set the size-all cursor. A locked
    // part leaves the cursor alone altogether and does not even reset it to the arrow.
    part.OnMouseMove(*dc, 120, 110);
    EXPECT_EQ(CursorOf(view), Qt::CrossCursor);

    Drag(part, *dc, {97, 97}, {{130, 130}});
    EXPECT_EQ(part.m_rcScreen, CRect(100, 100, 140, 120));
    EXPECT_EQ(CursorOf(view), Qt::CrossCursor);
}

TEST(DesignObject, LineDragsOneEndPointAtATime)
{
    TestBillView view;
    const auto dc = ScreenRecorder();
    CDesignLine line(10, 10, 50, 10);
    Drag(line, *dc, {50, 10}, {{30, 20}, {0, 30}});
    // The rectangle of a line is not normalised: right, 0, is now less than left, 10. Sorting the
    // edges would swap the end points and change which one a later drag takes hold of.
    EXPECT_EQ(line.m_rcScreen, CRect(10, 10, 0, 30));   // end point 2 crossed end point 1
    EXPECT_EQ(line.m_rcTemplate, CRect(25, 25, 0, 75));

    // Depends on the drag before it: (5, 20) is the middle of the segment from (10, 10) to (0,
    // 30), so the press hits the body, and both ends move by (+2, +5).
    Drag(line, *dc, {5, 20}, {{7, 25}});
    EXPECT_EQ(line.m_rcScreen, CRect(12, 15, 2, 35));   // the segment: both ends
}

TEST(DesignObject, LockedLineNeitherTracksNorChangesTheCursor)
{
    TestBillView view;
    const auto dc = ScreenRecorder();
    CDesignLine line(10, 10, 50, 10);
    line.m_bLocked = 1;
    view.Window()->setCursor(Qt::CrossCursor);
    // The press is on end point 2, the same grip that moves the unlocked line in the test above.
    Drag(line, *dc, {50, 10}, {{0, 30}});
    EXPECT_FALSE(line.m_bTracking);
    EXPECT_EQ(line.m_rcScreen, CRect(10, 10, 50, 10));
    EXPECT_EQ(CursorOf(view), Qt::CrossCursor);
}

// ---- comparisons and fonts ----

TEST(DesignObject, IsEqualComparesKindNameAndRectangleByFlags)
{
    struct Row {
        const char* name;
        KindPart other;
        int flags;
        bool equal;
    };
    const KindPart part(kKindSerialEdit, "SEdit0", CRect(0, 0, 50, 20));
    // The kind is compared whatever the flags. Bit 1 leaves out the name and bit 2 the rectangle,
    // so 3 accepts any part of the same kind, and 0 requires all three to match.
    const Row rows[] = {
        {"same kind, name and place", KindPart(kKindSerialEdit, "SEdit0", CRect(0, 0, 50, 20)), 0, true},
        {"another place", KindPart(kKindSerialEdit, "SEdit0", CRect(1, 0, 50, 20)), 0, false},
        {"another name", KindPart(kKindSerialEdit, "SEdit1", CRect(0, 0, 50, 20)), 0, false},
        {"another kind", KindPart(kKindEdit, "SEdit0", CRect(0, 0, 50, 20)), 3, false},
        {"flags 3: any part of the kind", KindPart(kKindSerialEdit, "SEdit9", CRect(5, 5, 9, 9)), 3, true},
        {"flags 2: same kind and name", KindPart(kKindSerialEdit, "SEdit0", CRect(5, 5, 9, 9)), 2, true},
        {"flags 1: name ignored", KindPart(kKindSerialEdit, "X", CRect(0, 0, 50, 20)), 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(part.IsEqual(&row.other, row.flags), row.equal);
    }
}

TEST(DesignObject, SealsAreEqualOnlyToTheSameSeal)
{
    CDesignSeal seal(CRect(0, 0, 40, 40));
    seal.m_strName = "Seal0";
    CDesignSeal other(CRect(50, 50, 90, 90));
    other.m_strName = "Seal1";
    const CDesignRect rect(CRect(0, 0, 40, 40));
    EXPECT_FALSE(seal.IsEqual(&other, 0));
    EXPECT_FALSE(seal.IsEqual(&other, kEqualIgnoreRect));
    // Name and rectangle both differ, so both flags are needed before the two seals count as
    // equal.
    EXPECT_TRUE(seal.IsEqual(&other, kEqualIgnoreName | kEqualIgnoreRect));
    EXPECT_FALSE(seal.IsEqual(&rect, kEqualIgnoreName | kEqualIgnoreRect));
    other.m_crColour = RGB(255, 0, 0);
    // The flags do not cover the seal's own fields: another colour makes the seals differ even
    // with both flags set.
    EXPECT_FALSE(seal.IsEqual(&other, kEqualIgnoreName | kEqualIgnoreRect));
}

TEST(DesignObject, FontlessKindsLeaveTheFontUntouched)
{
    const CDesignRect rect(CRect(0, 0, 10, 10));
    LOGFONT font;
    // Marker values that show whether GetFont wrote to the structure. On false the caller's font
    // must stay intact; on true, as for the seal below, it is overwritten.
    font.lfHeight = 77;
    font.lfFaceName = "keep";
    EXPECT_FALSE(rect.GetFont(&font));
    EXPECT_EQ(font.lfHeight, 77);
    EXPECT_EQ(font.lfFaceName, "keep");

    const CDesignSeal seal(CRect(0, 0, 10, 10));
    EXPECT_TRUE(seal.GetFont(&font));
    EXPECT_EQ(font.lfHeight, 48);
    EXPECT_EQ(font.lfFaceName, "宋体");
}

TEST(DesignObject, PrintLogLinesGoToTheRegisteredLog)
{
    struct Log : IPrintLogSink {
        QStringList lines;
        void WriteLine(const QString& line) override { lines << line; }
    } log;
    // Written while no log is registered, this line is discarded, not kept for later: it does not
    // show up once a log is set.
    CDesignObject::WritePrintLog("dropped");
    SetPrintLogSink(&log);
    CDesignObject::WritePrintLog("(EDIT):Edit0");
    // The registered pointer refers to a local object, so it has to be withdrawn before the test
    // ends, or later log lines would go to a destroyed log.
    SetPrintLogSink(nullptr);
    EXPECT_EQ(log.lines, QStringList{"(EDIT):Edit0"});
}

} // namespace
