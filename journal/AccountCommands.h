#pragma once
// The accounts at start-up: the account picker becomes the account chooser of
// the windows below the journal, and the bill view's command "账户管理..."
// opens the account management.

void RegisterAccountCommands();
void UnregisterAccountCommands();
