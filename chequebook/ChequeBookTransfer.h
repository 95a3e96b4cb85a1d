#pragma once
// Cheques into and out of the register: the rows an Excel or database import
// dialog wrote into the register's grid, the documents of the older
// file-based cheque books, and the grid written out as a grid document, a
// text file or an Excel workbook. The payment password never leaves: exports
// drop its column.

#include "records/ImportTarget.h"

#include <QString>

class CChequeBookModel;
class CGridlet2000;

namespace ChequeBookTransfer {

inline const QString kImported = QStringLiteral("数据导入成功");
inline const QString kImportFailed = QStringLiteral("数据导入失败");

// Stores the rows an import dialog filled: new cheques of the model's account
// (state "未用" unless an Excel sheet gave a state word, fromExcel) or, for an
// overwrite, over the cheques the rows already are. The number of rows stored.
int StoreImportedRows(CChequeBookModel& model, const ImportOutcome& outcome, bool fromExcel);

enum class OldBookResult { Done, Refused, Failed, NoDatabase };
// Imports an older cheque-book document as cheques of the account, all rows
// or none; tells the user the outcome.
OldBookResult ImportOldChequeBook(const QString& path, int accountId);

enum class ExportKind { Gdl, Text, Excel };
// A copy of the grid without the payment-password column (passwordColumn,
// 0 none) in a hidden grid; the caller exports from it.
void CopyWithoutPassword(const CGridlet2000& source, int passwordColumn, CGridlet2000& copy);
// Writes the grid without its password column to path; false (and the reason
// shown) when the file could not be written.
bool ExportGrid(const CGridlet2000& grid, int passwordColumn, ExportKind kind, const QString& path);

} // namespace ChequeBookTransfer
