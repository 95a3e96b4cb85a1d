#include "platform/Termination.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_requested = 0;
// The handler writes to [0]; the event loop reads [1].
int g_wakePipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    g_requested = 1;
    if (g_wakePipe[0] != -1) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_wakePipe[0], &c, 1);
    }
}

void endEverything()
{
    // Nested loops first: each modal dialog or message box returns as cancelled.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    QApplication::closeAllWindows();
    // Does nothing outside the main loop; start-up checks TerminationRequested() instead.
    QCoreApplication::quit();
}
} // namespace

void InstallTerminationSignals()
{
    if (g_wakePipe[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_wakePipe) != 0)
        g_wakePipe[0] = g_wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A request made while the signals were blocked arrives here.
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGTERM);
    sigaddset(&both, SIGINT);
    sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

void WatchTerminationSignals()
{
    if (g_wakePipe[1] == -1 || !qApp)
        return;
    // Owned by the application, so it goes before the event dispatcher does.
    auto* notifier = new QSocketNotifier(g_wakePipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (::read(g_wakePipe[1], buffer, sizeof buffer) > 0) {
        }
        endEverything();
    });
}

bool TerminationRequested() { return g_requested != 0; }
