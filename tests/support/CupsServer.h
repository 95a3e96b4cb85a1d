#pragma once
// A private CUPS scheduler for the tests of one test program: cupsd started
// as a child in a temporary folder of its own (configuration, spool, cache,
// state, logs), listening only on a Unix socket in that folder, with file
// devices allowed. CUPS_SERVER points the program (Qt's printer list and
// print jobs, and the CUPS tools the fixture runs) at it; it is set before
// the first printer is looked up, and libcups is told as well.
//
// Queues, each printing into <folder>/<queue>.out:
//   LQ24        CUPS's 24-pin dot-matrix driver (360 x 180 dpi, ESC/P output)
//   PostScript  CUPS's generic PostScript driver, taking any paper size
//   Refusing    the PostScript driver, not accepting jobs (cupsreject)
//   Paused      the PostScript driver, paused (cupsdisable): jobs wait in it
//
// Started at the first test that asks for it and stopped (its folder removed)
// when the test program ends. When the program runs as root the scheduler's
// filters run as "lp", and the folder is opened to that user.
//
// Where cupsd is not installed, Shared() gives nothing and a test skips with
// the reason: REQUIRE_CUPS(server) does both. A scheduler that is installed
// but does not start fails the test instead.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QProcess;

class CupsServer {
public:
    static constexpr const char* kDotMatrixQueue = "LQ24";
    static constexpr const char* kPostScriptQueue = "PostScript";
    static constexpr const char* kRefusingQueue = "Refusing";
    static constexpr const char* kPausedQueue = "Paused";
    // The make-and-model the drivers give their queues (the printer settings' sections).
    static constexpr const char* kDotMatrixModel = "Epson 24-Pin Series";
    static constexpr const char* kPostScriptModel = "Generic PostScript Printer";

    static CupsServer* Shared();
    static QString UnavailableReason();
    static QString StartFailure();
    static void StopShared();

    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    QString Folder() const { return m_root; }
    QString Socket() const { return m_root + QStringLiteral("/cups.sock"); }
    QString OutputPath(const QString& queue) const { return m_root + '/' + queue + QStringLiteral(".out"); }

    // Empties a queue's output file (before a test prints to it).
    bool ClearOutput(const QString& queue);
    // Waits until the scheduler has no unfinished job left on the queue and
    // its output file has been written; the output's bytes, empty when none
    // came. The wait is a guard against a hung job, not a measure.
    QByteArray WaitForOutput(const QString& queue);
    // The paused queue as it starts: paused again, its jobs cancelled, its
    // output emptied (a test may have resumed it).
    bool ResetPausedQueue();
    // Jobs of the queue not finished yet, by "lpstat -W not-completed".
    int WaitingJobs(const QString& queue);
    // Jobs the queue finished, by "lpstat -W completed".
    int CompletedJobs(const QString& queue);
    // Runs a CUPS tool against this scheduler; false with its output in error.
    bool RunTool(const QString& tool, const QStringList& arguments, QString* output = nullptr);

private:
    CupsServer() = default;
    bool Start(QString* error);
    void Stop();
    bool AllowCustomPaper(const QString& name, QString* error);
    bool AddQueue(const QString& name, const QString& driver, QString* error, const QStringList& options = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<QProcess> m_cupsd;
};

#define REQUIRE_CUPS(server)                                                                                        \
    CupsServer* server = CupsServer::Shared();                                                                      \
    if (!server) {                                                                                                  \
        if (!CupsServer::StartFailure().isEmpty())                                                                  \
            FAIL() << CupsServer::StartFailure().toStdString();                                                     \
        GTEST_SKIP() << CupsServer::UnavailableReason().toStdString();                                              \
    }
