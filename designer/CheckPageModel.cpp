/*
 * Carries a check box's properties into the fields the page edits and back again. Load fills the
 * fields, Apply checks them, and Save copies them out; Apply has to come before Save, since Save
 * writes the TAB number that Apply read, not the text typed. A non-empty result from Apply is the
 * problem found, and the values should then not be saved. The glyph and group lists are built here
 * too, and both selections are indexes into them.
 */
#include "designer/CheckPageModel.h"

#include "model/CDesignCheckBox.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "model/IBillView.h"

QStringList CheckPageModel::SymbolEntries()
{
    return {QStringLiteral("Wingdings 2|P"), QStringLiteral("Wingdings 2|O"), QStringLiteral("Webdings|a"),
            QStringLiteral("Webdings|r")};
}

QStringList CheckPageModel::GroupEntries(const QStringList& groupsInOrder)
{
    QStringList entries{QString()};
    for (const QString& group : groupsInOrder) {
        if (group.isEmpty())
            continue;
        bool listed = false;
        // With the groups "AB", "A", "B" the list becomes "", "AB", "B": "A" is passed over
        // because "AB" begins with it.
        for (const QString& entry : entries)
            listed = listed || entry.startsWith(group);
        if (!listed)
            entries.append(group);
    }
    return entries;
}

QStringList CheckPageModel::TemplateGroups()
{
    QStringList groups;
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    if (!doc)
        return groups;
    for (int i = 0; i < doc->GetCount(); ++i) {
        // Other kinds of part fail the cast and are passed over; empty and repeated groups stay
        // in, for GroupEntries to drop.
        if (const auto* box = dynamic_cast<const CDesignCheckBox*>(doc->GetObjectAt(i)))
            groups.append(box->m_strGroup);
    }
    return groups;
}

void CheckPageModel::Load(const CheckBoxProperties& values, const QStringList& otherNames,
                          const QStringList& groupEntries)
{
    m_otherNames = otherNames;
    m_groupEntries = groupEntries;
    m_strName = values.name;
    m_strSymbol = values.glyphFont;
    m_strGroup = values.group;
    m_bRecorded = values.recording;
    m_bReadOnly = values.readOnly;
    m_bNotPrinted = values.notPrinted;
    m_bPrintBorder = values.frame;
    m_bChecked = values.initialState;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_position.Load({values.left, values.top, values.width, values.height});
    // An unknown glyph shows the first entry, and OK stores it.
    m_strSymbol = SymbolEntries().value(SymbolSelection());
}

int CheckPageModel::SymbolSelection() const
{
    const QStringList entries = SymbolEntries();
    for (int i = 0; i < entries.size(); ++i) {
        // "Webdings|r" gives 3, while a bare "Webdings" gives 2, the first entry beginning with
        // it.
        if (entries[i].startsWith(m_strSymbol) && !m_strSymbol.isEmpty())
            return i;
    }
    return 0;
}

int CheckPageModel::GroupSelection() const
{
    // Only an equal entry: a group "A", not listed after "AB", must not open
    // as "AB" and be stored so by an OK that changed nothing.
    return m_groupEntries.indexOf(m_strGroup);
}

QString CheckPageModel::Apply()
{
    const QString name = m_strName.trimmed();
    const QString badName = SheetFields::CheckName(name, m_otherNames);
    if (!badName.isEmpty())
        return badName;
    // The measures are tried on a copy, so a refused one leaves both the name and the position as
    // they were.
    SheetFields::MeasureGroup position = m_position;
    const QString badMeasure = position.Apply();
    if (!badMeasure.isEmpty())
        return badMeasure;
    m_strName = name;
    m_position = position;
    m_nTabOrder = SheetFields::LeadingInteger(m_strTabOrder);
    return QString();
}

void CheckPageModel::Save(CheckBoxProperties& values) const
{
    values.name = m_strName;
    values.glyphFont = m_strSymbol;
    values.group = m_strGroup;
    values.recording = m_bRecorded;
    values.readOnly = m_bReadOnly;
    values.notPrinted = m_bNotPrinted;
    values.frame = m_bPrintBorder;
    values.initialState = m_bChecked;
    values.tabNumber = m_nTabOrder;
    // The indexes follow the order in which Load passed the measures: left, top, width, height.
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
