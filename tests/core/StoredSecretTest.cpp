#include "core/StoredSecret.h"
#include "FileBytes.h"

#include "TempProgram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(StoredSecret, ProtectedValuesComeBackExactlyAndHideThePassword)
{
    TempProgram program;
    const struct {
        const char* name;
        QString plain;
    } rows[] = {
        {"ascii", QStringLiteral("Sa-2024")},
        {"chinese", QStringLiteral("出纳口令")},
        {"odbc specials", QStringLiteral("a;b}c{d=e")},
        {"ini specials", QStringLiteral("[x]=;y \"q\"")},
        {"long", QString(300, QLatin1Char('p'))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> stored = ProtectSecret(row.plain);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->startsWith(kProtectedSecretMark));
        EXPECT_TRUE(IsProtectedSecret(*stored));
        EXPECT_FALSE(stored->contains(row.plain));
        // A fresh nonce each time: equal passwords do not give equal values.
        EXPECT_NE(*ProtectSecret(row.plain), *stored);
        EXPECT_EQ(UnprotectSecret(*stored), std::optional<QString>(row.plain));
    }
}

TEST(StoredSecret, AnEmptyPasswordIsStoredEmpty)
{
    TempProgram program;
    EXPECT_EQ(ProtectSecret(QString()), std::optional<QString>(QString()));
    EXPECT_EQ(UnprotectSecret(QString()), std::optional<QString>(QString()));
}

TEST(StoredSecret, KeyFileIsMadeOnFirstUseReadableByTheOwnerOnly)
{
    TempProgram program;
    // The system folder does not exist yet on a new installation.
    ASSERT_TRUE(QDir(program.System()).removeRecursively());
    const QString keyPath = program.System() + QStringLiteral("/StoredSecret.key");
    EXPECT_EQ(StoredSecretKeyPath(), keyPath);

    // Reading a plain value never needs the key.
    EXPECT_EQ(UnprotectSecret(QStringLiteral("old")), std::optional<QString>(QStringLiteral("old")));
    EXPECT_FALSE(QFileInfo::exists(keyPath));

    const std::optional<QString> stored = ProtectSecret(QStringLiteral("secret"));
    ASSERT_TRUE(stored.has_value());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // The key stays: a second value uses the same one and the first still opens.
    const QByteArray key = Bytes(keyPath);
    ASSERT_TRUE(ProtectSecret(QStringLiteral("other")).has_value());
    EXPECT_EQ(Bytes(keyPath), key);
    EXPECT_EQ(UnprotectSecret(*stored), std::optional<QString>(QStringLiteral("secret")));
    // Only the key file is left in the folder: no temporary file of its making.
    EXPECT_EQ(QDir(program.System()).entryList(QDir::Files | QDir::Hidden), QStringList{"StoredSecret.key"});
}

TEST(StoredSecret, PlainValuesOfOlderInstallationsAreReadAsTheyStand)
{
    TempProgram program;
    for (const QString& plain : {QStringLiteral("123456"), QStringLiteral("口令"), QStringLiteral("$notours$x"),
                                 QStringLiteral("vxbox1$abc")}) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_FALSE(IsProtectedSecret(plain));
        EXPECT_EQ(UnprotectSecret(plain), std::optional<QString>(plain));
    }
}

TEST(StoredSecret, DamagedOrForeignValuesFailCleanly)
{
    TempProgram program;
    const QString good = *ProtectSecret(QStringLiteral("secret"));
    QByteArray sealed = QByteArray::fromBase64(good.mid(kProtectedSecretMark.size()).toLatin1());
    QByteArray flipped = sealed;
    flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 0x01);
    const struct {
        const char* name;
        QString stored;
    } rows[] = {
        {"mark alone", kProtectedSecretMark},
        {"not base64", kProtectedSecretMark + QStringLiteral("!!**??")},
        {"shorter than nonce and tag", kProtectedSecretMark + QString::fromLatin1(QByteArray(30, 'x').toBase64())},
        {"one bit changed", kProtectedSecretMark + QString::fromLatin1(flipped.toBase64())},
        {"cut short", good.left(good.size() - 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(UnprotectSecret(row.stored).has_value());
    }

    // Made under another key (the key file lost and made anew).
    ASSERT_TRUE(QFile::remove(StoredSecretKeyPath()));
    ASSERT_TRUE(ProtectSecret(QStringLiteral("x")).has_value());
    EXPECT_FALSE(UnprotectSecret(good).has_value());
}

TEST(StoredSecret, ADamagedKeyFileIsNeitherUsedNorReplaced)
{
    TempProgram program;
    const QString keyPath = StoredSecretKeyPath();
    {
        QFile f(keyPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("short");
    }
    EXPECT_FALSE(ProtectSecret(QStringLiteral("secret")).has_value());
    EXPECT_FALSE(UnprotectSecret(kProtectedSecretMark + QString::fromLatin1(QByteArray(60, 'x').toBase64())).has_value());
    EXPECT_EQ(Bytes(keyPath), QByteArray("short"));
}

TEST(StoredSecret, NoKeyCanBeMadeWhereTheSystemFolderCannotBe)
{
    TempProgram program;
    ASSERT_TRUE(QDir(program.System()).removeRecursively());
    {
        // A file where the folder should be.
        QFile f(program.System());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(ProtectSecret(QStringLiteral("secret")).has_value());
}

} // namespace
