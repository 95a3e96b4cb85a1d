#pragma once
// The journal window's printing and export: the printable copy of the shown
// sheet built in the window's hidden grid (titles, period, account line, the
// maker line), and the texts and file names it needs. Window-free: the
// window only asks for the file name and shows what went wrong.

#include "journal/BoaQueryList.h"

#include <QDate>
#include <QString>

#include <optional>

class CAdoDatabase;
class CGridlet2000;

namespace BoaPrint {

// What the command does with the printable copy.
enum class Output { Print, Preview, Excel, Html, Gdl };

// The output of a command id of the window (nullopt for any other id).
std::optional<Output> OutputOf(int command);

// "现金日记账" (0), "银行日记账" (1), "银行对账单" (2).
QString Title(int book);

// The period line: d1 and d2 the sheet's dates (the shown month for the
// journal, the range of a query); period1 the day months start on (0 calendar).
QString PeriodText(int period1, const QDate& d1, const QDate& d2, bool journalSheet);

// "账户名称:%s", "  账号:%s" when the number is not empty, "  币种:%s".
QString AccountLine(const QString& name, const QString& bankAccount, const QString& currency);
// The account line read from the account set; nullopt with error set when it cannot be read.
std::optional<QString> ReadAccountLine(CAdoDatabase& db, int accountId, QString* error);

// The page head: the product name with the maker's prefix replaced by the
// OEM record's prefix when that record is found.
QString HeadText(bool oemFound, const QString& oemPrefix);

// The file dialog's filter for an export.
QString FileFilter(Output output);
// The path an export writes: with the first filter chosen the kind's
// extension is appended when the upper-cased path lacks it; else as typed.
QString ExportPath(Output output, const QString& chosen, bool firstFilter);

// What a sheet prints as: sheet 0 and a query sheet without conditions in
// the journal layout, with their account, book and dates (the shown month,
// the query's range); a query with conditions as the query result.
struct SheetSource {
    bool journal = true;
    int accountId = 0;
    int book = 0;
    QDate d1;
    QDate d2;
};
struct ShownJournal {
    int accountId = 0;
    int book = 0;
    QDate monthStart;
    QDate monthEnd;
};
SheetSource SourceOf(int sheet, const std::optional<BoaQueryEntry>& entry, const ShownJournal& shown);

// What the printable copy shows around the copied rows.
struct Layout {
    bool journal = true;  // journal layout (titles, period, account, maker); else the query result
    QString title;
    QString period;
    QString account;
    QString user;
    QString head;         // the page head
};

// Copies columns 1 to 14 of the main grid's current sheet into the hidden
// grid's sheet 0 and adds the layout's lines and print settings.
void BuildCopy(CGridlet2000& main, CGridlet2000& hidden, const Layout& layout);

// Writes the hidden grid's copy: nullopt when done, else why not.
std::optional<QString> Export(CGridlet2000& hidden, Output output, const QString& path);

} // namespace BoaPrint
