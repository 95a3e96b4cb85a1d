/*
 * Finds, reads and checks customer-data lists by name. ReadList turns a name into a path and loads
 * that document into the caller's model, with a separate message for each way it can fail.
 */
#include "presetdata/PresetLists.h"

#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "view/CustomerDataLists.h"

#include <QFileInfo>

namespace PresetLists {

bool IsBuiltInList(const QString& name) { return name == kRemitters || name == kPayees || name == kPurposes; }

bool IsListLocked(const QString& user, const QString& list)
{
    // Without a user or a list name there is no section or key to look up, so the answer is not
    // locked.
    if (user.isEmpty() || list.isEmpty())
        return false;
    // A missing entry reads as 0. Only the value 1 locks, so 2 does not.
    return Profile::GetInt(GetAppFolder() + QLatin1Char('/') + kLockFile, user, list, 0) == 1;
}

bool ReadList(const QString& name, GridModel& target, QString* error)
{
    const QString path = CustomerDataPath(name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("客户资料名称“%1”无效。").arg(name);
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("客户资料“%1”不存在。").arg(name);
        return false;
    }
    const GridDocumentResult result = GridDocument::Load(path, target);
    // The caller may pass no error pointer and still learns of the failure from the result.
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

int FindWhole(const QStringList& entries, const QString& text)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace PresetLists
