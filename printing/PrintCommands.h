#pragma once
// The print commands of the main window, handled for the one bill view:
// "打印..." (33176) in fill, batch and record mode, "套打" (32858) and the
// standard "打印" (57607). The application registers them at start-up.

#include "view/IMainFrameBars.h"

class CPrintCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Adds the print commands to the main window's router (once); the removal
// takes them out again.
void RegisterPrintCommands();
void UnregisterPrintCommands();
