/*
 * Turns list names into file paths and reads the grid documents behind them. ListPath is the gate:
 * ListExists and ReadList go through it, and ColumnTexts reaches it through ReadList, so a refused
 * name ends as "not there" or as an error before the disk is touched. IsSafeListName is a
 * stricter, separate test for names about to be created.
 */
#include "presetdata/CustomerDataLists.h"

#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/Paths.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace CustomerData {

namespace {

bool IsSafeChar(QChar c)
{
    if (c.isLetterOrNumber())
        return true;
    static const QString kAllowed = QStringLiteral(" _-()（）");
    return kAllowed.contains(c);
}

} // namespace

QString FolderPath() { return GetAccountSetPath() + QLatin1Char('/') + kFolder; }

QString ListPath(const QString& name)
{
    // An empty result is the refusal, so callers must check for it before using the path. The
    // leading dot rule also stops "..", while an inner dot passes: "a.b" gives "a.b.gdl" in the
    // folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return {};
    }
    return FolderPath() + QLatin1Char('/') + name + kExtension;
}

QStringList ListNames()
{
    QStringList names;
    const QFileInfoList files =
        QDir(FolderPath()).entryInfoList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        names << file.completeBaseName();
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool ListExists(const QString& name)
{
    const QString path = ListPath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsBuiltInList(const QString& name) { return name == kRemitters || name == kPayees || name == kPurposes; }

bool IsSafeListName(const QString& name)
{
    // A blank is an allowed character, so blanks at either end need the comparison with trimmed().
    // A name of 60 characters passes, one of 61 does not.
    if (name.isEmpty() || name.size() > kMaxNameLength || name != name.trimmed())
        return false;
    for (QChar c : name) {
        if (!IsSafeChar(c))
            return false;
    }
    return true;
}

QString UnsafeNameMessage()
{
    return QStringLiteral("资料名称只能由汉字、字母、数字、空格、下划线、减号和括号组成，且不超过%1个字，请重新输入！")
        .arg(kMaxNameLength);
}

bool IsListLocked(const QString& user, const QString& list)
{
    if (user.isEmpty() || list.isEmpty())
        return false;
    // A missing file, section or key gives the default 0, which means not locked; a value such as
    // 2 does not lock either.
    return Profile::GetInt(GetAppFolder() + QLatin1Char('/') + kLockFile, user, list, 0) == 1;
}

bool ReadList(const QString& name, GridModel& target, QString* error)
{
    const QString path = ListPath(name);
    // Tested apart from the missing file so that the user learns whether the name or the file is
    // the trouble. error may be null, and then the result alone tells.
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
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

QStringList ColumnTexts(const QString& list, const QString& column)
{
    GridModel model;
    // The reason for a failure is dropped here: an unreadable list looks the same to the caller as
    // a column without texts.
    if (!ReadList(list, model))
        return {};
    const int sheet = 0;
    int col = -1;
    for (int c = 1; c < model.Cols(sheet); ++c) {
        if (model.CellText(c, 0, sheet).compare(column, Qt::CaseInsensitive) == 0) {
            col = c;
            break;
        }
    }
    if (col < 0)
        return {};
    QStringList texts;
    for (int r = 1; r < model.Rows(sheet); ++r) {
        const QString text = model.CellText(col, r, sheet);
        // Skipping empty cells breaks the link to row numbers: rows 1 to 3 holding "A", "", "B"
        // give two texts, and index 1 is row 3. Repeated texts are kept.
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

int FindWhole(const QStringList& entries, const QString& text)
{
    // With duplicates the lowest index is returned.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace CustomerData
