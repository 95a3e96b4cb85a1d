#pragma once
// The row a printed or recorded bill leaves in its template's record table.

class CChequeView;

// Stores the values of the open bill's recorded parts as a new row of its
// record table, with 已打印 '是' and the print date, creating the template's
// tables first when it has none ("无法为票据%s建立数据表" when that fails).
// Returns the new row's own ID, or -1 when nothing was written: no recorded
// part with a value, a number field whose text is not a decimal number, or a
// database failure (shown by the database object).
int InsertPrintRecord(CChequeView& view);

// Marks an existing row of the open bill's record table printed (已打印 '是',
// 打印日期 now), creating the template's tables first when it has none. A row
// ID of 0 or less matches no row and changes nothing. False when nothing was
// marked (the failure is shown).
bool UpdateCheque2DB(CChequeView& view, int recordId);
