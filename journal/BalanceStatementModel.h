#pragma once
// The balance reconciliation statement of a bank account without widgets:
// the as-of date (the latest bank statement row, else today), the bank's
// balance and the journal's balance, the open items of each side and both
// adjusted balances, all in whole fen. The grid adapter
// (BalanceStatementGrid) lays it out.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class CAdoDatabase;

// One open row: its date (invalid when stored null), summary and side. A
// row stored with a side other than debit or credit has neither.
struct StatementItem {
    int id = 0;
    QDate date;
    QString summary;
    std::optional<Fen> debit;
    std::optional<Fen> credit;
};

// The side an open row shows on: MoneyDirect 0 debit = Money, 1 credit =
// -Money; a row stored without a side follows the sign of Money; any other
// value gives neither.
StatementItem ItemOf(int id, const QDate& date, const QString& summary, Fen money, std::optional<int> moneyDirect);

struct BalanceStatement {
    QDate asOf;
    Fen bankBalance = 0;     // the bank's balance on the as-of date
    Fen journalBalance = 0;  // the journal's balance on the as-of date
    // Booked by the company, not yet by the bank (journal rows, left half).
    std::vector<StatementItem> journalItems;
    // Booked by the bank, not yet by the company (statement rows, right half).
    std::vector<StatementItem> bankItems;

    static Fen Debits(const std::vector<StatementItem>& items);
    static Fen Credits(const std::vector<StatementItem>& items);
    // The bank's balance adjusted by the open journal rows.
    Fen AdjustedBank() const { return bankBalance + Debits(journalItems) - Credits(journalItems); }
    // The journal's balance adjusted by the open statement rows.
    Fen AdjustedJournal() const { return journalBalance + Debits(bankItems) - Credits(bankItems); }
};

// What reading the statement gave: the statement, or nothing with the
// error (empty when the account does not exist).
struct StatementRead {
    std::optional<BalanceStatement> statement;
    QString error;
    bool notOpened = false;  // the database could not be opened (it has said why)
};

// The lines the printable copy adds around the statement.
struct StatementPrintLines {
    QString title;     // "余额调节表"
    QString date;      // "2025年03月31日"
    QString account;   // "账户:名称      账号:号码"
    QString currency;  // "币种:人民币"
    QString maker;     // "制表人:用户"
};

namespace BalanceStatementModel {

inline const QString kTitle = QStringLiteral("余额调节表");

// Reads the statement of a bank account; today is the as-of date when the
// account has no statement rows.
StatementRead Read(CAdoDatabase& db, int accountId, const QDate& today);

// "账户:%s", then "      账号:" and the number (the label alone when the
// number is empty).
QString AccountText(const QString& name, const QString& bankAccount);
QString DateText(const QDate& asOf);

// The print lines for an account; nullopt with error set when its row
// cannot be read.
std::optional<StatementPrintLines> ReadPrintLines(CAdoDatabase& db, int accountId, const QDate& asOf,
                                                  const QString& user, QString* error);

} // namespace BalanceStatementModel
