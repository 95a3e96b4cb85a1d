// bench-minimal-window: the yardstick of the start-up benchmark, the smallest
// Qt Widgets program with a main window and a login. It verifies one password
// against its Argon2id verifier (given in $VELLIX_BENCH_VERIFIER, made with the
// program's parameters), then shows an empty QMainWindow as large as the
// screen (as Vellix shows its main window) and exits at its first paint.
#include "BenchStart.h"
#include "ShownMarker.h"

#include <QApplication>
#include <QMainWindow>

#include <sodium.h>

int main(int argc, char** argv)
{
    const std::int64_t entered = MonotonicNs();
    QApplication app(argc, argv);
    const std::int64_t appMade = MonotonicNs();
    const QByteArray verifier = qgetenv("VELLIX_BENCH_VERIFIER");
    const QByteArray password = kBenchAdministratorPassword.toUtf8();
    if (sodium_init() < 0 || verifier.isEmpty() ||
        crypto_pwhash_str_verify(verifier.constData(), password.constData(),
                                 static_cast<unsigned long long>(password.size())) != 0)
        ShownMarker::Fail("the password was not verified");
    const std::int64_t loggedIn = MonotonicNs();
    QMainWindow window;
    ShownMarker marker([&window](QObject* o) { return o == &window; });
    marker.AddPhase("main", entered);
    marker.AddPhase("app", appMade);
    marker.AddPhase("login", loggedIn);
    marker.AddPhase("init", MonotonicNs());
    window.showMaximized();
    QTimer::singleShot(10'000, [] { ShownMarker::Fail("the window was never painted"); });
    return QApplication::exec();
}
