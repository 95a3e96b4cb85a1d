#pragma once
// Numbers as Chinese numeral text: the capital amount of a cheque or bank
// bill, numerals with place words, numerals digit by digit, and the year,
// month and day of a cheque date. Free functions without state.

#include "model/AmountText.h"

#include <QString>

#include <string_view>

// Conversion types of AmountToChinese.
enum ChineseNumeralType : int {
    kNumeralsLower = 0,      // 一百二十三.四五
    kNumeralsCapital = 1,    // 壹佰贰拾叁点肆伍
    kMoneyCapitalPlain = 2,  // 壹佰贰拾叁元肆角伍分, no 零 or 整 rules
    kMoneyCapital = 3,       // cheque amount, 零 and 整 by the capital style
    kDigitsLower = 4,        // 一二三.四五
    kDigitsCapital = 5,      // 壹贰叁点肆伍
    kDateYear = 6,           // 贰零零肆
    kDateMonth = 7,          // 零贰, 零壹拾, 壹拾壹
    kDateDay = 8,            // 零伍, 零贰拾, 壹拾伍
};

// Modes of DatePartToCapital.
enum DatePartMode : int { kDatePartYear = 0, kDatePartMonth = 1, kDatePartDay = 2 };

// Writes the numeral text of value by conversion type and capital style and
// returns 0. Out of range (beyond ±10^16, nearer to zero than 10^-16, not a
// number, above 10^15 for the cheque amount, or an unknown type): the text is
// the "%G" form and the result kAmountOutOfRange. Types 0, 4 and 5 start with
// 负 for a negative value; the others write the text of the absolute value,
// and callers add their own sign word.
int AmountToChinese(QString& text, double value, int type, int style);

// The cheque amount in capitals (type 3) of a value >= 0 (the sign is
// ignored), rounded once to whole fen, half up on its decimal value
// (RoundAmount); returns 1, or kAmountOutOfRange above 10^15.
int AmountToCapitalMoney(QString& text, double value, int style);

// One section of up to four digit characters ('0' to '9', right-aligned; only
// the last four count) in capitals with place words: 1005 gives 壹仟零伍. An
// all-zero section gives the empty text. Returns the text's length in GB18030
// bytes.
int FourDigitsToCapital(QString& out, std::string_view digits);

// The 角分 text of two digits 0 to 9: 叁角, 伍分, 壹角贰分; empty for 0 and 0.
QString JiaoFenText(int jiao, int fen);

// The 角分 text of a fraction 0 <= f < 1, its digits cut, not rounded:
// 0.3 gives 叁角, 0.05 gives 零伍分.
QString FractionToJiaoFen(double fraction);

// The digits after the point of a fraction 0 <= f < 1 (six decimals at most,
// trailing zeros dropped) as numerals.
QString FractionToChinese(double fraction, bool capital);

// One section 0 to 9999 with place words (empty outside that range). A higher
// section (one already written before it) starts with the zero word when it
// has no thousands; 10 to 19 write the ten without its digit (十五) unless
// noBareTen is set or something stands before it.
QString GroupToChinese(int value, bool higherSection, bool capital, bool noBareTen);

// The value digit by digit, trailing zeros of the fraction and a bare point
// dropped: 一二.五 or 壹贰点伍.
QString DigitsToChinese(double value, bool capital);

// The year, month or day of a cheque date in capitals; "Error!" when the
// value is outside 0-9999, 0-12 or 0-31.
QString DatePartToCapital(double value, int mode);
