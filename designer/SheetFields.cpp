#include "designer/SheetFields.h"

#include "core/NumberText.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/IBillView.h"

#include <QRegularExpression>

namespace SheetFields {

namespace {
const QString kUnit = QStringLiteral("厘米");
}

QString MeasureText(double centimetres)
{
    return QString::asprintf("%.2f", centimetres) + QLatin1Char(' ') + kUnit;
}

std::optional<double> ReadMeasure(const QString& text)
{
    const int unit = text.indexOf(kUnit);
    const QString number = unit < 0 ? text : text.left(unit);
    if (!IsNumericText(number))
        return std::nullopt;
    // The longest leading decimal number: "1-2" reads as 1, "-3" as -3.
    static const QRegularExpression leading(QStringLiteral("^\\s*(-?\\d*\\.?\\d*)"));
    const QRegularExpressionMatch m = leading.match(number);
    bool ok = false;
    const double value = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0.0;
    return ok ? value : 0.0;
}

QString ReadMeasures(const QStringList& texts, double* values)
{
    QList<double> read;
    for (const QString& text : texts) {
        const std::optional<double> v = ReadMeasure(text);
        if (!v)
            return kBadMeasureMessage;
        read.append(*v);
    }
    for (int i = 0; i < read.size(); ++i)
        values[i] = read[i];
    return QString();
}

void MeasureGroup::Load(std::initializer_list<double> values)
{
    m_values = QList<double>(values);
    m_shown.clear();
    for (double v : values)
        m_shown.append(MeasureText(v));
    m_texts = m_shown;
}

QString MeasureGroup::Apply()
{
    QList<double> read = m_values;
    for (int i = 0; i < m_texts.size() && i < read.size(); ++i) {
        if (m_texts[i] == m_shown.value(i))
            continue;
        const std::optional<double> v = ReadMeasure(m_texts[i]);
        if (!v)
            return kBadMeasureMessage;
        read[i] = *v;
    }
    m_values = read;
    return QString();
}

TabCheck CheckTabNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return {std::nullopt, QStringLiteral("请输入一个整数。")};
    if (value < kTabMinimum || value > kTabMaximum)
        return {std::nullopt, QStringLiteral("请输入一个介于 %1 和 %2 之间的整数。").arg(kTabMinimum).arg(kTabMaximum)};
    return {value, QString()};
}

int LeadingInteger(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString CheckName(const QString& trimmedName, const QStringList& otherNames)
{
    if (trimmedName.isEmpty())
        return kEmptyNameMessage;
    for (const QString& other : otherNames) {
        if (other.compare(trimmedName, Qt::CaseInsensitive) == 0)
            return kDuplicateNameMessage;
    }
    return QString();
}

QStringList OtherPartNames()
{
    QStringList names;
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    if (!doc)
        return names;
    const CDesignObject* edited = doc->GetCurrentObject();
    for (int i = 0; i < doc->GetCount(); ++i) {
        const CDesignObject* part = doc->GetObjectAt(i);
        if (part && part != edited)
            names.append(part->m_strName);
    }
    return names;
}

} // namespace SheetFields
