#pragma once
// The bill view's "支票簿(&B)" (32965): the cheque-book window for a user with
// the cheque-book right. When it ends, the view takes the bookkeeping options
// it carried and, unless a cheque was sent to the bill, prepares the next
// cheque. The application registers it at start-up.

#include "view/IMainFrameBars.h"

class CChequeBookCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Refused with its message without the right; else the window's result.
int OpenChequeBook();

void RegisterChequeBookCommands();
void UnregisterChequeBookCommands();
