/*
 * Calls the CUPS client library through function pointers looked up at run time, so the program
 * starts without it. Each query resolves its functions, tests them for null and then copies what
 * it needs out of the library's memory before freeing it. Job queries share ForEachJob, and
 * DefaultResolution reads a driver description file line by line. The structs here mirror the
 * library's memory layout, so they must not be rearranged.
 */
#include "printing/CupsClient.h"

#include <QFile>
#include <QLibrary>
#include <QRegularExpression>

#include <ctime>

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
// The library allocates this, and it goes back through cupsFreeDests. Option values point into it
// and end with it.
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

// cups_job_t of the library's public ABI.
struct CupsJob {
    // Fields that are not read here still count: jobs[i] steps by the size of the whole struct, so
    // leaving one out would misplace every later job.
    int id;
    char* dest;
    char* title;
    char* user;
    char* format;
    int state;
    int size;
    int priority;
    time_t completedTime;
    time_t creationTime;
    time_t processingTime;
};
using GetJobsFn = int (*)(CupsJob** jobs, const char* name, int myJobs, int whichJobs);
using FreeJobsFn = void (*)(int numJobs, CupsJob* jobs);
using CancelJobFn = int (*)(const char* name, int jobId);
// cupsGetJobs: every job of every user, finished or not.
constexpr int kAllUsers = 0;
constexpr int kWhichJobsAll = -1;
// printer-state 5 is a paused queue.
constexpr int kPrinterStopped = 5;


const QString kNotAcceptingReason = QStringLiteral("打印机不接受新的打印任务（已被设为拒绝打印）");
const QString kStoppedReason = QStringLiteral("打印机已暂停或停用");
const QString kNotFoundReason = QStringLiteral("打印服务中没有这台打印机");
const QString kRefusedReason = QStringLiteral("打印服务拒绝了这个打印任务");
const QString kOtherReason = QStringLiteral("打印服务没有接受这个打印任务");

// One handle is shared by all lookups. While the library is not loaded, each call tries to load it
// again.
QLibrary& Library()
{
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.isLoaded())
        library.load();
    return library;
}

// Null means that the library or the symbol is missing, so test the result before calling it. Fn
// must match the C signature exactly, as the cast checks nothing.
template <typename Fn>
Fn Resolve(const char* name)
{
    QLibrary& library = Library();
    return library.isLoaded() ? reinterpret_cast<Fn>(library.resolve(name)) : nullptr;
}

// Every job the scheduler has for the queue, passed to visit; false without the library.
template <typename Visit>
bool ForEachJob(const QString& printerName, Visit visit)
{
    auto getJobs = Resolve<GetJobsFn>("cupsGetJobs");
    auto freeJobs = Resolve<FreeJobsFn>("cupsFreeJobs");
    if (!getJobs || !freeJobs || printerName.isEmpty())
        return false;
    CupsJob* jobs = nullptr;
    const int count = getJobs(&jobs, printerName.toUtf8().constData(), kAllUsers, kWhichJobsAll);
    // A failed request gives a negative count, which skips the loop.
    for (int i = 0; i < count; ++i)
        visit(jobs[i]);
    // The strings inside the jobs are freed here, so visit must copy whatever it wants to keep.
    if (jobs)
        freeJobs(count, jobs);
    return true;
}

} // namespace

std::optional<QueueState> GetQueueState(const QString& printerName)
{
    auto getNamedDest = Resolve<GetNamedDestFn>("cupsGetNamedDest");
    auto getOption = Resolve<GetOptionFn>("cupsGetOption");
    auto freeDests = Resolve<FreeDestsFn>("cupsFreeDests");
    if (!getNamedDest || !getOption || !freeDests || printerName.isEmpty())
        return std::nullopt;
    // A null connection means the default server, and a null instance the queue's primary one.
    CupsDest* dest = getNamedDest(nullptr, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return std::nullopt;
    // An option that the scheduler does not report leaves its default: not stopped, accepting.
    QueueState state;
    if (const char* value = getOption("printer-state", dest->numOptions, dest->options))
        state.stopped = QByteArray(value).toInt() == kPrinterStopped;
    // Any text other than "false", in either case, counts as accepting.
    if (const char* value = getOption("printer-is-accepting-jobs", dest->numOptions, dest->options))
        state.accepting = QByteArray(value).compare("false", Qt::CaseInsensitive) != 0;
    freeDests(1, dest);
    return state;
}

// Keeps the largest id whose title matches exactly, whatever order the jobs come in: matches 41,
// 57 and 50 give 57. Jobs without a title are passed over.
int NewestJobId(const QString& printerName, const QString& title)
{
    int newest = 0;
    ForEachJob(printerName, [&](const CupsJob& job) {
        if (job.id > newest && job.title && QString::fromUtf8(job.title) == title)
            newest = job.id;
    });
    return newest;
}

// An empty result covers a missing library and an empty printer name as well as an unknown job.
std::optional<int> JobState(const QString& printerName, int jobId)
{
    std::optional<int> state;
    ForEachJob(printerName, [&](const CupsJob& job) {
        if (job.id == jobId)
            state = job.state;
    });
    return state;
}

bool CancelJob(const QString& printerName, int jobId)
{
    auto cancelJob = Resolve<CancelJobFn>("cupsCancelJob");
    // The tests run from left to right, so a missing function or an empty name ends here without a
    // request.
    return cancelJob && !printerName.isEmpty() && cancelJob(printerName.toUtf8().constData(), jobId) != 0;
}

QString ReasonText(int status, const QString& schedulerText)
{
    QString sentence;
    switch (status) {
    case kStatusNotAccepting: sentence = kNotAcceptingReason; break;
    case kStatusDeactivated: sentence = kStoppedReason; break;
    case kStatusNotFound: sentence = kNotFoundReason; break;
    // These three refusals share one sentence; the scheduler's text, if given, tells them apart.
    case kStatusForbidden:
    case kStatusNotAuthenticated:
    case kStatusNotAuthorized: sentence = kRefusedReason; break;
    default: sentence = kOtherReason; break;
    }
    if (schedulerText.isEmpty())
        return sentence;
    return sentence + QStringLiteral("（") + schedulerText + QStringLiteral("）");
}

// nullopt differs from 0, which is a successful status.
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

// "360x180dpi" gives 360 by 180, and "300dpi" gives 300 on both axes. The pattern spans the whole
// text, and its limit of five digits keeps toInt within range. A zero on either axis gives
// nullopt.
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
    // Copied before cupsFreeDests, since uri points into dest.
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
    // The path lies in the library's own buffer, so it is copied before further use.
    const QString file = QFile::decodeName(path);
    std::optional<CSize> resolution;
    QFile ppd(file);
    if (ppd.open(QIODevice::ReadOnly)) {
        static const QByteArray key("*DefaultResolution:");
        while (!ppd.atEnd()) {
            // A line longer than the limit arrives in pieces, each tested as a line of its own.
            const QByteArray line = ppd.readLine(4096).trimmed();
            if (line.startsWith(key)) {
                // The rest of the line may start with a blank, which ParseResolution accepts. The
                // first match ends the search, even if its value cannot be parsed.
                resolution = ParseResolution(QString::fromLatin1(line.mid(key.size())));
                break;
            }
        }
        ppd.close();
    }
    // Runs whether or not the file could be opened, so no temporary copy stays behind.
    QFile::remove(file);
    return resolution;
}

} // namespace CupsClient
