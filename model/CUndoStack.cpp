#include "model/CUndoStack.h"

std::optional<CUndoStep> CUndoStack::Pop()
{
    if (m_steps.empty())
        return std::nullopt;
    CUndoStep step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}
