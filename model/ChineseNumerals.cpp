#include "model/ChineseNumerals.h"

#include "model/AmountValue.h"
#include "platform/Text.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Range of AmountToChinese; the limits themselves pass.
constexpr double kLargest = 1e16;
constexpr double kSmallest = 1e-16;
// Largest cheque amount: sixteen integer digits of four sections.
constexpr double kLargestMoney = 1e15;
// Added to the fraction so that cutting its digits does not lose one to a
// binary representation just below the decimal (0.29 * 100 = 28.999...).
constexpr double kFractionNudge = 1e-9;
// Money texts round to whole fen: a fraction above this carries into the
// integer part, otherwise a third decimal of 5 or more adds one fen.
constexpr double kCarryFraction = 0.995;
constexpr double kOneFen = 0.01;
constexpr int kRoundUpDigit = 5;
// Digits of a fraction printed with "%f".
constexpr int kFractionDecimals = 6;
// The cheque amount is written as sixteen integer digits, the point and two
// decimals.
constexpr int kSectionDigits = 4;
constexpr int kMoneySections = 4;
constexpr int kTenthsIndex = 17;
constexpr int kHundredthsIndex = 18;
constexpr int kUnitsIndex = 15;

constexpr int kLargestGroup = 9999;
constexpr std::int64_t kTenThousand = 10000;

// A date part is read with a small allowance for values like 11.9999.
constexpr double kDatePartNudge = 0.1;
constexpr int kLargestYear = 9999;
constexpr int kLargestMonth = 12;
constexpr int kLargestDay = 31;
constexpr int kTen = 10;

const QString kCapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kLowerDigits = QStringLiteral("○一二三四五六七八九");

struct Numerals {
    const QString& digits;
    QString thousand, hundred, ten, zero;
};
const Numerals kCapital{kCapitalDigits, QStringLiteral("仟"), QStringLiteral("佰"),
                        QStringLiteral("拾"), QStringLiteral("零")};
const Numerals kLower{kLowerDigits, QStringLiteral("千"), QStringLiteral("百"),
                      QStringLiteral("十"), QStringLiteral("○")};

struct Section {
    std::int64_t unit;
    QString word;
};
const std::array<Section, 3> kSections = {{
    {1'000'000'000'000, QStringLiteral("兆")},
    {100'000'000, QStringLiteral("亿")},
    {10'000, QStringLiteral("万")},
}};
const QString kTenThousandWord = QStringLiteral("万");

const QString kYuan = QStringLiteral("元");
const QString kJiao = QStringLiteral("角");
const QString kFen = QStringLiteral("分");
const QString kWhole = QStringLiteral("整");
const QString kYuanWhole = QStringLiteral("元整");
const QString kZeroMoney = QStringLiteral("零元零角零分");
const QString kCapitalPoint = QStringLiteral("点");
const QString kAsciiPoint = QStringLiteral(".");
const QString kMinus = QStringLiteral("负");
const QString kDateError = QStringLiteral("Error!");

QString Digit(const QString& table, int d)
{
    return d >= 0 && d <= 9 ? QString(table[d]) : QString();
}

bool NonZeroDigit(char c)
{
    return c > '0' && c <= '9';
}

QString PercentG(double value)
{
    return QString::asprintf("%G", value);
}

bool OutOfRange(double value)
{
    return std::isnan(value) || value > kLargest || (value > 0 && value < kSmallest)
           || value < -kLargest || (value < 0 && value > -kSmallest);
}

// The section words of types 0, 1 and 2. A section written after another one
// starts with 零 only through GroupToChinese (when it lacks thousands): a
// section of a thousand or more after one ending in zero reads without it,
// 101001 is 拾万壹仟零壹.
QString SectionsText(std::int64_t integer, bool capital, bool noBareTen)
{
    QString text;
    bool higher = false;
    for (const Section& section : kSections) {
        if (integer < section.unit)
            continue;
        std::int64_t w = integer / section.unit;
        integer -= w * section.unit;
        // Only 10^16 itself gets here with ten thousand 兆: 壹万兆.
        if (w > kLargestGroup) {
            text += GroupToChinese(int(w / kTenThousand), higher, capital, noBareTen) + kTenThousandWord;
            w %= kTenThousand;
            higher = true;
        }
        if (w > 0)
            text += GroupToChinese(int(w), higher, capital, noBareTen);
        text += section.word;
        higher = true;
    }
    if (integer > 0)
        text += GroupToChinese(int(integer), higher, capital, noBareTen);
    return text;
}

} // namespace

