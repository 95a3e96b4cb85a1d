/*
 * Serves two dialogs with one set of members: the overloads of Load and Save differ only in which
 * four numbers fill the position, and the shared fields go through two templates. The model does
 * not record which kind was loaded, so Save must be given the same kind as Load. Apply belongs
 * between them, because Save writes the last accepted TAB number and not the typed text.
 */
#include "designer/LineRectModel.h"

// Fits any type with these four fields. The definition can stay here because the template is
// private and used only by the overloads below.
template <class Values> void LineRectModel::LoadCommon(const Values& values)
{
    m_crLine = values.lineColour;
    m_nWidthIndex = values.lineWidthIndex;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_bPrint = values.printed;
}

template <class Values> void LineRectModel::SaveCommon(Values& values) const
{
    values.lineColour = m_crLine;
    values.lineWidthIndex = m_nWidthIndex;
    values.tabNumber = m_nTabOrder;
    values.printed = m_bPrint;
}

void LineRectModel::Load(const LineProperties& values)
{
    LoadCommon(values);
    m_position.Load({values.x1, values.y1, values.x2, values.y2});
}

void LineRectModel::Load(const RectProperties& values)
{
    LoadCommon(values);
    m_position.Load({values.left, values.top, values.width, values.height});
}

int LineRectModel::WidthSelection() const
{
    // Indexes 0 to 8 pass through; 9 selects nothing, yet m_nWidthIndex keeps it, so Save returns
    // the loaded width if none is chosen.
    return m_nWidthIndex >= 0 && m_nWidthIndex < kWidthCount ? m_nWidthIndex : -1;
}

void LineRectModel::SelectWidth(int index)
{
    if (index >= 0 && index < kWidthCount)
        m_nWidthIndex = index;
}

QString LineRectModel::Apply()
{
    // Positions first: a bad one keeps every value as it was.
    SheetFields::MeasureGroup position = m_position;
    const QString bad = position.Apply();
    if (!bad.isEmpty())
        return bad;
    // The checked position is still only a copy at this point, so a bad TAB number leaves
    // m_position untouched too.
    const SheetFields::TabCheck tab = SheetFields::CheckTabNumber(m_strTabOrder);
    if (!tab.value)
        return tab.message;
    m_position = position;
    m_nTabOrder = *tab.value;
    return QString();
}

void LineRectModel::Save(LineProperties& values) const
{
    SaveCommon(values);
    values.x1 = m_position.Value(0);
    values.y1 = m_position.Value(1);
    values.x2 = m_position.Value(2);
    values.y2 = m_position.Value(3);
}

void LineRectModel::Save(RectProperties& values) const
{
    SaveCommon(values);
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    // Slots 2 and 3 hold a size here, where a line has its second end point.
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
