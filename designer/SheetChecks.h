#pragma once
// The checks every general page of a property sheet makes before the sheet
// may close, and the way its measure edits show and read centimetres. The
// page models call these; the pages show the message they return.

#include <QString>
#include <QStringList>

#include <optional>

// The measure edits: 0 to 1000 cm in steps of 0.1, two decimals.
inline constexpr double kSheetMeasureMinimum = 0.0;
inline constexpr double kSheetMeasureMaximum = 1000.0;
inline constexpr double kSheetMeasureStep = 0.1;
inline constexpr int kSheetMeasureDecimals = 2;
// The TAB-order edits that check their range take 0 to 1000.
inline constexpr int kSheetMaxTabNumber = 1000;

QString NameEmptyMessage();        // "对象名称不能为空！"
QString NameTakenMessage();        // "已有该同名对象，请重新命名对象名称！"
// A name the bill records keep for a field of their own (备注, 已打印, ...).
QString NameReservedMessage(const QString& name);
QString BadMeasureMessage();       // "不是有效的度量单位！"
QString TabRangeMessage();         // the standard message of a range-checked integer edit
QString NotAnIntegerMessage();     // the standard message of an integer edit given no integer

// A page value in centimetres as its edit shows it: "2.35 厘米".
QString MeasureText(double centimetres);

// The name typed into a page, blanks trimmed on both sides, checked against
// the names of the template's other parts (ignoring case) and the fixed
// fields of the template's record table. The message of
// the first failed check, or nothing when the name may be taken.
std::optional<QString> NameProblem(const QString& typed, const QStringList& otherNames);

// A measure text read back: cut at the first "厘米", it must be a numeric
// text (digits, blanks, '-', at most one '.'); its value is the longest
// leading decimal number (an empty text gives 0). Nothing when the text is
// no measure.
std::optional<double> ReadMeasure(const QString& text);

// The texts of a page's measure edits, in order, into values; the measure
// message when any of them is no measure (values are then left alone).
std::optional<QString> ReadMeasures(const QStringList& texts, QList<double*> values);

// A TAB-order text: an integer, and within 0 to 1000 when rangeChecked.
// Nothing when refused; message, when given, then says why.
std::optional<int> ReadTabNumber(const QString& text, bool rangeChecked, QString* message = nullptr);

