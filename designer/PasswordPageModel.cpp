/*
 * Holds the page's values between Load and Save, with the public members as the place where edits
 * arrive. Apply has to succeed before Save, because only Apply turns the TAB and position texts
 * into the numbers that Save writes.
 */
#include "designer/PasswordPageModel.h"

QStringList PasswordPageModel::KindEntries() { return {QStringLiteral("类型1"), QStringLiteral("类型2")}; }

void PasswordPageModel::Load(const PasswordProperties& values, const QStringList& otherNames)
{
    m_otherNames = otherNames;
    m_strName = values.name;
    m_bRecorded = values.recording;
    m_bNotPrinted = values.notPrinted;
    m_bTransparent = values.transparent;
    m_crLine = values.lineColour;
    m_nLoadedKind = values.type;
    // With two entries, a loaded type of 5 gives -1 here, and Save then writes the remembered 5
    // back.
    m_nKind = values.type >= 0 && values.type < KindEntries().size() ? values.type : -1;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_position.Load({values.left, values.top, values.width, values.height});
}

QString PasswordPageModel::Apply()
{
    if (const QString bad = SheetFields::ApplyGeneralFields(m_strName, m_strTabOrder, m_nTabOrder, m_position, m_otherNames);
        !bad.isEmpty())
        return bad;
    return QString();
}

void PasswordPageModel::Save(PasswordProperties& values) const
{
    values.name = m_strName;
    values.recording = m_bRecorded;
    values.notPrinted = m_bNotPrinted;
    values.transparent = m_bTransparent;
    values.lineColour = m_crLine;
    values.type = m_nKind >= 0 ? m_nKind : m_nLoadedKind;
    values.tabNumber = m_nTabOrder;
    // The indexes follow the order in Load: left, top, width, height.
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
