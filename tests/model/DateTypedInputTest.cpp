// The date a date part's boxes read as they stand: what the user typed, in
// the part's numerals or in plain figures, with the groups its style does
// not show taken from the held date.
#include "model/DateTypedInput.h"

#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Numeral formats: 3 plain figures, 6 figures with a two-figure year, 13 the
// capitals of cheque dates.
constexpr int kFigures = 3;
constexpr int kTwoFigureYear = 6;
constexpr int kChequeCapitals = 13;

TEST(DateTypedInput, TheBoxesReadAsADateOrAsNone)
{
    struct Row {
        const char* name;
        int format;
        int style;
        QDate held;
        QStringList boxes;
        QDate expected;  // invalid: no date
    };
    const QDate held(2026, 1, 31);
    const Row rows[] = {
        {"Figures", kFigures, CDesignDate::kYearMonthDay, held, {"2027", "3", "5"}, QDate(2027, 3, 5)},
        {"FiguresWithZeros", kFigures, CDesignDate::kYearMonthDay, held, {"2027", "03", "05"}, QDate(2027, 3, 5)},
        {"Capitals", kChequeCapitals, CDesignDate::kYearMonthDay, held, {"贰零贰柒", "零壹拾", "零贰拾"},
         QDate(2027, 10, 20)},
        {"FiguresUnderCapitals", kChequeCapitals, CDesignDate::kYearMonthDay, held, {"2027", "12", "18"},
         QDate(2027, 12, 18)},
        {"CapitalsNotOfTheFormat", kChequeCapitals, CDesignDate::kYearMonthDay, held, {"2027", "壹拾", "5"}, QDate()},
        {"TwoFigureYearInTheHeldCentury", kTwoFigureYear, CDesignDate::kYearMonthDay, held, {"27", "03", "05"},
         QDate(2027, 3, 5)},
        {"LetterInTheYear", kFigures, CDesignDate::kYearMonthDay, held, {"20x9", "3", "5"}, QDate()},
        {"WordsForTheYear", kFigures, CDesignDate::kYearMonthDay, held, {"服务费", "3", "5"}, QDate()},
        {"YearBelowTheNumerals", kFigures, CDesignDate::kYearMonthDay, held, {"99", "3", "5"}, QDate()},
        {"NoSuchDay", kFigures, CDesignDate::kYearMonthDay, held, {"2027", "2", "29"}, QDate()},
        {"EmptyDay", kFigures, CDesignDate::kYearMonthDay, held, {"2027", "2", ""}, QDate()},
        // The held 31st is held to the last day of the month typed.
        {"YearAndMonthOnly", kFigures, CDesignDate::kYearMonth, held, {"2027", "2", "x"}, QDate(2027, 2, 28)},
        {"YearOnly", kFigures, CDesignDate::kYear, held, {"2028", "x", "x"}, QDate(2028, 1, 31)},
        {"MonthAndDayOnly", kFigures, CDesignDate::kMonthDay, held, {"3", "5", "x"}, QDate(2026, 3, 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignDate part;
        part.m_nFormat = std::int16_t(row.format);
        part.m_nStyle = std::int16_t(row.style);
        CDateInputWnd& window = *part.DateWindow();
        window.SetFormatAndStyle(row.format, row.style);
        part.SetDate(QDateTime(row.held, QTime(8, 0)));
        for (int i = 0; i < row.boxes.size(); ++i)
            window.Edit(i)->setText(row.boxes[i]);
        EXPECT_FALSE(DateBoxesEmpty(part));
        const std::optional<QDate> read = TypedDate(part);
        if (row.expected.isValid())
            EXPECT_EQ(read, std::optional<QDate>(row.expected));
        else
            EXPECT_EQ(read, std::nullopt);
    }
}

TEST(DateTypedInput, OnlyTheBoxesTheStyleShowsCountAsEmpty)
{
    CDesignDate part;
    part.m_nStyle = CDesignDate::kYearMonth;
    CDateInputWnd& window = *part.DateWindow();
    window.Edit(0)->setText(QString());
    window.Edit(1)->setText(QString());
    window.Edit(2)->setText(QStringLiteral("5"));
    EXPECT_TRUE(DateBoxesEmpty(part));
    window.Edit(1)->setText(QStringLiteral("5"));
    EXPECT_FALSE(DateBoxesEmpty(part));
}

} // namespace
