/*
 * Runs the designer's page commands: template attributes, background, bill size, moving all parts,
 * and print setup. Each opens a modal dialog on the current values and writes to the form or the
 * view just after OK; what changes the template also marks the document as modified. OnCommand and
 * QueryCommand serve the command router, while the attributes dialog is reached through a separate
 * handler. Registration installs both routes to one shared object, and unregistration takes them
 * away again before the object is destroyed.
 */
#include "designer/CTemplatePageCommands.h"

#include "core/CChequeTypeList.h"
#include "designer/CBackgroundDlg.h"
#include "designer/CBillSizeDlg.h"
#include "designer/CMoveTemplateDlg.h"
#include "designer/CPageMarginsDlg.h"
#include "designer/CTemplateAttrDlg.h"
#include "designer/DesignCommands.h"
#include "platform/Messages.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CTemplateTree.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"
#include "view/ZoomRules.h"

#include <memory>

namespace {

// Holds the one registered object; null means that nothing is registered. Being a local static, it
// is created at the first call.
std::unique_ptr<CTemplatePageCommands>& Registered()
{
    static std::unique_ptr<CTemplatePageCommands> commands;
    return commands;
}

bool IsPageCommand(int id) { return id == Cmd::ID_BACKGROUND || id == Cmd::ID_PAGE_SIZE || id == Cmd::ID_MOVE_TEMPLATE; }

// The templates the linked-bill combo offers: every one of the frame's tree
// but the open bill itself; none without a tree.
QStringList OfferedBills(const CChequeView& view)
{
    IMainFrameBars* bars = MainFrameBars();
    // Without a main frame, or with a frame that has no tree, this is null and the list of offered
    // bills is empty.
    CTemplateTree* tree = bars ? bars->TemplateTree() : nullptr;
    return tree ? tree->TemplateTexts(view.GetDocument().GetTitle()) : QStringList();
}

// The template changed: the bill is saved with its next save.
void Changed(CChequeView& view) { view.GetDocument().SetModifiedFlag(); }

} // namespace

// ---- the commands ------------------------------------------------------------------------

void CTemplatePageCommands::ApplyBackground(CChequeView& view, const BackgroundChoice& choice)
{
    CFormDoc& form = view.GetDocument().GetFormDoc();
    // A colour replaces any picture. A picture is taken over just when the view has loaded it, and
    // the old one is cleared first, so after a failed load the form is not given a picture. A
    // picture choice with an empty path leaves the form's background as it was.
    if (choice.kind == kBackColour) {
        form.m_crBackground = choice.colour;
        form.SetBackground(std::nullopt);
    } else if (!choice.picture.isEmpty()) {
        form.SetBackground(std::nullopt);
        if (view.LoadBackgroundPicture(choice.picture) && view.BackgroundPictureObject())
            form.SetBackground(CDib::FromImage(*view.BackgroundPictureObject()));
    }
    // Rebuilt in every case, as the page bitmaps have to follow the form's background.
    view.BuildPageBitmaps();
    view.Invalidate();
}

void CTemplatePageCommands::ResetScrollSizes(CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    // The scroll range depends on page size, zoom, view mode and ruler origin, so it must be set
    // again after the page size changes.
    view.SetScrollSizes(ZoomRules::CommandScrollSize(form.m_nPageWidth, form.m_nPageHeight, g_dZoom,
                                                     view.GetViewMode(), g_ptRulerOrigin));
}

bool CTemplatePageCommands::OnTemplateAttributes(CChequeView& view)
{
    CFormDoc& form = view.GetDocument().GetFormDoc();
    // A working copy: the dialog edits this model, and on Cancel it is dropped with the form
    // untouched.
    TemplateAttrModel model;
    {
        // The type list is needed just for loading and is gone before the dialog opens.
        const CChequeTypeList types;
        model.Load(form, OfferedBills(view), types);
    }
    CTemplateAttrDlg dialog(model, &view);
    if (RunModal(dialog) != IDOK)
        return false;
    model.SaveFlags(form);
    ApplyBackground(view, model.m_back);
    model.SaveSize(form);
    // ApplyBackground built the bitmaps before SaveSize stored the new size, so they are built a
    // second time here.
    view.BuildPageBitmaps();
    model.SaveRest(form);
    ResetScrollSizes(view);
    view.Invalidate();
    Changed(view);
    return true;
}

bool CTemplatePageCommands::OnSetBackground(CChequeView& view)
{
    CBackgroundDlg dialog(BackgroundChoice::Of(view.GetDocument().GetFormDoc()), &view);
    if (RunModal(dialog) != IDOK)
        return false;
    ApplyBackground(view, dialog.m_choice);
    Changed(view);
    return true;
}

