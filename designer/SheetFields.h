#pragma once
// The checks and conversions every property page makes on what was typed:
// positions in centimetres ("2.35 厘米"), the TAB number, the part's name
// against the other parts of the open template. Each check gives the value
// or the message to show while the sheet stays open.

#include "designer/SheetChecks.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class CDesignObject;

namespace SheetFields {

// The measure edits: 0 to 1000 cm in steps of 0.1, shown with two decimals.
inline constexpr double kMeasureMinimum = kSheetMeasureMinimum;
inline constexpr double kMeasureMaximum = kSheetMeasureMaximum;
inline constexpr double kMeasureStep = kSheetMeasureStep;
inline constexpr int kMeasureDecimals = kSheetMeasureDecimals;

using ::MeasureText;
using ::ReadMeasure;

// The position edits of a page. A text left as it was shown keeps the value
// it was loaded from, so a position shown rounded (a password height of
// 0.3067 cm shows as 0.31) is not changed by an OK that touched nothing.
class MeasureGroup {
public:
    void Load(std::initializer_list<double> values);
    // Reads every text; on a bad one the values stay and the measure message
    // is given back, else an empty text.
    QString Apply();
    double Value(int index) const { return m_values.value(index); }
    int Count() const { return int(m_values.size()); }

    QStringList m_texts;   // as typed

private:
    QList<double> m_values;
    QStringList m_shown;
};

struct TabCheck {
    std::optional<int> value;
    QString message;
};
// A TAB number typed into a ranged edit: a whole number within 0..1000.
TabCheck CheckTabNumber(const QString& text);
// The check-box page's TAB edit has no range: the leading integer, 0 when
// there is none.
int LeadingInteger(const QString& text);

// The name typed on a general page, blanks trimmed: empty and a name that
// another part already has (ignoring case) are refused with their message;
// an empty result means the name may be taken.
QString CheckName(const QString& trimmedName, const QStringList& otherNames);

// The checks of a general page on OK, in their order: the TAB number, the
// name, the position. The first refusal's message, leaving every value as it
// was; else an empty text, with the trimmed name, the TAB number and the
// position taken.
QString ApplyGeneralFields(QString& name, const QString& tabText, int& tabOrder, MeasureGroup& position,
                           const QStringList& otherNames);

} // namespace SheetFields
