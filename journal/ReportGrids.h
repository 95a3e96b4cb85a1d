#pragma once
// The reports on their grid: the daily funds report and the cash-flow
// statement laid out on a sheet of the reports window's grid, and the
// printable copy of a shown report built in the hidden print grid.

#include <QDate>
#include <QString>

class CGridlet2000;
struct CashFlowStatement;
struct DailyFundsReport;

namespace ReportGrids {

inline constexpr int kDailySheet = 0;
inline constexpr int kCashFlowSheet = 1;

// Rebuilds the sheet (it becomes the current sheet) from its head row.
void FillDaily(CGridlet2000& grid, int sheet, const DailyFundsReport& report);
void FillCashFlow(CGridlet2000& grid, int sheet, const CashFlowStatement& statement);
// The heads only (the database could not be opened).
void ResetDaily(CGridlet2000& grid, int sheet);
void ResetCashFlow(CGridlet2000& grid, int sheet);

// "币种:%s": the line above a currency's block of the cash-flow statement.
QString CurrencyLine(const QString& currency);

// What the printable copy shows around the report.
struct CopyText {
    QDate first;       // the report's day, or the period's first day
    QDate last;        // the period's last day (cash-flow statement)
    QString currency;  // the daily report's currency
    QString user;      // the maker
    QString head;      // the page head
};

// The title of a sheet's printed copy: "资金日报表" or "现金流量表".
QString Title(int sheet);
// Copies the shown sheet of the report grid into the print grid's sheet 0
// with its title, date line(s) and maker line and the print settings.
void BuildCopy(CGridlet2000& report, CGridlet2000& print, const CopyText& text);

} // namespace ReportGrids
