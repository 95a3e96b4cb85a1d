#pragma once
// What the benchmark programs share: memory readings, the build's sample
// cheque and the run of the registered benchmarks under an application.

#include "core/CAppState.h"
#include "core/Paths.h"
#include "view/CChequeDoc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

// Resident memory of this process now, in KiB.
inline long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The process's peak resident memory so far, in KiB.
inline long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The middle of the values (the mean of the two middle ones for an even
// count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The text of one page (from 1) of a PDF file as pdftotext reads it; empty
// when it cannot be read.
inline QString PdfPageText(const QString& file, int page)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), file, QStringLiteral("-")});
    if (!text.waitForFinished(60'000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Opens the build's sample cheque 支票/样张.che (generated InitData) into doc
// for a user with every right in fill mode, program and system folders in home.
inline bool OpenSampleCheque(CChequeDoc& doc, const QString& home)
{
    qputenv("VELLIX_HOME", home.toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", home.toUtf8());
    AppState().m_nRights = kAllRights;
    AppState().m_nViewMode = 1;
    const QString sample =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../resources/InitData/支票/样张.che");
    return doc.OnOpenDocument(sample);
}

// Runs the benchmarks the command line picks under an application object, on
// the offscreen platform unless one is set; beforeAppEnds frees what must go
// before the application does.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& beforeAppEnds = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeAppEnds)
        beforeAppEnds();
    return 0;
}
