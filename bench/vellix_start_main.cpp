// bench-vellix-start: the program's start, as main.cpp of Vellix does it, with
// the login answered as the administrator (the dialog is made, its password
// typed and "登录" pressed, which verifies it). It exits at the first paint of
// the bill view in the main window, with the set's sample cheque open.
//
//   bench-vellix-start --prepare   creates the account set and the administrator's
//                                  password in $VELLIX_HOME and writes the
//                                  password's verifier to stdout (run once per
//                                  fresh folder, not measured)
#include "BenchStart.h"
#include "ShownMarker.h"

#include "app/CChequeApp.h"
#include "controls/FontSetup.h"
#include "model/PrintLogSink.h"
#include "platform/ChineseUi.h"
#include "platform/Termination.h"
#include "printing/CPrintLog.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const std::int64_t entered = MonotonicNs();
    if (argc > 1 && std::strcmp(argv[1], "--prepare") == 0) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vellix"));
        if (!PrepareBenchAccountSet())
            return 1;
        std::printf("%s\n", qPrintable(BenchAdministratorVerifier()));
        return 0;
    }

    // What main.cpp of Vellix does before start-up.
    InstallTerminationSignals();
    ApplyProgramFontConfig();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellix"));
    WatchTerminationSignals();
    InstallChineseUi();
    CPrintLog printLog;
    SetPrintLogSink(&printLog);
    const std::int64_t appMade = MonotonicNs();

    ShownMarker marker([](QObject* o) {
        const CChequeView* view = GetChequeView();
        return view && o == view->viewport();
    });
    marker.AddPhase("main", entered);
    marker.AddPhase("app", appMade);
    AnswerLoginAsAdministrator([&marker] { marker.AddPhase("login", MonotonicNs()); });
    if (!theApp.InitInstance({}))
        ShownMarker::Fail("start-up did not complete");
    const std::int64_t initDone = MonotonicNs();
    CMainFrame* frame = theApp.MainFrame();
    if (!frame || !frame->View() || frame->View()->GetViewMode() != kModeFill ||
        !theApp.Document()->GetPathName().endsWith(QStringLiteral("/样张.che")))
        ShownMarker::Fail(qPrintable(QStringLiteral("the main window does not show the sample cheque in fill mode "
                                                    "(mode %1, bill %2)")
                                         .arg(frame && frame->View() ? frame->View()->GetViewMode() : -1)
                                         .arg(theApp.Document() ? theApp.Document()->GetPathName() : QString())));
    marker.AddPhase("init", initDone);
    QTimer::singleShot(10'000, [] { ShownMarker::Fail("the bill view was never painted"); });
    return QApplication::exec();
}
