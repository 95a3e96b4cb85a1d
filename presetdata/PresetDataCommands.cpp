/*
 * Opens the preset data windows as modal dialogs when the command router passes on one of their
 * ids. QueryCommand reports whether a command is enabled and OnCommand runs it; both ask
 * JournalLevelReached, so they agree on the journal's two commands. Registration creates one
 * handler, which must be taken out of the router before it is destroyed.
 */
#include "presetdata/PresetDataCommands.h"

#include "presetdata/CBaseDataDlg.h"
#include "presetdata/CPresetDataDlg.h"
#include "presetdata/CSummaryListDlg.h"
#include "view/CChequeView.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

// Owns the handler; the router is given a plain pointer to it. An empty slot means not registered.
std::unique_ptr<CPresetDataCommands>& Registered()
{
    static std::unique_ptr<CPresetDataCommands> commands;
    return commands;
}

// The base data and the summary list belong to the journal: they follow its
// commands, enabled from the first bookkeeping level.
bool JournalLevelReached()
{
    const CChequeView* view = GetChequeView();
    return view && view->m_nJournalLevel > 0;
}

} // namespace

void OpenPresetDataManager(QWidget* parent)
{
    {
        // The inner block destroys the dialog before the view refills its drop-downs.
        CPresetDataDlg dlg(parent);
        dlg.DoModal();
    }
    if (CChequeView* view = GetChequeView())
        view->FillAllDropdownLists(0);
}

void OpenBaseData(QWidget* parent)
{
    CBaseDataDlg dlg(parent);
    dlg.DoModal();
}

void OpenSummaryList(QWidget* parent)
{
    CSummaryListDlg dlg(parent);
    dlg.DoModal();
}

bool CPresetDataCommands::OnCommand(int id)
{
    QWidget* parent = GetChequeView();
    switch (id) {
    case ID_PRESET_DATA:
        OpenPresetDataManager(parent);
        return true;
    case ID_BASE_DATA:
        // Below the first level the command still counts as handled: nothing opens, but true is
        // returned.
        if (JournalLevelReached())
            OpenBaseData(parent);
        return true;
    case ID_SUMMARY_LIST:
        if (JournalLevelReached())
            OpenSummaryList(parent);
        return true;
    default:
        return false;
    }
}

bool CPresetDataCommands::QueryCommand(int id, CommandState& state) const
{
    switch (id) {
    case ID_PRESET_DATA:
        state = CommandState{true, false};
        return true;
    case ID_BASE_DATA:
    case ID_SUMMARY_LIST:
        state = CommandState{JournalLevelReached(), false};
        return true;
    default:
        return false;
    }
}

void RegisterPresetDataCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CPresetDataCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterPresetDataCommands()
{
    if (!Registered())
        return;
    // This must come before the reset, or the router would be left with a pointer to a destroyed
    // handler.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
