// The designer's format and layout commands on the real main window: their
// states through the router, the format bar following the selection, the bar
// toggles and the check-box tool.

#include "designer/CDesignFormatCommands.h"
#include "designer/CDesignEditor.h"
#include "designer/DesignCommands.h"

#include "TempProgram.h"
#include "controls/CExtComboBox.h"
#include "controls/CFontNameCombo.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignLabel.h"
#include "model/CDesignRect.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CFormatBar.h"
#include "view/CMainFrame.h"
#include "view/CShortBar.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <gtest/gtest.h>

using namespace Cmd;

namespace {

// A design-mode frame over a new bill in a private program folder, with the
// commands registered.
class DesignFrame : public testing::Test {
protected:
    // The mode and the rights live in the shared AppState, so their old values are kept for
    // TearDown. Both are set before the document and the frame are built, because the frame takes
    // its first look from them: the quick bar, for one, starts hidden in design mode.
    void SetUp() override
    {
        m_oldMode = AppState().m_nViewMode;
        m_oldRights = AppState().m_nRights;
        AppState().m_nViewMode = kModeDesign;
        AppState().m_nRights = std::int16_t(kAllRights);
        m_doc.OnNewDocument();
        frame = std::make_unique<CMainFrame>(m_doc);
        view().OnInitialUpdate();
        // In the program's order: the editor's commands (the tools) first.
        RegisterDesignCommands();
        RegisterFormatCommands();
        // The parts below stay far inside this page: their largest coordinate is 240.
        form().m_nPageWidth = 4000;
        form().m_nPageHeight = 2000;
    }
    void TearDown() override
    {
        // The commands go in the reverse order of their registration, and while the frame still
        // exists. The frame goes before m_doc, which it was built on.
        UnregisterFormatCommands();
        UnregisterDesignCommands();
        frame.reset();
        AppState().m_nViewMode = m_oldMode;
        AppState().m_nRights = m_oldRights;
    }
    CChequeView& view() { return *frame->View(); }
    CFormDoc& form() { return m_doc.GetFormDoc(); }
    CFormatBar* bar() { return qobject_cast<CFormatBar*>(frame->FormatBar()); }
    // The form owns the part; the caller gets a plain pointer that must not be deleted and is good
    // only while the part stays in the form. The height is in units of a quarter size, so 48 is
    // shown as size 12.
    CDesignLabel* Label(const QString& name, const CRect& r, int height, int weight)
    {
        auto part = std::make_unique<CDesignLabel>(r);
        part->m_strName = name;
        part->m_lf.lfHeight = height;
        part->m_lf.lfWeight = weight;
        part->m_lf.lfFaceName = QStringLiteral("宋体");
        // Taken before the move, since the unique_ptr is empty afterwards.
        CDesignLabel* raw = part.get();
        form().InsertObject(std::move(part));
        return raw;
    }
    // The order of the list matters to the layout commands: the part added last becomes the one
    // the others are aligned to. The old selection is cleared first, so that a part just inserted
    // does not count as selected too.
    void Select(std::initializer_list<CDesignObject*> parts)
    {
        form().ClearSelection();
        for (CDesignObject* part : parts)
            form().AddToMultiSelection(part);
    }
    // State and Run go through the frame's router by command id, so a test passes only if the
    // command is registered as well as right in itself.
    CommandState State(int id) const { return frame->Router().Query(id); }
    bool Run(int id) const { return frame->Router().Route(id); }

