#pragma once
// What a printed cheque does to the cheque book, and the number of the bill
// that follows it. RegisterChequeBookSteps hands these to the print sequence
// and the bill query's void; the functions are open for the tests.

#include <QString>

class CChequeView;
class CDesignObject;

namespace ChequeBookSteps {

// Marks the book's row of the printed (printed 1) or pre-issued (0) cheque
// with the bill's values. Only a cheque template touches the book.
void UpdateChequeBookAfterPrint(CChequeView& view, const QString& chequeNo, int printed, int recordId);
// Puts the next cheque number, its account, bank and password into the bill.
void PrepareNextCheque(CChequeView& view);
// The value of part in the bill's last record row; empty when there is none.
QString GetLastRecordedValue(CChequeView& view, const CDesignObject& part);
// The number after last: the book's next unused cheque of a cheque template,
// else last counted up. Empty stays empty.
QString NextNumber(CChequeView& view, const QString& last);

void RegisterChequeBookSteps();
void UnregisterChequeBookSteps();

} // namespace ChequeBookSteps
