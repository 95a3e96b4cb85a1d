#pragma once
// The query over the cheque book kept in grid documents, without a window:
// the conditions of "支票查询", the rows of one account's document or of all
// of them, the rows that meet every condition chosen, and the table of the
// result window with its total. The payment password is never read.

#include <QDateTime>
#include <QString>
#include <QStringList>

class CGridlet2000;

namespace ChequeFileQuery {

inline const QString kNothingFound = QStringLiteral("没找到符合条件的记录");
inline const QString kTotalLabel = QStringLiteral("统计");
inline const QString kResultSheet = QStringLiteral("支票查询结果");
// Columns 1 to 11 of the documents: everything but the password.
inline constexpr int kLastColumn = 11;

// A text condition and its operator ("=", "包含", "不包含").
struct TextCondition {
    bool on = false;
    QString op = QStringLiteral("=");
    QString value;
};
struct DateCondition {
    bool on = false;
    QDateTime from;
    QDateTime to;
};

struct Conditions {
    // Chooses the document read; all of them when off or empty.
    bool accountOn = false;
    QString account;
    TextCondition number;
    bool amountOn = false;
    QString amountOp = QStringLiteral("<");
    QString amountValue;
    TextCondition payee;
    TextCondition purpose;
    TextCondition templ;
    // The state compares with "=".
    bool stateOn = false;
    QString state;
    DateCondition useDate;
    DateCondition writeOffDate;
};

bool TextPasses(const QString& op, const QString& text, const QString& value);
// value is read as the C library's atof reads it (empty or not a number: 0).
bool AmountPasses(const QString& op, double amount, const QString& value);
// Whole days: the row's day lies between the earlier and the later date.
bool DatePasses(double day, const QDateTime& a, const QDateTime& b);

// The cheque rows of the documents into grid (headings in row 0, columns 1
// to 11): the account's when it is chosen, else every account's in the order
// given. A document that cannot be read adds its message to problems.
void GatherRows(CGridlet2000& grid, const Conditions& conditions, const QStringList& accounts, QStringList* problems);
bool RowPasses(const CGridlet2000& grid, int row, const Conditions& conditions);
// GatherRows, then only the rows that pass, into result.
void RunQuery(CGridlet2000& result, const Conditions& conditions, const QStringList& accounts, QStringList* problems);

// The result window's table from the rows found: laid out with its headings,
// the rows, and a last row "统计" with the total of the amounts. The total.
double FillResultTable(CGridlet2000& table, const CGridlet2000& found);

} // namespace ChequeFileQuery
