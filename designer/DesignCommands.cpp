/*
 * Routes design-mode input and commands from the bill view to one cached CDesignEditor. Each entry
 * point gets the editor through Editor(), which rebinds it when the view changes and refreshes its
 * zoom and origin. Mouse points are shifted by the scroll position on the way in, and the overlay
 * is shifted back when drawn. The editor answers through callbacks that repaint, move the ruler
 * markers, update the grids and refill drop-down lists. OnCommand runs a command and QueryCommand
 * reports its state; both return false for what they leave unhandled.
 */
#include "designer/DesignCommands.h"

#include "controls/CMultiColumnCombo.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "view/GridColumns.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"

#include <algorithm>
#include <array>

#include <QTableWidget>

namespace {

// The single instance, which owns the object whose bare pointer is handed to the command router
// and the view.
std::unique_ptr<CDesignCommands>& Registered()
{
    static std::unique_ptr<CDesignCommands> commands;
    return commands;
}

struct ToolCommand {
    int id;
    int tool;
};
// The tools the design menu and bar set here; the view keeps select, amount box and spaced edit.
constexpr std::array<ToolCommand, 10> kToolCommands = {{
    {Cmd::ID_TOOL_LABEL, kToolLabel},
    {Cmd::ID_TOOL_EDIT, kToolEdit},
    {Cmd::ID_TOOL_DROPDOWN, kToolDropdown},
    {Cmd::ID_TOOL_DATE, kToolDate},
    {Cmd::ID_TOOL_BARCODE, kToolBarCode},
    {Cmd::ID_TOOL_PICTURE, kToolPicture},
    {Cmd::ID_TOOL_LINE, kToolLine},
    {Cmd::ID_TOOL_RECT, kToolRect},
    {Cmd::ID_TOOL_PASSWORD, kToolPassword},
    {Cmd::ID_TOOL_CHECKBOX, kToolCheckBox},
}};

// Null means the id is no tool command, and the callers then go on to their switch. The pointer
// refers to the static table, so it stays valid.
const ToolCommand* ToolOf(int id)
{
    const auto it = std::find_if(kToolCommands.begin(), kToolCommands.end(), [id](const ToolCommand& t) { return t.id == id; });
    return it == kToolCommands.end() ? nullptr : &*it;
}

std::function<void(CChequeView&)>& TemplateAttributesHandler()
{
    static std::function<void(CChequeView&)> handler;
    return handler;
}

bool HasPath(const CChequeView& view) { return !view.GetDocument().GetPathName().isEmpty(); }

// A ruler marker extent: client pixels, negative values as 0.
CRect ClientExtent(const CRect& viewRect, const CPoint& scroll)
{
    // With a scroll of 150, a left of 120 and a right of 300 become 0 and 150: a part half
    // scrolled out keeps its visible extent.
    return CRect(std::max(0, viewRect.left - scroll.x), std::max(0, viewRect.top - scroll.y),
                 std::max(0, viewRect.right - scroll.x), std::max(0, viewRect.bottom - scroll.y));
}

} // namespace

CDesignEditor& CDesignCommands::Editor(CChequeView& view)
{
    // Another view needs a new editor, because the template, the stacks, the tool and the
    // callbacks below are all tied to one view. Gesture state in the old editor is lost; the undo
    // and redo stacks belong to the view.
    if (m_pView != &view || !m_editor) {
        m_pView = &view;
        m_editor = std::make_unique<CDesignEditor>(view.GetDocument().GetFormDoc(), view.m_undo, view.m_redo, view.m_nTool);
        CChequeView* v = &view;
        m_editor->onRepaint = [v] { v->Invalidate(); };
        m_editor->onMarkRulers = [v](const CRect& r) {
            const CRect c = ClientExtent(r, v->GetScrollPosition());
            v->OnRulerMarkers(c.left, c.right, c.top, c.bottom);
        };
        m_editor->onTemplateAttributes = [v] {
            // Looked up at the time of the call, so a handler set or removed after the editor was
            // made still counts.
            if (TemplateAttributesHandler())
                TemplateAttributesHandler()(*v);
        };
        m_editor->onPartChanged = [v](const CDesignObject& before, CDesignObject& after) {
            UpdateGridColumns(v->GetDocument().GetFormDoc(), v->BatchGrid(), v->RecordGrid(), before, after);
        };
        // A drop-down whose properties or history changed lists its source anew.
        m_editor->onRefillDropdown = [v](CDesignObject& dropdown) {
            // A drop-down without a window has no list to clear. Otherwise the old rows go first
            // and the list returns to one untitled column, so columns of the former source don't
            // remain when it is filled.
            if (auto* d = dynamic_cast<CDesignDropdown*>(&dropdown); d && d->Window()) {
                QTableWidget* list = d->Window()->Combo()->GetListCtrl();
                d->Window()->Combo()->ResetContent();
                list->setColumnCount(1);
                list->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));  // owned by the list
            }
            v->FillDropdownList(&dropdown);
        };
    }
    // Done on every call and not just for a new editor, since zoom and origin are globals that can
    // change while the editor is kept.
    m_editor->SetGeometry(g_dZoom, g_ptRulerOrigin);
    return *m_editor;
}

