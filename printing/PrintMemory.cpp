#include "printing/PrintMemory.h"

#include <malloc.h>

namespace {
// Freed memory kept at the top of the heap before it goes back to the system,
// and the extra asked for on each growth: a few pages' buffers.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
constexpr int kTopPadBytes = 16 * 1024 * 1024;
} // namespace

void KeepFreedMemoryForPrintJobs()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_TOP_PAD, kTopPadBytes);
}
