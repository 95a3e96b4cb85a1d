#pragma once
// The date and time the program takes as now: the system clock, unless a test
// puts a fixed clock in its place so that "today" cannot turn into tomorrow
// halfway through it.

#include <QDateTime>

#include <functional>

QDateTime CurrentDateTime();

// Replaces the clock; an empty function brings back the system clock.
void SetClock(std::function<QDateTime()> clock);
