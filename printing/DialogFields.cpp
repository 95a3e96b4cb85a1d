/*
 * Turns typed text into a number or a message for the user. Both checks trim the text, match its
 * form with a regular expression and convert it afterwards, so a FieldCheck carries either a value
 * or a message.
 */
#include "printing/DialogFields.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Offsets and fine-tunes are millimetres on a form; nothing sensible needs
// more digits than this, and it keeps "%.1f" texts short.
constexpr double kMaxNumberMagnitude = 1e9;

} // namespace

FieldCheck CheckIntField(const QString& text, int lo, int hi)
{
    // "+5" passes, while "5.0" and empty text get the first message.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    FieldCheck check;
    if (!integer.match(trimmed).hasMatch()) {
        check.message = QStringLiteral("请输入一个整数。");
        return check;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // Compared in 64 bits, so a number too big for int does not wrap into the range; one too big
    // even for qlonglong clears ok and gets the range message.
    if (!ok || value < lo || value > hi) {
        check.message = QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(lo).arg(hi);
        return check;
    }
    check.value = double(value);
    return check;
}

FieldCheck CheckNumberField(const QString& text)
{
    // Accepts "12." and ".5", refuses "." and "1e5".
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    FieldCheck check;
    bool ok = false;
    const double value = number.match(trimmed).hasMatch() ? trimmed.toDouble(&ok) : 0.0;
    // Text that does not match leaves ok false, so the 0.0 above is not taken as a value.
    if (!ok || !std::isfinite(value) || std::fabs(value) > kMaxNumberMagnitude) {
        check.message = QStringLiteral("请输入一个数字。");
        return check;
    }
    check.value = value;
    return check;
}