CPoint CDesignCommands::ViewPoint(const CChequeView& view, const CPoint& client) const
{
    const CPoint scroll = view.GetScrollPosition();
    // A click at client y 40 with the view scrolled down by 100 is y 140 for the editor.
    return CPoint(client.x + scroll.x, client.y + scroll.y);
}

// ---- input ---------------------------------------------------------------------------------

void CDesignCommands::MousePress(CChequeView& view, const CPoint& client, bool ctrl)
{
    CDesignEditor& editor = Editor(view);
    view.GetDocument().SetModifiedFlag();
    // Set before the press is handed on, so the editor sees the Ctrl state that belongs to this
    // click.
    editor.m_bCtrlDown = ctrl;
    editor.OnLButtonDown(ViewPoint(view, client));
}

void CDesignCommands::MouseMove(CChequeView& view, const CPoint& client, bool buttonDown)
{
    CDesignEditor& editor = Editor(view);
    // A move without the button during an insertion, rubber band, move or drag must not carry that
    // gesture further. Outside a gesture the move still reaches the editor.
    if (!buttonDown && (editor.m_bInserting || editor.m_bRubberBand || editor.m_bMoveSelection || editor.m_bDragging))
        return;   // the release comes
    editor.OnMouseMove(ViewPoint(view, client));
}

void CDesignCommands::MouseRelease(CChequeView& view, const CPoint& client)
{
    CDesignEditor& editor = Editor(view);
    view.GetDocument().SetModifiedFlag();
    editor.OnLButtonUp(ViewPoint(view, client));
    // The tool is read after the editor has handled the release, so a tool changed by it already
    // shows in the cursor.
    view.viewport()->setCursor(view.m_nTool == kToolSelect ? Qt::ArrowCursor : Qt::CrossCursor);
}

void CDesignCommands::DoubleClick(CChequeView& view)
{
    view.GetDocument().SetModifiedFlag();
    Editor(view).OnLButtonDblClk();
}

bool CDesignCommands::KeyPress(CChequeView& view, int key, bool shift, bool ctrl)
{
    CDesignEditor& editor = Editor(view);
    // The modifier key's own press counts as held, whether or not the flags passed along include
    // it yet.
    editor.m_bShiftDown = shift || key == Qt::Key_Shift;
    editor.m_bCtrlDown = ctrl || key == Qt::Key_Control;
    const bool used = editor.OnKeyDown(key);
    // Modifiers and Tab don't mark the bill modified, even when the editor uses them.
    if (used && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Tab)
        view.GetDocument().SetModifiedFlag();
    return used;
}

void CDesignCommands::KeyRelease(CChequeView& view, int key) { Editor(view).OnKeyUp(key); }

void CDesignCommands::PaintOverlay(CChequeView& view, Dc& dc)
{
    CDesignEditor& editor = Editor(view);
    const CPoint scroll = view.GetScrollPosition();
    const CPoint old = dc.GetWindowOrg();
    // The overlay is drawn in view coordinates. With a scroll of 200, a part at y 250 must appear
    // 50 pixels below the top; the old origin is put back afterwards for whatever is painted next.
    dc.SetWindowOrg(old.x + scroll.x, old.y + scroll.y);
    editor.DrawOverlay(dc);
    dc.SetWindowOrg(old.x, old.y);
}

// ---- commands ----------------------------------------------------------------------------

