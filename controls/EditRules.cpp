/*
 * Holds the text and number rules behind the money, number and measure edits; the functions work
 * on their arguments alone and keep no state. TypedText turns a key event into characters,
 * AcceptedPart filters characters with a rule such as NumberEditAccepts, and the focus functions
 * settle the finished text. For the measure edit, values become spin positions and a text with its
 * unit, where a caller's printf format is used only after IsDoubleFormat has accepted it.
 */
#include "controls/EditRules.h"

#include "platform/Text.h"

#include <QKeyEvent>

#include <charconv>
#include <cmath>

namespace EditRules {

namespace {

constexpr int kMoneyDecimals = 2;
constexpr int kMaxFormatDigits = 2;   // width and precision of a caller's format


bool IsAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Takes trailing zeros off the decimals of a plain number text, then a
// trailing point. A text without a point has no decimals: its zeros stay.
QString TrimDecimals(QString text, QChar point)
{
    if (!text.contains(point))
        return text;
    // The point found above stops this loop at the latest, so 100.00 gives 100 and not 1.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(1);
    return text;
}

} // namespace

QString TypedText(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Backspace: return QString(kBackspace);
    // The dialog acts on these before an edit would see a character.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:   // a key, not a character
        return QString();
    default: break;
    }
    const Qt::KeyboardModifiers mods = key.modifiers();
    // Ctrl together with Alt goes on to key.text(), because AltGr arrives that way on some
    // keyboards and types real characters. Ctrl+V alone gives 0x56 - 0x41 + 1 = 0x16.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
            return QString(QChar(key.key() - Qt::Key_A + 1));
        return QString();
    }
    return key.text();
}


bool MoneyEditAccepts(QChar ch)
{
    if (IsAsciiDigit(ch) || ch == QLatin1Char('.') || ch == QLatin1Char('-') || ch == kBackspace)
        return true;
    return !ch.isPrint();
}

QString MoneyTextOnFocusGain(const QString& text)
{
    // Only a text with exactly two decimals loses its zeros: 12.300 losing
    // three characters would become 12 and change the amount.
    const int point = text.lastIndexOf(QLatin1Char('.'));
    if (point < 1 || text.size() - point - 1 != kMoneyDecimals)
        return text;
    if (text.endsWith(QLatin1String("00")))
        return text.left(point);
    if (text.endsWith(QLatin1Char('0')))
        return text.chopped(1);
    return text;
}

QString MoneyTextOnFocusLoss(const QString& text)
{
    const int point = text.lastIndexOf(QLatin1Char('.'));
    if (point < 0) {
        const QString whole = TextToInt(text) == 0 ? QStringLiteral("0") : text;
        return whole + QStringLiteral(".00");
    }
    QString t = text;
    const int decimals = t.size() - point - 1;
    if (decimals == 1)
        t += QLatin1Char('0');
    else if (decimals == 0)
        t += QStringLiteral("00");   // "12." shows two decimals like every other amount
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    // The sign is off here so that the zeros behind it can be reached: -007.5 has become 007.50,
    // is cut to 7.50 and gets its sign back below. 0.50 is cut to .50, and the next step restores
    // its zero.
    while (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (negative)
        t.prepend(QLatin1Char('-'));
    return t;
}

bool NumberEditAccepts(QChar ch, const QString& text)
{
    if (IsAsciiDigit(ch) || ch == QLatin1Char('-') || ch == kBackspace)
        return true;
    if (ch == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.'));
    return false;
}

QString AcceptedPart(const QString& typed, const QString& text, bool (*accepts)(QChar, const QString&))
{
    QString kept;
    // Judging against text + kept catches repeats within one batch: 1.2.3 typed into an empty
    // number edit keeps 1.23.
    for (const QChar ch : typed)
        if (accepts(ch, text + kept))
            kept += ch;
    return kept;
}

QString NumberTextOnFocusLoss(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

std::optional<int> MeasureSpinPositions(double minimum, double maximum, double step)
{
    if (step == 0.0)
        return std::nullopt;
    const double positions = std::fabs((maximum - minimum) / step);
    // The limit is tested before the cast because converting an oversized double to int is
    // undefined. The negated comparison also sends NaN to the limit.
    if (!(positions < kMaxSpinPositions))
        return kMaxSpinPositions;
    return int(positions);
}

std::optional<int> MeasureSpinPosition(double value, double minimum, double maximum, int positions)
{
    if (maximum == minimum)
        return std::nullopt;
    if (value < minimum)
        return 0;
    if (value > maximum)
        return positions;
    // Adding 0.5 before the cut rounds to the nearest position: 2.8 in a range of 0 to 10 with 20
    // positions gives 5.6, then 6.1, so 6.
    return int((value - minimum) / (maximum - minimum) * positions + 0.5);
}

QString MeasureValueText(double value, int decimals, bool trimZeros, QChar decimalPoint)
{
    const QString shortest = QString::asprintf("%g", value);
    if (decimals < 0)
        return trimZeros ? TrimDecimals(shortest, decimalPoint) : shortest;
    // The shortest form decides the notation: 1234567 prints as 1.23457e+06, so two decimals give
    // 1.23e+06.
    const bool exponent = shortest.contains(QLatin1Char('e'));
    const QByteArray format = QString::asprintf(exponent ? "%%.%de" : "%%.%df", decimals).toLatin1();
    const QString text = QString::asprintf(format.constData(), value);
    if (!trimZeros)
        return text;
    // The exponent is set aside so that its own zeros survive: 1.50e+10 becomes 1.5e+10.
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return TrimDecimals(text, decimalPoint);
    return TrimDecimals(text.left(e), decimalPoint) + text.mid(e);
}

bool IsDoubleFormat(const QString& format)
{
    int conversions = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        ++i;
        if (i < format.size() && format[i] == QLatin1Char('%'))
            continue;
        while (i < format.size() && QStringLiteral("-+ #0").contains(format[i]))
            ++i;
        // The third digit is refused, so a width of 10 passes and one of 100 does not.
        for (int digits = 0; i < format.size() && IsAsciiDigit(format[i]); ++digits, ++i)
            if (digits == kMaxFormatDigits)
                return false;
        if (i < format.size() && format[i] == QLatin1Char('.')) {
            ++i;
            for (int digits = 0; i < format.size() && IsAsciiDigit(format[i]); ++digits, ++i)
                if (digits == kMaxFormatDigits)
                    return false;
        }
        if (i < format.size() && format[i] == QLatin1Char('l'))
            ++i;
        // A * for the width or precision is refused here too; it would make printf read an
        // argument that is not passed.
        if (i >= format.size() || !QStringLiteral("fFeEgG").contains(format[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

QString MeasureBuddyText(double value, const QString& format, int decimals, bool trimZeros, QChar decimalPoint)
{
    QString text;
    if (!format.isEmpty() && IsDoubleFormat(format))
        text = QString::asprintf(format.toUtf8().constData(), value);
    else
        text = MeasureValueText(value, decimals, trimZeros, decimalPoint);
    return text + QString::fromUtf8(kMeasureUnit);
}

double MeasureArrowValue(double current, int delta, double step, double minimum, double maximum)
{
    // Only the limit in the direction of travel is applied. With a maximum of 10, a step of 0.5 up
    // from 9.8 gives 10, while one down from 15 gives 14.5.
    double value = current + delta * step;
    if (delta < 0 && !(value >= minimum))
        value = minimum;
    if (delta > 0 && value > maximum)
        value = maximum;
    return value;
}

} // namespace EditRules
