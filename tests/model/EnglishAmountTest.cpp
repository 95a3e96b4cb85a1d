#include "model/EnglishAmount.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Row {
    const char* name;
    double value;
    QString expected;
};

TEST(EnglishAmount, ChequeStyle)
{
    const Row rows[] = {
        {"thousands and cents", 1234.56,
         " SAY US DOLLARS ONE THOUSAND  TWO HUNDRED AND THIRTY FOUR AND CENTS FIFTY SIX"},
        {"hundreds only", 100, " SAY US DOLLARS ONE HUNDRED ONLY"},
        {"a round thousand", 1000, " SAY US DOLLARS ONE THOUSAND  ONLY"},
        {"units without hundreds after thousands, round cents", 1005.20,
         " SAY US DOLLARS ONE THOUSAND  AND FIVE AND CENTS TWENTY ONLY"},
        {"round cents only", 0.5, " SAY US DOLLARS CENTS FIFTY ONLY"},
        {"cents below ten", 0.07, " SAY US DOLLARS CENTS SEVEN"},
        {"thousands group with hundreds", 234000, " SAY US DOLLARS TWO HUNDRED THIRTY FOUR THOUSAND  ONLY"},
        {"zero", 0, " SAY US DOLLARS ONLY"},
        {"rounds half up to a whole dollar", 0.996, " SAY US DOLLARS ONE ONLY"},
        {"largest amount", 1e12, " SAY US DOLLARS ONE TRILLION  ONLY"},
        {"empty groups between", 1000000.01, " SAY US DOLLARS ONE MILLION  AND CENTS ONE"},
        {"teens", 15, " SAY US DOLLARS FIFTEEN ONLY"},
        {"tens and units", 21.30, " SAY US DOLLARS TWENTY ONE AND CENTS THIRTY ONLY"},
        {"negative gives the absolute value", -100, " SAY US DOLLARS ONE HUNDRED ONLY"},
        // Rounded once to whole cents, half up on the decimal value.
        {"a decimal 5 rounds up", 2.675, " SAY US DOLLARS TWO AND CENTS SIXTY EIGHT"},
        {"1.15 is 1.14999... as a double", 1.15, " SAY US DOLLARS ONE AND CENTS FIFTEEN"},
        {"0.995 carries into a whole dollar", 0.995, " SAY US DOLLARS ONE ONLY"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text = "old";
        EXPECT_EQ(AmountToEnglish(text, row.value, kCapitalEnglish), 1);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(EnglishAmount, PlainStyle)
{
    const Row rows[] = {
        {"thousands and cents", 1234.56, "ONE THOUSAND  TWO HUNDRED AND THIRTY FOUR POINT FIFTY SIX"},
        {"round cents lose their only", 0.5, "ZERO POINT FIFTY"},
        {"cents below ten", 0.05, "ZERO POINT FIVE"},
        {"whole amount", 100, "ONE HUNDRED"},
        {"zero", 0, ""},
        {"round cents after a whole amount", 1005.20, "ONE THOUSAND  AND FIVE POINT TWENTY"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text = "old";
        EXPECT_EQ(AmountToEnglish(text, row.value, kCapitalEnglishPlain), 1);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(EnglishAmount, OutOfRangeGivesTheNumberItself)
{
    const Row rows[] = {
        {"above 10^12", 1.5e12, "1.5E+12"},
        {"below -10^12", -2e12, "-2E+12"},
        {"nearer to zero than 10^-12", 1e-13, "1E-13"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text;
        EXPECT_EQ(AmountToEnglish(text, row.value, kCapitalEnglish), kAmountOutOfRange);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(EnglishAmount, GroupWords)
{
    struct GroupRow {
        const char* name;
        int value;
        bool andAfterHundred, leadingAnd;
        QString expected;
    };
    const GroupRow rows[] = {
        {"and after the hundred", 234, true, false, "two hundred AND thirty four"},
        {"no and", 234, false, false, "two hundred thirty four"},
        {"leading and", 5, true, true, "AND five"},
        {"leading and needs both flags", 5, false, true, "five"},
        {"hundred alone", 100, true, true, "one hundred"},
        {"round tens", 40, false, false, "forty"},
        {"twenty is a unit word", 20, false, false, "twenty"},
        {"zero has no words", 0, true, true, ""},
        {"beyond a group", 1000, false, false, ""},
    };
    for (const GroupRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EnglishGroupWords(row.value, row.andAfterHundred, row.leadingAnd), row.expected);
    }
}

} // namespace
