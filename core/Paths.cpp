#include "core/Paths.h"

#include "core/CAppState.h"
#include "platform/Folders.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const QString kTemplateExtension = QStringLiteral(".che");
}

QString GetAppFolder() { return ProgramFolder(); }

QString GetAccountSetDir()
{
    if (AppState().m_strAccountSet.isEmpty())
        return kAccountSetRootFolder;
    return kAccountSetRootFolder + '/' + AppState().m_strAccountSet;
}

QString GetAccountSetPath() { return JoinPath({GetAppFolder(), GetAccountSetDir()}); }

QString GetDatabasePath() { return GetAccountSetPath() + '/' + kRecordsFolder + '/' + kDatabaseFileName; }

QString GetAccountSetName() { return AppState().m_strAccountSet; }

QString GetLoginUserName() { return AppState().m_strUserName; }

int HasRight(int mask)
{
    // The 16-bit value widens with its sign, as the stored masks expect.
    return mask & int(AppState().m_nRights);
}

QString GetTemplateTitle(const QString& filePath)
{
    const qsizetype cut = std::max(filePath.lastIndexOf('/'), filePath.lastIndexOf('\\'));
    QString title = filePath.mid(cut + 1);
    if (title.endsWith(kTemplateExtension, Qt::CaseInsensitive))
        title.chop(kTemplateExtension.size());
    return title;
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }
