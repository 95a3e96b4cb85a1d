#include "printing/CupsClient.h"

#include <QFile>
#include <QLibrary>
#include <QRegularExpression>

namespace CupsClient {
namespace {

// ipp_status_t: 0x0000-0x03ff succeed, 0x0400 and above are errors.
constexpr int kFirstErrorStatus = 0x0400;

using LastErrorFn = int (*)();
using LastErrorStringFn = const char* (*)();
using GetPpdFn = const char* (*)(const char*);

// cups_option_t and cups_dest_t of the library's public ABI.
struct CupsOption {
    char* name;
    char* value;
};
struct CupsDest {
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    CupsOption* options;
};
using GetNamedDestFn = CupsDest* (*)(void* http, const char* name, const char* instance);
using GetOptionFn = const char* (*)(const char* name, int numOptions, CupsOption* options);
using FreeDestsFn = void (*)(int numDests, CupsDest* dests);

QLibrary& Library()
{
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.isLoaded())
        library.load();
    return library;
}

template <typename Fn>
Fn Resolve(const char* name)
{
    QLibrary& library = Library();
    return library.isLoaded() ? reinterpret_cast<Fn>(library.resolve(name)) : nullptr;
}

} // namespace

std::optional<int> LastError()
{
    if (auto fn = Resolve<LastErrorFn>("cupsLastError"))
        return fn();
    return std::nullopt;
}

QString LastErrorText()
{
    if (auto fn = Resolve<LastErrorStringFn>("cupsLastErrorString")) {
        if (const char* text = fn())
            return QString::fromLocal8Bit(text);
    }
    return QString();
}

bool IsError(int status) { return status >= kFirstErrorStatus; }

std::optional<CSize> ParseResolution(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})(?:x(\\d{1,5}))?\\s*dpi\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int x = m.captured(1).toInt();
    const int y = m.captured(2).isEmpty() ? x : m.captured(2).toInt();
    if (x <= 0 || y <= 0)
        return std::nullopt;
    return CSize(x, y);
}

QString DeviceUri(const QString& printerName)
{
    auto getNamedDest = Resolve<GetNamedDestFn>("cupsGetNamedDest");
    auto getOption = Resolve<GetOptionFn>("cupsGetOption");
    auto freeDests = Resolve<FreeDestsFn>("cupsFreeDests");
    if (!getNamedDest || !getOption || !freeDests || printerName.isEmpty())
        return QString();
    CupsDest* dest = getNamedDest(nullptr, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return QString();
    const char* uri = getOption("device-uri", dest->numOptions, dest->options);
    const QString result = uri ? QString::fromUtf8(uri) : QString();
    freeDests(1, dest);
    return result;
}

std::optional<CSize> DefaultResolution(const QString& printerName)
{
    auto getPpd = Resolve<GetPpdFn>("cupsGetPPD");
    if (!getPpd || printerName.isEmpty())
        return std::nullopt;
    // A fresh copy of the driver description in a temporary file of our own.
    const char* path = getPpd(printerName.toLocal8Bit().constData());
    if (!path)
        return std::nullopt;
    const QString file = QFile::decodeName(path);
    std::optional<CSize> resolution;
    QFile ppd(file);
    if (ppd.open(QIODevice::ReadOnly)) {
        static const QByteArray key("*DefaultResolution:");
        while (!ppd.atEnd()) {
            const QByteArray line = ppd.readLine(4096).trimmed();
            if (line.startsWith(key)) {
                resolution = ParseResolution(QString::fromLatin1(line.mid(key.size())));
                break;
            }
        }
        ppd.close();
    }
    QFile::remove(file);
    return resolution;
}

} // namespace CupsClient
