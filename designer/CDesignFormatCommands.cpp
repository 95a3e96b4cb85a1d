/*
 * Routes the layout and format command ids to AlignCommands or CFormatCommands, acting on the
 * template of the current bill view, and answers which of them are enabled or checked. Button
 * states come from the format state kept in m_format, while the font name and size boxes are
 * pushed into the bar by UpdateFormatBar. A timer takes a snapshot of the selection at each tick
 * and rebuilds that state when the snapshot differs from the last one. One instance exists between
 * RegisterFormatCommands and UnregisterFormatCommands, and the router reaches it through a plain
 * pointer.
 */
#include "designer/CDesignFormatCommands.h"

#include "designer/AlignCommands.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CFormatBar.h"
#include "view/CMainFrame.h"
#include "view/CShortBar.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"

#include <memory>

using namespace Cmd;

namespace {

// Hands out the holder by reference, so registration can fill it and removal can empty it. The
// holder owns the object.
std::unique_ptr<CDesignFormatCommands>& Registered()
{
    static std::unique_ptr<CDesignFormatCommands> commands;
    return commands;
}

bool InDesignMode(const CChequeView& view) { return view.GetViewMode() == kModeDesign; }

// isHidden reports the bar's own state, where isVisible would also be false whenever the window
// around it is not showing. A null bar counts as not shown.
bool ShownBar(const QToolBar* bar) { return bar && !bar->isHidden(); }

} // namespace

CDesignFormatCommands::CDesignFormatCommands()
{
    // The timer is a member, so it dies with this object and the lambda's captured pointer cannot
    // be used afterwards.
    m_refresh.setInterval(kRefreshMs);
    QObject::connect(&m_refresh, &QTimer::timeout, [this]() { RefreshOnChange(); });
    m_refresh.start();
}

CDesignFormatCommands::~CDesignFormatCommands() = default;

// Null when there is no main frame or its format bar is not a CFormatBar, so callers have to test
// the result.
CFormatBar* CDesignFormatCommands::Bar()
{
    CMainFrame* frame = CMainFrame::Current();
    return frame ? qobject_cast<CFormatBar*>(frame->FormatBar()) : nullptr;
}

bool CDesignFormatCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    CFormDoc& doc = view->GetDocument().GetFormDoc();
    // Layout commands are tried before the switch. Outside design mode they do nothing, yet they
    // still count as handled, so the router gets true in both cases.
    if (const int code = AlignCommands::CodeOfCommand(id); code >= 0) {
        if (InDesignMode(*view))
            AlignCommands::OnAlignCommand(doc, code);
        return true;
    }
    switch (id) {
    case ID_FORMAT_BOLD:
        m_format.OnBold(doc);
        return true;
    case ID_FORMAT_ITALIC:
        m_format.OnItalic(doc);
        return true;
    case ID_FORMAT_TEXT_LEFT:
        m_format.OnHorizontalAlign(doc, CFormatCommands::kAlignLeftBit);
        return true;
    case ID_FORMAT_TEXT_CENTER:
        m_format.OnHorizontalAlign(doc, CFormatCommands::kAlignCentreBit);
        return true;
    case ID_FORMAT_TEXT_RIGHT:
        m_format.OnHorizontalAlign(doc, CFormatCommands::kAlignRightBit);
        return true;
    // The two boxes send only their id, so the chosen text is fetched from the bar here. Without a
    // bar nothing changes, but the command is still consumed.
    case CFormatBar::kFontNameId:
        if (CFormatBar* bar = Bar())
            m_format.OnFontNameChange(doc, bar->SelectedFontName());
        return true;
    case CFormatBar::kFontSizeId:
        if (CFormatBar* bar = Bar())
            m_format.OnFontSizeChange(doc, bar->SelectedFontSize());
        return true;
    case ID_VIEW_FORMAT_BAR:
        OnFormatBar(*view);
        return true;
    case ID_VIEW_QUICK_BAR:
        OnQuickBar(*view);
        return true;
    default:
        return false;
    }
}

