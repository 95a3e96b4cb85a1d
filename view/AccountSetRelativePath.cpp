#include "view/AccountSetRelativePath.h"

#include "core/Paths.h"

QString FromAccountSetRelative(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    QString relative = stored;
    relative.replace('\\', '/');
    return GetAccountSetPath() + '/' + relative;
}

QString ToAccountSetRelative(const QString& fullPath)
{
    const QString prefix = GetAccountSetPath() + '/';
    QString relative = fullPath.startsWith(prefix) ? fullPath.mid(prefix.size()) : fullPath;
    relative.replace('/', '\\');
    return relative;
}
