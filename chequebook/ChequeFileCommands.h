#pragma once
// The bill view's commands of the cheque book kept in grid documents:
// "支票簿" (32918) opens the window "支票管理" for a user with the cheque-book
// right, "支票查询" (32924) its query for a user with the query right. No
// menu, toolbar or key carries them; the router takes them from any caller.

#include "view/IMainFrameBars.h"

namespace ChequeFileCommands {
inline constexpr int ID_CHEQUE_FILE_BOOK = 32918;
inline constexpr int ID_CHEQUE_FILE_QUERY = 32924;
} // namespace ChequeFileCommands

class CChequeFileCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Refused with its message without the right; else the window runs modally
// and, unless it filled the bill with a cheque, the view prepares the next
// cheque. The window's result, IDCANCEL when refused.
int OpenChequeFileBook();
int OpenChequeFileQuery();

void RegisterChequeFileCommands();
void UnregisterChequeFileCommands();
