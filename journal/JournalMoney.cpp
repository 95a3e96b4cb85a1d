/*
 * Reads a typed amount into integer fen by matching its digits as text, so no floating-point
 * rounding enters.
 */
#include "journal/JournalMoney.h"

#include <QRegularExpression>

std::optional<Fen> ParseFen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Fen{0};
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d{0,15})(?:\\.(\\d{0,2}))?$"));
    const QRegularExpressionMatch m = number.match(t);
    // The pattern lets both digit groups be empty, so a lone sign or point is refused here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const Fen whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    QString cents = m.captured(3);
    // Padding makes one decimal count as tenths: 1234.5 gives 1234 * 100 + 50 = 123450.
    while (cents.size() < 2)
        cents += QLatin1Char('0');
    const Fen value = whole * 100 + cents.toLongLong();
    return m.captured(1) == QStringLiteral("-") ? -value : value;
}
