/*
 * Keeps the registered sheets pointer, null until set and never deleted here.
 */
#include "model/IPartSheets.h"

namespace {
IPartSheets* g_pPartSheets = nullptr;
} // namespace

void SetPartSheets(IPartSheets* sheets) { g_pPartSheets = sheets; }

IPartSheets* GetPartSheets() { return g_pPartSheets; }
