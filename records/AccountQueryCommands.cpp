/*
 * Turns command 143 into a modal account query window over the current bill view. The router is
 * handed a bare pointer to the one command object, which a function-local static owns, so
 * registering a second time does nothing.
 */
#include "records/AccountQueryCommands.h"

#include "records/CAccountQueryDlg.h"
#include "view/CChequeView.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

std::unique_ptr<CAccountQueryCommands>& Registered()
{
    static std::unique_ptr<CAccountQueryCommands> commands;
    return commands;
}

} // namespace

bool CAccountQueryCommands::OnCommand(int id)
{
    if (id != ID_ACCOUNT_QUERY)
        return false;
    // The window tests no right.
    OpenAccountQuery(0, false, GetChequeView());
    return true;
}

bool CAccountQueryCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != ID_ACCOUNT_QUERY)
        return false;
    // Enabled at all times, with or without an open view, since the window does not need a bill.
    state = CommandState{true, false};
    return true;
}

void RegisterAccountQueryCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CAccountQueryCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterAccountQueryCommands()
{
    if (!Registered())
        return;
    // The router must let go of its pointer before reset() frees the object.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
