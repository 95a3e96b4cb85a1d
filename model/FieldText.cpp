#include "model/FieldText.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int kMaxDecimals = 6;

// The amount words of the reminder levels 1 to 8.
constexpr std::array<const char16_t*, 8> kReminderWords = {
    u"一百", u"一千", u"一万", u"十万", u"一百万", u"一千万", u"一亿", u"十亿",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

double TextToNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end && IsBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars reads no sign of its own here, nor "inf" or "nan" as a number
    // a field could mean.
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return 0.0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

QString FormatFixed(double value, int decimals)
{
    return QString::asprintf("%.*f", std::clamp(decimals, 0, kMaxDecimals), value);
}

QString FormulaOperand(const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        return QStringLiteral("0");
    if (text.startsWith('-'))
        return QStringLiteral("(0") + text + ')';
    return text;
}

std::optional<QString> AmountReminderText(int level, double amount)
{
    if (level < 1 || level > int(kReminderWords.size()))
        return std::nullopt;
    if (amount < std::pow(10.0, level + 1))
        return std::nullopt;
    return QStringLiteral("您输入的金额超过") + QString::fromUtf16(kReminderWords[size_t(level - 1)]) +
           QStringLiteral(",请核实.");
}
