/*
 * Finds the program's fonts.conf and names it to fontconfig through an environment variable of
 * this process. Folders are tried in order, first the one from VELLIX_RESOURCES, then two relative
 * to the executable, last the one fixed at build time; the first that holds the file wins.
 */
#include "controls/FontSetup.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr const char* kFontConfigFile = "fonts.conf";
constexpr const char* kFontConfigVariable = "FONTCONFIG_FILE";
} // namespace

QString ProgramFontConfigPath()
{
    // No QCoreApplication exists yet, so the program's folder comes from the
    // process itself; the order of the folders is the resource folder's.
    QStringList folders;
    const QString env = qEnvironmentVariable("VELLIX_RESOURCES");
    if (!env.isEmpty())
        folders << env;
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // The canonical path follows the /proc link to the real executable; from /usr/bin the second
    // folder becomes /usr/share/vellix.
    const QString programDir = QFileInfo(exe.canonicalFilePath()).absolutePath();
    if (exe.exists() && !programDir.isEmpty())
        folders << programDir + QStringLiteral("/resources") << programDir + QStringLiteral("/../share/vellix");
    folders << QStringLiteral(VELLIX_SOURCE_RESOURCES);
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + '/' + QLatin1String(kFontConfigFile));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool ApplyProgramFontConfig()
{
    // A variable set to an empty text counts as set too.
    if (qEnvironmentVariableIsSet(kFontConfigVariable))
        return false;
    const QString path = ProgramFontConfigPath();
    if (path.isEmpty())
        return false;
    return qputenv(kFontConfigVariable, QFile::encodeName(path));
}
