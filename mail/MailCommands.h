#pragma once
// The main window's command of this subsystem: "在线调查(I)..." (33190) runs
// the survey dialog, without a parent window.

#include "view/IMainFrameBars.h"

class CMailCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Adds the command to the main window's router (once); the removal takes it out again.
void RegisterMailCommands();
void UnregisterMailCommands();
