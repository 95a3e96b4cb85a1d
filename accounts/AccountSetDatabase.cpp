#include "accounts/AccountSetDatabase.h"

#include "core/Paths.h"

#include <QFileInfo>

bool MakeAccountSetDatabase(const QString& setFolder, QString* error)
{
    const QString records = setFolder + '/' + kRecordsFolder;
    if (!QFileInfo(records).isDir()) {
        if (error)
            *error = QStringLiteral("账套的数据库无法建立：找不到文件夹“%1”。").arg(records);
        return false;
    }
    return true;
}
