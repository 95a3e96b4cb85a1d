/*
 * Checks that typed and stored yuan amounts become exact whole fen, and that a debit and credit
 * pair becomes one signed amount plus a side flag.
 */
#include "journal/JournalMoney.h"

#include <gtest/gtest.h>

TEST(JournalMoney, ParsesTypedAmountsToFen)
{
    // nullopt marks text that must be refused. Empty text counts as 0, and a third decimal as in
    // 1.005 is refused, not rounded.
    struct Case {
        const char* text;
        std::optional<Fen> fen;
    } const cases[] = {
        {"", 0},          {"0", 0},          {"12", 1200},       {"12.5", 1250},  {"-30", -3000},
        {" 1234.50 ", 123450}, {".5", 50}, {"1.", 100},        {"0.01", 1},     {"1.005", std::nullopt},
        {"abc", std::nullopt}, {"1,234", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFen(QString::fromUtf8(c.text)), c.fen) << c.text;
}

TEST(JournalMoney, StoredYuanRoundTripsAndSidesFollowTheDebit)
{
    // 0.1 + 0.2 style sums: ten thousand rows of 0.10 yuan are exactly 1000.00.
    Fen sum = 0;
    for (int i = 0; i < 10000; ++i)
        sum += ToFen(ToYuan(10));
    EXPECT_EQ(sum, 100000);
    EXPECT_EQ(FenText(-123450), QStringLiteral("-1234.50"));
    EXPECT_EQ(FenText(5), QStringLiteral("0.05"));
    EXPECT_EQ(BalanceDirection(1), QStringLiteral("借"));
    EXPECT_EQ(BalanceDirection(0), QStringLiteral("平"));
    EXPECT_EQ(BalanceDirection(-1), QStringLiteral("贷"));
    EXPECT_EQ(FromDebitCredit(10000, 5000).money, 5000);
    EXPECT_EQ(FromDebitCredit(10000, 5000).moneyDirect, kDebitSide);
    EXPECT_EQ(FromDebitCredit(0, 15050).money, -15050);
    EXPECT_EQ(FromDebitCredit(0, 15050).moneyDirect, kCreditSide);
    // The side does not simply follow the sign: a debit of -3000 stays on the debit side, while
    // two zeros give the credit side.
    EXPECT_EQ(FromDebitCredit(-3000, 0).moneyDirect, kDebitSide);
    EXPECT_EQ(FromDebitCredit(0, 0).moneyDirect, kCreditSide);
}
