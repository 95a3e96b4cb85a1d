#pragma once
// The bank statement import without its windows: which files it takes, the
// rows kept after skipping the head and the tail, the column names of the
// first kept row, the mapping of columns to the statement's fields, the
// rows read from the cells (dates and amounts in whole fen) and the one
// transaction that writes them. Every step returns the message to show
// when it refuses; nothing is written before the whole statement was read.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CAdoDatabase;
class GridModel;

// One cell as a reader left it: a text, or a number from a workbook.
struct StatementCell {
    QString text;
    bool isNumber = false;
    double number = 0;
};

// Cells of a statement, row by row; every row has cols cells. names are the
// column names (empty when the rows have none).
struct StatementTable {
    int cols = 0;
    QStringList names;
    std::vector<std::vector<StatementCell>> rows;
};

// A message the import shows: its text, caption and ShowMessage flags.
struct StatementMessage {
    QString text;
    QString caption;
    unsigned flags = 0;
};

// One statement row ready to write.
struct StatementRow {
    QDate date;
    Fen money = 0;        // debit minus credit
    int moneyDirect = 0;  // 0 debit present, 1 otherwise
    QString chequeId;
    QString summary;
};

namespace StatementImport {

// The fields a column can be mapped to, in the order of the drop-down list.
enum Target : int { kNotImported = 0, kDate = 1, kChequeId = 2, kDebit = 3, kCredit = 4, kSummary = 5 };
inline constexpr int kTargetCount = 6;
// "不导入", "日期", "结算号", "借方金额", "贷方金额", "摘要".
QString TargetCaption(int target);
QStringList TargetCaptions();
bool IsRequired(int target);

// The kind of file a path names, by its extension in any case.
enum class FileKind { Text, Excel };
std::optional<FileKind> KindOf(const QString& path);
// "未知格式", shown for any other extension.
extern const QString kUnknownFormat;
// The open dialog's filter.
QString FileFilter();

// The cells of a grid sheet's rows 1 on and columns 1 on, and the texts of
// its row 0 as column names.
StatementTable TableFromGrid(const GridModel& grid, int sheet);
// The table written into a grid sheet from row 1 and column 1 (row 0: the
// names, or empty labels), the grid grown or shrunk to fit.
void TableToGrid(const StatementTable& table, GridModel& grid, int sheet);

// Refused when the rows to skip are not fewer than the data rows.
std::optional<StatementMessage> CheckSkip(int dataRows, int skipTop, int skipBottom);
// The rows kept between the skipped head and tail; with firstRowNames the
// first kept row gives the column names and is no data row. The skip must
// have passed CheckSkip.
StatementTable KeptRows(const StatementTable& source, int skipTop, int skipBottom, bool firstRowNames);

// The file column (1 on) of each target, 0 when none.
struct Mapping {
    int column[kTargetCount] = {};
};
// Reads the target of each column (targetOfColumn[i] for column i+1; an
// unknown index counts as not imported). Refused when a target is chosen
// twice or a required one has none.
std::optional<StatementMessage> CheckMapping(const QList<int>& targetOfColumn, Mapping& mapping);

// An amount cell in fen: blanks, a leading currency sign and thousands
// separators in their places are allowed; empty is 0; nullopt for anything
// that is no amount in whole fen.
std::optional<Fen> ParseAmount(const StatementCell& cell);
// A date cell: yyyy-MM-dd, yyyy/M/d, yyyy.M.d (a time after it is ignored),
// yyyyMMdd, or a workbook's date number; nullopt otherwise.
std::optional<QDate> ParseDate(const StatementCell& cell);

// The rows to write: every row of the table not excluded (excluded[i] for
// row i, missing counts as included), in order. Refused at the first date
// or amount that cannot be read, naming its row and column (1 on).
std::optional<StatementMessage> ReadRows(const StatementTable& table, const Mapping& mapping,
                                         const std::vector<bool>& excluded, QList<StatementRow>& rows);

// Writes the rows as statement rows (book 2) of the account in one
// transaction: all or none. The cheque number and summary columns are
// written only when mapped. The failure text, or nullopt when written.
std::optional<QString> WriteRows(CAdoDatabase& db, int accountId, const QString& user, const Mapping& mapping,
                                 const QList<StatementRow>& rows);

// What finishing the import ended with: the message to show and whether
// the rows were written (the wizard then closes).
struct FinishOutcome {
    bool written = false;
    int count = 0;
    StatementMessage message;
};
// The mapping checked, the rows read and written.
FinishOutcome Finish(CAdoDatabase& db, int accountId, const QString& user, const StatementTable& table,
                     const QList<int>& targetOfColumn, const std::vector<bool>& excluded);

} // namespace StatementImport
