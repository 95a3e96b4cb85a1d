/*
 * Holds the current view as a plain pointer without owning it.
 */
#include "model/IBillView.h"

namespace {
IBillView* g_pBillView = nullptr;
} // namespace

IBillView* GetBillView() { return g_pBillView; }

void SetBillView(IBillView* view) { g_pBillView = view; }
