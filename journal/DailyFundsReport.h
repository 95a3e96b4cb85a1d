#pragma once
// "资金日报表": for one currency and one day, each enabled account's balance of
// the day before, the day's entries and the closing balance, in whole fen.
// Window-free: the dialog lays the rows out on its grid.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CAdoDatabase;

struct DailyFundsEntry {
    QString summary;
    Fen debit = 0;    // a positive amount
    Fen credit = 0;   // a negative amount, shown as its absolute value
    Fen balance = 0;  // the running balance after the entry
};

// One account's block: the "昨日余额" row, its entries and the "小计" row.
struct DailyFundsBlock {
    int accountId = 0;
    QString name;
    Fen yesterday = 0;
    QList<DailyFundsEntry> entries;
    Fen debit = 0;   // the day's debits
    Fen credit = 0;  // the day's credits
    Fen today = 0;   // the last running balance (yesterday's without entries)
};

struct DailyFundsReport {
    QList<DailyFundsBlock> blocks;
    // The "合计" row: sums of the blocks; today = yesterday + debit - credit.
    Fen yesterday = 0;
    Fen debit = 0;
    Fen credit = 0;
    Fen today = 0;
    // Why the reading stopped early; the blocks read so far stay.
    std::optional<QString> error;
    // The database could not be opened: nothing was read, nothing is shown.
    bool notConnected = false;
};

// The enabled accounts of the currency (cash before bank, each by ID) that
// have started on day; cash and bank rows count, statement rows do not.
DailyFundsReport ReadDailyFundsReport(CAdoDatabase& db, int currencyId, const QDate& day);
