#pragma once
// What a filled bill must pass before it prints, in every kind of print: a
// date part prints only a valid date, an amount box only an amount its digit
// columns can hold, and a negative amount only after the user agreed. The
// texts are given back; the printer shows them.

#include <QString>

#include <optional>

class CChequeView;
class CFormDoc;
class CGridlet2000;

// The refusal of a date part whose input makes no date.
QString InvalidDateRefusal(const QString& partName);

// Each date part that prints or is recorded takes what its boxes read as its
// date (the boxes rewritten in the part's numerals), and the parts computed
// from it follow, so that the paper, the record and the stub agree; boxes left
// empty make the date blank. The refusal naming the first part whose boxes
// make no date.
std::optional<QString> TakeTypedDates(CChequeView& view);

// The refusal naming the first printed amount box whose amount is no number,
// has more whole digits than its highest column holds, or has digits below its
// lowest column.
std::optional<QString> AmountRefusal(const CFormDoc& form);

// A printed amount box, or a printed numeric field writing an amount in
// words, holds an amount below zero.
bool HasNegativeAmount(const CFormDoc& form);

// The checks with their messages on the bill as it is now filled: a refusal
// (fillRefusal, the row fill's own, first) is shown and stops the print, a
// negative amount is asked about. rowCaption names the batch row the bill was
// filled from; empty for the bill itself.
bool PassesBillChecks(CChequeView& view, const QString& rowCaption, const QString& fillRefusal = QString());
// Every row of first..last of the batch grid (or of a batch window's grid)
// that would print passes the checks; the bill is filled from each in turn.
bool BatchRowsPassChecks(CChequeView& view, int first, int last, bool notifyAlways);
bool GridRowsPassChecks(CChequeView& view, const CGridlet2000& grid, unsigned first, unsigned last);
