/*
 * Builds the printable copy of a journal sheet and writes it to a file. A command id becomes an
 * Output, SourceOf decides whose account, book and dates the sheet stands for, and the text
 * functions turn these into the strings a Layout carries. BuildCopy then fills the hidden grid's
 * sheet 0 from the main grid. The same copy serves Export as well as printing, so it has to be
 * built before either.
 */
#include "journal/BoaPrint.h"

#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaWindowModel.h"
#include "journal/JournalStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace BoaPrint {

namespace {

constexpr int kLastCol = 14;  // columns 15 on (posted flag, ids, hidden dates) are never printed
constexpr int kAlignLeft = 33;
constexpr int kAlignRight = 34;
constexpr int kAlignCentre = 36;
constexpr int kBorderAll = 0;
constexpr int kBorderStyle = 2;

QString CalendarMonth(const QDate& d) { return d.toString(QStringLiteral("yyyy年MM月")); }

void MergedLine(CGridlet2000& grid, int row, const QString& text, int align)
{
    grid.MergeCells(1, row, kLastCol, row);
    grid.SetCellTextAlt(1, row, 0, text);
    grid.SetCellAlign(1, row, 0, align);
}

} // namespace

std::optional<Output> OutputOf(int command)
{
    switch (command) {
    case BoaCommand::kPrint: return Output::Print;
    case BoaCommand::kPrintPreview: return Output::Preview;
    case BoaCommand::kExportExcel: return Output::Excel;
    case BoaCommand::kExportHtml: return Output::Html;
    case BoaCommand::kExportGdl: return Output::Gdl;
    default: return std::nullopt;
    }
}

QString Title(int book)
{
    switch (book) {
    case kCashBook: return QStringLiteral("现金日记账");
    case kBankBook: return QStringLiteral("银行日记账");
    default: return QStringLiteral("银行对账单");
    }
}

// A journal sheet is named by one month, a query by one or two. With period1 26, d1 2023-12-26 and
// d2 2024-01-25 both point at January 2024 and give 2024年1月 alone; a d2 of 2024-03-25 adds
// 至2024年03月.
QString PeriodText(int period1, const QDate& d1, const QDate& d2, bool journalSheet)
{
    const QString join = QStringLiteral("至");
    if (period1 == 0) {
        const bool sameMonth = d1.year() == d2.year() && d1.month() == d2.month();
        if (journalSheet || sameMonth)
            return CalendarMonth(d1);
        return CalendarMonth(d1) + join + CalendarMonth(d2);
    }
    // A month starting on day period1 is named after the calendar month it ends in.
    const QDate named = QDate(d1.year(), d1.month(), 1).addMonths(1);
    const QString month = QStringLiteral("%1年%2月").arg(named.year()).arg(named.month());
    const QDate d2Month(d2.year(), d2.month(), 1);
    if (journalSheet || d2Month == named)
        return month;
    return month + join + CalendarMonth(d2);
}

QString AccountLine(const QString& name, const QString& bankAccount, const QString& currency)
{
    QString line = QStringLiteral("账户名称:%1").arg(name);
    if (!bankAccount.isEmpty())
        line += QStringLiteral("  账号:") + bankAccount;
    return line + QStringLiteral("  币种:") + currency;
}

