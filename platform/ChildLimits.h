#pragma once
// Limits of a child process that reads files from outside (a damaged file may
// crash it, loop or allocate without end), set in the child itself.

#include <sys/resource.h>

// No core file; at most cpuSeconds of processor time (0: no limit) and an
// address space of addressBytes (0: no limit). Calls setrlimit only, so it may
// run between fork and exec.
void LimitUntrustedChild(rlim_t addressBytes, rlim_t cpuSeconds);
