#pragma once
// CLOCK_MONOTONIC in nanoseconds: one clock for every process of the machine,
// so a parent's stamp before starting a child and the child's stamps compare.

#include <cstdint>
#include <ctime>

inline std::int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
