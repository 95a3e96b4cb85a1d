/*
 * Keeps one optional callback for each step around a print and forwards calls to it. The setters
 * and the calling functions meet in the single Steps object behind Registered(), so a step set
 * anywhere applies to the whole program. There is no locking, and the order of the steps is up to
 * the caller.
 */
#include "printing/PrintSequence.h"

namespace PrintSequence {
namespace {

struct Steps {
    PaymentPasswordStep password;
    RecordRowStep record;
    MarkPrintedStep markPrinted;
    ChequeBookStep chequeBook;
    JournalStep journal;
    ChequeJournalStep chequeJournal;
    ViewStep nextCheque;
    ViewStep customerData;
};

Steps& Registered()
{
    // Created on first use, so a setter may run even while other static objects are still being
    // initialised.
    static Steps steps;
    return steps;
}

} // namespace

void SetPaymentPasswordStep(PaymentPasswordStep step) { Registered().password = std::move(step); }
void SetRecordRowStep(RecordRowStep step) { Registered().record = std::move(step); }
void SetMarkPrintedStep(MarkPrintedStep step) { Registered().markPrinted = std::move(step); }
void SetChequeBookStep(ChequeBookStep step) { Registered().chequeBook = std::move(step); }
void SetJournalStep(JournalStep step) { Registered().journal = std::move(step); }
void SetChequeJournalStep(ChequeJournalStep step) { Registered().chequeJournal = std::move(step); }
void SetNextChequeStep(ViewStep step) { Registered().nextCheque = std::move(step); }
void SetCustomerDataStep(ViewStep step) { Registered().customerData = std::move(step); }

int ComputePaymentPassword(CChequeView& view)
{
    // The step runs through a reference into the shared Steps, so it must not replace itself or
    // call Clear() while running. Without a step, 0 lets the print go on.
    const auto& step = Registered().password;
    return step ? step(view) : 0;
}

int InsertPrintRecord(CChequeView& view)
{
    const auto& step = Registered().record;
    return step ? step(view) : -1;
}

void UpdateCheque2DB(CChequeView& view, int recordId)
{
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (const auto& step = Registered().markPrinted)
        step(view, recordId);
}

void UpdateChequeBookAfterPrint(CChequeView& view, const QString& chequeNo, int printed, int recordId)
{
    if (const auto& step = Registered().chequeBook)
        step(view, chequeNo, printed, recordId);
}

void PostSlipToJournal(CChequeView& view, const QString& text, int recordId)
{
    if (const auto& step = Registered().journal)
        step(view, text, recordId);
}

void PostChequeToJournal(CChequeView& view, const QString& chequeNo, int recordId, int accountId)
{
    if (const auto& step = Registered().chequeJournal)
        step(view, chequeNo, recordId, accountId);
}

void PrepareNextCheque(CChequeView& view)
{
    if (const auto& step = Registered().nextCheque)
        step(view);
}

void WriteBackCustomerData(CChequeView& view)
{
    if (const auto& step = Registered().customerData)
        step(view);
}

// A fresh Steps holds only empty functions, so later calls fall back to 0, -1 or doing nothing.
void Clear() { Registered() = Steps{}; }

} // namespace PrintSequence
