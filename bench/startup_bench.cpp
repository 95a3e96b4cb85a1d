// Cold start of the main window, side by side with the smallest Qt Widgets
// program: each run starts, as child processes on the offscreen platform,
//   bench-minimal-window   one password verified against an Argon2id verifier
//                          of the program's parameters, then an empty
//                          QMainWindow, exiting at its first paint;
//   bench-vellix-start     the program's start-up with the login answered as a
//                          user does (password typed, "登录", the dialog
//                          verifies it), exiting at the first paint of the bill
//                          view with the account set's sample cheque open;
// each in a fresh program folder, system folder and XDG folders. The account
// set and the administrator's password are made before the clock starts
// (bench-vellix-start --prepare, which hands the verifier to the minimal
// window). A start counts from just before the child is started to the end of
// its first paint.
//
// The time column is Vellix's start; the counters give the medians of both
// starts, their ratio, and the phases of each: exec (process start to main,
// the loading of the libraries), app (the application object, fonts,
// translation), login (Vellix: the login dialog made and answered; minimal:
// the verification), init (the rest of start-up: account set, bill read, main
// window made and shown), paint (to the end of the first paint).

#include "BenchStart.h"
#include "MonotonicClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kChildTimeoutMs = 30'000;

struct Start {
    double totalMs = 0;
    std::map<std::string, double> phaseMs;
};

QString Child(const char* name) { return QCoreApplication::applicationDirPath() + '/' + QLatin1String(name); }

// A fresh program, system and XDG folder set under dir.
QProcessEnvironment FreshEnvironment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto folder = [&dir](const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(path);
        return path;
    };
    env.insert(QStringLiteral("VELLIX_HOME"), folder("home"));
    env.insert(QStringLiteral("VELLIX_SYSTEM_DIR"), folder("system"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(OffscreenPlatformWithScreen(dir.path())));
    return env;
}

// Runs program untimed; its stdout, or nothing when it failed.
std::optional<QByteArray> RunUntimed(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForFinished(kChildTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed();
}

// Starts program and reads its "shown" line: the time from just before the
// start to the end of the first paint, and the phases between its stamps.
std::optional<Start> TimeStart(const QString& program, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    const std::int64_t started = MonotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(kChildTimeoutMs) || process.exitCode() != 0) {
        process.kill();
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return std::nullopt;
    }
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() < 2 || fields[0] != "shown")
        return std::nullopt;
    std::map<std::string, std::int64_t> stamps{{"start", started}, {"shown", fields[1].toLongLong()}};
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QList<QByteArray> pair = fields[i].split('=');
        if (pair.size() == 2)
            stamps[pair[0].toStdString()] = pair[1].toLongLong();
    }
    const auto ms = [](std::int64_t ns) { return double(ns) / 1e6; };
    Start result;
    result.totalMs = ms(stamps["shown"] - started);
    if (stamps.count("main") && stamps.count("app") && stamps.count("login") && stamps.count("init")) {
        result.phaseMs["exec"] = ms(stamps["main"] - started);
        result.phaseMs["app"] = ms(stamps["app"] - stamps["main"]);
        result.phaseMs["login"] = ms(stamps["login"] - stamps["app"]);
        result.phaseMs["init"] = ms(stamps["init"] - stamps["login"]);
        result.phaseMs["paint"] = ms(stamps["shown"] - stamps["init"]);
    }
    return result;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One side-by-side run in fresh folders: minimal first on even runs, Vellix
// first on odd ones, so neither always finds the caches the other left.
bool RunPair(int run, std::optional<Start>& minimal, std::optional<Start>& vellix)
{
    QTemporaryDir dir;
    QProcessEnvironment env = FreshEnvironment(dir);
    const std::optional<QByteArray> verifier = RunUntimed(Child("bench-vellix-start"), {QStringLiteral("--prepare")}, env);
    if (!verifier || verifier->isEmpty())
        return false;
    // The minimal window verifies the same password against the same verifier.
    env.insert(QStringLiteral("VELLIX_BENCH_VERIFIER"), QString::fromLatin1(*verifier));
    if (run % 2 == 0) {
        minimal = TimeStart(Child("bench-minimal-window"), env);
        vellix = TimeStart(Child("bench-vellix-start"), env);
    } else {
        vellix = TimeStart(Child("bench-vellix-start"), env);
        minimal = TimeStart(Child("bench-minimal-window"), env);
    }
    return minimal && vellix;
}

void ColdStart(benchmark::State& state)
{
    // One pair first, unmeasured: the files of both programs in the page cache.
    std::optional<Start> minimal, vellix;
    if (!RunPair(1, minimal, vellix)) {
        state.SkipWithError("a child did not start");
        return;
    }
    std::vector<double> minimalMs, vellixMs;
    std::map<std::string, std::vector<double>> vellixPhases, minimalPhases;
    int run = 0;
    for (auto _ : state) {
        if (!RunPair(run++, minimal, vellix)) {
            state.SkipWithError("a child did not start");
            return;
        }
        minimalMs.push_back(minimal->totalMs);
        vellixMs.push_back(vellix->totalMs);
        for (const auto& [name, ms] : vellix->phaseMs)
            vellixPhases[name].push_back(ms);
        for (const auto& [name, ms] : minimal->phaseMs)
            minimalPhases[name].push_back(ms);
        state.SetIterationTime(vellix->totalMs / 1e3);
    }
    const double minimalMedian = Median(minimalMs);
    const double vellixMedian = Median(vellixMs);
    state.counters["minimal_ms"] = minimalMedian;
    state.counters["vellix_ms"] = vellixMedian;
    state.counters["ratio"] = minimalMedian > 0 ? vellixMedian / minimalMedian : 0;
    for (const auto& [name, values] : vellixPhases)
        state.counters["vellix_" + name + "_ms"] = Median(values);
    for (const auto& [name, values] : minimalPhases)
        state.counters["minimal_" + name + "_ms"] = Median(values);
}

} // namespace

BENCHMARK(ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
