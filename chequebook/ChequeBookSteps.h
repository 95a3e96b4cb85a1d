#pragma once
// What a printed cheque does to the cheque book, and the number of the bill
// that follows it. RegisterChequeBookSteps hands these to the print sequence
// and the bill query's void; the functions are open for the tests.

#include <QString>

class CChequeView;
class CDesignObject;

namespace ChequeBookSteps {

// Marks the book's row of the printed (printed 1) or pre-issued (0) cheque
// with the bill's values. Only a cheque template touches the book. A printed
// cheque whose row was marked then goes to the journal when bookkeeping is on.
void UpdateChequeBookAfterPrint(CChequeView& view, const QString& chequeNo, int printed, int recordId);
// Puts the next cheque number, its account, bank and password into the bill.
void PrepareNextCheque(CChequeView& view);
// The drop-down of the bill's "支票号码": the unused cheques of this template,
// of the paying account when the bill names a known one, in book order.
void FillChequeNumberList(CChequeView& view);
// The bank account number of the account a cheque belongs to; the cheque of
// this template first, else the first cheque of that number. Empty when none.
QString GetChequeBankAccount(const QString& chequeNo, const QString& templ = QString());
// A bill that is no cheque: every edit box numbered on print gets the number
// after its last recorded value.
void AdvanceAutoNumbers(CChequeView& view);
// The value of part in the bill's last record row; empty when there is none.
QString GetLastRecordedValue(CChequeView& view, const CDesignObject& part);
// The number after last: the book's next unused cheque of a cheque template,
// else last counted up. Empty stays empty.
QString NextNumber(CChequeView& view, const QString& last);

void RegisterChequeBookSteps();
void UnregisterChequeBookSteps();

} // namespace ChequeBookSteps
