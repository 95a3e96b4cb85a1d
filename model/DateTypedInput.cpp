#include "model/DateTypedInput.h"

#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"

#include <algorithm>

namespace {

// The years the numerals write digit by digit.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9998;
constexpr int kLastMonth = 12;
constexpr int kLastDay = 31;
constexpr int kMaxFigures = 4;

// The formats that write a year with its last two figures only.
bool IsTwoFigureYearFormat(int format) { return format == 6 || format == 7; }

// Which box shows the year, the month and the day in a style; -1 where the
// style shows none.
struct BoxPlaces {
    int year, month, day;
};

BoxPlaces PlacesOf(int style)
{
    switch (style) {
    case CDesignDate::kYearMonth: return {0, 1, -1};
    case CDesignDate::kYear: return {0, -1, -1};
    case CDesignDate::kMonthDay: return {-1, 0, 1};
    default: return {0, 1, 2};
    }
}

// A number typed in plain figures.
std::optional<int> PlainNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxFigures)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toInt();
}

// One number of a box: plain figures, or exactly what the format writes.
std::optional<int> ReadNumber(const QString& text, int format, bool month, int first, int last)
{
    if (const std::optional<int> n = PlainNumber(text); n && *n >= first && *n <= last)
        return n;
    for (int n = first; n <= last; ++n)
        if (CDateInputWnd::FormatDatePart(format, n, month) == text)
            return n;
    return std::nullopt;
}

} // namespace

bool DateBoxesEmpty(const CDesignDate& part)
{
    const CDateInputWnd* window = part.DateWindow();
    if (!window)
        return true;
    const BoxPlaces places = PlacesOf(part.m_nStyle);
    for (const int box : {places.year, places.month, places.day})
        if (box >= 0 && !window->EditText(box).trimmed().isEmpty())
            return false;
    return true;
}

std::optional<QDate> TypedDate(const CDesignDate& part)
{
    const CDateInputWnd* window = part.DateWindow();
    if (!window)
        return std::nullopt;
    const int format = part.m_nFormat;
    const QDate held = window->GetDate().date();
    const BoxPlaces places = PlacesOf(part.m_nStyle);
    const auto text = [window](int box) { return window->EditText(box).trimmed(); };
    int year = held.year(), month = held.month(), day = held.day();
    if (places.year >= 0) {
        const QString typed = text(places.year);
        const std::optional<int> figures = PlainNumber(typed);
        std::optional<int> n;
        // Two figures of a year stay in the held date's century.
        if (IsTwoFigureYearFormat(format) && figures && typed.size() <= 2)
            n = held.year() / 100 * 100 + *figures;
        else
            n = ReadNumber(typed, format, false, kFirstYear, kLastYear);
        if (!n)
            return std::nullopt;
        year = *n;
    }
    if (places.month >= 0) {
        const std::optional<int> n = ReadNumber(text(places.month), format, true, 1, kLastMonth);
        if (!n)
            return std::nullopt;
        month = *n;
    }
    if (places.day >= 0) {
        const std::optional<int> n = ReadNumber(text(places.day), format, false, 1, kLastDay);
        if (!n)
            return std::nullopt;
        day = *n;
    } else {
        // A day the style does not show never makes the date invalid.
        day = std::min(day, QDate(year, month, 1).daysInMonth());
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