// Opens a closed database first. error must not be null, since each failure writes through it. The
// LEFT JOIN keeps an account whose currency has no CurrencyType row; its line then ends with an
// empty currency.
std::optional<QString> ReadAccountLine(CAdoDatabase& db, int accountId, QString* error)
{
    if (!db.IsOpen() && !db.Open()) {
        *error = JournalStore::kConnectError;
        return std::nullopt;
    }
    QSqlQuery q(db.GetConnection());
    q.prepare(QStringLiteral("SELECT AccountBookInfo.BookName, AccountBookInfo.BankAccount, CurrencyType.Name "
                             "FROM AccountBookInfo LEFT JOIN CurrencyType ON AccountBookInfo.MoneyType=CurrencyType.ID "
                             "WHERE AccountBookInfo.ID=?"));
    q.addBindValue(accountId);
    if (!q.exec()) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    if (!q.next()) {
        *error = QStringLiteral("账户不存在");
        return std::nullopt;
    }
    return AccountLine(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}

QString HeadText(bool oemFound, const QString& oemPrefix)
{
    QString product = QStringLiteral("HollenQuillam");
    if (oemFound)
        product.replace(QStringLiteral("Hollen"), oemPrefix);
    return QStringLiteral("【%1】").arg(product);
}

// The kind's own filter has to stay first, because ChooseExportPath compares the user's choice
// with the text before the first ;; to decide on the extension.
QString FileFilter(Output output)
{
    switch (output) {
    case Output::Excel: return QStringLiteral("Excel格式(*.xls);;所有格式(*.*)");
    case Output::Html: return QStringLiteral("Html格式(*.htm);;所有格式(*.*)");
    default: return QStringLiteral("(*.gdl);;所有格式(*.*)");
    }
}

// The mark may stand in either case and anywhere in the path: Report.XLS stays, report becomes
// report.xls. Print and Preview have no extension and keep the path.
QString ExportPath(Output output, const QString& chosen, bool firstFilter)
{
    if (!firstFilter)
        return chosen;
    QString mark;
    QString added;
    switch (output) {
    case Output::Excel: mark = QStringLiteral(".XLS"); added = QStringLiteral(".xls"); break;
    case Output::Html: mark = QStringLiteral(".HTM"); added = QStringLiteral(".htm"); break;
    case Output::Gdl: mark = added = QStringLiteral(".GDL"); break;
    default: return chosen;
    }
    return chosen.toUpper().contains(mark) ? chosen : chosen + added;
}

// For 20 main rows, row 0 included, the journal layout gets 25 rows: titles in 1 to 3, the copy in
// 4 to 23, the maker line in 24. A query result gets 21, with the copy in 1 to 20.
void BuildCopy(CGridlet2000& main, CGridlet2000& hidden, const Layout& layout)
{
    hidden.SetPrintFlag139(1);
    hidden.SetCurrentSheet(0);
    hidden.SetRows(1, 0);  // nothing of an earlier copy stays
    hidden.SetCols(kLastCol + 1, 0);
    const int rows = main.GetRows(main.GetCurrentSheet());
    main.CopyRange(1, 0, kLastCol, rows - 1);
    // The copy keeps the shown widths so that no text is cut off on paper.
    for (int col = 1; col <= kLastCol; ++col)
        hidden.SetColWidth(1, main.GetColWidth(1, col, main.GetCurrentSheet()), col, 0);

    const int firstRow = layout.journal ? 4 : 1;
    hidden.SetRows(layout.journal ? rows + 5 : rows + 1, 0);
    if (layout.journal) {
        MergedLine(hidden, 1, layout.title, kAlignCentre);
        hidden.SetCellFont(1, 1, 0, hidden.FindFontIndex(QStringLiteral("黑体"), 1));
        hidden.SetCellFontSize(1, 1, 0, 14);
        MergedLine(hidden, 2, layout.period, kAlignCentre);
        MergedLine(hidden, 3, layout.account, kAlignLeft);
        MergedLine(hidden, rows + 4, QStringLiteral("制表人:%1").arg(layout.user), kAlignRight);
    }
    hidden.PasteRange(1, firstRow, Grid::kPasteContents, 1, 0);
    hidden.PasteRange(1, firstRow, Grid::kPasteFormats, 1, 0);
    // The alignments are set after the format paste so that they have the last word. In the
    // journal layout columns 10 to 14 keep what was pasted.
    const int centredTo = layout.journal ? 9 : kLastCol;
    for (int col = 1; col <= centredTo; ++col)
        hidden.SetCellAlign(col, firstRow, 0, kAlignCentre);
    hidden.SetRangeBorder(0, firstRow, kLastCol, firstRow, kBorderAll, kBorderStyle,
                          hidden.FindColorIndex(RGB(0, 0, 0), 1));
    hidden.SetPrintFlag148(firstRow, firstRow);

    hidden.SetPrintHeaderFooter(layout.title, layout.head, QStringLiteral("第&P页 共&S页"));
    hidden.SetPrintMargins(100, 50, 200, 50);
    hidden.SetPrintFlag145(1, 0);
    hidden.SetPrintFlag152(0, 0);
}

// The grid's calls report success as nonzero. An Output that writes no file gives an empty text,
// which still counts as not done, unlike nullopt.
std::optional<QString> Export(CGridlet2000& hidden, Output output, const QString& path)
{
    int done = 0;
    switch (output) {
    case Output::Excel: done = hidden.ExportExcelFile(path); break;
    case Output::Html: done = hidden.ExportHtmlFile(path); break;
    case Output::Gdl: done = hidden.SaveFile(path, 1); break;
    default: return QString();
    }
    if (done)
        return std::nullopt;
    return hidden.LastFileError();
}

} // namespace BoaPrint

namespace BoaPrint {

// A sheet other than 0 without an entry falls back to the shown account and month but prints in
// the query layout, because only sheet 0 sets journal here.
SheetSource SourceOf(int sheet, const std::optional<BoaQueryEntry>& entry, const ShownJournal& shown)
{
    if (sheet == 0 || !entry)
        return SheetSource{sheet == 0, shown.accountId, shown.book, shown.monthStart, shown.monthEnd};
    const BoaQuery& q = entry->query;
    return SheetSource{!q.hasConditions, q.accountId, q.bookType, q.dateFrom, q.dateTo};
}

} // namespace BoaPrint
