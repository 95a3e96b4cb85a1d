#pragma once
// A full disk, made small: body runs in a child process whose files may not
// grow past limitBytes. SIGXFSZ is ignored there, so a write past the limit
// fails (EFBIG) as it would on a full disk instead of ending the child. The
// test process itself keeps its limits, so a failing check cannot leave it
// unable to write.

#include <QtGlobal>

#include <functional>

// The child's exit code is body's result (0 to 255); -1 when the child could
// not be made or did not exit normally.
int RunWithFileSizeLimit(qint64 limitBytes, const std::function<int()>& body);
