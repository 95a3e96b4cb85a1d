/*
 * Carries a label's properties from Load through the page's edits to Save, with Apply in between
 * as check and conversion. Apply stores nothing until both the TAB number and the measures have
 * passed, so a refusal leaves the members as they were. The alignment is held twice, as list text
 * and as code, and Apply brings the code into line with the text.
 */
#include "designer/LabelPageModel.h"

namespace {
// Indexed like AlignEntries, so both must keep the same order: entry 1, "水平居中", has code 4.
constexpr int kAlignCodes[] = {1, 4, 2};   // in list order
}

QStringList LabelPageModel::AlignEntries()
{
    return {QStringLiteral("水平居左"), QStringLiteral("水平居中"), QStringLiteral("水平居右")};
}

QString LabelPageModel::AlignText(int code)
{
    for (int i = 0; i < 3; ++i) {
        if (kAlignCodes[i] == code)
            return AlignEntries().value(i);
    }
    return QString();
}

void LabelPageModel::Load(const LabelProperties& values)
{
    m_strText = values.text;
    m_nCode = values.horizontalAlign;
    // An unlisted code such as 3 gives an empty text here but stays in m_nCode.
    m_strAlign = AlignText(values.horizontalAlign);
    m_bVerticalCentre = values.verticalCentre;
    m_bMultiLine = values.multiLine;
    m_bNotPrinted = values.notPrinted;
    m_bTransparent = values.transparent;
    m_bBorder = values.border;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_position.Load({values.left, values.top, values.width, values.height});
}

QString LabelPageModel::Apply()
{
    // The TAB number is checked before the measures, so its message is the one shown when both are
    // wrong.
    const SheetFields::TabCheck tab = SheetFields::CheckTabNumber(m_strTabOrder);
    if (!tab.value)
        return tab.message;
    SheetFields::MeasureGroup position = m_position;
    const QString badMeasure = position.Apply();
    if (!badMeasure.isEmpty())
        return badMeasure;
    m_nTabOrder = *tab.value;
    m_position = position;
    // No matching entry keeps the code as loaded.
    const int entry = AlignEntries().indexOf(m_strAlign);
    if (entry >= 0)
        m_nCode = kAlignCodes[entry];
    // The two radio buttons are one group: exactly one holds after OK.
    m_bMultiLine = !m_bVerticalCentre;
    return QString();
}

void LabelPageModel::Save(LabelProperties& values) const
{
    // The flags for centring and several lines are written as they stand. Load copies both
    // unchanged, so only a passed Apply makes them exclude each other.
    values.text = m_strText;
    values.horizontalAlign = m_nCode;
    values.verticalCentre = m_bVerticalCentre;
    values.multiLine = m_bMultiLine;
    values.notPrinted = m_bNotPrinted;
    values.transparent = m_bTransparent;
    values.border = m_bBorder;
    values.tabNumber = m_nTabOrder;
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
