#pragma once
// One row of the batch grid copied into the bill: the range print and the
// preview both step through the batch rows this way. The grid's row 0 holds
// the headings, each naming the part its column fills.

#include <QString>

class CChequeView;
class CDesignObject;
class CGridlet2000;

// The text a part takes for a number from a grid cell, by the part's kind:
// edit boxes and drop-down lists without trailing zeros, amounts with two
// decimals, bar codes whole, payment passwords truncated, dates the day
// number as "%f". Kinds that take no text give an empty text.
QString BatchNumberText(const CDesignObject& part, double number);

// Copies row `row` of the batch grid's current sheet into the parts its
// headings name (a heading that names no part is skipped). A date part takes
// a number as a day number. Every part whose text changed is announced to the
// view, as typing would, so formulas follow; with notifyAlways every copied
// cell is announced. False when nothing was taken: the sheet has no data
// column, or every copied cell was empty. Such a row is not printed.
// A date part takes a text as a typed date ("2026-12-25", "2026年12月25日");
// a text that is no date leaves the part alone and, with refusal given, puts
// the refusal naming the part there (the first one only).
bool FillBillFromBatchRow(CChequeView& view, int row, bool notifyAlways, QString* refusal = nullptr);

// The row fill of the batch window's prints, on the window's own grid: as
// above, but a number under an edit, amount or spaced edit box is written with
// the field's decimals, under a date it sets the date (its text the day number
// as "%f"), and under any other part it leaves the part alone and counts as
// empty; a text under a date is taken as above. A part whose text changed is
// announced. False when the row has no value for any part.
bool FillBillFromGridRow(CChequeView& view, const CGridlet2000& grid, int row, QString* refusal = nullptr);
