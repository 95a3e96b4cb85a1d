/*
 * Searches the cheques of several accounts and builds the result table. RunQuery first gathers the
 * rows of the chosen accounts in a hidden grid, then copies those that meet every switched-on
 * condition into the result; FillResultTable turns such a result into the table with a total row.
 * Cells are copied with their kind, because the date and amount conditions and the total work on
 * cell numbers, not on text. A document that cannot be read is reported in problems and does not
 * stop the others.
 */
#include "chequebook/ChequeFileQuery.h"

#include "chequebook/ChequeFileBook.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTypes.h"
#include "platform/OleDate.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <cmath>

using namespace ChequeFileBook;

namespace ChequeFileQuery {

namespace {

// Widths in pixels of the result table's columns 1 to 10.
constexpr int kResultWidths[] = {70, 80, 60, 80, 80, 70, 40, 80, 60, 40};

// A cell's value with its kind: numbers stay numbers, dates stay dates.
void CopyCell(const CGridlet2000& from, int col, int row, CGridlet2000& to, int toRow)
{
    // Kind 2 is copied as a number. A date is a day number whose cell type is kDateCellType, so
    // the type goes along with it; copied as text it would leave DatePasses no day number to test.
    if (from.GetCellValueKind(col, row, kSheet) == 2) {
        const int type = from.GetCellNumType(col, row, kSheet);
        if (type != 0)
            to.SetCellNumType(col, toRow, kSheet, type);
        to.SetCellNumber(col, toRow, kSheet, from.GetCellNumber(col, row, kSheet));
    } else {
        to.SetCellText(col, toRow, kSheet, from.GetCellText(col, row, kSheet));
    }
}

void AppendRow(const CGridlet2000& from, int row, CGridlet2000& to)
{
    // Row 0 counts, so the row count is also the index of the next free row: with headings alone
    // it is 1. SetHeadings must therefore have run on the target.
    const int target = to.GetRows(kSheet);
    to.InsertRows(target, 1, kSheet);
    for (int c = 1; c <= kLastColumn; ++c)
        CopyCell(from, c, row, to, target);
}

void SetHeadings(CGridlet2000& grid)
{
    // Cutting back to one row also drops the rows of an earlier result.
    grid.SetRows(1, kSheet);
    grid.SetCols(kLastColumn + 1, kSheet);
    const QStringList headings = Headings();
    for (int c = 1; c <= kLastColumn; ++c)
        grid.SetCellText(c, 0, kSheet, headings[c - 1]);
}

// Reads an account's document into grid; false when there is none to read.
bool OpenAccount(CGridlet2000& grid, const QString& account, QStringList* problems)
{
    // An account without a document is passed over silently; only a file that exists but fails to
    // open is reported.
    if (!IsSafeAccountNumber(account) || !QFileInfo::exists(DocumentPath(account)))
        return false;
    if (grid.OpenFile(DocumentPath(account), QString()))
        return true;
    if (problems)
        problems->append(QStringLiteral("账户“%1”的支票簿文件无法读取，已跳过。\n技术细节：%2")
                             .arg(account, grid.LastFileError()));
    return false;
}

bool TextOn(const TextCondition& c, const QString& text) { return !c.on || TextPasses(c.op, text, c.value); }

} // namespace

// Comparison is case-sensitive. An operator not listed here passes no row.
bool TextPasses(const QString& op, const QString& text, const QString& value)
{
    if (op == QStringLiteral("="))
        return text == value;
    if (op == QStringLiteral("包含"))
        return text.contains(value, Qt::CaseSensitive);
    if (op == QStringLiteral("不包含"))
        return !text.contains(value, Qt::CaseSensitive);
    return false;
}

// Rounding to six decimals removes binary residue: a stored 0.1 + 0.2 becomes 0.300000 and so
// equals a typed 0.3.
bool AmountPasses(const QString& op, double amount, const QString& value)
{
    // The amount as "%f" writes it and reads it back.
    const double a = QString::asprintf("%f", amount).toDouble();
    const double v = TextToDouble(value);
    if (op == QStringLiteral(">"))
        return a > v;
    if (op == QStringLiteral("="))
        return a == v;
    if (op == QStringLiteral("<"))
        return a < v;
    if (op == QStringLiteral(">="))
        return a >= v;
    if (op == QStringLiteral("<="))
        return a <= v;
    if (op == QStringLiteral("<>"))
        return a != v;
    return false;
}

// The bounds may come in either order, and times of day are cut off on both sides. From 10 June
// 18:00 to 8 June 09:00 covers the whole days 8 to 10 June, so a cheque of 10 June 23:00 passes.
bool DatePasses(double day, const QDateTime& a, const QDateTime& b)
{
    const double x = ToOleDate(a), y = ToOleDate(b);
    const double low = std::trunc(std::min(x, y)), high = std::trunc(std::max(x, y));
    const double value = std::trunc(day);
    return low <= value && value <= high;
}

void GatherRows(CGridlet2000& grid, const Conditions& conditions, const QStringList& accounts, QStringList* problems)
{
    SetHeadings(grid);
    CGridlet2000 source;
    source.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 3);
    // A named account replaces the list given, even if it is not in it; an empty name leaves the
    // whole list in force.
    QStringList chosen = accounts;
    if (conditions.accountOn && !conditions.account.isEmpty())
        chosen = QStringList{conditions.account};
    for (const QString& account : chosen) {
        // The same source grid is reused for each account, so its rows are copied only after a
        // successful open.
        if (!OpenAccount(source, account, problems))
            continue;
        for (int r = kFirstRow; r < source.GetRows(kSheet); ++r)
            AppendRow(source, r, grid);
    }
}

