#include "model/AmountValue.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t kLargestUnits = std::numeric_limits<std::int64_t>::max();
// The shortest text of a double has at most 17 significant digits, so its
// digits without the point fit in 64 bits once trailing zeros are taken off.
constexpr int kMaxSignificantDigits = 17;
// Enough for the longest shortest form, "-2.2250738585072014e-308", and the
// fixed forms, which to_chars picks only when they are not longer.
constexpr size_t kShortestBufferSize = 64;

constexpr std::array<std::int64_t, 19> kPowersOfTen = [] {
    std::array<std::int64_t, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The decimal digits of a finite, non-negative double's shortest text as
// digits x 10^exponent, digits without leading or trailing zeros.
struct Decimal {
    std::int64_t digits = 0;
    int exponent = 0;
};

std::optional<Decimal> ShortestDecimal(double magnitude)
{
    std::array<char, kShortestBufferSize> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    if (ec != std::errc())
        return std::nullopt;
    const std::string_view text(buffer.data(), size_t(end - buffer.data()));

    const size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view power = text.substr(e + 1);
        const char* first = power.data() + (power.front() == '+' ? 1 : 0);
        if (std::from_chars(first, power.data() + power.size(), exponent).ec != std::errc())
            return std::nullopt;
    }

    std::string significant;
    for (size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.')
            exponent -= int(mantissa.size() - i - 1);
        else
            significant += mantissa[i];
    }
    // Leading zeros (0.005) count for nothing; trailing zeros of a fixed form
    // (123456789012345680000) move into the exponent.
    const size_t first = significant.find_first_not_of('0');
    if (first == std::string::npos)
        return Decimal{};
    significant.erase(0, first);
    while (significant.back() == '0') {
        significant.pop_back();
        ++exponent;
    }
    if (int(significant.size()) > kMaxSignificantDigits)
        return std::nullopt;
    Decimal d;
    d.exponent = exponent;
    std::from_chars(significant.data(), significant.data() + significant.size(), d.digits);
    return d;
}

} // namespace

std::int64_t AmountValue::Whole() const { return units / kPowersOfTen[size_t(decimals)]; }

std::int64_t AmountValue::Fraction() const { return units % kPowersOfTen[size_t(decimals)]; }

QString AmountValue::FixedText() const
{
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(Whole());
    if (decimals > 0)
        text += '.' + QStringLiteral("%1").arg(Fraction(), decimals, 10, QLatin1Char('0'));
    return text;
}

double AmountValue::ToDouble() const
{
    const double magnitude = double(units) / double(kPowersOfTen[size_t(decimals)]);
    return negative ? -magnitude : magnitude;
}

std::optional<AmountValue> RoundAmount(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    AmountValue amount;
    amount.decimals = std::clamp(decimals, 0, kMaxAmountDecimals);
    const std::optional<Decimal> d = ShortestDecimal(std::fabs(value));
    if (!d)
        return std::nullopt;

    // value = digits x 10^exponent; the units are that x 10^decimals.
    const int shift = d->exponent + amount.decimals;
    if (d->digits == 0) {
        amount.units = 0;
    } else if (shift >= 0) {
        if (shift >= int(kPowersOfTen.size()) || d->digits > kLargestUnits / kPowersOfTen[size_t(shift)])
            return std::nullopt;
        amount.units = d->digits * kPowersOfTen[size_t(shift)];
    } else if (-shift >= int(kPowersOfTen.size())) {
        // Below half a unit: the digits (under 10^17) never reach 5 x 10^18.
        amount.units = 0;
    } else {
        const std::int64_t divisor = kPowersOfTen[size_t(-shift)];
        const std::int64_t rest = d->digits % divisor;
        amount.units = d->digits / divisor + (rest >= divisor - rest ? 1 : 0);
    }
    amount.negative = value < 0 && amount.units != 0;
    return amount;
}

std::optional<AmountValue> RoundAmountText(const QString& text, int decimals)
{
    return RoundAmount(TextToDouble(text), decimals);
}
