/*
 * Prepares field values as text: fixed decimals, formula operands and the large-amount reminder.
 * The functions are independent of each other and keep no state.
 */
#include "model/FieldText.h"

#include "model/AmountValue.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// The amount words of the reminder levels 1 to 8.
constexpr std::array<const char16_t*, 8> kReminderWords = {
    u"一百", u"一千", u"一万", u"十万", u"一百万", u"一千万", u"一亿", u"十亿",
};


} // namespace


QString FormatFixed(double value, int decimals)
{
    // Clamped before either path, so the rounding and the printf fallback use the same number of
    // places.
    const int places = std::clamp(decimals, 0, kMaxAmountDecimals);
    if (const std::optional<AmountValue> amount = RoundAmount(value, places))
        return amount->FixedText();
    // Beyond whole units in 64 bits a double has no decimals left to round.
    return QString::asprintf("%.*f", places, value);
}

QString FormulaOperand(const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        return QStringLiteral("0");
    // "-5" becomes "(0-5)"; the minus sign of the value itself serves as the subtraction.
    if (text.startsWith('-'))
        return QStringLiteral("(0") + text + ')';
    return text;
}

std::optional<QString> AmountReminderText(int level, double amount)
{
    if (level < 1 || level > int(kReminderWords.size()))
        return std::nullopt;
    // Level 1 starts at 10^2 = 100 and level 8 at 10^9, matching kReminderWords[level - 1].
    if (amount < std::pow(10.0, level + 1))
        return std::nullopt;
    return QStringLiteral("您输入的金额超过") + QString::fromUtf16(kReminderWords[size_t(level - 1)]) +
           QStringLiteral(",请核实.");
}
