/*
 * Keeps one process-wide clock function, empty until SetClock fills it, and consults it on every
 * CurrentDateTime call.
 */
#include "platform/Clock.h"

#include <utility>

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime CurrentDateTime()
{
    const auto& clock = Clock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }
