/*
 * Lays the daily funds report and the cash-flow statement out on a grid sheet and builds a
 * printable copy of the one shown. Each Fill function first calls its Reset function, which cuts
 * the sheet to its head row, then counts the rows, sizes the sheet and writes downwards with a
 * running row number. The count and the writing must agree, so a row added to one needs adding to
 * the other. BuildCopy works from the filled report grid rather than the report data, so the sheet
 * must be filled and current beforehand.
 */
#include "journal/ReportGrids.h"

#include "controls/CGridlet2000.h"
#include "journal/CashFlowStatement.h"
#include "journal/DailyFundsReport.h"

#include <optional>

namespace ReportGrids {

namespace {

constexpr int kAlignRight = 34;
constexpr int kAlignCentre = 36;
constexpr int kBorderAll = 0;
constexpr int kBorderStyle = 2;
constexpr int kReadOnly = 5;
constexpr int kMoneyType = 2;
constexpr int kFontBold = 2;
constexpr int kFontItalic = 4;
constexpr int kFontBoldItalic = 6;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(220, 220, 220);
const COLORREF kBlack = RGB(0, 0, 0);

void Shade(CGridlet2000& grid, int col1, int col2, int row, int sheet, COLORREF colour)
{
    // Cells take a colour index, not a colour, so it is looked up once for the whole range.
    const int index = grid.FindColorIndex(colour, 1);
    for (int col = col1; col <= col2; ++col)
        grid.SetCellBackColor(col, row, sheet, index);
}

// Amounts stay in whole fen until this point and become yuan only for display.
void SetFen(CGridlet2000& grid, int col, int row, int sheet, Fen fen) { grid.SetCellNumber(col, row, sheet, ToYuan(fen)); }

// A subtotal or total row: columns 1 and 2 merged with the text, four amounts, grey.
void SumRow(CGridlet2000& grid, int row, int sheet, const QString& text, Fen yesterday, Fen debit, Fen credit, Fen today)
{
    grid.MergeCells(1, row, 2, row);
    grid.SetCellText(1, row, sheet, text);
    grid.SetCellAlign(1, row, sheet, kAlignCentre);
    SetFen(grid, 3, row, sheet, yesterday);
    SetFen(grid, 4, row, sheet, debit);
    SetFen(grid, 5, row, sheet, credit);
    SetFen(grid, 6, row, sheet, today);
    Shade(grid, 1, 6, row, sheet, kGrey);
}

// Writes to sheet 0, the sheet that BuildCopy fills in the print grid. The text goes into the
// first cell of the merged range.
void MergedLine(CGridlet2000& grid, int row, int lastCol, const QString& text, int align)
{
    grid.MergeCells(1, row, lastCol, row);
    grid.SetCellText(1, row, 0, text);
    grid.SetCellAlign(1, row, 0, align);
}

QString DayText(const QDate& d) { return d.toString(QStringLiteral("yyyy年MM月dd日")); }

} // namespace

void ResetDaily(CGridlet2000& grid, int sheet)
{
    grid.SetCurrentSheet(sheet);
    grid.SetSheetFlag236(0, sheet);
    grid.SetSheetName(sheet, QStringLiteral("资金日报表"));
    grid.SetRows(1, sheet);  // nothing of an earlier fill stays
    // Column 0 counts too, so the six report columns need seven.
    grid.SetCols(7, sheet);
    const char* const heads[] = {"项目", "摘要", "昨日余额", "借方", "贷方", "今日余额"};
    for (int col = 1; col <= 6; ++col) {
        grid.SetCellText(col, 0, sheet, QString::fromUtf8(heads[col - 1]));
        grid.SetColWidth(1, 100, col, sheet);
    }
    grid.SetColorProp9(kWhite);
    grid.SetFlagProp31(false);
}

void FillDaily(CGridlet2000& grid, int sheet, const DailyFundsReport& report)
{
    ResetDaily(grid, sheet);
    // The heads are already in place, so an unconnected report shows an empty table instead of old
    // figures.
    if (report.notConnected)
        return;
    // Each block adds an opening row and a subtotal to its entries. Blocks with 3 and 0 entries
    // give 2 + 5 + 2 = 9 rows, numbered 0 to 8, and r ends at 8 on the total.
    int rows = 2;  // the heads and the total
    for (const DailyFundsBlock& block : report.blocks)
        rows += 2 + int(block.entries.size());
    grid.SetRows(rows, sheet);
    int r = 0;
    for (const DailyFundsBlock& block : report.blocks) {
        // Kept because the block's name cell is merged from here down once the last entry row is
        // known.
        const int first = ++r;
        grid.SetCellText(2, first, sheet, QStringLiteral("昨日余额"));
        SetFen(grid, 3, first, sheet, block.yesterday);
        // The opening balance is also the running balance before the first entry, so it stands in
        // both the yesterday and the today column.
        SetFen(grid, 6, first, sheet, block.yesterday);
        Shade(grid, 1, 6, first, sheet, kWhite);
        for (const DailyFundsEntry& entry : block.entries) {
            ++r;
            grid.SetCellText(2, r, sheet, entry.summary);
            SetFen(grid, 4, r, sheet, entry.debit);
            SetFen(grid, 5, r, sheet, entry.credit);
            SetFen(grid, 6, r, sheet, entry.balance);
            Shade(grid, 1, 6, r, sheet, kWhite);
        }
        // The subtotal stays outside the merge, since SumRow merges columns 1 and 2 of its own
        // row. A block without entries has first equal to r, so the range is a single cell.
        grid.MergeCells(1, first, 1, r);
        grid.SetCellText(1, first, sheet, block.name);
        grid.SetCellAlign(1, first, sheet, kAlignCentre);
        ++r;
        SumRow(grid, r, sheet, QStringLiteral("小计"), block.yesterday, block.debit, block.credit, block.today);
    }
    ++r;
    SumRow(grid, r, sheet, QStringLiteral("合计"), report.yesterday, report.debit, report.credit, report.today);
    // Runs after the rows are written so that one pass covers entries, subtotals and total alike.
    // Columns 1 and 2 become read-only but skip the money format, which keeps their centred texts
    // as set above.
    for (int row = 1; row <= r; ++row)
        for (int col = 1; col <= 6; ++col) {
            grid.SetCellInputMode(col, row, sheet, kReadOnly);
            if (col < 3)
                continue;
            grid.SetCellNumType(col, row, sheet, kMoneyType);
            grid.SetCellMoneyDigits(col, row, sheet, 2);
            grid.SetCellMoneyStyle(col, row, sheet, 5);
            grid.SetCellAlign(col, row, sheet, kAlignRight);
            grid.SetCellMoneyOption(col, row, sheet, -1);
        }
    grid.InvokeSheetOp120(sheet);
    grid.SetRangeBorder(1, 1, 6, r, kBorderAll, kBorderStyle, grid.FindColorIndex(kBlack, 1));
    grid.SetColorProp10(kWhite);
}

QString CurrencyLine(const QString& currency) { return QStringLiteral("币种:%1").arg(currency); }

void ResetCashFlow(CGridlet2000& grid, int sheet)
{
    grid.SetCurrentSheet(sheet);
    grid.SetSheetFlag236(0, sheet);
    grid.SetSheetName(sheet, QStringLiteral("现金流量表"));
    grid.SetRows(1, sheet);
    grid.SetCols(3, sheet);
    grid.SetCellText(1, 0, sheet, QStringLiteral("项目"));
    grid.SetCellText(2, 0, sheet, QStringLiteral("金额"));
    grid.SetColWidth(1, 400, 1, sheet);
    grid.SetColWidth(1, 200, 2, sheet);
    grid.SetColorProp9(kWhite);
    grid.SetFlagProp31(false);
}

void FillCashFlow(CGridlet2000& grid, int sheet, const CashFlowStatement& statement)
{
    ResetCashFlow(grid, sheet);
    if (statement.notConnected)
        return;
    // Starts at 1 for the head row. The 5 stands for a category's heading, two subtotals, net line
    // and separator. A named currency with one category of 2 inflows and 1 outflow gives 1 + 1 + 5
    // + 3 = 10 rows, the last being row 9.
    int rows = 1;
    for (const CashFlowBlock& block : statement.blocks) {
        rows += block.currencyName.isEmpty() ? 0 : 1;
        for (const CashFlowCategory& c : block.categories)
            rows += 5 + int(c.inflows.size() + c.outflows.size());
    }
    grid.SetRows(rows, sheet);
    int r = 0;
    // Moves r on before writing, so calls must come in display order. An amount of nullopt leaves
    // the cell empty, as headings need; a zero amount is still written as a number.
    const auto line = [&](const QString& text, std::optional<Fen> amount, int style, COLORREF shade) {
        ++r;
        grid.SetCellText(1, r, sheet, text);
        if (amount)
            SetFen(grid, 2, r, sheet, *amount);
        grid.SetCellFontStyle(1, r, sheet, style);
        grid.SetCellFontStyle(2, r, sheet, style);
        Shade(grid, 1, 2, r, sheet, shade);
    };
    const QString indent(6, QLatin1Char(' '));
    for (const CashFlowBlock& block : statement.blocks) {
        // Each currency's figures stand under its own line.
        if (!block.currencyName.isEmpty())
            line(CurrencyLine(block.currencyName), std::nullopt, kFontBold, kGrey);
        for (const CashFlowCategory& c : block.categories) {
            line(c.name, std::nullopt, kFontBold, kGrey);
            for (const CashFlowItem& item : c.inflows)
                line(item.name, item.amount, 0, kWhite);
            line(indent + c.name + QStringLiteral("流入小计"), c.inflowTotal, kFontItalic, kWhite);
            for (const CashFlowItem& item : c.outflows)
                line(item.name, item.amount, 0, kWhite);
            line(indent + c.name + QStringLiteral("流出小计"), c.outflowTotal, kFontItalic, kWhite);
            line(c.name + QStringLiteral("净额"), c.net, kFontBoldItalic, kWhite);
            ++r;  // the separator before the next category
        }
    }
    // The last row is the separator after the final category, so the border takes it in as well.
    grid.SetRangeBorder(1, 1, 2, grid.GetRows(sheet) - 1, kBorderAll, kBorderStyle, grid.FindColorIndex(kBlack, 1));
    grid.SetColorProp10(kWhite);
    grid.SetRedraw(true);
}

// Any sheet but the daily one gets the cash-flow title; BuildCopy turns other sheets away before
// asking.
QString Title(int sheet) { return sheet == kDailySheet ? QStringLiteral("资金日报表") : QStringLiteral("现金流量表"); }

void BuildCopy(CGridlet2000& report, CGridlet2000& print, const CopyText& text)
{
    const int sheet = report.GetCurrentSheet();
    // Returns before the print grid is touched, so an earlier copy stays as it was.
    if (sheet != kDailySheet && sheet != kCashFlowSheet)
        return;
    const bool daily = sheet == kDailySheet;
    const int lastCol = daily ? 6 : 2;
    // One more than lastCol, because column 0 is counted but not copied.
    const int printCols = daily ? 7 : 3;
    // The print row that takes the report's head row. The daily copy has title, date and currency
    // lines above it in rows 1 to 3; the cash-flow copy has only title and period.
    const int firstRow = daily ? 4 : 3;
    const int rows = report.GetRows(sheet);
    const QString title = Title(sheet);

    print.SetCurrentSheet(0);
    print.SetColorProp9(kWhite);
    print.SetOption288(32);
    print.SetRows(1, 0);  // nothing of an earlier copy stays
    print.SetCols(printCols, 0);
    // Starts at row 0 so that the column heads are copied along with the figures.
    report.CopyRange(1, 0, lastCol, rows - 1);
    for (int col = 1; col <= lastCol; ++col)
        print.SetColWidth(1, report.GetColWidth(1, col, sheet), col, 0);
    // Leaves room for the lines above and the maker line below. A daily report of 9 rows fills
    // print rows 4 to 12, the maker line takes row 13, and with row 0 that makes 14.
    print.SetRows(rows + firstRow + 1, 0);
    MergedLine(print, 1, lastCol, title, kAlignCentre);
    print.SetCellFont(1, 1, 0, print.FindFontIndex(QStringLiteral("黑体"), 1));
    print.SetCellFontSize(1, 1, 0, 14);
    if (daily) {
        MergedLine(print, 2, 6, DayText(text.first), kAlignCentre);
        MergedLine(print, 3, 6, QStringLiteral("币种:") + text.currency, 33);
    } else {
        MergedLine(print, 2, 2, QStringLiteral("%1 至 %2").arg(DayText(text.first), DayText(text.last)), kAlignCentre);
    }
    MergedLine(print, rows + firstRow, lastCol, QStringLiteral("制表人:%1").arg(text.user), kAlignRight);
    // Pasted only after the sheet has its full size. Contents and formats are separate pastes to
    // the same corner, so the two must keep the same target.
    print.PasteRange(1, firstRow, Grid::kPasteContents, 1, 0);
    print.PasteRange(1, firstRow, Grid::kPasteFormats, 1, 0);
    const int black = print.FindColorIndex(kBlack, 1);
    // The head row gets its border and centring after the formats are pasted, so that the pasted
    // formats do not replace them.
    print.SetRangeBorder(1, firstRow, lastCol, firstRow, kBorderAll, kBorderStyle, black);
    for (int col = 1; col <= lastCol; ++col)
        print.SetCellAlign(col, firstRow, 0, kAlignCentre);
    print.SetPrintFlag148(firstRow, firstRow);

    print.SetPrintHeaderFooter(title, text.head, QStringLiteral("第&P页 共&S页"));
    print.SetPrintMargins(100, 100, 200, 100);
    print.SetPrintFlag145(1, 0);
    print.SetPrintFlag152(0, 0);
}

} // namespace ReportGrids
