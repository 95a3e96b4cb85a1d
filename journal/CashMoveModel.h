#pragma once
// Moving cash between the till and a bank account: one row in the cash journal
// and one in the bank journal of the same currency, same date, summary and
// amount on opposite sides, written together or not at all. Window-free: the
// window shows the dialog and the message returned.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

#include <optional>

enum class CashMove { Withdraw, DepositToBasic, DepositToCurrent };

// A message to show: text, caption and ShowMessage flags.
struct CashMoveMessage {
    QString text;
    QString caption;
    unsigned flags = 0;
};

// The bank side of a move, found before the dialog is shown.
struct CashMoveBank {
    int id = 0;
    int currency = 0;
    QString name;   // for the basic account followed by "(基本户)"
};

// What the dialog collected.
struct CashMoveInput {
    QDate date;
    QString cashVoucher;
    QString bankVoucher;
    QString summary;
    QString cashCheque;   // withdrawals only
    Fen amount = 0;
};

namespace CashMoveModel {

inline const QString kNoBasicAccount = QStringLiteral("在银行账簿中没有指定基本户");
inline const QString kNoShownAccount = QStringLiteral("没有指定银行账户");
inline const QString kNoCashForWithdraw = QStringLiteral("没有找到相应币种的现金账户");
inline const QString kNoCashForDeposit = QStringLiteral("没有找到相应币种现金账户");
inline const QString kWithdrawFailed = QStringLiteral("取款操作失败");
inline const QString kDepositFailed = QStringLiteral("存款操作失败");
inline const QString kDone = QStringLiteral("操作完成!");
inline const QString kClosedMonth = QStringLiteral("日期%1所在的会计期间已经结账（账户“%2”），请修改日期。");
inline const QString kBeforeStart = QStringLiteral("日期%1早于账户“%2”的启用日期%3，请修改日期。");
inline const QString kBasicSuffix = QStringLiteral("(基本户)");

// "取款" or "存款".
QString OperationText(CashMove move);

// The bank account of the move: the enabled basic account (of the shown
// account's currency when it has one, else the first) or the shown account
// (shownAccount, 0 for none). nullopt with the warning in refusal.
std::optional<CashMoveBank> FindBank(CashMove move, int shownAccount, CashMoveMessage* refusal);

// The enabled cash account of the currency with the smallest ID; 0 for none.
int FindCash(int currency);

// Writes the two rows, cash row first, in one transaction. Refuses a date
// before either account's start date or in a month either has closed. The
// message to show: refusal or failure, or "操作完成!" on success (ok true).
CashMoveMessage Write(CashMove move, const CashMoveBank& bank, const CashMoveInput& input, const QString& user,
                      bool* ok = nullptr);

} // namespace CashMoveModel
