#include "core/FileTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr qint64 kCopyChunkBytes = 1 << 20;
constexpr QDir::Filters kEntries = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    return path;
}

// A half-written target never replaces the old file.
bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunkBytes);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return out.flush() && out.commit();
}

// excluded: the canonical path of the top target, never copied into itself.
bool copyFolder(const QString& source, const QString& target, bool recurse, const QString& excluded)
{
    bool ok = QDir().mkpath(target);
    const QFileInfoList entries = QDir(source).entryInfoList(kEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString to = target + '/' + entry.fileName();
        if (entry.isDir()) {
            // A linked folder could lead back up the tree.
            if (recurse && !entry.isSymLink() && entry.canonicalFilePath() != excluded)
                ok = copyFolder(entry.filePath(), to, recurse, excluded) && ok;
        } else {
            ok = copyFile(entry.filePath(), to) && ok;
        }
    }
    return ok;
}

bool copyTop(const QString& source, const QString& target, bool recurse)
{
    const QString from = withoutTrailingSeparators(source);
    const QString to = withoutTrailingSeparators(target);
    if (!QDir().mkpath(to))
        return false;
    if (!QFileInfo(from).isDir())
        return false;
    return copyFolder(from, to, recurse, QFileInfo(to).canonicalFilePath());
}
} // namespace

bool FindFileInTree(const QString& folder, const QString& fileName)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CopyFolderTree(const QString& source, const QString& target) { return copyTop(source, target, true); }

bool CopyFolderFiles(const QString& source, const QString& target) { return copyTop(source, target, false); }
