#include "core/SafeNames.h"

#include <QList>

namespace {
bool IsAllowedSign(char32_t c)
{
    static const QList<uint> kSigns = QStringLiteral("_-.()（） ").toUcs4();
    return kSigns.contains(uint(c));
}
} // namespace

bool IsSafeName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxSafeNameChars)
        return false;
    if (name.front() == QLatin1Char('.') || name.front() == QLatin1Char(' ') || name.back() == QLatin1Char(' '))
        return false;
    for (const uint c : name.toUcs4()) {
        if (!QChar::isLetterOrNumber(char32_t(c)) && !IsAllowedSign(char32_t(c)))
            return false;
    }
    return true;
}
