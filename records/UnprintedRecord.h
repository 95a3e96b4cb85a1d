#pragma once
// The open bill kept as a record row that is not printed yet (已打印 '否',
// no print date): the pre-issue command writes one, and the batch window
// later offers such rows for printing.

class CChequeView;

// Writes every part whose name (an edit box's with "_num" or "_str") stands
// in the template's field map, whatever its record flag: texts as given,
// dates as date and time, numbers only when they are decimal numbers (an
// empty or bad number leaves its column empty). Creates the template's tables
// first when it has none ("无法为票据%s建立数据表" when that fails). Returns the
// new row's own ID, or -1 when nothing was written (no part with a column, no
// 已打印 column, or a database failure, shown by the database object).
int SaveUnprintedRecord(CChequeView& view);
