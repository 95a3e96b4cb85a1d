#include "controls/grid/GridFormat.h"

#include "core/NumberText.h"
#include "controls/grid/GridFormula.h"
#include "platform/OleDate.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Grid {

namespace {

const QString kMoneySign = QStringLiteral("￥");
constexpr int kMaxDigits = 15;

QString Fixed(double value, int digits)
{
    return QString::number(std::fabs(value), 'f', std::clamp(digits, 0, kMaxDigits));
}

bool IsNegativeShown(double value, int digits)
{
    // -0.001 with two decimals shows as 0.00, not -0.00.
    if (value >= 0)
        return false;
    const QString shown = Fixed(value, digits);
    return std::any_of(shown.begin(), shown.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

QString FormatDate(double serial, int dateStyle)
{
    const QDateTime dt = FromOleDate(serial);
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    if (dateStyle == kDateLong)
        return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FormatNumber(double value, const CellStyle& style)
{
    switch (style.numType) {
    case kTypeNumber:
        if (style.numberDigits < 0)
            return GridFormula::NumberText(value);
        return (IsNegativeShown(value, style.numberDigits) ? QStringLiteral("-") : QString()) + Fixed(value, style.numberDigits);
    case kTypeMoney: {
        QString s = Fixed(value, style.moneyDigits);
        if (style.moneyStyle == kMoneyGrouped || style.moneyStyle == kMoneyGroupedWithSign)
            InsertThousandsSeparator(s, QStringLiteral(","));
        if (style.moneyStyle == kMoneyGroupedWithSign)
            s.prepend(kMoneySign);
        if (IsNegativeShown(value, style.moneyDigits))
            s.prepend(u'-');
        return s;
    }
    case kTypeDate: {
        const QString d = FormatDate(value, style.dateStyle);
        return d.isEmpty() ? GridFormula::NumberText(value) : d;
    }
    default:
        return GridFormula::NumberText(value);
    }
}

bool ParseNumberInput(const QString& text, double& value)
{
    QString s = text.trimmed();
    s.remove(u',');
    if (s.startsWith(kMoneySign) || s.startsWith(u'¥') || s.startsWith(u'$'))
        s.remove(0, 1);
    else if (s.size() > 1 && (s[0] == u'-' || s[0] == u'+') &&
             (s.mid(1).startsWith(kMoneySign) || s.mid(1).startsWith(u'¥') || s.mid(1).startsWith(u'$')))
        s.remove(1, 1);
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ParseDateInput(const QString& text, double& serial)
{
    static const QRegularExpression kDate(QStringLiteral(
        "^\\s*(\\d{4})\\s*(?:[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?|(\\d{2})(\\d{2}))"
        "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = kDate.match(text);
    if (!m.hasMatch())
        return false;
    const int year = m.captured(1).toInt();
    const int month = (m.capturedLength(2) ? m.captured(2) : m.captured(4)).toInt();
    const int day = (m.capturedLength(3) ? m.captured(3) : m.captured(5)).toInt();
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (m.capturedLength(6)) {
        time = QTime(m.captured(6).toInt(), m.captured(7).toInt(), m.capturedLength(8) ? m.captured(8).toInt() : 0);
        if (!time.isValid())
            return false;
    }
    serial = ToOleDate(QDateTime(date, time));
    return true;
}

} // namespace Grid