// The conditions are joined by "and", and one that is switched off passes. The state must match
// exactly, without an operator.
bool RowPasses(const CGridlet2000& grid, int row, const Conditions& c)
{
    const auto text = [&](int col) { return grid.GetCellText(col, row, kSheet); };
    if (c.useDate.on && !DatePasses(grid.GetCellNumber(kColUseDate, row, kSheet), c.useDate.from, c.useDate.to))
        return false;
    if (!TextOn(c.number, text(kColNumber)))
        return false;
    if (c.amountOn && !AmountPasses(c.amountOp, grid.GetCellNumber(kColAmount, row, kSheet), c.amountValue))
        return false;
    if (!TextOn(c.payee, text(kColPayee)) || !TextOn(c.purpose, text(kColPurpose)))
        return false;
    if (c.writeOffDate.on &&
        !DatePasses(grid.GetCellNumber(kColWriteOffDate, row, kSheet), c.writeOffDate.from, c.writeOffDate.to))
        return false;
    if (c.stateOn && text(kColState) != c.state)
        return false;
    return TextOn(c.templ, text(kColTemplate));
}

void RunQuery(CGridlet2000& result, const Conditions& conditions, const QStringList& accounts, QStringList* problems)
{
    CGridlet2000 all;
    all.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 2);
    GatherRows(all, conditions, accounts, problems);
    SetHeadings(result);
    for (int r = kFirstRow; r < all.GetRows(kSheet); ++r) {
        if (RowPasses(all, r, conditions))
            AppendRow(all, r, result);
    }
}

double FillResultTable(CGridlet2000& table, const CGridlet2000& found)
{
    SetHeadings(table);
    table.SetSheetName(kSheet, kResultSheet);
    for (int c = 1; c <= int(std::size(kResultWidths)); ++c)
        table.SetColWidth(Grid::kUnitPixels, kResultWidths[c - 1], c, kSheet);
    double total = 0;
    // Every found row counts towards the total, whatever its state.
    for (int r = kFirstRow; r < found.GetRows(kSheet); ++r) {
        AppendRow(found, r, table);
        total += found.GetCellNumber(kColAmount, r, kSheet);
    }
    // Taken after the rows were added: three found cheques fill rows 1 to 3 and the total goes
    // into row 4. With none found it stands in row 1 as 0.
    const int last = table.GetRows(kSheet);
    table.InsertRows(last, 1, kSheet);
    table.SetCellText(0, last, kSheet, kTotalLabel);
    table.SetCellNumber(kColAmount, last, kSheet, total);
    return total;
}

} // namespace ChequeFileQuery
