#pragma once
// The bill view's journal commands: "日记账" (150), "结账" (154), "余额调节表"
// (153), "报表" (33035) and "银行对账" (33041), each running its window modally,
// enabled for a user who keeps the books (the view's journal level above 0).
// The application registers it at start-up.

#include "view/IMainFrameBars.h"

class CJournalCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Runs the journal window modally; its result (IDCANCEL without a bill view).
int OpenJournal();
// Runs the month-end closing modally; its result (IDCANCEL without a bill view).
int OpenMonthClose();
// Runs the balance reconciliation statement (153) modally with no account chosen.
int OpenBalanceAdjust();
// "报表" (33035): runs the reports modally; its result (IDCANCEL without a bill view).
int OpenReports();
// Runs the bank reconciliation ("银行对账", 33041) modally; IDCANCEL without a bill view.
int OpenBankCheck();

void RegisterJournalCommands();
void UnregisterJournalCommands();
