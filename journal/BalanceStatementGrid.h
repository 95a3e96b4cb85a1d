#pragma once
// The balance reconciliation statement on a CGridlet2000 sheet: the layout
// (labels, formats, the formulas of the adjusted balances), the statement's
// values, and the printable copy in the hidden grid. Columns 1 to 8 are A to
// H; rows 1 to 7 the head, 8 on the open items, the last row "合计".

#include <QString>

class CGridlet2000;
struct BalanceStatement;
struct StatementPrintLines;

namespace BalanceStatementGrid {

inline constexpr int kCols = 9;            // the label column and A to H
inline constexpr int kLaidOutRows = 19;    // the label row, rows 1 to 18
inline constexpr int kFirstItemRow = 8;
inline constexpr int kLaidOutTotalRow = 18;
// Columns by letter.
inline constexpr int kColA = 1, kColB = 2, kColC = 3, kColD = 4, kColE = 5, kColF = 6, kColG = 7, kColH = 8;
// Rows of the head.
inline constexpr int kRowDate = 1, kRowBalance = 2, kRowAdd = 3, kRowSubtract = 4, kRowAdjusted = 5;
// The printable copy: the statement's row 0 lands on this row.
inline constexpr int kCopyFirstRow = 5;

// Lays sheet 0 out afresh: 19 rows, the texts, formats and formulas, the
// item rows empty.
void Layout(CGridlet2000& grid);
// Writes the statement into a laid-out grid: the journal's open rows on the
// left, the statement's on the right, rows inserted before "合计" when a
// side has more than ten; the sums then cover every listed row.
void Fill(CGridlet2000& grid, const BalanceStatement& statement);
// The row of "合计".
int TotalRow(const CGridlet2000& grid);

// Copies the statement into the hidden grid and adds the title, the date,
// account, currency and maker lines and the page head (head: the page's
// left text).
void BuildCopy(CGridlet2000& main, CGridlet2000& hidden, const StatementPrintLines& lines, const QString& head);

} // namespace BalanceStatementGrid
