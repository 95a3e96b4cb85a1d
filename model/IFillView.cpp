/*
 * Keeps the registered view pointer; registering null withdraws it, nothing deletes it.
 */
#include "model/IFillView.h"

namespace {
IFillView* g_pFillView = nullptr;
} // namespace

IFillView* GetFillView() { return g_pFillView; }

void SetFillView(IFillView* view) { g_pFillView = view; }
