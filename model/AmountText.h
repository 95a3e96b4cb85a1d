#pragma once
// What the two amount converters (Chinese capitals and English words) share:
// the capital styles of a part's amount-conversion setting and the result
// of a conversion whose amount is out of range.

// A part stores its amount-conversion list choice n >= 1 as style n - 1
// (choice 0 switches conversion off).
enum CapitalStyle : int {
    kCapitalZeroAndWhole = 0,   // 零 rule and 整 rule
    kCapitalEnglish = 1,        // English words, cheque style
    kCapitalNoZeroNoWhole = 2,  // neither rule
    kCapitalWholeOnly = 3,      // 整 rule only
    kCapitalZeroOnly = 4,       // 零 rule only
    kCapitalEnglishPlain = 5,   // English words, cents after "point"
    kCapitalBare = 6,           // neither rule, and "元整" removed
};

// Returned when the amount is not converted; the text then holds the number
// in the C library's "%G" form, which the caller shows as it is.
constexpr int kAmountOutOfRange = -1;
