#include "core/NumberText.h"

#include <array>

namespace {
constexpr int kDigitsPerGroup = 3;

constexpr std::array<const char16_t*, 18> kCurrencySymbols = {
    u"￥", u"$", u"€", u"￡", u"￠", u"USD", u"JPY", u"HKD", u"EUR",
    u"RMB", u"CHF", u"SGD", u"SEK", u"NOK", u"DKK", u"CAD", u"AUD", u"$A",
};
constexpr int kDefaultCurrency = 0;
} // namespace

bool IsNumericText(const QString& text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == '.') {
            if (++points > 1)
                return false;
        } else if (!(c >= '0' && c <= '9') && c != ' ' && c != '-') {
            return false;
        }
    }
    return true;
}

void InsertThousandsSeparator(QString& number, const QString& separator)
{
    const qsizetype point = number.indexOf('.');
    const qsizetype integerDigits = point < 0 ? number.size() : point;
    // From the right, so earlier positions stay valid whatever the separator's length.
    for (qsizetype at = integerDigits - kDigitsPerGroup; at > 0; at -= kDigitsPerGroup)
        number.insert(at, separator);
}

QString GetCurrencySymbol(int index)
{
    if (index < 0 || index >= int(kCurrencySymbols.size()))
        index = kDefaultCurrency;
    return QString::fromUtf16(kCurrencySymbols[size_t(index)]);
}
