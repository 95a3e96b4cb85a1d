// Vellix: prints cheques and other bank bills onto pre-printed forms.
#include "app/CChequeApp.h"
#include "controls/FontSetup.h"
#include "model/PrintLogSink.h"
#include "printing/CPrintLog.h"

#include <QApplication>

namespace {
// Start-up did not complete (login refused or dismissed, bill unreadable).
constexpr int kExitStartupFailed = 1;

int run()
{
    if (!theApp.InitInstance(QCoreApplication::arguments().mid(1))) {
        theApp.ExitInstance();
        return kExitStartupFailed;
    }
    const int loopResult = QApplication::exec();
    const int exitCode = theApp.ExitInstance();
    return loopResult != 0 ? loopResult : exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    // The Chinese face names of the templates map to the installed fonts.
    ApplyProgramFontConfig();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellix"));

    // The parts write their print-log lines to the account set's daily log.
    CPrintLog printLog;
    SetPrintLogSink(&printLog);
    const int exitCode = run();
    SetPrintLogSink(nullptr);
    return exitCode;
}
