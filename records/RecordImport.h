#pragma once
// Bringing records into the record table of a bill: the rows an import
// dialog read into the bill query window's grid, and the takeover of the
// print records that the 3.x version kept in grid documents (.gdl).
// Both require the advanced query right; each import is one transaction,
// so a refused or failed import stores nothing.

#include "records/RecordGrid.h"

#include <QString>

#include <cstdint>
#include <vector>

class CGridlet2000;

// The right that imports and the takeover require.
inline constexpr int kImportRight = 64;

// "对不起,你没有导入数据的权限." (warning) unless the user holds the right.
bool CheckImportRight();

// Writes grid rows firstRow..lastRow into the table: the dialog's columns
// plus the shown status columns; 已打印 becomes "是", 已作废 and 已记账 keep
// "是" or "否" and anything else there becomes "否". In overwrite mode each row
// goes over the record its label names, else it is added as a new record.
// All rows or none: on the first failure everything is undone, the rows
// added get no ID, and the failing row is reported. true when all were written.
bool WriteImportedRows(const QString& table, CGridlet2000& grid, const QueryColumns& columns,
                       std::vector<std::int16_t> gridColumns, int firstRow, int lastRow, bool overwrite);

// What a 3.x takeover did.
enum class TakeOverResult {
    NoRight,
    Cancelled,
    Refused,       // unknown format, unreadable document or a heading without field: nothing stored
    Failed,        // a statement failed: nothing stored
    NoDatabase,
    Done,
};

// "导入3.x打印记录...": the right, a file chooser, then TakeOver3xFile.
TakeOverResult TakeOver3xPrintRecords(const QString& billPath);
// Stores every record of the 3.x document as a record of the bill's template.
TakeOverResult TakeOver3xFile(const QString& billPath, const QString& file);

// Opens a 3.x grid document into grid (a hidden one of its own); refuses any
// other suffix with "未知格式" and an unreadable file with unreadable followed
// by the reader's error. False when refused, the user told.
bool Open3xDocument(CGridlet2000& grid, const QString& file, const QString& unreadable);
