#include "printing/PrinterWizardModels.h"

#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/PrinterSettingsFile.h"

const QString CPrinterWizardModel::kConfirmText = QStringLiteral("选择该打印机的参数会覆盖原来的参数，是否继续？");

void CPrinterWizardModel::Load()
{
    m_models = BuiltInPrinterModels();
    m_models.sort(Qt::CaseInsensitive);
    m_nSelected = m_models.isEmpty() ? -1 : 0;
}

namespace {

QString PictureOf(const QStringList& models, int selected, const QString& key)
{
    if (selected < 0 || selected >= models.size())
        return QString();
    return FeedPicturePath(Profile::GetString(DefaultPrinterIniPath(), models[selected], key, QString()));
}

} // namespace

QString CPrinterWizardModel::UprightPicture() const
{
    return PictureOf(m_models, m_nSelected, kKeyVertBmp);
}

QString CPrinterWizardModel::SidewaysPicture() const
{
    return PictureOf(m_models, m_nSelected, kKeyHorzBmp);
}

bool CPrinterWizardModel::Choose()
{
    if (m_nSelected < 0 || m_nSelected >= m_models.size())
        return false;
    const QString ini = DefaultPrinterIniPath();
    m_strModel = m_models[m_nSelected];
    m_nBox = Profile::GetInt(ini, m_strModel, kKeyBox, 0);
    m_nFormfeed = Profile::GetInt(ini, m_strModel, m_nFeed == 1 ? kKeyHorzFormfeed : kKeyVertFormfeed, 0);
    return true;
}

const QStringList& CPrinterModelModel::Models()
{
    static const QStringList models = {
        QStringLiteral("Stavrel DP-520"), QStringLiteral("Stavrel DP-530"), QStringLiteral("Stavrel DP-550"),
        QStringLiteral("Stavrel DP-610K"), QStringLiteral("Stavrel DP-730"),
    };
    return models;
}

int CPrinterModelModel::InitialSelection(const QString& callerModel)
{
    const QStringList& models = Models();
    if (!callerModel.isEmpty())
        for (int i = 0; i < models.size(); ++i)
            if (models[i].startsWith(callerModel, Qt::CaseInsensitive))
                return i;
    return 0;
}
