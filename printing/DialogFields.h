#pragma once
// Checks of the numbers typed into the printer dialogs, as the dialogs'
// data exchange does them: a whole number within a range, a decimal number.
// Each gives the value, or the Chinese message to show while the dialog
// stays open.

#include <QString>

#include <optional>

struct FieldCheck {
    std::optional<double> value;
    QString message;  // empty when the value is good

    bool ok() const { return value.has_value(); }
};

// A whole number (blanks around it allowed) within lo..hi, both included:
// "请输入一个整数。" when the text is not one, "请输入一个介于 lo 和 hi 之间的整数。"
// when it lies outside.
FieldCheck CheckIntField(const QString& text, int lo, int hi);

// A decimal number ("12", "-1.5", "18.50"; blanks around it allowed):
// "请输入一个数字。" otherwise. Empty text, letters, "1.2.3", infinities and
// values beyond any sensible size are refused.
FieldCheck CheckNumberField(const QString& text);