bool CTemplatePageCommands::OnBillSize(CChequeView& view)
{
    CFormDoc& form = view.GetDocument().GetFormDoc();
    // The form counts in hundredths of the dialog's unit: a stored width of 2100 is shown as 21.0,
    // and TruncatedUnits turns the answer back into whole units.
    CBillSizeDlg dialog(form.m_nPageWidth * 0.01, form.m_nPageHeight * 0.01, &view);
    if (RunModal(dialog) != IDOK)
        return false;
    form.m_nPageWidth = CBillSizeDlg::TruncatedUnits(dialog.m_dWidth);
    form.m_nPageHeight = CBillSizeDlg::TruncatedUnits(dialog.m_dHeight);
    view.BuildPageBitmaps();
    ResetScrollSizes(view);
    view.Invalidate();
    Changed(view);
    return true;
}

bool CTemplatePageCommands::OnMoveTemplate(CChequeView& view)
{
    CMoveTemplateDlg dialog(&view);
    if (RunModal(dialog) != IDOK)
        return false;
    // One undo group of every part, so one 撤消 puts them all back.
    view.GetDocument().GetFormDoc().MoveAllObjects(CMoveTemplateDlg::ScreenPixels(dialog.m_dLeft),
                                                   CMoveTemplateDlg::ScreenPixels(dialog.m_dUp));
    view.Invalidate();
    Changed(view);
    return true;
}

bool CTemplatePageCommands::OnPrintSetup(CChequeView& view)
{
    // What opens depends on the view mode: the margins dialog in design mode, the record grid's
    // own page setup in record mode, nothing in others. The margins are kept in the view, so the
    // document is not marked as modified.
    switch (view.GetViewMode()) {
    case kModeDesign: {
        CPageMarginsDlg dialog(view.m_dPrintLeftMargin, view.m_dPrintTopMargin, view.m_bPrintPageBorder, &view);
        if (RunModal(dialog) != IDOK)
            return false;
        view.m_dPrintLeftMargin = dialog.m_dLeft;
        view.m_dPrintTopMargin = dialog.m_dTop;
        view.m_bPrintPageBorder = dialog.m_bPrintBorder;
        return true;
    }
    case kModeRecord:
        if (CGridlet2000* grid = view.RecordGrid())
            grid->PageSetupDlg();
        // The grid's dialog keeps its own outcome, so record mode returns false even after it was
        // shown; OnCommand does not look at the result.
        return false;
    default:
        return false;
    }
}

// ---- routing -----------------------------------------------------------------------------

bool CTemplatePageCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    if (IsPageCommand(id)) {
        // The state is asked again here because a command can arrive without its menu item having
        // been checked. A disabled one still returns true: it counts as handled, though nothing is
        // done.
        CommandState state;
        QueryCommand(id, state);
        if (!state.enabled)
            return true;
        if (id == Cmd::ID_BACKGROUND)
            OnSetBackground(*view);
        else if (id == Cmd::ID_PAGE_SIZE)
            OnBillSize(*view);
        else
            OnMoveTemplate(*view);
        return true;
    }
    if (id == Cmd::ID_FILE_PRINT_SETUP) {
        OnPrintSetup(*view);
        return true;
    }
    return false;
}

bool CTemplatePageCommands::QueryCommand(int id, CommandState& state) const
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const int mode = view->GetViewMode();
    if (IsPageCommand(id)) {
        // Page commands need design mode and a document that has a path; a bill never saved has
        // none, so they stay disabled for it.
        state = {!view->GetDocument().GetPathName().isEmpty() && mode == kModeDesign, false};
        return true;
    }
    if (id == Cmd::ID_FILE_PRINT_SETUP) {
        state = {mode == kModeDesign || mode == kModeRecord, false};
        return true;
    }
    return false;
}

void RegisterTemplatePageCommands()
{
    // A second call does nothing, so the router does not get the object twice.
    if (Registered())
        return;
    Registered() = std::make_unique<CTemplatePageCommands>();
    // The router gets a plain pointer while ownership stays with Registered(), so the object must
    // live until RemoveSubsystemCommands has run.
    AddSubsystemCommands(Registered().get());
    SetTemplateAttributesHandler([](CChequeView& view) { CTemplatePageCommands::OnTemplateAttributes(view); });
}

void UnregisterTemplatePageCommands()
{
    if (!Registered())
        return;
    // The handler and the router entry go first and the object last, so no route leads to a
    // destroyed object. Afterwards RegisterTemplatePageCommands can be called anew.
    SetTemplateAttributesHandler({});
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
