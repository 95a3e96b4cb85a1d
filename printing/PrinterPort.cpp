#include "printing/PrinterPort.h"

#include "printing/CupsClient.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The retries of a busy port: the scheduler may still be sending a job.
constexpr int kPortAttempts = 101;
constexpr std::chrono::milliseconds kPortRetryDelay(200);

const QString kNoQueueReason = QStringLiteral("系统中没有这台打印机");
const QString kNoDeviceReason = QStringLiteral("打印机的端口%1不是本机可以直接写入的设备");

bool IsBusy(int error) { return error == EBUSY || error == EAGAIN || error == EINTR; }

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString DevicePathFromUri(const QString& uri)
{
    const int colon = uri.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return QString();
    const QString scheme = uri.left(colon).toLower();
    QString rest = uri.mid(colon + 1);
    if (scheme == QLatin1String("parallel") || scheme == QLatin1String("serial")) {
        // serial:/dev/ttyS0?baud=9600+bits=8
        const int options = rest.indexOf(QLatin1Char('?'));
        if (options >= 0)
            rest.truncate(options);
        return rest.startsWith(QLatin1Char('/')) ? rest : QString();
    }
    if (scheme == QLatin1String("file")) {
        if (!rest.startsWith(QLatin1String("//")))
            return rest.startsWith(QLatin1Char('/')) ? rest : QString();
        const QUrl url(uri);
        if (!url.isValid() || (!url.host().isEmpty() && url.host() != QLatin1String("localhost")))
            return QString();
        const QString path = url.path();
        return path.startsWith(QLatin1Char('/')) ? path : QString();
    }
    return QString();
}

QString PrinterPortPath(const QString& printer, QString* reason)
{
    const QString uri = CupsClient::DeviceUri(printer);
    if (uri.isEmpty()) {
        if (reason)
            *reason = kNoQueueReason;
        return QString();
    }
    const QString path = DevicePathFromUri(uri);
    if (path.isEmpty() && reason)
        *reason = kNoDeviceReason.arg(uri);
    return path;
}

bool WriteToPort(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    int lastError = 0;
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        // Opened without waiting for a line or a carrier; writes then block.
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            break;
        lastError = errno;
        if (!IsBusy(lastError))
            break;
        std::this_thread::sleep_for(kPortRetryDelay);
    }
    if (fd < 0) {
        if (error)
            *error = ErrorText(lastError);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A serial line would turn a line-feed byte into two: output is sent
    // unprocessed while we write, then the line's settings are restored.
    termios saved{};
    const bool terminal = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_oflag &= ~tcflag_t(OPOST);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            lastError = errno;
            if (terminal)
                ::tcsetattr(fd, TCSADRAIN, &saved);
            ::close(fd);
            if (error)
                *error = ErrorText(lastError);
            return false;
        }
        done += n;
    }
    if (terminal)
        ::tcsetattr(fd, TCSADRAIN, &saved);
    if (::close(fd) != 0) {
        if (error)
            *error = ErrorText(errno);
        return false;
    }
    return true;
}
