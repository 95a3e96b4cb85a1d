#pragma once
// The input rules of the number controls as plain functions: which typed
// characters the money and number edits let through, how the money edit
// rewrites its text when it gains and loses the focus, and how the measure
// spin edit turns values into buddy texts and spin positions. The widgets
// only wire these to their events.
//
// Number texts are read and written in the C locale (the point is always
// '.'), whatever locale the desktop runs in.

#include <QString>

#include <optional>

class QKeyEvent;

namespace EditRules {

inline constexpr QChar kBackspace = QChar(0x08);

// The characters a key press types into an edit, as the window system's
// character messages would carry them: Backspace as its control code, Ctrl
// with a letter as the letter's control code (Ctrl+V is 0x16); empty for keys
// that type nothing (arrows, Delete, Home...) and for Tab, Return and Escape,
// which the dialog acts on.
QString TypedText(const QKeyEvent& key);

// The C library's atof on text: leading blanks, a sign, the longest number

// --- money edit --------------------------------------------------------------

// Digits, '.', '-' and Backspace pass; other printable characters are
// dropped; control characters (Ctrl+C, Ctrl+V...) pass.
bool MoneyEditAccepts(QChar ch);
// The text shown while the user edits: two decimals without their trailing
// zeros (12.00 shows 12, 12.50 shows 12.5). Other texts stay as they are.
QString MoneyTextOnFocusGain(const QString& text);
// The text shown once the user leaves the edit: two decimals (12 gives
// 12.00, 12.5 gives 12.50, -007.5 gives -7.50, .5 gives 0.50; an empty
// text or 0 gives 0.00); more decimals are left as they are.
QString MoneyTextOnFocusLoss(const QString& text);

// --- number edit -------------------------------------------------------------

// Digits, '-' and Backspace pass; '.' only while text holds no '.'; every
// other character (letters, Ctrl-key characters) is dropped.
bool NumberEditAccepts(QChar ch, const QString& text);
// The characters of typed that accepts lets through one by one, each judged
// against text with the characters kept before it.
QString AcceptedPart(const QString& typed, const QString& text, bool (*accepts)(QChar, const QString&));
// An empty text becomes "0".
QString NumberTextOnFocusLoss(const QString& text);

// --- measure spin edit -------------------------------------------------------

inline constexpr int kMaxSpinPositions = 32767;
inline constexpr const char* kMeasureUnit = " 厘米";

// Positions of the spin control for a range: |(maximum - minimum) / step|
// cut toward zero, at most kMaxSpinPositions; none for a step of 0.
std::optional<int> MeasureSpinPositions(double minimum, double maximum, double step);
// The spin position of value: 0 below the range, positions above it, else
// rounded in proportion; none when maximum equals minimum.
std::optional<int> MeasureSpinPosition(double value, double minimum, double maximum, int positions);
// The value text: "%g" with decimals -1, else that many decimals (in the
// exponent form when "%g" would use one); trimZeros takes trailing zeros of
// the decimals off, then a trailing point.
QString MeasureValueText(double value, int decimals, bool trimZeros, QChar decimalPoint);
// Whether format is a printf format for one double: plain text with "%%"
// and exactly one conversion of f, F, e, E, g or G.
bool IsDoubleFormat(const QString& format);
// The buddy's text: format applied to value when it is a valid double
// format, else the value text; then the unit " 厘米".
QString MeasureBuddyText(double value, const QString& format, int decimals, bool trimZeros, QChar decimalPoint);
// The value after an arrow: current + delta x step, raised to the minimum
// going down and lowered to the maximum going up.
double MeasureArrowValue(double current, int delta, double step, double minimum, double maximum);

} // namespace EditRules
