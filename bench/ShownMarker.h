#pragma once
// Ends a start-up benchmark's child process at its window's first paint: once
// the paint (and the flush of the window's backing store after it) is done,
// the child writes one line to stdout and exits at once, so that nothing of
// its shut-down is measured:
//   shown <ns> [phase=<ns> ...]
// with CLOCK_MONOTONIC stamps in nanoseconds.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "MonotonicClock.h"

class ShownMarker : public QObject {
public:
    // Watches every paint of the application from now on (start-up may run
    // events of its own) for the first one of the widget isPainted accepts.
    explicit ShownMarker(std::function<bool(QObject*)> isPainted) : m_isPainted(std::move(isPainted))
    {
        qApp->installEventFilter(this);
    }
    // A phase stamped before the window showed, written after "shown".
    void AddPhase(const QByteArray& name, std::int64_t ns) { m_phases.append({name, ns}); }

    static void Fail(const char* why)
    {
        std::fprintf(stderr, "bench child: %s\n", why);
        std::fflush(stderr);
        std::_Exit(1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && m_isPainted(watched)) {
            m_seen = true;
            // Queued: runs after this paint and its flush have finished.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report()
    {
        std::printf("shown %lld", static_cast<long long>(MonotonicNs()));
        for (const auto& [name, ns] : m_phases)
            std::printf(" %s=%lld", name.constData(), static_cast<long long>(ns));
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);
    }

    std::function<bool(QObject*)> m_isPainted;
    QList<QPair<QByteArray, std::int64_t>> m_phases;
    bool m_seen = false;
};
