#pragma once
// The steps other subsystems add around the print of a bill. The print
// routines call them at fixed places: the payment password before a bill
// prints, and after it the record row (A1), the cheque book (A2), the journal
// (A3), the next cheque (A4) and the customer data (A5), in that order. A step
// nobody registered is skipped; registering again replaces the step.

#include <QString>

#include <functional>

class CChequeView;

namespace PrintSequence {

// Before printing: non-zero stops the print (the device said no, or the user
// cancelled). Runs once per print.
using PaymentPasswordStep = std::function<int(CChequeView& view)>;
// A1: stores the printed bill as a row of its record table; the new row's ID,
// or -1 when none was written.
using RecordRowStep = std::function<int(CChequeView& view)>;
// A batch row printed: marks its existing record row printed, with the time.
using MarkPrintedStep = std::function<void(CChequeView& view, int recordId)>;
// A2: the printed cheque's number, the printed flag (1) and the record row's ID.
using ChequeBookStep = std::function<void(CChequeView& view, const QString& chequeNo, int printed, int recordId)>;
// A3: posts a printed bill that is not a cheque to the journal.
using JournalStep = std::function<void(CChequeView& view, const QString& text, int recordId)>;
// After A2, for a printed cheque when bookkeeping is on: posts it to the
// journal of its account (accountId -1: look it up by the cheque number).
using ChequeJournalStep = std::function<void(CChequeView& view, const QString& chequeNo, int recordId, int accountId)>;
// A4 and A5.
using ViewStep = std::function<void(CChequeView& view)>;

void SetPaymentPasswordStep(PaymentPasswordStep step);
void SetRecordRowStep(RecordRowStep step);
void SetMarkPrintedStep(MarkPrintedStep step);
void SetChequeBookStep(ChequeBookStep step);
void SetJournalStep(JournalStep step);
void SetChequeJournalStep(ChequeJournalStep step);
void SetNextChequeStep(ViewStep step);
void SetCustomerDataStep(ViewStep step);

// 0 when no step is registered.
int ComputePaymentPassword(CChequeView& view);
// -1 when no step is registered.
int InsertPrintRecord(CChequeView& view);
void UpdateCheque2DB(CChequeView& view, int recordId);
void UpdateChequeBookAfterPrint(CChequeView& view, const QString& chequeNo, int printed, int recordId);
void PostSlipToJournal(CChequeView& view, const QString& text, int recordId);
void PostChequeToJournal(CChequeView& view, const QString& chequeNo, int recordId, int accountId);
void PrepareNextCheque(CChequeView& view);
void WriteBackCustomerData(CChequeView& view);

// Removes every registered step (tests).
void Clear();

} // namespace PrintSequence
