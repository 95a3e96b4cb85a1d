/*
 * Stores the registered dialogs pointer, which the registering side keeps alive and owns.
 */
#include "model/IPropertyDialogs.h"

namespace {
IPropertyDialogs* g_pPropertyDialogs = nullptr;
} // namespace

void SetPropertyDialogs(IPropertyDialogs* dialogs) { g_pPropertyDialogs = dialogs; }

IPropertyDialogs* GetPropertyDialogs() { return g_pPropertyDialogs; }
