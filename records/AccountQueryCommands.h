#pragma once
// The bill view's "账号查询" (143): the account query window with no account
// chosen. The application registers it at start-up.

#include "view/IMainFrameBars.h"

class CAccountQueryCommands : public ICommandTarget {
public:
    static constexpr int ID_ACCOUNT_QUERY = 143;

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Adds the command to the main window's router (once); the removal takes it out again.
void RegisterAccountQueryCommands();
void UnregisterAccountQueryCommands();
