#include "accounts/AccountSetDatabase.h"

#include "core/AccountSetSchema.h"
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
    const QFileInfo database(records + '/' + kDatabaseFileName);
    if (database.isFile() && database.size() > 0)
        return true;
    QString reason;
    if (!CreateAccountSetDatabase(database.filePath(), &reason)) {
        if (error)
            *error = QStringLiteral("账套的数据库无法建立：%1").arg(reason);
        return false;
    }
    return true;
}
