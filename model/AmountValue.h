#pragma once
// One amount, one value. A bill shows its amount in figures, in capital or
// English words and in digit boxes; each of them takes its digits from the
// amount rounded here, once, so that they can never disagree.
//
// A typed 2.675 is held as the double 2.67499999999999982...: printf's "%.2f"
// makes that 2.67, floor(x * 100 + 0.5) makes it 2.68. Here the double is read
// back as the shortest decimal text that gives the same double ("2.675"), and
// that decimal is rounded half up (a 5 rounds away from zero): 2.68, and
// -2.675 gives -2.68, so the words of the magnitude match the figures.

#include <QString>

#include <cstdint>
#include <optional>

// Decimals of an amount in whole cents.
inline constexpr int kCentDecimals = 2;
// Decimals an edit field can show; RoundAmount takes no more.
inline constexpr int kMaxAmountDecimals = 6;

struct AmountValue {
    bool negative = false;     // never set for zero
    std::int64_t units = 0;    // the magnitude in units of 10^-decimals: cents for two
    int decimals = kCentDecimals;

    std::int64_t Whole() const;
    // The units below one whole: the cents for two decimals.
    std::int64_t Fraction() const;
    // The signed value with exactly its decimals: "-2.68", "0.00", "3" for none.
    QString FixedText() const;
    // The nearest double to the rounded decimal value (exact for comparisons
    // with powers of ten).
    double ToDouble() const;
};

// value rounded half up on its decimal value to decimals (held to 0 to
// kMaxAmountDecimals). Nothing for NaN, an infinity or a magnitude whose units
// do not fit in 64 bits (above about 9.2 * 10^16 for cents).
std::optional<AmountValue> RoundAmount(double value, int decimals = kCentDecimals);

// A typed amount: the number at the start of the text as atof reads it
// (TextToDouble), rounded as RoundAmount rounds it, so that a typed text and
// the same number passed on by a formula give the same value.
std::optional<AmountValue> RoundAmountText(const QString& text, int decimals = kCentDecimals);
