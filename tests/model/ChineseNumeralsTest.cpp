/*
 * Feeds tables of numbers to the Chinese numeral conversion and compares both the text and the
 * return value. AmountToChinese is the general entry: a type picks numerals, digits, money or a
 * date part, and a style refines the cheque amount. It returns 0 when it has converted and
 * kAmountOutOfRange when it writes the plain number instead. The later tests call the helpers for
 * four-digit sections, jiao and fen, and date parts directly. The tests share no state, so a row
 * can be added or removed without touching the others.
 */
#include "model/ChineseNumerals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The cheque amount (type 3) under each capital style.
TEST(ChineseNumerals, ChequeAmountByStyle)
{
    struct Row {
        const char* name;
        double value;
        QString style0, style2, style3, style4, style6;
    };
    // Styles 0 and 4 write 零 for a missing jiao: 10.05 gives 壹拾元零伍分 there and 壹拾元伍分 elsewhere.
    // Styles 0 and 3 close an amount that ends in jiao with 整, as 1.50 shows. A whole amount gets
    // 整 in every style but 6, which drops the 元 as well.
    const Row rows[] = {
        {"no zeros inside", 1234.56, "壹仟贰佰叁拾肆元伍角陆分", "壹仟贰佰叁拾肆元伍角陆分",
         "壹仟贰佰叁拾肆元伍角陆分", "壹仟贰佰叁拾肆元伍角陆分", "壹仟贰佰叁拾肆元伍角陆分"},
        {"whole amount", 100, "壹佰元整", "壹佰元整", "壹佰元整", "壹佰元整", "壹佰"},
        {"jiao without fen", 1005.30, "壹仟零伍元叁角整", "壹仟零伍元叁角", "壹仟零伍元叁角整",
         "壹仟零伍元叁角", "壹仟零伍元叁角"},
        {"fen without jiao", 10.05, "壹拾元零伍分", "壹拾元伍分", "壹拾元伍分", "壹拾元零伍分", "壹拾元伍分"},
        {"one and a half", 1.50, "壹元伍角整", "壹元伍角", "壹元伍角整", "壹元伍角", "壹元伍角"},
        {"jiao only", 0.50, "伍角整", "伍角", "伍角整", "伍角", "伍角"},
        {"zero rule needs more than one yuan", 0.05, "伍分", "伍分", "伍分", "伍分", "伍分"},
        {"zero rule above one yuan", 1.05, "壹元零伍分", "壹元伍分", "壹元伍分", "壹元零伍分", "壹元伍分"},
        {"empty section between", 100000001, "壹亿零壹元整", "壹亿零壹元整", "壹亿零壹元整",
         "壹亿零壹元整", "壹亿零壹"},
        {"empty units section", 100000, "壹拾万元整", "壹拾万元整", "壹拾万元整", "壹拾万元整", "壹拾万"},
        {"zero is empty", 0, "", "", "", "", ""},
        {"negative gives the absolute value", -25, "贰拾伍元整", "贰拾伍元整", "贰拾伍元整", "贰拾伍元整",
         "贰拾伍"},
        {"largest cheque amount", 1e15, "壹仟兆元整", "壹仟兆元整", "壹仟兆元整", "壹仟兆元整", "壹仟兆"},
        // Rounded once to whole fen, half up on the decimal value, though the
        // double lies just below it (2.675 is 2.67499...).
        {"a decimal 5 rounds up", 2.675, "贰元陆角捌分", "贰元陆角捌分", "贰元陆角捌分", "贰元陆角捌分",
         "贰元陆角捌分"},
        {"0.995 carries into a whole yuan", 0.995, "壹元整", "壹元整", "壹元整", "壹元整", "壹"},
        {"8.7 is 8.69999... as a double", 8.7, "捌元柒角整", "捌元柒角", "捌元柒角整", "捌元柒角", "捌元柒角"},
        {"half a fen above a trillion", 1e12 + 0.005, "壹兆元零壹分", "壹兆元壹分", "壹兆元壹分", "壹兆元零壹分",
         "壹兆元壹分"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Seven styles share five columns: the two English styles are expected to write the same
        // as kCapitalNoZeroNoWhole, so all three read style2.
        const std::array<std::pair<int, QString>, 7> byStyle = {{
            {kCapitalZeroAndWhole, row.style0},
            {kCapitalEnglish, row.style2},  // no rule of its own
            {kCapitalNoZeroNoWhole, row.style2},
            {kCapitalWholeOnly, row.style3},
            {kCapitalZeroOnly, row.style4},
            {kCapitalEnglishPlain, row.style2},
            {kCapitalBare, row.style6},
        }};
        for (const auto& [style, expected] : byStyle) {
            SCOPED_TRACE(style);
            // Starts with other text to show that the result replaces it. Zero is the case to
            // watch: it returns 0, as a success, and leaves the text empty.
            QString text = "old";
            EXPECT_EQ(AmountToChinese(text, row.value, kMoneyCapital, style), 0);
            EXPECT_EQ(text, expected);
        }
    }
}

TEST(ChineseNumerals, ChequeAmountAboveItsLimitIsNotConverted)
{
    // Runs through the styles as consecutive ints. Cheque amounts end earlier than the other
    // types, which reach 1e16: 1e15 is still converted above, 2e15 is not.
    for (int style = kCapitalZeroAndWhole; style <= kCapitalBare; ++style) {
        SCOPED_TRACE(style);
        QString text;
        EXPECT_EQ(AmountToChinese(text, 2e15, kMoneyCapital, style), kAmountOutOfRange);
        EXPECT_EQ(text, "2E+15");
    }
    QString text;
    // AmountToCapitalMoney reports the same failure code, but success as 1 where AmountToChinese
    // gives 0, so the two results cannot be tested in the same way.
    EXPECT_EQ(AmountToCapitalMoney(text, 2e15, kCapitalZeroAndWhole), kAmountOutOfRange);
    EXPECT_EQ(text, "2E+15");
    EXPECT_EQ(AmountToCapitalMoney(text, 1234.5, kCapitalZeroAndWhole), 1);
    EXPECT_EQ(text, "壹仟贰佰叁拾肆元伍角整");
}

TEST(ChineseNumerals, OtherTypes)
{
    struct Row {
        const char* name;
        double value;
        int type;
        QString expected;
    };
    // Numbers are written in sections of four digits. 100015 is 10 and 0015; the lower section is
    // under a thousand, so a 零 joins them: 拾万零拾伍. 101000 is 10 and 1000 and needs none: 拾万壹仟. In
    // months and days, values below ten and round tens get a leading 零, while 11, 15 and 31 do
    // not.
    const Row rows[] = {
        {"lower numerals", 123.45, kNumeralsLower, "一百二十三.四五"},
        {"capital numerals", 123.45, kNumeralsCapital, "壹佰贰拾叁点肆伍"},
        {"plain money", 123.45, kMoneyCapitalPlain, "壹佰贰拾叁元肆角伍分"},
        {"lower digits", 123.45, kDigitsLower, "一二三.四五"},
        {"capital digits", 123.45, kDigitsCapital, "壹贰叁点肆伍"},
        {"bare ten, lower", 15, kNumeralsLower, "十五"},
        {"bare ten, capital", 15, kNumeralsCapital, "拾伍"},
        {"no bare ten in money", 15, kMoneyCapitalPlain, "壹拾伍元"},
        {"fraction only, lower", 0.5, kNumeralsLower, "○.五"},
        {"fraction only, capital", 0.5, kNumeralsCapital, "零.伍"},
        {"fen only in money", 0.05, kMoneyCapitalPlain, "零元零伍分"},
        {"zero, lower", 0, kNumeralsLower, "○"},
        {"zero, capital", 0, kNumeralsCapital, "零"},
        {"zero money", 0, kMoneyCapitalPlain, "零元零角零分"},
        {"ten thousand", 10000, kNumeralsLower, "一万"},
        {"section of a thousand after ten", 101000, kNumeralsCapital, "拾万壹仟"},
        {"section below a thousand after ten", 100015, kNumeralsCapital, "拾万零拾伍"},
        {"no zero before a section above a thousand", 101001, kNumeralsCapital, "拾万壹仟零壹"},
        {"no zero before a section above a thousand, money", 101001, kMoneyCapitalPlain,
         "壹拾万壹仟零壹元"},
        {"zero inside a section", 1010, kNumeralsCapital, "壹仟零壹拾"},
        {"money rounds the third decimal up", 1.235, kMoneyCapitalPlain, "壹元贰角肆分"},
        {"money carries a fraction above 0.995", 2.996, kMoneyCapitalPlain, "叁元"},
        {"a fraction that rounds to nothing writes no point", 2.0000001, kNumeralsCapital, "贰"},
        {"a fraction that rounds to one carries", 2.9999999, kNumeralsCapital, "叁"},
        {"ten thousand 兆", 1e16, kNumeralsCapital, "壹万兆"},
        {"ten thousand 兆, money", 1e16, kMoneyCapitalPlain, "壹万兆元"},
        {"digits, lower", 2000, kDigitsLower, "二○○○"},
        {"digits, capital", 2000, kDigitsCapital, "贰零零零"},
        {"sign kept by lower digits", -12.5, kDigitsLower, "负一二.五"},
        {"sign kept by lower numerals", -15, kNumeralsLower, "负十五"},
        {"sign dropped by capital numerals", -15, kNumeralsCapital, "拾伍"},
        {"year", 2004, kDateYear, "贰零零肆"},
        {"year out of range", 10000, kDateYear, "Error!"},
        {"month below ten", 2, kDateMonth, "零贰"},
        {"month ten", 10, kDateMonth, "零壹拾"},
        {"month eleven", 11, kDateMonth, "壹拾壹"},
        {"month 13", 13, kDateMonth, "Error!"},
        {"day below ten", 5, kDateDay, "零伍"},
        {"day fifteen", 15, kDateDay, "壹拾伍"},
        {"day twenty", 20, kDateDay, "零贰拾"},
        {"day thirty", 30, kDateDay, "零叁拾"},
        {"day 31", 31, kDateDay, "叁拾壹"},
        {"day 32", 32, kDateDay, "Error!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text;
        // A date part out of range still returns 0; the text "Error!" is its one sign. The style
        // passed adds 整 to cheque amounts, yet 15 as plain money ends in 元, so it does not do so
        // for that type.
        EXPECT_EQ(AmountToChinese(text, row.value, row.type, kCapitalZeroAndWhole), 0);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(ChineseNumerals, OutOfRangeGivesTheNumberItself)
{
    struct Row {
        const char* name;
        double value;
        int type;
        QString expected;
    };
    // The limits apply to the size of the number whatever its sign: above 1e16 and, apart from
    // zero itself, below 1e-16. NaN, infinity and an unknown type end the same way.
    const Row rows[] = {
        {"above 10^16", 2e16, kNumeralsLower, "2E+16"},
        {"below -10^16", -2e16, kNumeralsLower, "-2E+16"},
        {"nearer to zero than 10^-16", 1e-17, kDigitsLower, "1E-17"},
        {"negative and nearer to zero", -1e-17, kNumeralsCapital, "-1E-17"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), kMoneyCapital, "NAN"},
        {"infinite", std::numeric_limits<double>::infinity(), kMoneyCapital, "INF"},
        {"unknown type", 5, 9, "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text;
        EXPECT_EQ(AmountToChinese(text, row.value, row.type, kCapitalZeroAndWhole), kAmountOutOfRange);
        EXPECT_EQ(text, row.expected);
    }
    QString text;
    // The limit itself still converts, here on the negative side.
    EXPECT_EQ(AmountToChinese(text, -1e16, kNumeralsLower, kCapitalZeroAndWhole), 0);
    EXPECT_EQ(text, "负一万兆");
}

TEST(ChineseNumerals, FourDigitSections)
{
    struct Row {
        const char* name;
        const char* digits;
        QString expected;
    };
    const Row rows[] = {
        {"zero hundreds and tens", "1005", "壹仟零伍"},
        {"zero hundreds", "1050", "壹仟零伍拾"},
        {"zero tens and units", "1100", "壹仟壹佰"},
        {"leading zero", "0105", "壹佰零伍"},
        {"ten keeps its digit", "0010", "壹拾"},
        {"fewer than four digits are right-aligned", "5", "伍"},
        {"all zero", "0000", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString out = "old";
        // The return value counts bytes, not characters, so it is twice the length of the QString.
        // "0000" empties the text and returns 0.
        const int bytes = FourDigitsToCapital(out, row.digits);
        EXPECT_EQ(out, row.expected);
        EXPECT_EQ(bytes, 2 * row.expected.size());  // two GB18030 bytes a numeral
    }
}

TEST(ChineseNumerals, JiaoFenTexts)
{
    EXPECT_EQ(JiaoFenText(3, 0), "叁角");
    // JiaoFenText leaves out a missing jiao, while FractionToJiaoFen writes it as 零: 0.0625 holds
    // no jiao and 6 fen, hence 零陆分. A double holds the three fractions below exactly.
    EXPECT_EQ(JiaoFenText(0, 5), "伍分");
    EXPECT_EQ(JiaoFenText(1, 2), "壹角贰分");
    EXPECT_EQ(JiaoFenText(0, 0), "");
    EXPECT_EQ(FractionToJiaoFen(0.25), "贰角伍分");
    EXPECT_EQ(FractionToJiaoFen(0.5), "伍角");
    EXPECT_EQ(FractionToJiaoFen(0.0625), "零陆分");  // cut, not rounded
}

TEST(ChineseNumerals, Groups)
{
    struct Row {
        const char* name;
        int value;
        bool higher, capital, noBareTen;
        QString expected;
    };
    // higher says that a section stands before this one, so missing thousands are filled with 零:
    // 15 gives 零拾伍, while 1010 has its thousand and gets none in front. noBareTen keeps the 壹
    // before 拾. 10000 has five digits and gives an empty text.
    const Row rows[] = {
        {"bare ten", 15, false, true, false, "拾伍"},
        {"ten with its digit", 15, false, true, true, "壹拾伍"},
        {"higher section without thousands", 15, true, true, false, "零拾伍"},
        {"zeros inside, lower case", 105, true, false, false, "○一百○五"},
        {"thousand and ten", 1010, true, true, false, "壹仟零壹拾"},
        {"beyond a section", 10000, false, true, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GroupToChinese(row.value, row.higher, row.capital, row.noBareTen), row.expected);
    }
}

TEST(ChineseNumerals, DateParts)
{
    EXPECT_EQ(DatePartToCapital(11.9999, kDatePartMonth), "壹拾贰");  // read with an allowance
    EXPECT_EQ(DatePartToCapital(-2, kDatePartDay), "Error!");
    EXPECT_EQ(DatePartToCapital(0, kDatePartYear), "零");
    EXPECT_EQ(DigitsToChinese(0.25, true), "零点贰伍");
    // Gives the digits after the point without the point itself, unlike DigitsToChinese above,
    // which writes 零点 before them.
    EXPECT_EQ(FractionToChinese(0.125, false), "一二五");
}

} // namespace
