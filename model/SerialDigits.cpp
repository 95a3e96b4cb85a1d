/*
 * Converts between an amount's text and its digits in cents, and maps those digits onto the
 * columns of the serial edit. The last character of a value belongs to place 0, so place p is
 * character length - 1 - p, both when showing and when writing. SerialWriteDigit returns a text
 * again, which has to go through SerialValueFromText before it can be shown by place.
 */
#include "model/SerialDigits.h"

#include "model/FieldText.h"
#include "model/SymbolGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<const char16_t*, kSerialPlaceCount> kPlaceNames = {
    u"分", u"角", u"元", u"十", u"百", u"千", u"万", u"十万", u"百万", u"千万", u"亿", u"十亿",
};
constexpr std::array<const char16_t*, kSerialPlaceCount> kPlaceLabels = {
    u"分", u"角", u"元", u"十", u"百", u"千", u"万", u"十", u"百", u"千", u"亿", u"十",
};
constexpr std::array<const char16_t*, 10> kCapitalDigits = {
    u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖",
};
const QString kCapitalMinus = QStringLiteral("负");

// Amounts smaller than this in size are no amount.
constexpr double kSmallestAmount = 0.001;
constexpr double kAmountPerCent = 0.01;
constexpr int kAmountDecimals = 2;

bool IsPlace(int place) { return place >= 0 && place < kSerialPlaceCount; }

} // namespace

QString SerialPlaceName(int place)
{
    return IsPlace(place) ? QString::fromUtf16(kPlaceNames[size_t(place)]) : QString();
}

QString SerialPlaceLabel(int place, int mode)
{
    if (mode != kSerialAmount || !IsPlace(place))
        return QString();
    return QString::fromUtf16(kPlaceLabels[size_t(place)]);
}

CRect SerialColumn(const CRect& r, int highest, int lowest, int k)
{
    const int n = highest - lowest + 1;
    // Places given in the wrong order yield an empty rectangle, which also keeps the divisions
    // below from dividing by zero.
    if (n <= 0)
        return CRect();
    const int width = r.right - r.left;
    const int w = width / n;
    const int spread = width % n;
    // The counter runs ahead of the columns: column k has taken k + 1 steps,
    // at most the remainder. It only counts up, so the negative remainder of a
    // rectangle whose right lies left of its left leaves it at 0.
    const int t = spread > 0 ? std::min(k + 1, spread) : 0;
    // Width 100 in 12 columns gives w = 8 and a remainder of 4: column 0 runs from 0 to 9, column
    // 3 from 27 to 36, column 4 from 35 to 44, and column 11 ends at 100.
    return CRect(r.left + k * w + t - 1, r.top, r.left + (k + 1) * w + t, r.bottom);
}

CRect SerialCharacterArea(const CRect& column, int editWidth)
{
    return CRect(column.left, column.top, column.left + editWidth, column.bottom);
}

CRect SerialLabelArea(const CRect& column, int editWidth)
{
    return CRect(column.left + editWidth, column.top, column.right, column.bottom);
}

QString SerialValueFromText(int mode, const QString& text)
{
    if (mode != kSerialAmount)
        return text;
    const double x = TextToDouble(text);
    // Written as a negated comparison so that NaN, which compares false, also ends as the empty
    // value.
    if (!(std::fabs(x) >= kSmallestAmount))
        return QString();
    // 12.5 becomes "12.50" and then "1250"; 0.05 becomes "0.05", "005" and, without its leading
    // zeros, "5".
    QString value = FormatFixed(x, kAmountDecimals);
    const int point = value.indexOf(QLatin1Char('.'));
    if (point >= 0)
        value.remove(point, 1);
    int zeros = 0;
    while (zeros < value.size() && value.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return value.mid(zeros);
}

QString SerialTextFromValue(int mode, const QString& value)
{
    if (mode != kSerialAmount)
        return value;
    return FormatFixed(TextToDouble(value) * kAmountPerCent, kAmountDecimals);
}

QString SerialCapitalDigit(const QString& text)
{
    if (text.size() != 1)
        return QString();
    const QChar ch = text.at(0);
    if (ch == QLatin1Char('-'))
        return kCapitalMinus;
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return QString::fromUtf16(kCapitalDigits[size_t(ch.unicode() - u'0')]);
    return QString();
}

int SerialGuardPlace(int valueLength, int highest, int lowest)
{
    // The digits take the places 0 to length - 1; the guard stands just above.
    const int place = valueLength;
    // Four digits with places 0 to 11 put the guard at place 4; twelve digits leave no column
    // above them and give -1.
    if (valueLength < 1 || place > highest || place < lowest)
        return -1;
    return place;
}

SerialPlaceText SerialTextAtPlace(int mode, const QString& value, int place, int highest, int lowest)
{
    SerialPlaceText shown;
    const int len = int(value.size());
    // For "1250" place 0 shows "0" and place 3 shows "1". The place must not be negative.
    if (place <= len - 1) {
        shown.box = value.at(len - 1 - place);
        shown.overlay = mode == kSerialAmount ? SerialCapitalDigit(shown.box) : shown.box;
        return shown;
    }
    if (mode == kSerialAmount && place == SerialGuardPlace(len, highest, lowest)) {
        shown.guard = true;
        shown.overlay = kGuardGlyph;
    }
    return shown;
}

QString SerialWriteDigit(int mode, const QString& currentText, int place, int lowest, QChar digit)
{
    QString s = currentText;
    // A text keeps its point: only an amount's point goes, to count in cents.
    if (mode == kSerialAmount) {
        const int point = s.indexOf(QLatin1Char('.'));
        if (point >= 0)
            s.remove(point, 1);
    }
    // Writing into place 3 of "5" adds three zeros and gives "0005", so the index used below
    // exists.
    if (place > int(s.size()) - 1)
        s.prepend(QString(place - int(s.size()) + 1, QLatin1Char('0')));
    // Digits below the lowest column are cleared, not kept: with lowest 2, "1234" becomes "1200",
    // and a 7 written into place 2 then gives "1700", or 17.00 in amount mode.
    if (lowest > 0) {
        const int hidden = std::min(lowest, int(s.size()));
        for (int i = int(s.size()) - hidden; i < int(s.size()); ++i)
            s[i] = QLatin1Char('0');
    }
    s[int(s.size()) - 1 - place] = digit;
    if (mode == kSerialAmount)
        s = FormatFixed(TextToDouble(s) * kAmountPerCent, kAmountDecimals);
    return s;
}