    TempProgram m_program;
    // The order of these members is part of the fixture: the program folder exists before the
    // document, and the frame is declared last, so it would be destroyed first even without the
    // reset in TearDown.
    CChequeDoc m_doc;
    int m_oldMode = 0;
    std::int16_t m_oldRights = 0;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

// Aligning and equal sizes need a reference and at least one other part, so two are enough. Equal
// spacing needs a part between two outer ones, so it takes three. Outside design mode even three
// parts enable nothing.
TEST_F(DesignFrame, LayoutCommandsNeedDesignModeAndEnoughParts)
{
    CDesignLabel* a = Label("A", CRect(10, 10, 30, 20), 48, 400);
    CDesignLabel* b = Label("B", CRect(50, 40, 80, 60), 48, 400);
    CDesignLabel* c = Label("C", CRect(100, 5, 120, 15), 48, 400);
    struct Row {
        int selected;
        int mode;
        bool align;
        bool spacing;
    };
    const Row rows[] = {
        {1, kModeDesign, false, false}, {2, kModeDesign, true, false}, {3, kModeDesign, true, true},
        {3, kModeFill, false, false},
    };
    for (const Row& row : rows) {
        // The mode is changed in the view alone while AppState stays in design mode, so the states
        // have to come from the view.
        view().m_nViewMode = row.mode;
        form().ClearSelection();
        const CDesignObject* parts[] = {a, b, c};
        for (int i = 0; i < row.selected; ++i)
            form().AddToMultiSelection(const_cast<CDesignObject*>(parts[i]));
        for (int id : {ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM, ID_SAME_WIDTH, ID_SAME_HEIGHT,
                       ID_SAME_SIZE})
            EXPECT_EQ(State(id).enabled, row.align) << row.selected << " parts, mode " << row.mode << ", " << id;
        for (int id : {ID_SPACE_HORZ, ID_SPACE_VERT})
            EXPECT_EQ(State(id).enabled, row.spacing) << row.selected << " parts, mode " << row.mode << ", " << id;
    }

    // Through the menu's command: b (the last) is the reference; the steps go
    // to the view's undo stack.
    view().m_nViewMode = kModeDesign;
    // The bottom of b is 60. Both a and c are 10 high, so each moves to 50..60 and keeps its
    // height and its horizontal position; b itself stays where it is.
    Select({a, c, b});
    ASSERT_TRUE(Run(ID_ALIGN_BOTTOM));
    EXPECT_EQ(a->m_rcScreen, CRect(10, 50, 30, 60));
    EXPECT_EQ(c->m_rcScreen, CRect(100, 50, 120, 60));
    // Two parts move, so two steps are expected on the stack, and the top one carries nCount 2.
    EXPECT_EQ(view().m_undo.GetCount(), 2);
    EXPECT_EQ(view().m_undo.Peek()->nCount, 2);
}

TEST_F(DesignFrame, TheFormatBarFollowsTheSelection)
{
    CDesignLabel* a = Label("A", CRect(10, 10, 30, 20), 48, 700);
    CDesignLabel* b = Label("B", CRect(50, 40, 80, 60), 48, 400);
    // A rectangle has no font, so with it as the current part the font controls must go grey.
    CDesignRect* rect = nullptr;
    {
        auto part = std::make_unique<CDesignRect>(CRect(200, 10, 240, 40));
        rect = part.get();
        form().InsertObject(std::move(part));
    }
    CDesignFormatCommands* commands = FormatCommands();
    ASSERT_NE(commands, nullptr);

    form().SelectObject(rect);
    commands->RefreshOnChange();
    EXPECT_FALSE(State(ID_FORMAT_BOLD).enabled);
    EXPECT_FALSE(bar()->FontNameBox().isEnabled());

    // A changed selection is seen without being told.
    Select({a, b});
    // Nothing tells the commands about the new selection; the refresh has to find the difference
    // from what it showed before.
    commands->RefreshOnChange();
    EXPECT_TRUE(State(ID_FORMAT_BOLD).enabled);
    EXPECT_FALSE(State(ID_FORMAT_BOLD).checked) << "one of the two is not bold";
    EXPECT_TRUE(bar()->FontNameBox().isEnabled());
    // Both labels are 48 high and 48 / 4 is 12. A size is shown only when the selected parts agree
    // on it.
    EXPECT_EQ(bar()->SelectedFontSize(), "12");

    // The mixed selection shows unchecked, so the command turns bold on for both: a keeps its 700
    // and b goes from 400 to 700.
    ASSERT_TRUE(Run(ID_FORMAT_BOLD));
    EXPECT_EQ(a->m_lf.lfWeight, 700);
    EXPECT_EQ(b->m_lf.lfWeight, 700);
    EXPECT_TRUE(State(ID_FORMAT_BOLD).checked);

    // The size box's choice goes to every selected part: 14 x 4.
    bar()->FontSizeBox().setCurrentIndex(CFormatBar::FindSizeEntry(CFormatBar::FontSizes(), "14"));
    // Setting the index from code is not a user's choice in Qt and emits no activated signal, so
    // the box's command is routed by hand. It reads the size from the box.
    ASSERT_TRUE(Run(CFormatBar::kFontSizeId));
    EXPECT_EQ(a->m_lf.lfHeight, 56);
    EXPECT_EQ(b->m_lf.lfHeight, 56);

    // A font changed elsewhere (a property sheet) is seen too.
    b->m_lf.lfHeight = 80;
    commands->RefreshOnChange();
    EXPECT_EQ(bar()->SelectedFontSize(), QString()) << "sizes 14 and 20 differ";

    // Text alignment: both labels are centred both ways by default.
    EXPECT_TRUE(State(ID_FORMAT_TEXT_CENTER).checked);
    ASSERT_TRUE(Run(ID_FORMAT_TEXT_RIGHT));
    // Only the horizontal bit is exchanged: the centre bit goes, 2 comes in, and the vertical bit
    // stays.
    EXPECT_EQ(a->m_nAlign, CDesignLabel::kVerticalCentre | 2);
    EXPECT_TRUE(State(ID_FORMAT_TEXT_RIGHT).checked);
    EXPECT_FALSE(State(ID_FORMAT_TEXT_CENTER).checked);
}

// This command turns the flag in the view round and then makes the bar match it. The check mark is
// taken from the bar itself, so the two can differ once the bar has been closed in another way.
TEST_F(DesignFrame, FormatBarToggleTurnsItsFlagRound)
{
    view().m_bShowFormatBar = true;
    bar()->show();
    EXPECT_TRUE(State(ID_VIEW_FORMAT_BAR).enabled);
    EXPECT_TRUE(State(ID_VIEW_FORMAT_BAR).checked);

    // Closed by the user while the flag is set: the first command hides
    // nothing and clears the flag, the second shows the bar.
    bar()->hide();
    // The flag is still true here, which shows that the mark follows the bar and not the flag.
    EXPECT_FALSE(State(ID_VIEW_FORMAT_BAR).checked);
    ASSERT_TRUE(Run(ID_VIEW_FORMAT_BAR));
    EXPECT_FALSE(view().m_bShowFormatBar);
    EXPECT_TRUE(bar()->isHidden());
    ASSERT_TRUE(Run(ID_VIEW_FORMAT_BAR));
    EXPECT_TRUE(view().m_bShowFormatBar);
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_TRUE(State(ID_VIEW_FORMAT_BAR).checked);

    // Outside design mode the toggle is grey, although the bar is visible and its flag is set.
    view().m_nViewMode = kModeFill;
    EXPECT_FALSE(State(ID_VIEW_FORMAT_BAR).enabled);
}

// Here the bar leads and the flag follows, the opposite of the format bar's toggle: the new state
// is the reverse of what is on the screen, and the flag is then set to it.
TEST_F(DesignFrame, QuickBarToggleAlwaysTurnsTheBarRound)
{
    QToolBar* quick = frame->ShortBar();
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->isHidden()) << "design mode hides it";
    view().m_bShowQuickBar = true;  // out of step with the bar
    EXPECT_TRUE(State(ID_VIEW_QUICK_BAR).enabled);
    EXPECT_FALSE(State(ID_VIEW_QUICK_BAR).checked);
    // The flag is true and the bar hidden. Turning the flag round would give false and leave the
    // bar hidden; the command has to show the bar, and the flag stays true.
    ASSERT_TRUE(Run(ID_VIEW_QUICK_BAR));
    EXPECT_FALSE(quick->isHidden());
    EXPECT_TRUE(view().m_bShowQuickBar);
    ASSERT_TRUE(Run(ID_VIEW_QUICK_BAR));
    EXPECT_TRUE(quick->isHidden());
    EXPECT_FALSE(view().m_bShowQuickBar);
}

// Choosing the tool has two effects, on the view's tool and on the form's selection. A part is
// made current first so that the second one can be seen.
TEST_F(DesignFrame, CheckBoxToolClearsTheSelection)
{
    CDesignLabel* a = Label("A", CRect(10, 10, 30, 20), 48, 400);
    form().SelectObject(a);
    EXPECT_FALSE(State(ID_TOOL_CHECKBOX).enabled) << "a new bill has no file yet";
    // The tool is enabled once the bill has a file. Saving goes into the test's own program
    // folder, so nothing outside it is touched.
    ASSERT_TRUE(m_doc.OnSaveDocument(m_program.Home() + QStringLiteral("/票据.che")));
    EXPECT_TRUE(State(ID_TOOL_CHECKBOX).enabled);
    EXPECT_FALSE(State(ID_TOOL_CHECKBOX).checked);

    ASSERT_TRUE(Run(ID_TOOL_CHECKBOX));

    EXPECT_EQ(view().m_nTool, kToolCheckBox);
    // The form's current object and the mark in the part are separate data, and both have to be
    // reset.
    EXPECT_EQ(form().GetCurrentObject(), nullptr);
    EXPECT_FALSE(a->m_bSelected);
    EXPECT_TRUE(State(ID_TOOL_CHECKBOX).checked);
    // The tool is still chosen and the bill still has its file, so the mode alone turns the
    // command off.
    view().m_nViewMode = kModeFill;
    EXPECT_FALSE(State(ID_TOOL_CHECKBOX).enabled);
}
