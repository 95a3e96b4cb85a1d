/*
 * Keeps the one registered sink in a plain pointer that is not owned here.
 */
#include "model/PrintLogSink.h"

namespace {
IPrintLogSink* g_pPrintLogSink = nullptr;
} // namespace

void SetPrintLogSink(IPrintLogSink* sink) { g_pPrintLogSink = sink; }

IPrintLogSink* GetPrintLogSink() { return g_pPrintLogSink; }
