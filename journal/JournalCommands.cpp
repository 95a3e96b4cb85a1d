/*
 * Maps five command ids of the bill view to modal journal windows and decides when those commands
 * are enabled. One command target is created on registration, handed to the router by raw pointer
 * and owned here until it is unregistered. Each Open function looks for a bill view before it
 * builds its dialog, so a call without one shows nothing.
 */
#include "journal/JournalCommands.h"

#include "journal/CBalanceAdjustDlg.h"
#include "journal/CBankCheckDlg.h"
#include "journal/CBoaCloseDlg.h"
#include "journal/CBoaDlg.h"
#include "journal/CBoaReportDlg.h"
#include "platform/Messages.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

// A function-local static, built on first use; an empty pointer means that nothing is registered.
std::unique_ptr<CJournalCommands>& Registered()
{
    static std::unique_ptr<CJournalCommands> commands;
    return commands;
}

} // namespace

int OpenJournal()
{
    if (!GetChequeView())
        return IDCANCEL;
    // Built without a parent window; nothing is read back.
    CBoaDlg dialog;
    return dialog.DoModal();
}

int OpenMonthClose()
{
    if (!GetChequeView())
        return IDCANCEL;
    CBoaCloseDlg dialog;
    return dialog.DoModal();
}

int OpenBalanceAdjust()
{
    if (!GetChequeView())
        return IDCANCEL;
    // No account: the user picks one.
    CBalanceAdjustDlg dialog;
    return dialog.DoModal();
}

int OpenReports()
{
    if (!GetChequeView())
        return IDCANCEL;
    CBoaReportDlg dialog;
    return dialog.DoModal();
}

int OpenBankCheck()
{
    if (!GetChequeView())
        return IDCANCEL;
    CBankCheckDlg dialog;
    return dialog.DoModal();
}

// The dialog's result is dropped: true says that the id belongs here, even when the window was
// cancelled or did not open.
bool CJournalCommands::OnCommand(int id)
{
    switch (id) {
    case Cmd::ID_JOURNAL: OpenJournal(); return true;
    case Cmd::ID_CLOSE_PERIOD: OpenMonthClose(); return true;
    case Cmd::ID_BALANCE_SHEET: OpenBalanceAdjust(); return true;
    case Cmd::ID_REPORTS: OpenReports(); return true;
    case Cmd::ID_BANK_RECONCILE: OpenBankCheck(); return true;
    default: return false;
    }
}

bool CJournalCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_JOURNAL && id != Cmd::ID_CLOSE_PERIOD && id != Cmd::ID_BALANCE_SHEET && id != Cmd::ID_REPORTS &&
        id != Cmd::ID_BANK_RECONCILE)
        return false;
    const CChequeView* view = GetChequeView();
    // Without a view the answer is still true, with the command disabled; false is kept for ids
    // that are not handled here.
    state = CommandState{view != nullptr && view->m_nJournalLevel > 0, false};
    return true;
}

void RegisterJournalCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CJournalCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterJournalCommands()
{
    if (!Registered())
        return;
    // The router was given a raw pointer, so the target is taken out of it before reset() destroys
    // the object.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
