// Vellix: prints cheques and other bank bills onto pre-printed forms.
#include "app/CChequeApp.h"
#include "controls/FontSetup.h"
#include "model/PrintLogSink.h"
#include "platform/ChineseUi.h"
#include "platform/Termination.h"
#include "printing/CPrintLog.h"

#include <QApplication>

namespace {
// As early as the program's own code runs, before main, so that a request to
// end is never lost; main installs them again, which changes nothing.
[[maybe_unused]] const bool g_bTerminationSignalsInstalled = (InstallTerminationSignals(), true);

// A normal end, also when SIGTERM or SIGINT asked for it at any moment.
constexpr int kExitNormal = 0;
// Start-up did not complete (login refused or dismissed, bill unreadable).
constexpr int kExitStartupFailed = 1;

int run()
{
    const bool started = !TerminationRequested() && theApp.InitInstance(QCoreApplication::arguments().mid(1));
    // Start-up runs events of its own (message boxes, showing the splash), so a
    // request may have been handled before the main loop exists to end.
    if (!started || TerminationRequested()) {
        theApp.ExitInstance();
        if (TerminationRequested())
            return kExitNormal;
        // A start with the print switch ends after its print.
        return theApp.ShellPrintExitCode().value_or(kExitStartupFailed);
    }
    const int loopResult = QApplication::exec();
    const int exitCode = theApp.ExitInstance();
    return loopResult != 0 ? loopResult : exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    InstallTerminationSignals();
    // The Chinese face names of the templates map to the installed fonts.
    ApplyProgramFontConfig();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellix"));
    WatchTerminationSignals();
    // Qt's own buttons, dialogs and calendar speak Chinese as the rest does.
    InstallChineseUi();

    // The parts write their print-log lines to the account set's daily log.
    CPrintLog printLog;
    SetPrintLogSink(&printLog);
    const int exitCode = run();
    SetPrintLogSink(nullptr);
    return exitCode;
}
