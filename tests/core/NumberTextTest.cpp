#include "core/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, IsNumericText)
{
    struct Row {
        const char* name;
        QString text;
        bool expected;
    };
    const Row rows[] = {
        {"empty text", "", true},
        {"decimal number", "12.5", true},
        {"two points", "1.2.3", false},
        {"minus and blank anywhere", "-1 000", true},
        {"minus repeated", "1--2 -", true},
        {"comma", "1,000", false},
        {"plus", "+1", false},
        {"full-width digits", QStringLiteral("１２"), false},
        {"Chinese numeral", QStringLiteral("壹"), false},
        {"letter", "1e5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsNumericText(row.text), row.expected);
    }
}

TEST(NumberText, InsertThousandsSeparator)
{
    struct Row {
        const char* name;
        QString number, expected;
    };
    const Row rows[] = {
        {"seven digits", "1000000", "1,000,000"},
        {"six digits", "100000", "100,000"},
        {"fraction is kept as it is", "1234567.89", "1,234,567.89"},
        {"long fraction is not grouped", "1234.5678", "1,234.5678"},
        {"four digits", "1234", "1,234"},
        {"three digits", "123", "123"},
        {"below one", "0.5", "0.5"},
        {"empty text", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString number = row.number;
        InsertThousandsSeparator(number, ",");
        EXPECT_EQ(number, row.expected);
    }
}

TEST(NumberText, GetCurrencySymbol)
{
    const QString expected[] = {
        QStringLiteral("￥"), "$", QStringLiteral("€"), QStringLiteral("￡"), QStringLiteral("￠"),
        "USD", "JPY", "HKD", "EUR", "RMB", "CHF", "SGD", "SEK", "NOK", "DKK", "CAD", "AUD", "$A",
    };
    for (int index = 0; index < int(std::size(expected)); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetCurrencySymbol(index), expected[index]);
    }
    EXPECT_EQ(GetCurrencySymbol(2), QString(QChar(0x20AC))) << "index 2 is the euro sign";
    EXPECT_EQ(GetCurrencySymbol(18), QStringLiteral("￥")) << "past the table";
    EXPECT_EQ(GetCurrencySymbol(-1), QStringLiteral("￥")) << "negative index";
}

} // namespace
