/*
 * Builds the update's paths and decides whether a downloaded file may be used. AcceptableDownload
 * joins the checks: IsFileInsideFolder tests where the file lies, VerifySignedFile tests its
 * signature and yields the signed facts, and these are then compared with the role asked for and
 * the product and version in SysValues.ini. A failed check gives nullopt without a reason, so
 * callers cannot tell a missing signature from an old version. No state is kept between calls; the
 * settings are read anew each time.
 */
#include "updater/UpdateFolders.h"

#include "platform/Profile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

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
    // The added '/' keeps out neighbours that share the beginning of the name:
    // /opt/kv/KvDownLoad2/a is not inside /opt/kv/KvDownLoad. The folder itself does not count as
    // inside either.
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
        // For sub/a.zip, sub must be a folder and a.zip a file. A step that does not exist is
        // neither, so missing paths fail here too.
        if (i + 1 < steps.size() ? !info.isDir() : !info.isFile())
            return false;
    }
    return true;
}

bool RemoveTreeNoLinks(const QString& path)
{
    const QFileInfo info(path);
    // The link test comes first because exists() and isDir() look through a link: one to a folder
    // would be emptied, and one without a target would seem absent.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    // Nothing to delete counts as success, so callers may clear a folder without asking whether it
    // exists.
    if (!info.exists())
        return true;
    bool ok = true;
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        const QFileInfo entryInfo(entry);
        // The removal stands before "&& ok", so it runs even after an earlier failure and as much
        // as possible is deleted.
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
    // Characters that are not Base64 are skipped here. A key that comes out at the wrong length is
    // refused by VerifySignedFile.
    return QByteArray::fromBase64(text.toLatin1());
}

namespace {
// The first line of the signed statement; it names the format.
const QByteArray kStatementHead = "Vellix update signature 2\n";
constexpr qint64 kMaxSignatureFileBytes = 4096;
constexpr qint64 kVerifyChunkBytes = 1024 * 1024;

// These bytes must match what was signed exactly, including field order and the final newline. The
// values hold no newline, since ParseSignatureFile splits at them, so one field cannot pass for
// two.
QByteArray Statement(const SignedFacts& facts)
{
    return kStatementHead + "role=" + facts.role.toUtf8() + "\nname=" + facts.name.toUtf8() + "\nversion="
           + facts.version.toUtf8() + '\n';
}

// "role=", "name=", "version=" and "signature=" lines, each once, nothing else.
std::optional<std::pair<SignedFacts, QByteArray>> ParseSignatureFile(const QByteArray& text)
{
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        if (trimmed.isEmpty())
            continue;
        // Only the first '=' separates, because the Base64 signature may itself end in '='. A line
        // without one gives -1 and is refused, as is an empty key.
        const qsizetype equals = trimmed.indexOf('=');
        const QByteArray key = trimmed.left(equals);
        if (equals <= 0 || values.contains(key))
            return std::nullopt;
        values.insert(key, trimmed.mid(equals + 1));
    }
    const QList<QByteArray> keys{"role", "name", "version", "signature"};
    // Four values together with the presence of all four keys leave no room for an unknown key.
    if (values.size() != keys.size())
        return std::nullopt;
    for (const QByteArray& key : keys)
        if (!values.contains(key))
            return std::nullopt;
    const QByteArray signature = QByteArray::fromBase64(values.value("signature"), QByteArray::AbortOnBase64DecodingErrors);
    if (signature.size() != crypto_sign_BYTES)
        return std::nullopt;
    SignedFacts facts{QString::fromUtf8(values.value("role")), QString::fromUtf8(values.value("name")),
                      QString::fromUtf8(values.value("version"))};
    return std::make_pair(facts, signature);
}

std::optional<QList<int>> VersionParts(const QString& text)
{
    QList<int> parts;
    for (const QString& part : text.split('.')) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // toInt accepts a sign or leading space, so the first character must be a digit: "+5" is
        // refused. An empty part, as in "5..1", and a number too large for int are refused as
        // well.
        if (!ok || value < 0 || part.isEmpty() || !part.front().isDigit())
            return std::nullopt;
        parts += value;
    }
    return parts;
}
} // namespace

std::optional<SignedFacts> VerifySignedFile(const QString& file, const QByteArray& publicKey)
{
    // The length is checked first because the verification reads a fixed number of bytes from the
    // key. sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return std::nullopt;
    QFile signatureFile(file + kSignatureSuffix);
    if (!signatureFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed is asked for, so that a longer file shows itself: 4097 bytes read
    // means refused, 4096 is still parsed.
    const QByteArray text = signatureFile.read(kMaxSignatureFileBytes + 1);
    const auto parsed = text.size() <= kMaxSignatureFileBytes ? ParseSignatureFile(text) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return std::nullopt;
    crypto_sign_state state;
    crypto_sign_init(&state);
    // The statement goes in before the file's bytes, as the signer must have done; the other order
    // would give a different hash. How the bytes are divided between the update calls does not
    // matter.
    const QByteArray statement = Statement(parsed->first);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(statement.constData()),
                       static_cast<unsigned long long>(statement.size()));
    // Read in pieces: a package may be large.
    while (!data.atEnd()) {
        const QByteArray chunk = data.read(kVerifyChunkBytes);
        // No data before the end means a read error. Going on would loop forever.
        if (chunk.isEmpty())
            return std::nullopt;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                           static_cast<unsigned long long>(chunk.size()));
    }
    QByteArray signature = parsed->second;
    if (crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(signature.data()),
                                 reinterpret_cast<const unsigned char*>(publicKey.constData()))
        != 0)
        return std::nullopt;
    return parsed->first;
}

std::optional<int> CompareVersions(const QString& a, const QString& b)
{
    auto left = VersionParts(a);
    auto right = VersionParts(b);
    if (!left || !right)
        return std::nullopt;
    // Missing trailing parts count as 0: 5.1 is 5.1.0.
    while (left->size() < right->size())
        *left += 0;
    // On a QList += appends an element, so this pads with zeros. Without it the shorter list would
    // compare as smaller and 5.1 would seem older than 5.1.0.
    while (right->size() < left->size())
        *right += 0;
    // Lists compare number by number from the left, so 5.10 is newer than 5.9, which a comparison
    // of the texts would get wrong.
    return *left < *right ? -1 : (*left == *right ? 0 : 1);
}

std::optional<SignedFacts> AcceptableDownload(const QString& installFolder, const QString& file, const QString& role)
{
    // The place is checked first, so neither a file outside the download folder nor its signature
    // file is opened.
    if (!IsFileInsideFolder(file, DownloadFolderPath(installFolder)))
        return std::nullopt;
    const std::optional<SignedFacts> facts = VerifySignedFile(file, UpdatePublicKey(installFolder));
    // The role is part of what was signed, so a file signed as the update program cannot be taken
    // for a package.
    if (!facts || facts->role != role)
        return std::nullopt;
    const QString values = installFolder + '/' + kSysValuesFile;
    if (facts->name != Profile::GetString(values, kUpdateValueSection, kProductNameKey))
        return std::nullopt;
    const QString installed = Profile::GetString(values, kUpdateValueSection, kRevisionKey);
    // An installation without a REVISION counts as version 0 and takes any valid version. With 5.1
    // installed, 5.0.9 gives -1 and is refused, while 5.1 gives 0 and may be installed again.
    const std::optional<int> order = CompareVersions(facts->version, installed.isEmpty() ? QStringLiteral("0") : installed);
    if (!order || *order < 0)
        return std::nullopt;
    return facts;
}