int FourDigitsToCapital(QString& out, std::string_view digits)
{
    std::array<char, kSectionDigits> place{'0', '0', '0', '0'};
    const size_t count = std::min(digits.size(), place.size());
    std::copy(digits.end() - count, digits.end(), place.end() - count);

    out.clear();
    const auto digit = [](char c) { return Digit(kCapitalDigits, c - '0'); };
    if (NonZeroDigit(place[0]))
        out += digit(place[0]) + kCapital.thousand;
    if (NonZeroDigit(place[1]))
        out += digit(place[1]) + kCapital.hundred;
    if (NonZeroDigit(place[2])) {
        if (!NonZeroDigit(place[1]) && !out.isEmpty())
            out += kCapital.zero;
        out += digit(place[2]) + kCapital.ten;
    }
    if (NonZeroDigit(place[3])) {
        if (!NonZeroDigit(place[2]) && !out.isEmpty())
            out += kCapital.zero;
        out += digit(place[3]);
    }
    return Gb18030Length(out);
}

QString JiaoFenText(int jiao, int fen)
{
    QString out;
    if (jiao > 0)
        out = Digit(kCapitalDigits, jiao) + kJiao;
    if (fen > 0)
        out += Digit(kCapitalDigits, fen) + kFen;
    return out;
}

QString FractionToJiaoFen(double fraction)
{
    const int jiao = int(fraction * 10);
    const int fen = int(fraction * 100) % 10;
    QString out = jiao > 0 ? Digit(kCapitalDigits, jiao) + kJiao : kCapital.zero;
    if (fen > 0)
        out += Digit(kCapitalDigits, fen) + kFen;
    return out;
}

QString FractionToChinese(double fraction, bool capital)
{
    QString printed = QString::asprintf("%.*f", kFractionDecimals, fraction);
    while (printed.size() > 2 && printed.endsWith('0'))
        printed.chop(1);
    const QString& table = capital ? kCapitalDigits : kLowerDigits;
    QString out;
    for (qsizetype i = 2; i < printed.size(); ++i)
        out += Digit(table, printed[i].unicode() - '0');
    return out;
}

QString GroupToChinese(int value, bool higherSection, bool capital, bool noBareTen)
{
    if (value < 0 || value > kLargestGroup)
        return {};
    const Numerals& n = capital ? kCapital : kLower;
    QString out;
    bool mark = false;  // the last place written was a nonzero digit
    if (value >= 1000) {
        out = Digit(n.digits, value / 1000) + n.thousand;
        mark = true;
    } else if (higherSection) {
        out = n.zero;
    }
    const int h = value % 1000;
    if (h >= 100) {
        out += Digit(n.digits, h / 100) + n.hundred;
        mark = true;
    } else if (h >= 10 && mark) {
        out += n.zero;
        mark = false;
    }
    const int t = h % 100;
    if (value >= 10 && value < 20 && !mark && !noBareTen)
        out += n.ten;
    else if (t >= 10)
        out += Digit(n.digits, t / 10) + n.ten;
    else if (t >= 1 && mark)
        out += n.zero;
    if (t % 10 > 0)
        out += Digit(n.digits, t % 10);
    return out;
}

QString DigitsToChinese(double value, bool capital)
{
    QString printed = QString::asprintf("%f", value);
    if (printed.contains('.')) {
        while (printed.endsWith('0'))
            printed.chop(1);
        if (printed.endsWith('.'))
            printed.chop(1);
    }
    const QString& table = capital ? kCapitalDigits : kLowerDigits;
    QString out;
    for (const QChar c : printed) {
        if (c == '.')
            out += capital ? kCapitalPoint : kAsciiPoint;
        else if (c >= '0' && c <= '9')
            out += Digit(table, c.unicode() - '0');
        else
            out += c;
    }
    return out;
}

QString DatePartToCapital(double value, int mode)
{
    const double n = std::trunc(value + kDatePartNudge);
    const auto capital = [](int d) { return Digit(kCapitalDigits, d); };
    switch (mode) {
    case kDatePartYear: {
        if (!(n >= 0 && n <= kLargestYear))
            return kDateError;
        QString out;
        for (const QChar c : QString::number(int(n)))
            out += capital(c.unicode() - '0');
        return out;
    }
    case kDatePartMonth: {
        if (!(n >= 0 && n <= kLargestMonth))
            return kDateError;
        const int month = int(n);
        if (month < kTen)
            return kCapital.zero + capital(month);
        if (month == kTen)
            return kCapital.zero + capital(1) + kCapital.ten;
        return capital(1) + kCapital.ten + capital(month % kTen);
    }
    case kDatePartDay: {
        if (!(n >= 0 && n <= kLargestDay))
            return kDateError;
        const int day = int(n);
        if (day < kTen)
            return kCapital.zero + capital(day);
        if (day % kTen == 0)
            return kCapital.zero + capital(day / kTen) + kCapital.ten;
        return capital(day / kTen) + kCapital.ten + capital(day % kTen);
    }
    default:
        return kDateError;
    }
}

