#pragma once
// The bill view's commands on its two grids. On the record grid (mode 3):
// void and un-void records, delete records, the "汇总" sum row and the query
// that adds a result sheet. On the batch grid (mode 2): insert, delete and
// fill rows, the column order, the import of a database file. The exports to
// a text, Excel, gdl or database file act on the grid of the mode. Also the
// grids' own events: a double click on a batch row label fills the bill with
// that row, a right click opens the batch grid's menu, and a result sheet of
// the record grid can be deleted from its tab menu. The application
// registers them at start-up.

#include "platform/Geometry.h"
#include "core/SystemForms.h"
#include "view/IMainFrameBars.h"

#include <QString>

class CChequeView;
class CGridlet2000;
class QMenu;

class CGridViewCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// The font style of a voided record's entries (its background: kVoidBillColor).
inline constexpr int kVoidFontStyle = 4;
// The label of the sum row.
inline const QString kSumRowLabel = QStringLiteral("汇总");
// The item the record grid's tab menu gets on a result sheet.
inline constexpr int kDeleteQuerySheetItem = 1001;

void OnVoidRecord(CChequeView& view);
void OnUnvoidRecord(CChequeView& view);
// Rows whose label carries a record's ID are deleted from the bill's record
// table first, all in one transaction; the rows leave the grid only when it
// succeeded.
void OnDeleteRecord(CChequeView& view);
// Toggles the sum row of the record grid's shown sheet.
void OnSumRecords(CChequeView& view);
void OnQueryRecords(CChequeView& view);
// A query's result grid (sheet 0, row 0 empty, the matches from row 1) as a
// new sheet of the record grid named after the query; the name gets "'"
// appended until no other sheet bears it.
void AddQueryResultSheet(CGridlet2000& recordGrid, CGridlet2000& resultGrid, const QString& queryName);

// The grid the exports act on: the batch grid in mode 2, the record grid in
// mode 3, else none.
CGridlet2000* ExportGrid(const CChequeView& view);
void OnExportText(CChequeView& view);
void OnExportExcel(CChequeView& view);
// The grid keeps its own document: the export writes a copy.
void OnExportGdl(CChequeView& view);
void OnExportDatabase(CChequeView& view);

void OnInsertRows(CChequeView& view);
void OnDeleteRows(CChequeView& view);
void OnFillRange(CChequeView& view, int id);
void OnImportDatabaseFile(CChequeView& view);
void OnColumnOrder(CChequeView& view, CGridlet2000* grid);

// The grids' events.
bool OnBatchGridFillBill(CChequeView& view, int a, int b);
bool OnBatchGridMenu(CChequeView& view, int a, int b, int c);
bool OnRecordGridMenuInit(CChequeView& view, int a, int b, int c);
bool OnRecordGridMenuCommand(CChequeView& view, int a, int b, int c);
// The batch grid's context menu "批量套打右键菜单" as a menu description:
// each action's data is its command, its state the command's now.
void BuildBatchGridMenu(CChequeView& view, QMenu& menu);

// Adds the commands to the main window's router and the event handlers to
// every new pair of grids (once); the removal takes them out again.
void RegisterGridViewCommands();
void UnregisterGridViewCommands();
