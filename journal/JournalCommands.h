#pragma once
// The bill view's "日记账" (150): the journal window, enabled for a user who
// keeps the books (the view's journal level above 0). The application
// registers it at start-up.

#include "view/IMainFrameBars.h"

class CJournalCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// Runs the journal window modally; its result (IDCANCEL without a bill view).
int OpenJournal();

void RegisterJournalCommands();
void UnregisterJournalCommands();
