#pragma once
// The main window's command of the outside link: "挂接设置..." (33186) runs
// the link settings dialog. No right is needed. No menu of the main window
// holds the command (the fill-mode menu drops it); it is routed by its id.

#include "view/IMainFrameBars.h"

class CLinkCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Adds the command to the main window's router (once); the removal takes it out again.
void RegisterLinkCommands();
void UnregisterLinkCommands();
