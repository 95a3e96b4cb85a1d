#pragma once
// Amounts in upper-case English words for foreign-currency bills, in the
// cheque style (" SAY US DOLLARS ... ONLY") or the plain style that reads the
// cents after "POINT". Free functions without state.

#include "model/AmountText.h"

#include <QString>

// Writes the words of the absolute value, rounded once to whole cents, half
// up on its decimal value (RoundAmount), and returns 1. Style kCapitalEnglishPlain gives the plain style, any other the
// cheque style. Beyond ±10^12, nearer to zero than 10^-12 or not a number:
// the "%G" form and kAmountOutOfRange.
int AmountToEnglish(QString& text, double value, int style);

// The words of one group 1 to 999 (empty for anything else), lower case with
// the joiner "AND": "two hundred AND thirty four" with andAfterHundred set,
// and "AND five" for a group without hundreds when both flags are set.
QString EnglishGroupWords(int value, bool andAfterHundred, bool leadingAnd);
