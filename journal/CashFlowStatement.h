#pragma once
// "现金流量表": journal amounts of a period summed per cash-flow item of
// CashTable, grouped by the item's category, in whole fen. Amounts of
// different currencies are never added: the statement has one block per
// currency. Window-free: the dialog lays the blocks out on its grid.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CAdoDatabase;

struct CashFlowItem {
    QString name;
    Fen amount = 0;  // as shown: an outflow's credit sum turned positive
};

struct CashFlowCategory {
    QString name;
    QList<CashFlowItem> inflows;
    QList<CashFlowItem> outflows;
    Fen inflowTotal = 0;   // "流入小计"
    Fen outflowTotal = 0;  // "流出小计", as shown
    Fen net = 0;           // "净额": inflows less outflows
};

// The statement in one currency; currencyName is empty for the one block of
// a statement without any amount (no currency to name).
struct CashFlowBlock {
    int currencyId = -1;
    QString currencyName;
    QList<CashFlowCategory> categories;
};

struct CashFlowStatement {
    QList<CashFlowBlock> blocks;
    // Why the reading stopped; what was read stays.
    std::optional<QString> error;
    bool notConnected = false;
};

// The period first..last (both included); accountId limits the rows to one
// account (its currency's block only), nullopt takes every account and gives
// one block per currency that has amounts. Cash and bank rows, posted or not.
CashFlowStatement ReadCashFlowStatement(CAdoDatabase& db, const QDate& first, const QDate& last,
                                        std::optional<int> accountId);
