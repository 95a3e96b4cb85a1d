#pragma once
// Texts of the input fields of a bill: numbers read the way the C library's
// atof reads them, values put into formulas, fixed-point results, and the
// amount reminder of a cheque.

#include "platform/Text.h"

#include <QString>

#include <optional>

// The message the bill view sends when a part's value changed (the parts'
// SetValue receives it as its message).
inline constexpr int kPartChangedMessage = 0x464;

// value with the given number of decimals, rounded once, half up on its
// decimal value (RoundAmount: 2.675 gives 2.68); decimals outside 0 to 6 are
// taken as the nearest of them. NaN and magnitudes beyond RoundAmount's range
// are written as "%.*f" writes them.
QString FormatFixed(double value, int decimals);

// A field's value as it stands in a formula: trimmed, "0" when empty, and a
// negative value bracketed as "(0-5)" so that it binds like a number.
QString FormulaOperand(const QString& value);

// The reminder shown when a cheque's amount reaches 10^(level + 1): level 1
// (百) to 8 (十亿). Nothing when the level gives no reminder or the amount is
// below it.
std::optional<QString> AmountReminderText(int level, double amount);
inline const QString kReminderCaption = QStringLiteral("提示");
