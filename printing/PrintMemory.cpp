#include "printing/PrintMemory.h"

#include <malloc.h>

namespace {
// Freed memory kept at the top of the heap before it goes back to the system,
// and the extra asked for on each growth: a few pages' buffers.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
constexpr int kTopPadBytes = 16 * 1024 * 1024;
// Setting either value above fixes glibc's mmap threshold at 128 KiB, so each
// page's two 16 MiB PDF compression buffers would be mapped and unmapped
// again; above their size they come from the kept heap instead.
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
} // namespace

void KeepFreedMemoryForPrintJobs()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_TOP_PAD, kTopPadBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}
