/*
 * Draws the bank reconciliation on a grid sheet and prepares its printable copy. Layout must come
 * first: it sets the row count, labels, formats and formulas that Fill relies on. Fill then writes
 * both sides, adds item rows where ten are not enough, and renews the formulas and borders. The
 * total row is not stored anywhere but derived from the sheet's current row count, so formulas and
 * insertions follow the sheet as it grows. BuildCopy reads the finished main grid and rebuilds the
 * hidden one around it.
 */
#include "journal/BalanceStatementGrid.h"

#include "controls/CGridlet2000.h"
#include "journal/BalanceStatementModel.h"
#include "platform/Geometry.h"
#include "platform/OleDate.h"

#include <QDateTime>

namespace BalanceStatementGrid {

namespace {

constexpr int kSheet = 0;
constexpr int kAlignLeft = 33;
constexpr int kAlignRight = 34;
constexpr int kAlignCentre = 36;
constexpr int kWideCol = 100;
constexpr int kNarrowCol = 85;
constexpr int kLastLaidOutItemRow = 17;

double DateNumber(const QDate& date) { return ToOleDate(QDateTime(date, QTime(0, 0))); }

// Column 1 is A, so Cell(3, 8) gives "C8", the form the formulas use.
QString Cell(int col, int row) { return QStringLiteral("%1%2").arg(QChar(u'A' + col - 1)).arg(row); }

void Text(CGridlet2000& grid, int col, int row, const QString& text)
{
    grid.SetCellText(col, row, kSheet, text);
    grid.SetCellAlign(col, row, kSheet, kAlignCentre);
}

void Money(CGridlet2000& grid, int col, int row, int style)
{
    grid.SetCellNumType(col, row, kSheet, Grid::kTypeMoney);
    grid.SetCellMoneyDigits(col, row, kSheet, Grid::kDefaultMoneyDigits);
    grid.SetCellMoneyStyle(col, row, kSheet, style);
    grid.SetCellAlign(col, row, kSheet, kAlignRight);
    grid.SetCellMoneyOption(col, row, kSheet, -1);
}

void DateCell(CGridlet2000& grid, int col, int row)
{
    grid.SetCellNumType(col, row, kSheet, Grid::kTypeDate);
    grid.SetCellDateStyle(col, row, kSheet, Grid::kDateLong);
}

// An item row's looks: dates, the summary the user may edit before
// printing, the money columns; the rest read-only.
void ItemRow(CGridlet2000& grid, int row)
{
    // Only B and F, the summary columns, accept typing; amounts and dates stay as the statement
    // gave them.
    for (int col = kColA; col <= kColH; ++col)
        grid.SetCellInputMode(col, row, kSheet, col == kColB || col == kColF ? Grid::kInputEditable : Grid::kInputReadOnly);
    DateCell(grid, kColA, row);
    DateCell(grid, kColE, row);
    for (int col : {kColC, kColD, kColG, kColH})
        Money(grid, col, row, Grid::kMoneyGrouped);
}

// The sums and the adjusted balances, from the row of "合计" as it stands.
void WriteFormulas(CGridlet2000& grid)
{
    // With the 19 laid-out rows the total is row 18 and column C gets SUM(C8:C17). After two
    // insertions the total is row 20 and the sum becomes SUM(C8:C19).
    const int total = TotalRow(grid);
    for (int col : {kColC, kColD, kColG, kColH})
        grid.SetCellFormula(col, total, kSheet,
                            QStringLiteral("SUM(%1:%2)").arg(Cell(col, kFirstItemRow), Cell(col, total - 1)));
    // Each side's head takes its figures from its own totals: C3 shows C18, C4 shows D18, and C5
    // is C2+C18-D18. A balance of 10,000.00 with open debits of 500.00 and credits of 200.00 is
    // thus adjusted to 10,300.00.
    for (int col : {kColC, kColG}) {
        const QString debit = Cell(col, total);
        const QString credit = Cell(col + 1, total);
        grid.SetCellFormula(col, kRowAdd, kSheet, debit);
        grid.SetCellFormula(col, kRowSubtract, kSheet, credit);
        grid.SetCellFormula(col, kRowAdjusted, kSheet,
                            QStringLiteral("%1+%2-%3").arg(Cell(col, kRowBalance), debit, credit));
    }
}

// Fills four neighbouring cells from dateCol on: A to D for the left side, E to H for the right.
// An invalid date or an amount without a value leaves its cell untouched, whereas an amount of 0
// is written as a number.
void WriteItem(CGridlet2000& grid, int dateCol, int row, const StatementItem& item)
{
    if (item.date.isValid())
        grid.SetCellNumber(dateCol, row, kSheet, DateNumber(item.date));
    grid.SetCellText(dateCol + 1, row, kSheet, item.summary);
    if (item.debit)
        grid.SetCellNumber(dateCol + 2, row, kSheet, ToYuan(*item.debit));
    if (item.credit)
        grid.SetCellNumber(dateCol + 3, row, kSheet, ToYuan(*item.credit));
}

// The grid row of the n-th item (from 0); a row is inserted before "合计"
// when the item would land on it.
int ItemRowFor(CGridlet2000& grid, size_t n)
{
    const int row = kFirstItemRow + int(n);
    // The last usable item row is the one above the total, GetRows - 2, which is 17 after Layout.
    // The eleventh item (n = 10) asks for row 18, so a row is inserted there and the total moves
    // to 19. Both sides share the rows: if the left side has grown the sheet to twelve item rows,
    // the right side inserts only from its thirteenth item. This works because n rises by one per
    // call; a jump would need more than one row.
    if (row > grid.GetRows(kSheet) - 2) {
        grid.InsertRows(row, 1, kSheet);
        // An inserted row gets the same formats and input modes as the laid-out item rows.
        ItemRow(grid, row);
    }
    return row;
}

// The frame runs to the current last row, so it has to be drawn again after rows were inserted.
// Row 0 stays outside it.
void Borders(CGridlet2000& grid)
{
    grid.SetRangeBorder(kColA, 1, kColH, grid.GetRows(kSheet) - 1, Grid::kBorderAll, 2,
                        grid.FindColorIndex(RGB(0, 0, 0), 1));
}

} // namespace

// The total is by definition the last row; anything appended below it would break the sums and the
// insertion test.
int TotalRow(const CGridlet2000& grid) { return grid.GetRows(kSheet) - 1; }

void Layout(CGridlet2000& grid)
{
    grid.SetCurrentSheet(kSheet);
    // Shrinking to a single row and column drops the old cells, merges and inserted rows before
    // the sheet is sized again.
    grid.SetRows(1, kSheet);  // nothing of an earlier account stays
    grid.SetCols(1, kSheet);
    grid.SetOption288(32);
    grid.SetCols(kCols, kSheet);
    grid.SetRows(kLaidOutRows, kSheet);
    grid.SetSheetFlag232(0, kSheet);
    grid.SetSheetFlag234(0, kSheet);
    grid.SetSheetFlag236(0, kSheet);
    grid.SetSheetFlag240(0, kSheet);
    grid.SetColorProp9(RGB(255, 255, 255));
    grid.SetColorProp10(RGB(255, 255, 255));
    grid.SetFlagProp31(false);
    grid.SetPrintMargins(250, 100, 250, 100);
    grid.SetOption253(5, 0);
    for (int col = kColA; col <= kColH; ++col)
        grid.SetColWidth(Grid::kUnitPixels, col == kColA || col == kColE ? kWideCol : kNarrowCol, col, kSheet);

    static const char* const kLeft[] = {"截至日期", "银行账面存款余额", "加：银行未收账款", "减：银行未付账款", "调整后余额"};
    static const char* const kRight[] = {"截至日期", "企业账面存款余额", "加：企业未收账款", "减：企业未付账款", "调整后余额"};
    // Each head row is four merged pairs: label in A:B, value in C:D, label in E:F, value in G:H.
    // Values are therefore addressed by C and G, the first cell of their pair. The label arrays
    // count from 0 while the rows count from 1, hence row - 1.
    for (int row = kRowDate; row <= kRowAdjusted; ++row) {
        grid.MergeCells(kColA, row, kColB, row);
        grid.MergeCells(kColC, row, kColD, row);
        grid.MergeCells(kColE, row, kColF, row);
        grid.MergeCells(kColG, row, kColH, row);
        Text(grid, kColA, row, QString::fromUtf8(kLeft[row - 1]));
        Text(grid, kColE, row, QString::fromUtf8(kRight[row - 1]));
    }
    // Row 1 holds a date, rows 2 to 5 hold amounts.
    for (int col : {kColC, kColG}) {
        DateCell(grid, col, kRowDate);
        grid.SetCellAlign(col, kRowDate, kSheet, kAlignCentre);
        for (int row = kRowBalance; row <= kRowAdjusted; ++row)
            Money(grid, col, row, Grid::kMoneyGroupedWithSign);
    }
    grid.MergeCells(kColA, 6, kColD, 6);
    grid.MergeCells(kColE, 6, kColH, 6);
    Text(grid, kColA, 6, QStringLiteral("补企业已列的银行未达款项"));
    Text(grid, kColE, 6, QStringLiteral("补银行已列的企业未达款项"));
    static const char* const kHeads[] = {"日期", "摘要", "借方", "贷方"};
    for (int i = 0; i < 4; ++i) {
        Text(grid, kColA + i, 7, QString::fromUtf8(kHeads[i]));
        Text(grid, kColE + i, 7, QString::fromUtf8(kHeads[i]));
    }
    for (int row = kFirstItemRow; row <= kLastLaidOutItemRow; ++row)
        ItemRow(grid, row);
    grid.MergeCells(kColA, kLaidOutTotalRow, kColB, kLaidOutTotalRow);
    grid.MergeCells(kColE, kLaidOutTotalRow, kColF, kLaidOutTotalRow);
    Text(grid, kColA, kLaidOutTotalRow, QStringLiteral("合计"));
    Text(grid, kColE, kLaidOutTotalRow, QStringLiteral("合计"));
    for (int col : {kColC, kColD, kColG, kColH})
        Money(grid, col, kLaidOutTotalRow, Grid::kMoneyGrouped);
    // Locks the head and the total row. The item rows are left out because ItemRow has already
    // made their summaries editable, and a blanket pass would undo that.
    for (int row = 1; row < kLaidOutRows; ++row)
        for (int col = kColA; col <= kColH; ++col)
            if (row < kFirstItemRow || row > kLastLaidOutItemRow)
                grid.SetCellInputMode(col, row, kSheet, Grid::kInputReadOnly);
    // Needs the final row count, since the formulas locate the total through it.
    WriteFormulas(grid);
    Borders(grid);
    grid.SetFlagProp16(true);
}

// Expects a grid fresh from Layout: cells beyond the new items are not cleared, so refilling a
// used grid would leave older items in the sums.
void Fill(CGridlet2000& grid, const BalanceStatement& statement)
{
    grid.SetCellNumber(kColC, kRowDate, kSheet, DateNumber(statement.asOf));
    grid.SetCellNumber(kColC, kRowBalance, kSheet, ToYuan(statement.bankBalance));
    // The journal's open rows stand under the bank balance, because they are what the bank has not
    // booked yet; the bank's open rows likewise correct the journal balance on the right.
    for (size_t n = 0; n < statement.journalItems.size(); ++n)
        WriteItem(grid, kColA, ItemRowFor(grid, n), statement.journalItems[n]);
    grid.SetCellNumber(kColG, kRowBalance, kSheet, ToYuan(statement.journalBalance));
    grid.SetCellNumber(kColG, kRowDate, kSheet, DateNumber(statement.asOf));
    for (size_t n = 0; n < statement.bankItems.size(); ++n)
        WriteItem(grid, kColE, ItemRowFor(grid, n), statement.bankItems[n]);
    // Rows inserted before "合计" lie outside the sums the layout set: the
    // sums are written again over every item row.
    WriteFormulas(grid);
    Borders(grid);
    grid.InvokeSheetOp120(kSheet);
    grid.SetFlagProp16(true);
}

// The copy has four heading lines above the statement and a maker line below it. For 19 source
// rows the hidden grid gets 25: headings on rows 1 to 4, the statement's rows 0 to 18 on rows 5 to
// 23, the maker line on row 24.
void BuildCopy(CGridlet2000& main, CGridlet2000& hidden, const StatementPrintLines& lines, const QString& head)
{
    hidden.SetCurrentSheet(0);
    hidden.SetColorProp9(RGB(255, 255, 255));
    hidden.SetOption288(32);
    hidden.SetRows(1, 0);  // nothing of an earlier copy stays
    hidden.SetCols(1, 0);
    hidden.SetCols(kCols, 0);
    const int rows = main.GetRows(kSheet);
    // Taken before the pastes below, which put this range into the hidden grid. It begins at row
    // 0, so the label row comes along and kCopyFirstRow refers to that row.
    main.CopyRange(kColA, 0, kColH, rows - 1);
    hidden.SetRows(rows + 6, 0);
    // Widths are carried over column by column from the main grid as it stands, not from the
    // layout constants.
    for (int col = kColA; col <= kColH; ++col)
        hidden.SetColWidth(Grid::kUnitPixels, main.GetColWidth(Grid::kUnitPixels, col, kSheet), col, 0);

    // Writes into column A; merged stretches the line over A to H, so that centring and right
    // alignment refer to the full width.
    const auto line = [&hidden](int row, const QString& text, int align, bool merged) {
        if (merged)
            hidden.MergeCells(kColA, row, kColH, row);
        hidden.SetCellTextAlt(kColA, row, 0, text);
        hidden.SetCellAlign(kColA, row, 0, align);
    };
    line(1, lines.title, kAlignCentre, true);
    hidden.SetCellFont(kColA, 1, 0, hidden.FindFontIndex(QStringLiteral("黑体"), 1));
    hidden.SetCellFontSize(kColA, 1, 0, 14);
    line(2, lines.date, kAlignCentre, true);
    line(3, lines.account, kAlignLeft, true);
    line(4, lines.currency, kAlignLeft, false);
    line(rows + 5, lines.maker, kAlignRight, true);
    // Contents and formats are pasted in two passes at the same anchor, so both must use the same
    // row and column.
    hidden.PasteRange(kColA, kCopyFirstRow, Grid::kPasteContents, 1, 0);
    hidden.PasteRange(kColA, kCopyFirstRow, Grid::kPasteFormats, 1, 0);

    hidden.SetPrintHeaderFooter(lines.title, head, QStringLiteral("第&P页 共&S页"));
    hidden.SetPrintMargins(100, 100, 200, 100);
    hidden.SetPrintFlag145(1, 0);
    hidden.SetPrintFlag152(0, 0);
}

} // namespace BalanceStatementGrid
