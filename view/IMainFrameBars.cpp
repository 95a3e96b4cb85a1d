#include "view/IMainFrameBars.h"

namespace {
IMainFrameBars* s_bars = nullptr;
}

void SetMainFrameBars(IMainFrameBars* bars) { s_bars = bars; }
IMainFrameBars* MainFrameBars() { return s_bars; }
