#include "designer/BarcodePageModel.h"

#include "controls/Barcodes.h"

QStringList BarcodePageModel::KindNames()
{
    QStringList names;
    for (int kind = 0; kind < kBarcodeKindCount; ++kind)
        names.append(BarcodeKindName(kind));
    return names;
}

void BarcodePageModel::Load(const BarcodeProperties& values, const QStringList& otherNames)
{
    m_otherNames = otherNames;
    m_strName = values.name;
    m_nKind = values.kind;
    m_strKindText = BarcodeKindName(values.kind);
    m_strNote = BarcodeKindNote(values.kind);
    m_strData = values.text;
    m_bRecorded = values.recorded;
    m_bNotPrinted = values.notPrinted;
    m_nTabOrder = values.tabNumber;
    m_strTabOrder = QString::number(values.tabNumber);
    m_position.Load({values.left, values.top, values.width, values.height});
}

void BarcodePageModel::SelectKind(int kind)
{
    if (kind < 0 || kind >= kBarcodeKindCount)
        return;
    m_nKind = kind;
    m_strKindText = BarcodeKindName(kind);
    m_strNote = BarcodeKindNote(kind);
    m_strData = BarcodeKindSample(kind);
}

QString BarcodePageModel::Apply()
{
    if (const QString bad = SheetFields::ApplyGeneralFields(m_strName, m_strTabOrder, m_nTabOrder, m_position, m_otherNames);
        !bad.isEmpty())
        return bad;
    // A typed name that is no kind keeps the kind chosen last.
    const int typed = KindNames().indexOf(m_strKindText);
    if (typed >= 0)
        m_nKind = typed;
    return QString();
}

void BarcodePageModel::Save(BarcodeProperties& values) const
{
    values.name = m_strName;
    values.kind = m_nKind;
    values.text = m_strData;
    values.recorded = m_bRecorded;
    values.notPrinted = m_bNotPrinted;
    values.tabNumber = m_nTabOrder;
    values.left = m_position.Value(0);
    values.top = m_position.Value(1);
    values.width = m_position.Value(2);
    values.height = m_position.Value(3);
}
