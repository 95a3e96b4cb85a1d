/*
 * Checks the texts typed into property pages and converts them to values. The functions keep no
 * state: a refusal comes back as a message or an empty optional, and the caller decides how to
 * show it. MeasureText and ReadMeasure are counterparts, the one adding the unit that the other
 * cuts off.
 */
#include "designer/SheetChecks.h"

#include "core/AccountSetSchema.h"
#include "core/NumberText.h"


QString NameEmptyMessage() { return QStringLiteral("对象名称不能为空！"); }
QString NameTakenMessage() { return QStringLiteral("已有该同名对象，请重新命名对象名称！"); }
QString NameReservedMessage(const QString& name)
{
    return QStringLiteral("“%1”是票据记录的固定字段，请重新命名对象名称！").arg(name);
}
QString BadMeasureMessage() { return QStringLiteral("不是有效的度量单位！"); }
QString TabRangeMessage()
{
    // The limit is filled in from the constant ReadTabNumber tests, so message and check stay in
    // step.
    return QStringLiteral("请输入一个介于 0 和 %1 之间的整数。").arg(kSheetMaxTabNumber);
}
QString NotAnIntegerMessage() { return QStringLiteral("请输入一个整数。"); }

QString MeasureText(double centimetres)
{
    // Two decimals are a rounding: 2.346 becomes "2.35 厘米", and reading that text back gives 2.35.
    return QString::asprintf("%.2f", centimetres) + QStringLiteral(" 厘米");
}

std::optional<QString> NameProblem(const QString& typed, const QStringList& otherNames)
{
    // The later tests all use the trimmed name, so " Total " collides with an existing "total".
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return NameEmptyMessage();
    if (IsFixedRecordField(name))
        return NameReservedMessage(name);
    for (const QString& other : otherNames) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return NameTakenMessage();
    }
    return std::nullopt;
}

namespace {

// The longest leading decimal number: blanks, an optional sign, digits with
// at most one point. "1-2" gives 1; "" and "-" give 0.
double LeadingDecimal(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // isDigit also accepts digits of other scripts; the limit of 128 keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++i;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    bool ok = false;
    // For " -2.5 3" the scan starts at the sign and stops at the second blank, giving -2.5.
    // Without any digit the conversion fails and 0 is returned.
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

std::optional<double> ReadMeasure(const QString& text)
{
    QString number = text;
    const int unit = number.indexOf(QStringLiteral("厘米"));
    // "2.35 厘米" is cut to "2.35 "; a text without the unit is used whole.
    if (unit >= 0)
        number.truncate(unit);
    if (!IsNumericText(number))
        return std::nullopt;
    return LeadingDecimal(number);
}

std::optional<QString> ReadMeasures(const QStringList& texts, QList<double*> values)
{
    // Values are gathered here first, so "1" followed by a bad text leaves even the first target
    // untouched.
    QList<double> read;
    for (const QString& text : texts) {
        const std::optional<double> value = ReadMeasure(text);
        if (!value)
            return BadMeasureMessage();
        read.append(*value);
    }
    // If the lists differ in length, the surplus texts or targets are ignored.
    for (int i = 0; i < read.size() && i < values.size(); ++i)
        *values[i] = read[i];
    return std::nullopt;
}

std::optional<int> ReadTabNumber(const QString& text, bool rangeChecked, QString* message)
{
    bool ok = false;
    // "3.5" and numbers too large for an int fail here as well, and get the not-an-integer
    // message.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        if (message)
            *message = NotAnIntegerMessage();
        return std::nullopt;
    }
    if (rangeChecked && (value < 0 || value > kSheetMaxTabNumber)) {
        if (message)
            *message = TabRangeMessage();
        return std::nullopt;
    }
    return value;
}