// The format states are read from the last refresh and not from the selection itself, so they can
// trail a change by up to one timer interval. Layout commands ask the template afresh at every
// query.
bool CDesignFormatCommands::QueryCommand(int id, CommandState& state) const
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const CFormDoc& doc = view->GetDocument().GetFormDoc();
    const FormatState& f = m_format.m_format;
    if (const int code = AlignCommands::CodeOfCommand(id); code >= 0) {
        state = CommandState{InDesignMode(*view) && AlignCommands::IsEnabled(doc, code), false};
        return true;
    }
    switch (id) {
    case ID_FORMAT_BOLD:
        state = CommandState{f.boldEnabled != 0, f.boldChecked != 0};
        return true;
    case ID_FORMAT_ITALIC:
        state = CommandState{f.italicEnabled != 0, f.italicChecked != 0};
        return true;
    case ID_FORMAT_TEXT_LEFT:
        // Tests a single bit, because the code may carry vertical bits as well: a code of 9 (8 +
        // 1) still checks the left button.
        state = CommandState{f.alignEnabled != 0, (f.alignCode & CFormatCommands::kAlignLeftBit) != 0};
        return true;
    case ID_FORMAT_TEXT_CENTER:
        state = CommandState{f.alignEnabled != 0, (f.alignCode & CFormatCommands::kAlignCentreBit) != 0};
        return true;
    case ID_FORMAT_TEXT_RIGHT:
        state = CommandState{f.alignEnabled != 0, (f.alignCode & CFormatCommands::kAlignRightBit) != 0};
        return true;
    case ID_VIEW_FORMAT_BAR: {
        const CMainFrame* frame = CMainFrame::Current();
        state = CommandState{InDesignMode(*view), frame && ShownBar(frame->FormatBar())};
        return true;
    }
    case ID_VIEW_QUICK_BAR: {
        const CMainFrame* frame = CMainFrame::Current();
        // Checked follows the bar itself and not the view's flag, so a bar the user closed by hand
        // shows as unchecked at once.
        state = CommandState{true, frame && ShownBar(frame->ShortBar())};
        return true;
    }
    default:
        return false;
    }
}

void CDesignFormatCommands::OnFormatBar(CChequeView& view)
{
    // The flag turns round whatever the bar shows now: a bar the user closed
    // while the flag was set stays hidden, and the next command shows it.
    view.m_bShowFormatBar = !view.m_bShowFormatBar;
    if (IMainFrameBars* bars = MainFrameBars())
        bars->ShowFormatBar(view.m_bShowFormatBar);
}

void CDesignFormatCommands::OnQuickBar(CChequeView& view)
{
    // The flag first follows the bar, so the command always turns the bar round.
    if (const CMainFrame* frame = CMainFrame::Current(); frame && frame->ShortBar())
        view.m_bShowQuickBar = ShownBar(frame->ShortBar());
    // Example: the flag is true but the user has closed the bar. The step above sets the flag to
    // false, this line makes it true, and the bar comes back with one command. With no frame or no
    // bar the flag simply flips.
    view.m_bShowQuickBar = !view.m_bShowQuickBar;
    if (IMainFrameBars* bars = MainFrameBars())
        bars->ShowQuickBar(view.m_bShowQuickBar);
}

void CDesignFormatCommands::UpdateFormatBar()
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return;
    // The snapshot is stored along with the refresh, also when the call does not come from the
    // timer. Otherwise the next tick would still see a difference and do the same work again.
    m_last = TakeSnapshot(*view);
    m_format.UpdateFormatBar(view->GetDocument().GetFormDoc());
    if (CFormatBar* bar = Bar()) {
        const FormatBoxes& b = m_format.m_boxes;
        bar->ShowBoxes(b.nameEnabled, b.name, b.sizeEnabled, b.size);
    }
}

// Runs at each tick, so it only compares snapshots until something differs. Besides a new
// selection this catches a font or alignment changed by other code, which therefore need not
// notify the bar.
void CDesignFormatCommands::RefreshOnChange()
{
    const CChequeView* view = GetChequeView();
    if (view && !(TakeSnapshot(*view) == m_last))
        UpdateFormatBar();
}

// Collects the current part first and then the multi-selection, with font and alignment by value.
// Parts are kept as untyped addresses that serve for comparison only, so an old snapshot may
// outlive the parts it names.
CDesignFormatCommands::Snapshot CDesignFormatCommands::TakeSnapshot(const CChequeView& view)
{
    const CFormDoc& doc = view.GetDocument().GetFormDoc();
    Snapshot s;
    s.current = doc.GetCurrentPart();
    // A copy of the list, so prepending the current part leaves the template's own selection as it
    // was.
    QList<CDesignObject*> parts = doc.GetMultiSelection();
    if (CDesignObject* current = doc.GetCurrentPart())
        parts.prepend(current);
    for (const CDesignObject* part : parts) {
        // Font and alignment start from fixed values. A part lacking either would otherwise bring
        // indeterminate data into the comparison and could trigger needless refreshes.
        SelectionPart p{part, false, {}, false, 0};
        p.hasFont = part->GetFont(&p.font);
        p.hasAlign = part->GetAlign(&p.align);
        s.parts.push_back(p);
    }
    return s;
}

void RegisterFormatCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CDesignFormatCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterFormatCommands()
{
    if (!Registered())
        return;
    // The router holds a plain pointer, so the object has to be taken out of it before reset
    // destroys the object.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}

CDesignFormatCommands* FormatCommands() { return Registered().get(); }
