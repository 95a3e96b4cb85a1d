/*
 * Applies the shared checks to the fields of a general page, with an empty string meaning success.
 * MeasureGroup keeps three parallel lists, matched by index: the exact values, the texts first
 * shown and the texts as typed. ApplyGeneralFields runs all checks on copies and writes its
 * reference arguments last.
 */
#include "designer/SheetFields.h"

#include <QRegularExpression>

namespace SheetFields {

void MeasureGroup::Load(std::initializer_list<double> values)
{
    m_values = QList<double>(values);
    m_shown.clear();
    for (double v : values)
        m_shown.append(MeasureText(v));
    // Both lists start equal, so Apply sees a difference only where a text was edited.
    m_texts = m_shown;
}

QString MeasureGroup::Apply()
{
    // Reading into a copy means a bad third text does not leave the first two already taken.
    QList<double> read = m_values;
    for (int i = 0; i < m_texts.size() && i < read.size(); ++i) {
        if (m_texts[i] == m_shown.value(i))
            continue;
        const std::optional<double> v = ReadMeasure(m_texts[i]);
        if (!v)
            return BadMeasureMessage();
        read[i] = *v;
    }
    m_values = read;
    return QString();
}

TabCheck CheckTabNumber(const QString& text)
{
    QString message;
    const std::optional<int> value = ReadTabNumber(text, true, &message);
    return {value, value ? QString() : message};
}

int LeadingInteger(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    // "12abc" gives 12 and "abc" gives 0; a number too large for an int also gives 0.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString CheckName(const QString& trimmedName, const QStringList& otherNames)
{
    return NameProblem(trimmedName, otherNames).value_or(QString());
}

QString ApplyGeneralFields(QString& name, const QString& tabText, int& tabOrder, MeasureGroup& position,
                           const QStringList& otherNames)
{
    const TabCheck tab = CheckTabNumber(tabText);
    if (!tab.value)
        return tab.message;
    const QString trimmed = name.trimmed();
    if (const QString bad = CheckName(trimmed, otherNames); !bad.isEmpty())
        return bad;
    // The position is tried on a copy, so the caller's group is unchanged when a measure is
    // refused.
    MeasureGroup applied = position;
    if (const QString bad = applied.Apply(); !bad.isEmpty())
        return bad;
    name = trimmed;
    tabOrder = *tab.value;
    position = applied;
    return QString();
}

} // namespace SheetFields
