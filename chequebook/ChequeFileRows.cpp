/*
 * Carries out the cheque-book commands on one sheet of a grid, where row 0 holds the headings and
 * each later row is one cheque. A command usually starts with SelectedRows, asks CheckState
 * whether the rows may change, and then hands the same Selection to the function that rewrites or
 * deletes them. The cheque's state text decides what is allowed and how the row looks. Nothing is
 * kept between calls: the grid holds all the data.
 */
#include "chequebook/ChequeFileRows.h"

#include "chequebook/ChequeFileBook.h"
#include "controls/CGridlet2000.h"
#include "platform/OleDate.h"

#include <algorithm>

using namespace ChequeFileBook;

namespace ChequeFileRows {

namespace {

const QString kApprover = QStringLiteral("审批人：");
const QString kWrittenOffBy = QStringLiteral("核销人：");
const QString kBatchNumberHeading = QStringLiteral("支票号码");

QString Text(const CGridlet2000& grid, int col, int row) { return grid.GetCellText(col, row, kSheet); }

void SetText(CGridlet2000& grid, int col, int row, const QString& text) { grid.SetCellText(col, row, kSheet, text); }

// The cell is given its date type as well as the day number, so that a cell that was blank until
// now shows a date rather than a bare number.
void SetDate(CGridlet2000& grid, int col, int row, double day)
{
    grid.SetCellNumType(col, row, kSheet, kDateCellType);
    grid.SetCellNumber(col, row, kSheet, day);
}

// Sets both looks, so the same call marks a void cheque and restores a plain one. It covers column
// 1 through the password column and leaves column 0 alone.
void SetLook(CGridlet2000& grid, int row, bool voided)
{
    const int color = grid.FindColorIndex(voided ? kVoidBillColor : kPlainBackground, 1);
    for (int c = 1; c <= kColPassword; ++c) {
        grid.SetCellBackColor(c, row, kSheet, color);
        grid.SetCellFontStyle(c, row, kSheet, voided ? kVoidFontStyle : kPlainFontStyle);
    }
}

} // namespace

Selection SelectedRows(const CGridlet2000& grid)
{
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    Selection s;
    s.first = row1;
    // The selection may reach past the last row. With a heading and 5 cheques GetRows gives 6, so
    // a selection of rows 4 to 9 becomes 4 to 5. With no cheques at all, last becomes 0 at most
    // and the Selection counts as empty.
    s.last = std::min(row2, grid.GetRows(kSheet) - 1);
    return s;
}

int AddChequeRun(CGridlet2000& grid, const QString& prefix, const QString& start, int count, const QString& templ)
{
    const QStringList numbers = ChequeBook::NumberRun(prefix, start, count);
    const int border = grid.FindColorIndex(kRowBorderColor, 1);
    for (const QString& number : numbers) {
        // The row count is read again on each pass, because it is also the index of the row about
        // to be inserted. The run therefore lands below the last cheque in ascending order.
        const int row = grid.GetRows(kSheet);
        grid.InsertRows(row, 1, kSheet);
        grid.SetRangeBorder(1, row, grid.GetCols(kSheet) - 1, row, kRowBorderSide, kRowBorderStyle, border);
        SetText(grid, kColNumber, row, number);
        SetText(grid, kColTemplate, row, templ);
        SetText(grid, kColState, row, ChequeBook::kUnused);
        SetLook(grid, row, false);
        grid.SetCellPasswordChar(kColPassword, row, kSheet, QStringLiteral("*"));
    }
    return int(numbers.size());
}

// Stops at the first row in another state. An empty Selection whose last lies before first passes
// without a row being looked at, so the caller has to test IsEmpty itself.
QString CheckState(const CGridlet2000& grid, const Selection& rows, const QString& state, const QString& message)
{
    for (int r = rows.first; r <= rows.last; ++r) {
        if (Text(grid, kColState, r) != state)
            return message;
    }
    return QString();
}

void Draw(CGridlet2000& grid, const Selection& rows, const ChequeBook::ReceiveAnswers& a)
{
    for (int r = rows.first; r <= rows.last; ++r) {
        SetText(grid, kColState, r, ChequeBook::kReceived);
        SetText(grid, kColPurpose, r, a.purpose);
        SetText(grid, kColPayee, r, a.payee);
        SetText(grid, kColReceiver, r, a.receiver);
        SetText(grid, kColLimit, r, a.limit);
        // Replaces whatever remark the row had, whereas WriteOff adds to it.
        SetText(grid, kColRemark, r, kApprover + a.approver);
        SetDate(grid, kColUseDate, r, ToOleDate(a.date));
    }
}

void WriteOff(CGridlet2000& grid, const Selection& rows, const ChequeBook::WriteOffAnswers& a)
{
    for (int r = rows.first; r <= rows.last; ++r) {
        // Appends to the remark, so the approver noted by Draw survives: "审批人：A" becomes
        // "审批人：A核销人：B". A second run over the same row would append the name again, so the state
        // has to be checked beforehand.
        SetText(grid, kColRemark, r, Text(grid, kColRemark, r) + kWrittenOffBy + a.name);
        SetText(grid, kColState, r, ChequeBook::kWrittenOff);
        grid.SetCellNumber(kColAmount, r, kSheet, a.amount);
        SetDate(grid, kColWriteOffDate, r, ToOleDate(a.date));
    }
}

void Void(CGridlet2000& grid, const Selection& rows)
{
    for (int r = rows.first; r <= rows.last; ++r) {
        SetText(grid, kColState, r, ChequeBook::kVoid);
        SetLook(grid, r, true);
    }
    grid.SetModified(1);
    grid.InvokeOp164();
}

// Puts the row back to unused whatever its state was before it became void. The other fields keep
// their contents.
void CancelVoid(CGridlet2000& grid, const Selection& rows)
{
    for (int r = rows.first; r <= rows.last; ++r) {
        SetText(grid, kColState, r, ChequeBook::kUnused);
        SetLook(grid, r, false);
    }
}

ChequeFields ReadRow(const CGridlet2000& grid, int row)
{
    ChequeFields f;
    f.useDate = grid.GetCellNumber(kColUseDate, row, kSheet);
    f.number = Text(grid, kColNumber, row);
    f.amount = grid.GetCellNumber(kColAmount, row, kSheet);
    f.payee = Text(grid, kColPayee, row);
    f.purpose = Text(grid, kColPurpose, row);
    f.writeOffDate = grid.GetCellNumber(kColWriteOffDate, row, kSheet);
    f.state = Text(grid, kColState, row);
    f.templ = Text(grid, kColTemplate, row);
    f.receiver = Text(grid, kColReceiver, row);
    f.limit = Text(grid, kColLimit, row);
    f.remark = Text(grid, kColRemark, row);
    f.password = Text(grid, kColPassword, row);
    return f;
}

// stateBefore is the state read before the edit, not f.state. A cheque that was unused gets
// neither date written even if the edit changes its state, and its date cells stay as they were.
void WriteRow(CGridlet2000& grid, int row, const QString& stateBefore, const ChequeFields& f)
{
    if (stateBefore == ChequeBook::kReceived || stateBefore == ChequeBook::kWrittenOff)
        SetDate(grid, kColUseDate, row, f.useDate);
    if (stateBefore == ChequeBook::kWrittenOff)
        SetDate(grid, kColWriteOffDate, row, f.writeOffDate);
    SetText(grid, kColNumber, row, f.number);
    grid.SetCellNumber(kColAmount, row, kSheet, f.amount);
    SetText(grid, kColPayee, row, f.payee);
    SetText(grid, kColPurpose, row, f.purpose);
    SetText(grid, kColState, row, f.state);
    SetText(grid, kColTemplate, row, f.templ);
    SetText(grid, kColReceiver, row, f.receiver);
    SetText(grid, kColLimit, row, f.limit);
    SetText(grid, kColRemark, row, f.remark);
    SetText(grid, kColPassword, row, f.password);
    grid.SetCellPasswordChar(kColPassword, row, kSheet, QStringLiteral("*"));
    // The look follows the new state, so an edit into or out of void also changes colour and font.
    SetLook(grid, row, f.state == ChequeBook::kVoid);
}

QStringList DeleteRows(CGridlet2000& grid, const Selection& rows)
{
    QStringList numbers;
    // The numbers have to be collected before the deletion, since afterwards these row indexes
    // belong to other cheques. The list can go straight to RemoveFromBatchGrid.
    for (int r = rows.first; r <= rows.last; ++r)
        numbers << Text(grid, kColNumber, r);
    grid.DeleteRows(rows.first, rows.last - rows.first + 1, kSheet);
    return numbers;
}

int RemoveFromBatchGrid(CGridlet2000& batch, const QStringList& numbers)
{
    // Column 0 is not searched, which leaves 0 free to mean "not found". The loop ends at the
    // first matching heading.
    int column = 0;
    for (int c = 1; c < batch.GetCols(kSheet) && column == 0; ++c) {
        if (batch.GetCellText(c, 0, kSheet) == kBatchNumberHeading)
            column = c;
    }
    if (column == 0)
        return 0;
    int deleted = 0;
    // Runs from the bottom up because a deletion moves the rows below it up by one. Going down,
    // deleting row 3 would bring the old row 4 to index 3 and the loop would step over it.
    for (int r = batch.GetRows(kSheet) - 1; r >= 1; --r) {
        if (numbers.contains(batch.GetCellText(column, r, kSheet))) {
            batch.DeleteRows(r, 1, kSheet);
            ++deleted;
        }
    }
    return deleted;
}

PartValues PrintValues(const CGridlet2000& grid, int row, const QString& account, const CBankAccountInfo& info,
                       bool withPassword, const QDateTime& now)
{
    const ChequeFields f = ReadRow(grid, row);
    // Dates travel as day numbers in text form, so 45000 is passed on as "45000.000000".
    const auto day = [](double value) { return QString::asprintf("%f", value); };
    PartValues values;
    // A cheque without a use date is printed with the current time instead.
    values.append({QStringLiteral("日期"), day(f.useDate != 0 ? f.useDate : ToOleDate(now))});
    values.append({QStringLiteral("支票号码"), f.number});
    values.append({QStringLiteral("金额"), ChequeBook::AmountText(f.amount)});
    values.append({QStringLiteral("收款人"), f.payee});
    values.append({QStringLiteral("用途"), f.purpose});
    // A cheque not yet written off leaves the date blank rather than 1899.
    values.append({QStringLiteral("核销日期"), f.writeOffDate != 0 ? day(f.writeOffDate) : QString()});
    values.append({QStringLiteral("状态信息"), f.state});
    values.append({QStringLiteral("领用人"), f.receiver});
    values.append({QStringLiteral("支票限额"), f.limit});
    values.append({QStringLiteral("备注"), f.remark});
    // Without permission the password entry is left out altogether, not passed as an empty value.
    if (withPassword)
        values.append({QStringLiteral("支票密码"), f.password});
    values.append({QStringLiteral("付款人开户银行"), info.BankName});
    values.append({QStringLiteral("付款人账号"), account});
    return values;
}

} // namespace ChequeFileRows
