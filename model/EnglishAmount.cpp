/*
 * Turns an amount into upper-case English words by cutting its digits into groups of three.
 * AmountToEnglish refuses values outside the limits, rounds the rest to cents, then has
 * EnglishGroupWords word each group from the right and the cents as one more group. The style
 * decides how the two halves are joined, and a final upper-casing evens out the mixed case of the
 * pieces.
 */
#include "model/EnglishAmount.h"

#include "model/AmountValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Range of AmountToEnglish; the limits themselves pass.
constexpr double kLargest = 1e12;
constexpr double kSmallest = 1e-12;
constexpr int kGroupDigits = 3;
constexpr int kLargestGroup = 999;
constexpr int kLastUnitWord = 20;

// Twenty stands here and in kTens: a remainder of 20 is taken from this table, 21 and above start
// with kTens.
const std::array<const char*, kLastUnitWord + 1> kUnits = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
    "nineteen", "twenty",
};
// By the tens digit; 0 and 1 never index it.
const std::array<const char*, 10> kTens = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety",
};
// By the group counted from the right, 1 being the units group.
const std::array<const char*, 6> kScales = {"", "", "thousand", "million", "billion", "trillion"};

const QString kHundred = QStringLiteral(" hundred");
const QString kAndBetween = QStringLiteral(" AND ");
const QString kAndBefore = QStringLiteral("AND ");
const QString kAndCents = QStringLiteral(" and cents ");
const QString kCents = QStringLiteral("cents ");
const QString kPoint = QStringLiteral(" point ");
const QString kZeroPoint = QStringLiteral("zero point ");
const QString kSpaceOnly = QStringLiteral(" only");
const QString kOnly = QStringLiteral("only");
const QString kSayDollars = QStringLiteral(" say us dollars ");

// NaN needs its own test because every ordered comparison with it is false. Zero passes, since the
// lower limit applies to nonzero values only.
bool OutOfRange(double value)
{
    return std::isnan(value) || value > kLargest || (value > 0 && value < kSmallest)
           || value < -kLargest || (value < 0 && value > -kSmallest);
}

} // namespace

QString EnglishGroupWords(int value, bool andAfterHundred, bool leadingAnd)
{
    if (value <= 0 || value > kLargestGroup)
        return {};
    QString hundreds;
    if (value / 100 > 0)
        hundreds = QLatin1String(kUnits[size_t(value / 100)]) + kHundred;
    const int rest = value % 100;
    QString tens;
    if (rest >= 1 && rest <= kLastUnitWord) {
        tens = QLatin1String(kUnits[size_t(rest)]);
    } else if (rest > kLastUnitWord) {
        tens = QLatin1String(kTens[size_t(rest / 10)]);
        if (rest % 10 > 0)
            tens += ' ' + QLatin1String(kUnits[size_t(rest % 10)]);
    }
    if (!hundreds.isEmpty() && !tens.isEmpty())
        return hundreds + (andAfterHundred ? kAndBetween : QStringLiteral(" ")) + tens;
    if (!hundreds.isEmpty())
        return hundreds;
    // Without hundreds the joiner needs both flags: the units group of 1005 gives "AND five",
    // while 5 alone gives "five".
    return andAfterHundred && leadingAnd ? kAndBefore + tens : tens;
}

int AmountToEnglish(QString& text, double value, int style)
{
    if (OutOfRange(value)) {
        text = QString::asprintf("%G", value);
        return kAmountOutOfRange;
    }
    // Whole cents, rounded once as every other form of the amount is.
    const std::optional<AmountValue> amount = RoundAmount(std::fabs(value));
    if (!amount) {
        text = QString::asprintf("%G", value);
        return kAmountOutOfRange;
    }
    const QString integerDigits = QString::number(amount->Whole());
    const int cents = int(amount->Fraction());

    QString integerWords;
    // Rounds up so that a short leading group counts: 1234 has 4 digits, (4 + 2) / 3 = 2 groups.
    // The limit 10^12 has 13 digits and so 5 groups, the last index of kScales.
    const int groups = int((integerDigits.size() + kGroupDigits - 1) / kGroupDigits);
    for (int i = 1; i <= groups; ++i) {
        const qsizetype end = integerDigits.size() - qsizetype(i - 1) * kGroupDigits;
        // For 1234 and i = 2, end is 1 and start is held at 0, which leaves "1".
        const qsizetype start = std::max<qsizetype>(0, end - kGroupDigits);
        const int groupValue = integerDigits.mid(start, end - start).toInt();
        const bool unitsGroup = i == 1;
        QString words = EnglishGroupWords(groupValue, unitsGroup, unitsGroup && groups > 1);
        // A group of zeros drops its scale word as well, so 1000005 names no thousands.
        if (words.isEmpty())
            continue;
        if (i >= 2)
            words += ' ' + QLatin1String(kScales[size_t(i)]) + ' ';
        // Groups come from the right, so each later one goes in front.
        integerWords = integerWords.isEmpty() ? words : words + ' ' + integerWords;
    }

    QString centWords = EnglishGroupWords(cents, false, false);
    // Cents in whole tens end in "only": 50 gives "fifty only", 25 just "twenty five".
    if (cents > 0 && cents % 10 == 0)
        centWords += kSpaceOnly;

    QString result;
    if (style != kCapitalEnglishPlain) {
        if (!integerWords.isEmpty() && !centWords.isEmpty())
            result = integerWords + kAndCents + centWords;
        else if (!integerWords.isEmpty())
            result = integerWords + kSpaceOnly;
        else if (!centWords.isEmpty())
            result = kCents + centWords;
        else
            result = kOnly;
        // A zero amount has neither half and reads as the prefix followed by "only".
        result = kSayDollars + result;
    } else {
        // The plain style takes back the "only" added above and the space before it, so 12.50 ends
        // as "TWELVE POINT FIFTY". A zero amount leaves the text empty.
        centWords.remove(kOnly);
        while (centWords.endsWith(' '))
            centWords.chop(1);
        if (!integerWords.isEmpty() && !centWords.isEmpty())
            result = integerWords + kPoint + centWords;
        else if (!integerWords.isEmpty())
            result = integerWords;
        else if (!centWords.isEmpty())
            result = kZeroPoint + centWords;
    }
    text = result.toUpper();
    return 1;
}
