/*
 * Stores one dialogs pointer, null at first; a later registration replaces the earlier one.
 */
#include "model/IInputPartDialogs.h"

namespace {
IInputPartDialogs* g_pInputPartDialogs = nullptr;
} // namespace

void SetInputPartDialogs(IInputPartDialogs* dialogs) { g_pInputPartDialogs = dialogs; }

IInputPartDialogs* GetInputPartDialogs() { return g_pInputPartDialogs; }
