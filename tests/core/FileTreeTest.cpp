#include "core/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileTree : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return m_dir.path() + '/' + relative; }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Read(const QString& relative) const
    {
        QFile f(Path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

TEST_F(FileTree, FindFileInTree)
{
    Write("tree/a/b/支票.che", "x");
    Write("tree/other.txt", "x");
    QDir().mkpath(Path("tree/folder/report.dat"));  // a folder with a file's name

    struct Row {
        const char* name;
        QString folder, file;
        bool expected;
    };
    const Row rows[] = {
        {"file two folders deep", Path("tree"), "支票.che", true},
        {"letter case ignored", Path("tree"), "支票.CHE", true},
        {"file in the folder itself", Path("tree"), "other.txt", true},
        {"a folder named like the file does not count", Path("tree"), "report.dat", false},
        {"missing file", Path("tree"), "none.che", false},
        {"folder above the file's branch only", Path("tree/folder"), "支票.che", false},
        {"missing folder", Path("nowhere"), "支票.che", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindFileInTree(row.folder, row.file), row.expected);
    }
}

TEST_F(FileTree, CopyFolderTreeCopiesEveryLevelAndOverwrites)
{
    Write("src/top.ini", "top");
    Write("src/记录/DATA.db", "data");
    Write("src/记录/deep/x.bin", QByteArray("\0\1\2", 3));
    Write("dst/top.ini", "old and longer");
    Write("dst/keep.txt", "keep");

    EXPECT_TRUE(CopyFolderTree(Path("src/"), Path("dst//")));

    EXPECT_EQ(Read("dst/top.ini"), "top");
    EXPECT_EQ(Read("dst/记录/DATA.db"), "data");
    EXPECT_EQ(Read("dst/记录/deep/x.bin"), QByteArray("\0\1\2", 3));
    EXPECT_EQ(Read("dst/keep.txt"), "keep") << "files only in the target stay";
}

TEST_F(FileTree, CopyFolderFilesIgnoresSubfolders)
{
    Write("src/a.txt", "a");
    Write("src/sub/b.txt", "b");

    EXPECT_TRUE(CopyFolderFiles(Path("src"), Path("new/target")));

    EXPECT_EQ(Read("new/target/a.txt"), "a");
    EXPECT_FALSE(QFileInfo::exists(Path("new/target/sub")));
}

TEST_F(FileTree, CopyFolderTreeIntoItsOwnSubfolderEnds)
{
    Write("src/a.txt", "a");

    EXPECT_TRUE(CopyFolderTree(Path("src"), Path("src/backup")));

    EXPECT_EQ(Read("src/backup/a.txt"), "a");
    EXPECT_FALSE(QFileInfo::exists(Path("src/backup/backup")));
}

TEST_F(FileTree, CopyFromMissingFolderFails)
{
    EXPECT_FALSE(CopyFolderTree(Path("nowhere"), Path("dst")));
    EXPECT_TRUE(QFileInfo(Path("dst")).isDir()) << "the target is still created";
}

} // namespace
