/*
 * Holds the registered sheets pointer for its setter and getter, without owning it.
 */
#include "model/IEditPartSheets.h"

namespace {
IEditPartSheets* g_pEditPartSheets = nullptr;
} // namespace

void SetEditPartSheets(IEditPartSheets* sheets) { g_pEditPartSheets = sheets; }

IEditPartSheets* GetEditPartSheets() { return g_pEditPartSheets; }
