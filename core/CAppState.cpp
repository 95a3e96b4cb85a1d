#include "core/CAppState.h"

namespace {
CAppState* s_current = nullptr;
}

CAppState::CAppState()
{
    // The latest constructed state is the program's: the application object,
    // built once at start, takes over from a fallback made before it.
    s_current = this;
}

CAppState::~CAppState()
{
    if (s_current == this)
        s_current = nullptr;
}

CAppState& AppState()
{
    if (!s_current) {
        // Only reached before the application object is constructed.
        static CAppState fallback;
        return fallback;
    }
    return *s_current;
}
