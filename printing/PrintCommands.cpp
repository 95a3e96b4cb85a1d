/*
 * Carries out three print commands on the view GetChequeView() returns and answers queries about
 * their state. One shared instance is held by Registered() and handed to the router by pointer.
 * OnCommand() and QueryCommand() must accept the same ids under the same conditions; both return
 * false for what they do not handle, including when there is no view.
 */
#include "printing/PrintCommands.h"

#include "printing/CBillPrinter.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"

#include <memory>

namespace {

std::unique_ptr<CPrintCommands>& Registered()
{
    static std::unique_ptr<CPrintCommands> commands;
    return commands;
}

// "打印..." in design mode is the print setup's, not ours.
bool HandlesPrintDialog(const CChequeView& view) { return view.GetViewMode() != kModeDesign; }

} // namespace

bool CPrintCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    switch (id) {
    case Cmd::ID_PRINT_DIALOG:
        if (!HandlesPrintDialog(*view))
            return false;
        CBillPrinter(*view).OnPrintBill();
        return true;
    case Cmd::ID_OVERPRINT:
        CBillPrinter(*view).OnDirectPrint();
        return true;
    case Cmd::ID_FILE_PRINT:
        CBillPrinter(*view).OnFilePrint();
        return true;
    default:
        return false;
    }
}

bool CPrintCommands::QueryCommand(int id, CommandState& state) const
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    switch (id) {
    case Cmd::ID_PRINT_DIALOG:
        if (!HandlesPrintDialog(*view))
            return false;
        state = CommandState{true, false};
        return true;
    case Cmd::ID_OVERPRINT:
    case Cmd::ID_FILE_PRINT:
        state = CommandState{true, false};
        return true;
    default:
        return false;
    }
}

void RegisterPrintCommands()
{
    // A second call must not replace the instance, because the router was given a pointer to the
    // first.
    if (Registered())
        return;
    Registered() = std::make_unique<CPrintCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterPrintCommands()
{
    if (!Registered())
        return;
    // The router has to let go of the pointer before reset() destroys the object.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