bool CDesignCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const bool design = view->GetViewMode() == kModeDesign;
    CDesignEditor& editor = Editor(*view);
    // Tool ids come first because the switch below doesn't list them. The table has no select
    // tool, so the cross cursor fits each of its entries.
    if (const ToolCommand* tool = ToolOf(id)) {
        editor.SetTool(tool->tool);
        view->viewport()->setCursor(Qt::CrossCursor);
        return true;
    }
    switch (id) {
    case Cmd::ID_EDIT_UNDO:
    case Cmd::ID_EDIT_REDO:
        // Undo and redo go to the editor in design mode and to the batch grid in batch mode. In
        // other modes the command counts as handled and does nothing.
        if (design) {
            id == Cmd::ID_EDIT_UNDO ? editor.Undo() : editor.Redo();
        } else if (view->GetViewMode() == kModeBatch && view->BatchGrid()) {
            id == Cmd::ID_EDIT_UNDO ? view->BatchGrid()->Undo() : view->BatchGrid()->Redo();
        }
        return true;
    case Cmd::ID_LOCK:
        editor.LockObjects();
        return true;
    case Cmd::ID_PROPERTIES:
        editor.OnProperties();
        return true;
    case Cmd::ID_EDIT_SELECT_ALL:
        // Outside design mode select all is left unhandled here, and QueryCommand declines it
        // under the same condition.
        if (!design)
            return false;
        editor.SelectAll();
        return true;
    case Cmd::ID_EDIT_CUT:
    case Cmd::ID_EDIT_COPY:
    case Cmd::ID_EDIT_PASTE:
        // No clipboard of parts: the commands only show their states.
        return design;
    default:
        return false;
    }
}

bool CDesignCommands::QueryCommand(int id, CommandState& state) const
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const bool design = view->GetViewMode() == kModeDesign;
    // A document without a path counts as no open template, which disables the tools, undo, redo,
    // lock and properties.
    const bool open = HasPath(*view);
    const CFormDoc& form = view->GetDocument().GetFormDoc();
    if (const ToolCommand* tool = ToolOf(id)) {
        state = {open && design, view->m_nTool == tool->tool};
        return true;
    }
    // Editor() may have to build or rebind the editor, so even a query needs the non-const object.
    CDesignEditor& editor = const_cast<CDesignCommands*>(this)->Editor(*view);
    switch (id) {
    case Cmd::ID_EDIT_UNDO:
    case Cmd::ID_EDIT_REDO: {
        bool enabled = false;
        if (design)
            enabled = id == Cmd::ID_EDIT_UNDO ? editor.CanUndo() : editor.CanRedo();
        else if (view->GetViewMode() == kModeBatch && view->BatchGrid())
            enabled = (id == Cmd::ID_EDIT_UNDO ? view->BatchGrid()->CanUndo() : view->BatchGrid()->CanRedo()) != 0;
        state = {open && enabled, false};
        return true;
    }
    case Cmd::ID_LOCK: {
        const bool enabled = open && design && editor.CanLock();
        // The check mark shows only while the command is enabled, so a disabled lock never appears
        // checked.
        state = {enabled, enabled && editor.LockChecked()};
        return true;
    }
    case Cmd::ID_PROPERTIES:
        state = {open && design && editor.CanEditProperties(), false};
        return true;
    case Cmd::ID_EDIT_SELECT_ALL:
        if (!design)
            return false;
        state = {editor.CanSelectAll(), false};
        return true;
    case Cmd::ID_EDIT_CUT:
    case Cmd::ID_EDIT_COPY:
        if (!design)
            return false;
        // Either a single current part or a multiple selection is enough.
        state = {open && (form.GetCurrentPart() || !form.GetMultiSelection().isEmpty()), false};
        return true;
    case Cmd::ID_EDIT_PASTE:
        if (!design)
            return false;
        state = {false, false};   // nothing ever fills a clipboard of parts
        return true;
    default:
        return false;
    }
}

void SetTemplateAttributesHandler(std::function<void(CChequeView&)> handler)
{
    TemplateAttributesHandler() = std::move(handler);
}

void RegisterDesignCommands()
{
    // A second call must not replace the object, as the router and the view would keep pointers to
    // the deleted one.
    if (Registered())
        return;
    Registered() = std::make_unique<CDesignCommands>();
    AddSubsystemCommands(Registered().get());
    SetDesignInput(Registered().get());
}

void UnregisterDesignCommands()
{
    if (!Registered())
        return;
    // Both pointers are withdrawn before the object is destroyed; in the reverse order they would
    // dangle.
    SetDesignInput(nullptr);
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
