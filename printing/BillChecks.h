#pragma once
// What a filled bill must pass before it prints, in every kind of print: a
// date part prints only a valid date, an amount box only an amount its digit
// columns can hold, and a negative amount only after the user agreed. The
// texts are given back; the printer shows them.

#include <QString>

#include <optional>

class CChequeView;
class CFormDoc;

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
