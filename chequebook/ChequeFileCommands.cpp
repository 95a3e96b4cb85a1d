/*
 * Connects two command ids to the modal windows of the file-based cheque book and its query. The
 * router reaches them through one command object, which exists from registration to
 * unregistration. Each opening function asks for the user's right before it builds its dialog.
 */
#include "chequebook/ChequeFileCommands.h"

#include "chequebook/CChequeFileQueryDlg.h"
#include "chequebook/CChequeManageDlg.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "printing/PrintSequence.h"
#include "view/CChequeView.h"
#include "view/CommandRights.h"
#include "view/CommandRouter.h"

#include <memory>

using namespace ChequeFileCommands;

namespace {


// Null while the commands are not registered; both functions below test this, so repeated calls do
// nothing.
std::unique_ptr<CChequeFileCommands>& Registered()
{
    static std::unique_ptr<CChequeFileCommands> commands;
    return commands;
}

} // namespace

int OpenChequeFileBook()
{
    if (CommandRights::RefuseCurrentUser(ID_CHEQUE_FILE_BOOK))
        return IDCANCEL;
    CChequeManageDlg dialog;
    const int result = dialog.DoModal();
    // The flag is read from the dialog object after its window has closed, and the step is skipped
    // when there is no cheque view.
    if (dialog.m_bPrepareNextCheque) {
        if (CChequeView* view = GetChequeView())
            PrintSequence::PrepareNextCheque(*view);
    }
    return result;
}

int OpenChequeFileQuery()
{
    if (CommandRights::RefuseCurrentUser(ID_CHEQUE_FILE_QUERY))
        return IDCANCEL;
    CChequeFileQueryDlg dialog;
    return dialog.DoModal();
}

// True means the id was handled, even when the user was refused; the dialog's result is dropped.
bool CChequeFileCommands::OnCommand(int id)
{
    switch (id) {
    case ID_CHEQUE_FILE_BOOK:
        OpenChequeFileBook();
        return true;
    case ID_CHEQUE_FILE_QUERY:
        OpenChequeFileQuery();
        return true;
    default:
        return false;
    }
}

bool CChequeFileCommands::QueryCommand(int id, CommandState& state) const
{
    switch (id) {
    case ID_CHEQUE_FILE_BOOK:
    case ID_CHEQUE_FILE_QUERY:
        // The rights are asked when the command runs, with their messages.
        state = CommandState{true, false};
        return true;
    default:
        return false;
    }
}

void RegisterChequeFileCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CChequeFileCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterChequeFileCommands()
{
    if (!Registered())
        return;
    // The router was given a bare pointer, so it must let go before the object is destroyed.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
