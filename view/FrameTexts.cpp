#include "view/FrameTexts.h"

#include "platform/Profile.h"
#include "view/MenuPruning.h"

namespace FrameTexts {

QString CutToCharacters(const QString& text, int maxChars)
{
    if (maxChars < 0)
        return text;
    qsizetype at = 0;
    for (int n = 0; n < maxChars && at < text.size(); ++n)
        at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(at);
}

QString TelText(const QString& appFolder)
{
    const QString value = Profile::GetString(appFolder + '/' + FrameSettings::kSettingsFile, QStringLiteral("Tel"),
                                             QStringLiteral("Tel"));
    return CutToCharacters(value, kMaxTelChars);
}

QString HelpFilePath(const QString& appFolder, const QString& key)
{
    const QString value = CutToCharacters(
        Profile::GetString(appFolder + '/' + FrameSettings::kSettingsFile, QStringLiteral("HelpMenu"), key),
        kMaxHelpFileChars);
    if (value.isEmpty())
        return QString();
    // The stored value keeps its "\" form; the file system wants "/".
    QString path = appFolder + value;
    path.replace('\\', '/');
    return path;
}

QString TemplatePaneText(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype slash = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    const qsizetype dot = path.lastIndexOf('.');
    const qsizetype from = slash + 1;
    const QString name = dot > slash ? path.mid(from, dot - from) : path.mid(from);
    return QStringLiteral("模板:  ") + name;
}

QString AccountSetPaneText(const QString& accountSet) { return QStringLiteral("账套:  ") + accountSet; }

} // namespace FrameTexts
