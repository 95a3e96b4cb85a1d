#pragma once
// "批量套打" (32951) of the bill view: the batch-print window on the open
// bill, unless the user's switch in varnel.dat of the program folder
// ([<user>] BatchPrint=1) bars batch printing. The application registers the
// command at start-up.

#include "view/IMainFrameBars.h"

class CChequeView;

class CBatchPrintCommand : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// True when varnel.dat bars the logged-in user from batch printing.
bool IsBatchPrintBarred();
// The command on a view: the switch, then the window on its bill.
void OnBatchPrint(CChequeView& view);

void RegisterBatchPrintCommand();
void UnregisterBatchPrintCommand();
