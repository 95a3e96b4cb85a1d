// bench-minimal-window: the yardstick of the start-up benchmark, the smallest
// Qt Widgets program with a main window. It shows an empty QMainWindow as
// large as the screen (as Vellix shows its main window) and exits at its
// first paint.
#include "ShownMarker.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const std::int64_t entered = MonotonicNs();
    QApplication app(argc, argv);
    const std::int64_t appMade = MonotonicNs();
    QMainWindow window;
    ShownMarker marker([&window](QObject* o) { return o == &window; });
    marker.AddPhase("main", entered);
    marker.AddPhase("app", appMade);
    marker.AddPhase("init", MonotonicNs());
    window.showMaximized();
    QTimer::singleShot(10'000, [] { ShownMarker::Fail("the window was never painted"); });
    return QApplication::exec();
}
