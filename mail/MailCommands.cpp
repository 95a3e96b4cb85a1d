/*
 * Runs the survey dialog for its one menu command and owns the single handler object that the
 * command router is given. Registering twice or removing twice does nothing, because the holder is
 * empty exactly while no handler is registered.
 */
#include "mail/MailCommands.h"

#include "mail/CSurveyDlg.h"
#include "platform/Messages.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {
std::unique_ptr<CMailCommands>& Registered()
{
    static std::unique_ptr<CMailCommands> commands;
    return commands;
}
} // namespace

bool CMailCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_ONLINE_SURVEY)
        return false;
    state = CommandState{true, false};
    return true;
}

bool CMailCommands::OnCommand(int id)
{
    if (id != Cmd::ID_ONLINE_SURVEY)
        return false;
    CSurveyDlg dialog(nullptr);
    RunModal(dialog);
    return true;
}

void RegisterMailCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CMailCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterMailCommands()
{
    if (!Registered())
        return;
    // Must come before reset(): the router was handed a bare pointer, which does not keep the
    // handler alive.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
