#include "platform/ChildLimits.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELLIX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLIX_UNDER_ASAN 1
#endif
#endif

void LimitUntrustedChild(rlim_t addressBytes, rlim_t cpuSeconds)
{
    rlimit limit{};
    ::setrlimit(RLIMIT_CORE, &limit);
    if (cpuSeconds != 0) {
        limit.rlim_cur = cpuSeconds;
        limit.rlim_max = cpuSeconds + 1;
        ::setrlimit(RLIMIT_CPU, &limit);
    }
#ifndef VELLIX_UNDER_ASAN
    // AddressSanitizer reserves terabytes of address space up front; a
    // sanitized build runs its children without this limit.
    if (addressBytes != 0) {
        limit.rlim_cur = limit.rlim_max = addressBytes;
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)addressBytes;
#endif
}
