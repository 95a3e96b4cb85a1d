#include "view/IDesignInput.h"

namespace {
IDesignInput* s_input = nullptr;
}

IDesignInput* GetDesignInput() { return s_input; }
void SetDesignInput(IDesignInput* input) { s_input = input; }
