/*
 * Splits a part's data link at its first "|" into a preset binding or a formula, and puts the
 * page's choice back into one link. ChooseDocument writes a binding into the link at once, whereas
 * formula text waits in its own field until Apply.
 */
#include "designer/DataSourcePageModel.h"

namespace {
const QChar kSeparator = QLatin1Char('|');
}

DataSourcePageModel::DataSourcePageModel(const QString& link, bool presetAllowed)
    : m_strLink(link), m_bPresetAllowed(presetAllowed)
{
    // "Clients|Name" gives the document "Clients" and the field "Name"; "a+b" has no bar and fills
    // the formula text.
    const int bar = link.indexOf(kSeparator);
    if (presetAllowed && bar >= 0) {
        m_strBinding = DescribeBinding(link.left(bar), link.mid(bar + 1));
        m_nChoice = kChoicePreset;
    }
    if (bar < 0)
        m_strFormula = link;
}

QString DataSourcePageModel::ChooserProposal(const QString& lastCustomerData) const
{
    if (m_strLink.isEmpty() && !lastCustomerData.isEmpty())
        return lastCustomerData;
    return m_strLink;
}

void DataSourcePageModel::ChooseDocument(const QString& document, const QString& field)
{
    m_strLink = document + kSeparator + field;
    m_strBinding = DescribeBinding(document, field);
}

void DataSourcePageModel::Apply(QString* lastCustomerData)
{
    if (m_nChoice == kChoiceFormula) {
        m_strLink = m_strFormula;
        return;
    }
    const int bar = m_strLink.indexOf(kSeparator);
    if (bar >= 0 && lastCustomerData)
        *lastCustomerData = m_strLink.left(bar);
}

QString DataSourcePageModel::DescribeBinding(const QString& document, const QString& field)
{
    return QStringLiteral("客户资料: ") + document + QStringLiteral("\r\n字段: ") + field;
}
