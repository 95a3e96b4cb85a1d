#pragma once
// Where a command of the main window goes: the bill view first, then the
// subsystems above the view (printing, records, ...) in the order they
// registered, then the frame's own handlers, then the application's. A command
// nobody handles is disabled.

#include "view/IMainFrameBars.h"

#include <functional>

// The application's commands (the dialogs above the view); the application
// registers its target at start-up, null until then.
void SetApplicationCommands(ICommandTarget* target);
ICommandTarget* ApplicationCommands();

// A subsystem above the view adds its commands at start-up; it stays
// registered until removed (tests remove theirs).
void AddSubsystemCommands(ICommandTarget* target);
void RemoveSubsystemCommands(ICommandTarget* target);

class CCommandRouter {
public:
    // view answers the view's target now (it may change or be null); frame
    // is the frame's own target; the application's is looked up on each use.
    CCommandRouter(std::function<ICommandTarget*()> view, ICommandTarget* frame);

    // Runs the command at the first target that handles it; false when none did.
    bool Route(int id) const;
    // The state of the first target that handles the command; disabled when none does.
    CommandState Query(int id) const;

private:
    template <typename F>
    bool ForEachTarget(F&& f) const;

    std::function<ICommandTarget*()> m_view;
    ICommandTarget* m_pFrame;
};
