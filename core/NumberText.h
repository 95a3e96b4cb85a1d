#pragma once
// Numbers as text: checking, grouping and the currency sign.

#include <QString>

// True when every character is an ASCII digit, a blank, "-" or ".", with at
// most one "."; the empty text counts as numeric.
bool IsNumericText(const QString& text);

// Puts the separator before each group of three digits of the integer part,
// counted from the right: 1234567.89 becomes 1,234,567.89. The text must be an
// unsigned number; callers put a "-" in front afterwards.
void InsertThousandsSeparator(QString& number, const QString& separator);

// The sign or code of a currency index (0 to 17); "￥" for any other index.
QString GetCurrencySymbol(int index);
