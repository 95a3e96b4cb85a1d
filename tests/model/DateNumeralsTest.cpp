// The numerals of a date part: each of the sixteen formats for years, months
// and days, and what numbers outside a date give.

#include "model/CDateInputWnd.h"

#include <gtest/gtest.h>

namespace {

// name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. month separates months from years and days; between those two the value itself
// decides, as 2004 and 25 are passed alike.
struct NumeralRow {
    const char* name;
    int format;
    int value;
    bool month;
    const char* expected;
};

class DateNumerals : public testing::TestWithParam<NumeralRow> {};

TEST_P(DateNumerals, FormatDatePart)
{
    const NumeralRow& row = GetParam();
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(CDateInputWnd::FormatDatePart(row.format, row.value, row.month).toStdString(), row.expected);
}

// Pairs of rows show where a format treats months and days apart or turns at a value. In format
// 14, 11 is 零壹拾壹 as a month and 壹拾壹 as a day; in format 12, month 2 takes a 零 and month 3 does
// not; in format 15, day 20 takes it and day 21 does not. Formats 2 and 3 write ordinary digits
// and let 0 and 45 through, where formats 0 and 8 give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Rows, DateNumerals,
    testing::Values(
        // 10 February and 25 December 2004 in format 0.
        NumeralRow{"F0Year2004", 0, 2004, false, "贰零零肆"},
        NumeralRow{"F0February", 0, 2, true, "零贰"},
        NumeralRow{"F0Day10", 0, 10, false, "零壹拾"},
        NumeralRow{"F0December", 0, 12, true, "壹拾贰"},
        NumeralRow{"F0Day25", 0, 25, false, "贰拾伍"},
        NumeralRow{"F0October", 0, 10, true, "零壹拾"},
        NumeralRow{"F0Day30", 0, 30, false, "零叁拾"},
        // Format 4, 20 October 2010: the units numeral is always written.
        NumeralRow{"F4Year2010", 4, 2010, false, "二○一○"},
        NumeralRow{"F4October", 4, 10, true, "一十○"},
        NumeralRow{"F4Day20", 4, 20, false, "二十○"},
        NumeralRow{"F4March", 4, 3, true, "○三"},
        // Formats 6 and 7, 5 March 2009.
        NumeralRow{"F6Year2009", 6, 2009, false, "09"},
        NumeralRow{"F6March", 6, 3, true, "03"},
        NumeralRow{"F6Day5", 6, 5, false, "05"},
        NumeralRow{"F7Year2009", 7, 2009, false, "09"},
        NumeralRow{"F7March", 7, 3, true, "3"},
        NumeralRow{"F7Day5", 7, 5, false, "5"},
        // Formats 12, 13 and 14.
        NumeralRow{"F12March", 12, 3, true, "叁"},
        NumeralRow{"F12Day5", 12, 5, false, "伍"},
        NumeralRow{"F12February", 12, 2, true, "零贰"},
        NumeralRow{"F12Day20", 12, 20, false, "零贰拾"},
        NumeralRow{"F13October", 13, 10, true, "零壹拾"},
        NumeralRow{"F13Day10", 13, 10, false, "零壹拾"},
        NumeralRow{"F13November", 13, 11, true, "壹拾壹"},
        NumeralRow{"F13Day11", 13, 11, false, "壹拾壹"},
        NumeralRow{"F14November", 14, 11, true, "零壹拾壹"},
        NumeralRow{"F14Day11", 14, 11, false, "壹拾壹"},
        NumeralRow{"F14Day10", 14, 10, false, "零壹拾"},
        NumeralRow{"F14Day20", 14, 20, false, "贰拾"},
        NumeralRow{"F14March", 14, 3, true, "叁"},
        // The others where they differ.
        NumeralRow{"F1November", 1, 11, true, "壹拾壹"},
        NumeralRow{"F5Day10", 5, 10, false, "一十○"},
        NumeralRow{"F9January", 9, 1, true, "零壹"},
        NumeralRow{"F9April", 9, 4, true, "肆"},
        NumeralRow{"F9Day30", 9, 30, false, "叁拾"},
        NumeralRow{"F10March", 10, 3, true, "三"},
        NumeralRow{"F10Day3", 10, 3, false, "○三"},
        NumeralRow{"F11February", 11, 2, true, "02"},
        NumeralRow{"F11March", 11, 3, true, "3"},
        NumeralRow{"F11Day3", 11, 3, false, "03"},
        NumeralRow{"F15Day20", 15, 20, false, "零贰拾"},
        NumeralRow{"F15Day21", 15, 21, false, "贰拾壹"},
        // Numbers no date holds.
        NumeralRow{"ZeroIsEmptyInNumerals", 0, 0, false, ""},
        NumeralRow{"FortyFiveIsEmptyInNumerals", 8, 45, false, ""},
        NumeralRow{"ZeroIsANumberInFormat2", 2, 0, false, "0"},
        NumeralRow{"FortyFiveIsANumberInFormat3", 3, 45, true, "45"},
        NumeralRow{"FormatBeyond15IsEmpty", 16, 2004, false, ""},
        NumeralRow{"NegativeFormatIsEmpty", -1, 5, false, ""}),
    [](const testing::TestParamInfo<NumeralRow>& info) { return std::string(info.param.name); });

// The format list of the property page shows 10 February 2004 in each format.
TEST(DateNumerals, FormatListTextsShowTenFebruary2004)
{
    // The index is the format, so the order must stay 0 to 11. This date cannot tell every pair
    // apart: 8 and 9 give the same text, as do 4 and 10, and 2 and 11. The rows above therefore
    // use other months and days too.
    const char* texts[] = {"贰零零肆-零贰-零壹拾", "贰零零肆-贰-壹拾", "2004-02-10",     "2004-2-10",
                           "二○○四-○二-一十○", "二○○四-二-一十○", "04-02-10",       "04-2-10",
                           "贰零零肆-零贰-壹拾", "贰零零肆-零贰-壹拾(新)", "二○○四-○二-一十○(新)",
                           "2004-02-10(新)"};
    for (int format = 0; format < int(std::size(texts)); ++format) {
        SCOPED_TRACE(format);
        QString expected = QString::fromUtf8(texts[format]);
        // The mark (新) belongs to the list entry and not to the date, so it is removed before
        // comparing.
        expected.remove(QStringLiteral("(新)"));
        const QString shown = CDateInputWnd::FormatDatePart(format, 2004, false) + "-" +
                              CDateInputWnd::FormatDatePart(format, 2, true) + "-" +
                              CDateInputWnd::FormatDatePart(format, 10, false);
        EXPECT_EQ(shown.toStdString(), expected.toStdString());
    }
}

} // namespace
