#pragma once
// The bill view's commands that open the bill query window on the open bill:
// "票据查询" (142) and "本地票据查询" (33188, in the menu only where the
// program folder's menu.ini asks for it). Both need the query right. The
// application registers them at start-up.

#include "view/IMainFrameBars.h"

class CBillQueryCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Refused with "对不起,你没有查询票据的权限." without the query right; else the
// window runs modally on the bill open in the view. Its result, IDCANCEL when refused.
int OpenBillQuery();

void RegisterBillQueryCommands();
void UnregisterBillQueryCommands();
