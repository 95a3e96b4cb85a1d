/*
 * Ties one command id to the modal cheque-book window and carries the window's answers into the
 * open cheque view. The single command target sits in a function-local static: registering again
 * while it exists does nothing, and unregistering takes it off the router before destroying it, so
 * the router is not left with a dangling pointer.
 */
#include "chequebook/ChequeBookCommands.h"

#include "chequebook/CChequeBookDlg.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "printing/PrintSequence.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRights.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

std::unique_ptr<CChequeBookCommands>& Registered()
{
    static std::unique_ptr<CChequeBookCommands> commands;
    return commands;
}

} // namespace

int OpenChequeBook()
{
    CChequeView* view = GetChequeView();
    if (!view)
        return IDCANCEL;
    if (CommandRights::RefuseCurrentUser(Cmd::ID_CHEQUE_BOOK))
        return IDCANCEL;
    CChequeBookDlg dialog(view->window());
    const int result = dialog.DoModal();
    // Both options are read whatever DoModal returned, so a cancelled window also overwrites them
    // on the view.
    view->m_bPostJournal = dialog.PostJournal();
    view->m_bPopJournalWnd = dialog.PopJournalWindow();
    if (dialog.PrepareNextCheque())
        PrintSequence::PrepareNextCheque(*view);
    view->Invalidate();
    return result;
}

bool CChequeBookCommands::OnCommand(int id)
{
    if (id != Cmd::ID_CHEQUE_BOOK)
        return false;
    OpenChequeBook();
    return true;
}

bool CChequeBookCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_CHEQUE_BOOK)
        return false;
    // The first flag depends on a view alone; the user's right is tested when the command runs.
    state = CommandState{GetChequeView() != nullptr, false};
    return true;
}

void RegisterChequeBookCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CChequeBookCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterChequeBookCommands()
{
    if (!Registered())
        return;
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
