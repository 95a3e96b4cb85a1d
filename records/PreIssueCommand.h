#pragma once
// "预开票" (32784): the filled-in bill is kept as a record row that is not
// printed yet and handed to the separate pre-issue program through dp.ini of
// the program folder. The program (dp, or dp.exe) is started only when it
// lies in the program folder; without it nothing is handed over, but the row,
// the cheque book and the customer data are still written.

#include "view/IMainFrameBars.h"

#include <QString>

class CChequeView;

class CPreIssueCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// The pre-issue program in the program folder ("dp", else "dp.exe"); empty
// when neither is there.
QString PreIssueProgramPath();
// Writes DBFile, ChequeName and ID into [SET] of dp.ini in the program
// folder, leaving its other keys; false when the file could not be written.
bool WritePreIssueFile(const QString& billName, int recordId);
// The command: password step, record row, hand-over, cheque book, customer data.
void OnPreIssue(CChequeView& view);

// Adds the command to the main window's router (once); the removal takes it out again.
void RegisterPreIssueCommands();
void UnregisterPreIssueCommands();
