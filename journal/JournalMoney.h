#pragma once
// Journal amounts in whole fen. The tables keep Money as a REAL in yuan; every
// sum, balance, comparison and direction is worked in integer fen, so a
// balance over any number of rows equals the exact sum.

#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>

using Fen = std::int64_t;

inline constexpr int kDebitSide = 0;   // MoneyDirect: entered as a debit
inline constexpr int kCreditSide = 1;  // MoneyDirect: entered as a credit

// A stored yuan amount to fen (rounded half away from zero).
inline Fen ToFen(double yuan) { return static_cast<Fen>(std::llround(yuan * 100.0)); }
// The value to store in a REAL column.
inline double ToYuan(Fen fen) { return static_cast<double>(fen) / 100.0; }

// SQL expression summing Money in fen; every term is rounded before it is
// added, so the database adds integers.
inline const QString kFenSumOfMoney = QStringLiteral("SUM(CAST(ROUND(Money * 100) AS INTEGER))");

// "借" above zero, "平" at zero, "贷" below.
inline QString BalanceDirection(Fen balance)
{
    if (balance > 0)
        return QStringLiteral("借");
    if (balance < 0)
        return QStringLiteral("贷");
    return QStringLiteral("平");
}

// Amount text with two decimals ("-1234.50"), no grouping.
inline QString FenText(Fen fen)
{
    const Fen whole = (fen < 0 ? -fen : fen) / 100;
    const Fen cents = (fen < 0 ? -fen : fen) % 100;
    return QStringLiteral("%1%2.%3").arg(fen < 0 ? QStringLiteral("-") : QString()).arg(whole).arg(cents, 2, 10, QLatin1Char('0'));
}

// A typed amount ("1234.5", "-30", " 12.00 ") to fen; nullopt when the text is
// no number or has more than two decimals. An empty text is 0.
std::optional<Fen> ParseFen(const QString& text);

// The signed row amount (debit minus credit) and its side, from the debit and
// credit a user entered: the side is the debit's when the debit is not zero.
struct SignedAmount {
    Fen money = 0;
    int moneyDirect = kCreditSide;
};
inline SignedAmount FromDebitCredit(Fen debit, Fen credit)
{
    return SignedAmount{debit - credit, debit != 0 ? kDebitSide : kCreditSide};
}
