#include "journal/AccountCommands.h"

#include "journal/CAccountPicker.h"

void RegisterAccountCommands() { RegisterAccountPicker(); }

void UnregisterAccountCommands() { UnregisterAccountPicker(); }
