#include "core/StoredSecret.h"

#include "platform/Folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <sodium.h>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory however the scope is left.
struct KeyGuard {
    Key key{};
    ~KeyGuard() { sodium_memzero(key.data(), key.size()); }
};

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Reads the key; false when the file is missing, not a plain file or not a key.
bool ReadKey(const QByteArray& path, Key& key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(key.size());
    std::size_t got = 0;
    while (ok && got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            got += std::size_t(n);
    }
    ::close(fd);
    return ok;
}

// Makes a new key file. It is written whole under a temporary name (mkstemp
// creates it 0600) and then linked into place, so a second copy of the
// program starting at the same moment never sees half a key, and the first
// key made wins for both.
bool CreateKey(const QByteArray& path)
{
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    Key fresh;
    randombytes_buf(fresh.data(), fresh.size());
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    sodium_memzero(fresh.data(), fresh.size());
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temp.constData(), path.constData()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(temp.constData());
    return ok;
}

bool LoadKey(Key& key, bool createWhenMissing)
{
    if (!SodiumReady())
        return false;
    const QByteArray path = QFile::encodeName(StoredSecretKeyPath());
    if (ReadKey(path, key))
        return true;
    if (!createWhenMissing || QFile::exists(QFile::decodeName(path)))
        return false;  // a damaged key file is never replaced: it may still be restored
    if (!QDir().mkpath(SystemFolder()) || !CreateKey(path))
        return false;
    return ReadKey(path, key);
}
} // namespace

QString StoredSecretKeyPath() { return JoinPath({SystemFolder(), kStoredSecretKeyFile}); }

bool IsProtectedSecret(const QString& stored) { return stored.startsWith(kProtectedSecretMark); }

std::optional<QString> ProtectSecret(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    KeyGuard guard;
    if (!LoadKey(guard.key, true))
        return std::nullopt;
    QByteArray message = plain.toUtf8();
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    const int rc = crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                                         reinterpret_cast<const unsigned char*>(message.constData()),
                                         static_cast<unsigned long long>(message.size()), nonce, guard.key.data());
    sodium_memzero(message.data(), std::size_t(message.size()));
    if (rc != 0)
        return std::nullopt;
    return kProtectedSecretMark + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> UnprotectSecret(const QString& stored)
{
    if (!IsProtectedSecret(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kProtectedSecretMark.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    constexpr qsizetype kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || decoded.decoded.size() < kOverhead)
        return std::nullopt;
    KeyGuard guard;
    if (!LoadKey(guard.key, false))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - kOverhead, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(decoded.decoded.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, guard.key.data()) != 0)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString plain = utf8.decode(message);
    sodium_memzero(message.data(), std::size_t(message.size()));
    if (utf8.hasError())
        return std::nullopt;
    return plain;
}
