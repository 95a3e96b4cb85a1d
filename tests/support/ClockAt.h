#pragma once
// Stops the program's clock at one moment for the life of the object, and
// gives the real clock back afterwards.

#include "platform/Clock.h"

#include <QDateTime>

class ClockAt {
public:
    explicit ClockAt(const QDateTime& now) { SetClock([now] { return now; }); }
    explicit ClockAt(QDate day, QTime time = QTime(9, 30)) : ClockAt(QDateTime(day, time)) {}
    ~ClockAt() { SetClock({}); }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
};
