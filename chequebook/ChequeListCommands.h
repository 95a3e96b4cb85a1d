#pragma once
// The bill view's "支票用途" (32920) and "支票收款单位" (32922): the purpose
// and payee lists, after which the bill's part of that name rebuilds its
// input window so that it offers the lists as they now stand. Neither tests
// a right. The application registers them at start-up; no menu of the
// main window carries them.

#include "view/IMainFrameBars.h"

class CChequeListCommands : public ICommandTarget {
public:
    static constexpr int ID_CHEQUE_PURPOSE = 32920;
    static constexpr int ID_CHEQUE_PAYEE = 32922;

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

void RegisterChequeListCommands();
void UnregisterChequeListCommands();
