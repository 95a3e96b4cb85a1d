/*
 * Leads two menu commands to one modal query window on the bill open in the view. The view and the
 * query right are tested in OpenBillQuery, so a direct caller meets the same tests as the menu
 * does.
 */
#include "records/BillQueryCommands.h"

#include "core/Paths.h"
#include "platform/Messages.h"
#include "records/CBillQueryDlg.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRights.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

std::unique_ptr<CBillQueryCommands>& Registered()
{
    static std::unique_ptr<CBillQueryCommands> commands;
    return commands;
}

} // namespace

int OpenBillQuery()
{
    CChequeView* view = GetChequeView();
    // The view comes first because the dialog takes both its path and its parent window from it;
    // the result is the same IDCANCEL as for a refusal.
    if (!view)
        return IDCANCEL;
    if (CommandRights::RefuseCurrentUser(Cmd::ID_QUERY_RECORDS))
        return IDCANCEL;
    CBillQueryDlg dialog(view->GetDocument().GetPathName(), view->window());
    return RunModal(dialog);
}

bool CBillQueryCommands::OnCommand(int id)
{
    switch (id) {
    case Cmd::ID_QUERY_RECORDS:
    // The local search opens the same window and asks the same right: the
    // records are no less private for being reached through another menu item.
    case Cmd::ID_LOCAL_SEARCH:
        // The result is dropped: a refused or cancelled query is still a handled command.
        OpenBillQuery();
        return true;
    default:
        return false;
    }
}

bool CBillQueryCommands::QueryCommand(int id, CommandState& state) const
{
    switch (id) {
    case Cmd::ID_QUERY_RECORDS:
    case Cmd::ID_LOCAL_SEARCH:
        // Follows the view alone. The right is tested when the command runs, so a user without it
        // sees the item enabled and is told then.
        state = CommandState{GetChequeView() != nullptr, false};
        return true;
    default:
        return false;
    }
}

void RegisterBillQueryCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CBillQueryCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterBillQueryCommands()
{
    if (!Registered())
        return;
    // Taken out of the router first, as the router holds a pointer to the object that reset()
    // destroys.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
