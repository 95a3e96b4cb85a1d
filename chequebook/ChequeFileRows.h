#pragma once
// What the commands of the cheque-book window do to the rows of an account
// document shown in a grid: add a run of cheques, draw, write off, void,
// un-void, edit, delete, and the values a cheque gives a bill when it is
// printed. Guards return the message to show (empty when they pass) and
// change nothing when they refuse. Saving is the caller's.

#include "chequebook/ChequeBook.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class CGridlet2000;
struct CBankAccountInfo;

namespace ChequeFileRows {

// The rows of the grid's selected range; empty when its first row lies
// above the first cheque row.
struct Selection {
    int first = 0;
    int last = -1;
    bool IsEmpty() const { return first < 1 || last < first; }
};
Selection SelectedRows(const CGridlet2000& grid);

// Adds one unused cheque per number of the run after the last row; the count added.
int AddChequeRun(CGridlet2000& grid, const QString& prefix, const QString& start, int count, const QString& templ);

// Empty when every selected row is in the state, else message.
QString CheckState(const CGridlet2000& grid, const Selection& rows, const QString& state, const QString& message);

void Draw(CGridlet2000& grid, const Selection& rows, const ChequeBook::ReceiveAnswers& answers);
void WriteOff(CGridlet2000& grid, const Selection& rows, const ChequeBook::WriteOffAnswers& answers);
void Void(CGridlet2000& grid, const Selection& rows);
void CancelVoid(CGridlet2000& grid, const Selection& rows);

// Every field of one cheque, as the edit dialog shows it. Dates are day
// numbers (0: none).
struct ChequeFields {
    double useDate = 0;
    QString number;
    double amount = 0;
    QString payee;
    QString purpose;
    double writeOffDate = 0;
    QString state;
    QString templ;
    QString receiver;
    QString limit;
    QString remark;
    QString password;
};
ChequeFields ReadRow(const CGridlet2000& grid, int row);
// Writes an edited cheque back. The dates are written only for a cheque
// that was drawn (use date) or written off (both) before the edit.
void WriteRow(CGridlet2000& grid, int row, const QString& stateBefore, const ChequeFields& fields);

// Deletes the rows; the cheque numbers they held.
QStringList DeleteRows(CGridlet2000& grid, const Selection& rows);
// Deletes the rows of the bill view's batch grid whose "支票号码" is one of
// the numbers; the count deleted (0 when the grid has no such column).
int RemoveFromBatchGrid(CGridlet2000& batch, const QStringList& numbers);

// The values a cheque puts into the parts of its template, by part name.
// The payment password is given only when withPassword.
using PartValues = QList<std::pair<QString, QString>>;
PartValues PrintValues(const CGridlet2000& grid, int row, const QString& account, const CBankAccountInfo& info,
                       bool withPassword, const QDateTime& now);

} // namespace ChequeFileRows
