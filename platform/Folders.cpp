#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr const char* kAppDirName = "Vellix";
constexpr const char* kSeedFolders[] = {"InitData", "Skins", "PrintParameter"};
// The resource folder whose files belong in the program folder itself.
constexpr const char* kProgramFilesFolder = "ProgramFolder";

QString cleaned(const QString& path)
{
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QString fromEnvOr(const char* var, QStandardPaths::StandardLocation base)
{
    const QString env = qEnvironmentVariable(var);
    if (!env.isEmpty())
        return cleaned(env);
    return cleaned(QStandardPaths::writableLocation(base) + '/' + kAppDirName);
}

void copyMissing(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFileInfo::exists(target))
            QFile::copy(it.filePath(), target);
    }
}
} // namespace

QString ProgramFolder() { return fromEnvOr("VELLIX_HOME", QStandardPaths::GenericDataLocation); }

QString SystemFolder() { return fromEnvOr("VELLIX_SYSTEM_DIR", QStandardPaths::GenericConfigLocation); }

QString ResourceFolder()
{
    const QString env = qEnvironmentVariable("VELLIX_RESOURCES");
    if (!env.isEmpty())
        return cleaned(env);
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {appDir + "/resources", appDir + "/../share/vellix"}) {
        if (QFileInfo(candidate).isDir())
            return cleaned(candidate);
    }
#ifdef VELLIX_BUILD_RESOURCES
    // A program of the build tree away from Vellix (the tests): the build's
    // copy of the resources, which holds the generated seed data.
    if (QFileInfo(QStringLiteral(VELLIX_BUILD_RESOURCES)).isDir())
        return cleaned(QStringLiteral(VELLIX_BUILD_RESOURCES));
#endif
    return cleaned(QStringLiteral(VELLIX_SOURCE_RESOURCES));
}

bool SeedProgramFolder()
{
    const QString program = ProgramFolder();
    if (!QDir().mkpath(program))
        return false;
    QDir().mkpath(SystemFolder());
    const QString resources = ResourceFolder();
    for (const char* name : kSeedFolders) {
        const QString from = resources + '/' + name;
        if (QFileInfo(from).isDir())
            copyMissing(from, program + '/' + name);
    }
    const QString programFiles = resources + '/' + kProgramFilesFolder;
    const QStringList names = QDir(programFiles).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString target = program + '/' + name;
        if (!QFileInfo::exists(target))
            QFile::copy(programFiles + '/' + name, target);
    }
    return true;
}

QString JoinPath(std::initializer_list<QString> parts)
{
    QString result;
    for (const QString& p : parts) {
        if (p.isEmpty())
            continue;
        if (!result.isEmpty() && !result.endsWith('/'))
            result += '/';
        result += p;
    }
    return result;
}
