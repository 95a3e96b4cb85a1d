#include "journal/AccountCommands.h"

#include "journal/CAccountManageDlg.h"
#include "journal/CAccountPicker.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

// Only the journal's full right opens the account management.
constexpr int kJournalManager = 2;

class CAccountCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override
    {
        if (id != Cmd::ID_ACCOUNTS)
            return false;
        CChequeView* view = GetChequeView();
        if (view && view->m_nJournalLevel == kJournalManager)
            OpenAccountManagement(view, false);
        return true;
    }
    bool QueryCommand(int id, CommandState& state) const override
    {
        if (id != Cmd::ID_ACCOUNTS)
            return false;
        const CChequeView* view = GetChequeView();
        state = CommandState{view && view->m_nJournalLevel == kJournalManager, false};
        return true;
    }
};

std::unique_ptr<CAccountCommands>& Registered()
{
    static std::unique_ptr<CAccountCommands> commands;
    return commands;
}

} // namespace

void RegisterAccountCommands()
{
    RegisterAccountPicker();
    if (Registered())
        return;
    Registered() = std::make_unique<CAccountCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterAccountCommands()
{
    UnregisterAccountPicker();
    if (!Registered())
        return;
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
