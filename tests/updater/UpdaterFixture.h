#pragma once
// Shared pieces of the online update tests: an installation folder of its
// own, zip archives made with libzip, a signing key pair made with
// libsodium, and a snapshot of a folder's files to prove nothing changed.

#include "platform/Profile.h"
#include "updater/UpdateFolders.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include <string>
#include <vector>

struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool link = false;  // stored as a symbolic link whose target is bytes
    bool folder = false;
    // Unix permission bits stored with the entry; kNoUnixMode: stored as made
    // on another system, with none; -1: libzip's default.
    int mode = -1;
};
constexpr int kNoUnixMode = -2;

// Writes a zip archive with the entries as given, names unchanged.
inline bool MakeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip copies the data when the archive is closed: keep it alive until then.
            char* copy = static_cast<char*>(malloc(std::size_t(entry.bytes.size()) + 1));
            memcpy(copy, entry.bytes.constData(), std::size_t(entry.bytes.size()));
            zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(entry.bytes.size()), 1);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        else if (entry.mode == kNoUnixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, 0);
        else if (entry.mode >= 0)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFREG | entry.mode) << 16);
    }
    return zip_close(archive) == 0;
}

// What a signature says the file is.
struct SignedAs {
    QString role;
    QString version = QStringLiteral("5.2");
    QString name = QStringLiteral("票据通");
};
inline const SignedAs kAsPackage{QStringLiteral("package")};
inline const SignedAs kAsProgram{QStringLiteral("program")};

// Makes signature files as the vendor does: the lines role, name, version
// and signature, the last an Ed25519ph signature of the statement
// "Vellix update signature 2\nrole=…\nname=…\nversion=…\n" followed by the bytes.
class SigningKey {
public:
    SigningKey()
    {
        if (sodium_init() >= 0)
            crypto_sign_keypair(m_public, m_secret);
    }
    QByteArray PublicKey() const { return QByteArray(reinterpret_cast<const char*>(m_public), sizeof m_public); }
    QByteArray Sign(const QByteArray& bytes, const SignedAs& as) const
    {
        const QByteArray statement = "Vellix update signature 2\nrole=" + as.role.toUtf8() + "\nname="
                                     + as.name.toUtf8() + "\nversion=" + as.version.toUtf8() + "\n";
        crypto_sign_state state;
        crypto_sign_init(&state);
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(statement.constData()),
                           zip_uint64_t(statement.size()));
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(bytes.constData()), zip_uint64_t(bytes.size()));
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_final_create(&state, signature, nullptr, m_secret);
        return "role=" + as.role.toUtf8() + "\nname=" + as.name.toUtf8() + "\nversion=" + as.version.toUtf8()
               + "\nsignature=" + QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64()
               + "\n";
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES] = {};
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// "relative path | digest of its contents" of every entry below folder
// (links by target), sorted.
inline std::vector<std::string> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(folder).relativeFilePath(path);
        if (info.isSymLink())
            files.insert(relative, "-> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            files.insert(relative + '/', QByteArray());
        else
            files.insert(relative, ReadAll(path));
    }
    std::vector<std::string> lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        lines.push_back((it.key() + " | " + QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex())
                            .toStdString());
    return lines;
}

// An installation folder with a few files, its own signing key in
// SysValues.ini, a download folder and a backup root beside it.
class Installation {
public:
    Installation()
    {
        QDir().mkpath(Folder());
        Profile::WriteString(Folder() + '/' + kSysValuesFile, kUpdateValueSection, kPublicKeyKey,
                             QString::fromLatin1(m_key.PublicKey().toBase64()));
        Profile::WriteString(Folder() + '/' + kSysValuesFile, kUpdateValueSection, QStringLiteral("PRODUCTNAME"),
                             QStringLiteral("票据通"));
        Profile::WriteString(Folder() + '/' + kSysValuesFile, kUpdateValueSection, QStringLiteral("REVISION"),
                             QStringLiteral("5.1"));
        WriteBytes(Folder() + "/Vellix", "old program");
        WriteBytes(Folder() + "/Skins/blue.skn", "old skin");
        WriteBytes(Folder() + "/update/update", "old update program");
    }
    QString Root() const { return m_dir.path(); }
    QString Folder() const { return m_dir.path() + "/install"; }
    QString BackupRoot() const { return m_dir.path() + "/KvRemark"; }
    QString Downloads() const { return DownloadFolderPath(Folder()); }
    const SigningKey& Key() const { return m_key; }

    // Puts a file and its signature into the download folder.
    QString Download(const QString& name, const QByteArray& bytes, const QByteArray& signature) const
    {
        const QString path = Downloads() + '/' + name;
        WriteBytes(path, bytes);
        if (!signature.isNull())
            WriteBytes(path + kSignatureSuffix, signature);
        return path;
    }
    QString DownloadSigned(const QString& name, const QByteArray& bytes, const SignedAs& as = kAsProgram) const
    {
        return Download(name, bytes, m_key.Sign(bytes, as));
    }
    // Writes the zip, signs it, and names it in Config.ini with IsRar on.
    QString PrepareArchive(const std::vector<ZipEntry>& entries, const SigningKey* signer = nullptr,
                           const SignedAs& as = kAsPackage) const
    {
        const QString path = Downloads() + "/package.zip";
        QDir().mkpath(Downloads());
        MakeZip(path, entries);
        WriteBytes(path + kSignatureSuffix, (signer ? *signer : m_key).Sign(ReadAll(path), as));
        Profile::WriteString(ConfigPath(Folder()), kIsRarSection, kIsRarKey, QStringLiteral("1"));
        Profile::WriteString(ConfigPath(Folder()), kPathZipSection, kSourcePathKey, path);
        return path;
    }

private:
    QTemporaryDir m_dir;
    SigningKey m_key;
};
