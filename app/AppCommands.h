#pragma once
// The application's own commands of the main window: the account and user
// dialogs, the options, the network settings, online update, the lessons
// page, the service provider's page and About. Registered with the frame's
// command routing at start-up.

#include "view/IMainFrameBars.h"

#include <functional>

class COnlineUpdateBinding;
class QWidget;

class CAppCommands : public ICommandTarget {
public:
    // isOnline answers whether the machine is connected (the system's
    // answer when empty); parent is the dialogs' owner.
    explicit CAppCommands(COnlineUpdateBinding& update, std::function<QWidget*()> parent = {},
                          std::function<bool()> isOnline = {});

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

private:
    COnlineUpdateBinding& m_update;
    std::function<QWidget*()> m_parent;
    std::function<bool()> m_isOnline;
};
