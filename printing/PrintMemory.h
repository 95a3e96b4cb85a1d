#pragma once
// A print job's PDF writer takes and frees large compression buffers for every
// page. By default the C library hands such memory back to the system on each
// free and asks for it again on the next page, which costs more than drawing
// the bill; this keeps freed memory up to a ceiling for reuse. Called once at
// start-up.

void KeepFreedMemoryForPrintJobs();