int AmountToCapitalMoney(QString& text, double value, int style)
{
    value = std::fabs(value);
    if (!(value <= kLargestMoney)) {
        text = PercentG(value);
        return kAmountOutOfRange;
    }
    // The amount in whole fen, rounded once as every other form of the amount
    // is: sixteen integer digits, the point, two decimals.
    const std::optional<AmountValue> amount = RoundAmount(value);
    if (!amount) {
        text = PercentG(value);
        return kAmountOutOfRange;
    }
    const QByteArray printed =
        QString::asprintf("%016lld.%02lld", static_cast<long long>(amount->Whole()),
                          static_cast<long long>(amount->Fraction()))
            .toLatin1();

    QString result;
    for (int s = 0; s < kMoneySections; ++s) {
        const std::string_view section(printed.constData() + s * kSectionDigits, kSectionDigits);
        QString sectionText;
        if (FourDigitsToCapital(sectionText, section) == 0)
            continue;  // an all-zero section adds nothing, not even its word
        if (!result.isEmpty() && (printed[s * kSectionDigits - 1] == '0' || section[0] == '0'))
            result += kCapital.zero;
        result += sectionText;
        if (s < int(kSections.size()))
            result += kSections[size_t(s)].word;
    }
    if (!result.isEmpty())
        result += kYuan;

    const char tenths = printed[kTenthsIndex];
    const char hundredths = printed[kHundredthsIndex];
    const QString jiaoFen = JiaoFenText(tenths - '0', hundredths - '0');
    if (jiaoFen.isEmpty()) {
        result += kWhole;
    } else {
        const bool zeroRule = style == kCapitalZeroAndWhole || style == kCapitalZeroOnly;
        const bool wholeRule = style == kCapitalZeroAndWhole || style == kCapitalWholeOnly;
        if (zeroRule && value > 1.0 && (printed[kUnitsIndex] == '0' || tenths == '0'))
            result += kCapital.zero;
        result += jiaoFen;
        if (wholeRule && hundredths == '0')
            result += kWhole;
    }
    text = result;
    return 1;
}

int AmountToChinese(QString& text, double value, int type, int style)
{
    if (OutOfRange(value) || type < kNumeralsLower || type > kDateDay) {
        text = PercentG(value);
        return kAmountOutOfRange;
    }
    text.clear();
    if (value < 0) {
        value = -value;
        text = kMinus;
    }
    std::int64_t integer = std::int64_t(std::floor(value));
    double fraction = value - double(integer) + kFractionNudge;
    if (type == kMoneyCapitalPlain || type == kMoneyCapital) {
        if (fraction > kCarryFraction) {
            fraction = 0;
            ++integer;
        } else if (int(fraction * 1000) % 10 >= kRoundUpDigit) {
            fraction += kOneFen;
        }
    }

    int result = 0;
    switch (type) {
    case kNumeralsLower:
    case kNumeralsCapital: {
        const bool capital = type == kNumeralsCapital;
        // A fraction that prints as 1.000000 or 0.000000 at six decimals
        // carries or vanishes, instead of leaving a point with no digits.
        QString digits;
        if (fraction > kFractionNudge) {
            if (QString::asprintf("%.*f", kFractionDecimals, fraction).startsWith('1'))
                ++integer;
            else
                digits = FractionToChinese(fraction, capital);
        }
        const QString sections = SectionsText(integer, capital, false);
        QString out;
        if (integer == 0 && digits.isEmpty())
            out = capital ? kCapital.zero : kLower.zero;
        else if (integer == 0)
            out = (capital ? kCapital.zero : kLower.zero) + kAsciiPoint + digits;
        else if (!digits.isEmpty())
            out = sections + (capital ? kCapitalPoint : kAsciiPoint) + digits;
        else
            out = sections;
        if (type == kNumeralsLower)
            text += out;
        else
            text = out;
        break;
    }
    case kMoneyCapitalPlain: {
        // A fraction of a fen or less writes no 角分 text.
        const QString jiaoFen = fraction > kOneFen ? FractionToJiaoFen(fraction) : QString();
        if (integer > 0)
            text = SectionsText(integer, true, true) + kYuan + jiaoFen;
        else if (fraction > kFractionNudge)
            text = kCapital.zero + kYuan + jiaoFen;
        else
            text = kZeroMoney;
        break;
    }
    case kMoneyCapital:
        if (AmountToCapitalMoney(text, value, style) == kAmountOutOfRange)
            result = kAmountOutOfRange;
        break;
    case kDigitsLower:
    case kDigitsCapital:
        text += DigitsToChinese(value, type == kDigitsCapital);
        break;
    case kDateYear:
        text = DatePartToCapital(value, kDatePartYear);
        break;
    case kDateMonth:
        text = DatePartToCapital(value, kDatePartMonth);
        break;
    case kDateDay:
        text = DatePartToCapital(value, kDatePartDay);
        break;
    }

    if (text == kWhole)
        text.clear();
    if (style == kCapitalBare)
        text.remove(kYuanWhole);
    return result;
}
