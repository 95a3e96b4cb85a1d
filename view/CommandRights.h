#pragma once
// Which right each command of the main window asks, decided without a window.
// Two kinds: the administrator's commands are disabled for a user without
// their right; the others stay enabled and, when chosen by such a user, only
// say why they cannot run. The handlers ask here before they open anything.

#include <QString>

#include <optional>

namespace CommandRights {

struct Refusal {
    QString text;
    QString caption;   // empty: the program's own caption
    unsigned flags = 0; // the message box's icon (0: a plain box with OK)
};

// The right the command needs to be enabled at all; 0 when it needs none.
int EnablingRight(int commandId);
// True when a holder of rights may choose the command.
bool Enabled(int commandId, int rights);
// What a holder of rights is told when he chooses the command; nothing when
// he may run it.
std::optional<Refusal> Refused(int commandId, int rights);
// For the logged-in user: shows the refusal, if any, and answers whether the
// command was refused (then it must do nothing more).
bool RefuseCurrentUser(int commandId);

} // namespace CommandRights
