#include "updater/UpdateFolders.h"

#include "platform/Profile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace {
// The vendor's signing key; a setting of SysValues.ini overrides it.
const char kDefaultPublicKey[] = "AVehZnirjGQZSTDKWAJVeMBJPlTRuuaKJyBuMA4iCvw=";
} // namespace

QString ConfigPath(const QString& installFolder) { return installFolder + '/' + kConfigFile; }

QString DownloadFolderPath(const QString& installFolder) { return installFolder + '/' + kDownloadFolder; }

bool ConfigFlag(const QString& installFolder, const QString& section, const QString& key)
{
    return Profile::GetInt(ConfigPath(installFolder), section, key, 0) != 0;
}

bool IsFileInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!target.startsWith(base + '/'))
        return false;
    // Every step below the folder must be a real folder or, at the end, a real file.
    const QStringList steps = target.mid(base.size() + 1).split('/');
    QString walked = base;
    for (int i = 0; i < steps.size(); ++i) {
        walked += '/' + steps[i];
        const QFileInfo info(walked);
        if (info.isSymLink())
            return false;
        if (i + 1 < steps.size() ? !info.isDir() : !info.isFile())
            return false;
    }
    return true;
}

bool RemoveTreeNoLinks(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    if (!info.exists())
        return true;
    bool ok = true;
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        const QFileInfo entryInfo(entry);
        if (entryInfo.isDir() && !entryInfo.isSymLink())
            ok = RemoveTreeNoLinks(entry) && ok;
        else
            ok = QFile::remove(entry) && ok;
    }
    return QDir().rmdir(path) && ok;
}

void CleanUpDownload(const QString& installFolder)
{
    QFile::remove(ConfigPath(installFolder));
    RemoveTreeNoLinks(DownloadFolderPath(installFolder));
}

QByteArray UpdatePublicKey(const QString& installFolder)
{
    const QString text = Profile::GetString(installFolder + '/' + kSysValuesFile, kUpdateValueSection, kPublicKeyKey,
                                            QString::fromLatin1(kDefaultPublicKey));
    return QByteArray::fromBase64(text.toLatin1());
}

bool VerifyDetachedSignature(const QString& file, const QByteArray& publicKey)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    QFile signatureFile(file + kSignatureSuffix);
    if (!signatureFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = signatureFile.read(crypto_sign_BYTES + 1);
    if (signature.size() != crypto_sign_BYTES)
        return false;
    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = data.size();
    // Mapped, not read: a package may be large.
    const uchar* bytes = size > 0 ? data.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!bytes)
        return false;
    const bool valid = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                                   bytes, static_cast<unsigned long long>(size),
                                                   reinterpret_cast<const unsigned char*>(publicKey.constData()))
                       == 0;
    return valid;
}
