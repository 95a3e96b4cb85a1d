/*
 * Moves steps between two stacks: Undo() runs the newest done step and puts it on the undone
 * stack, and Redo() goes the other way. While a step runs, m_replaying keeps the edits it makes
 * from being recorded as new steps.
 */
#include "controls/grid/GridUndoStack.h"

void GridUndoStack::Push(Step step)
{
    if (!IsRecording())
        return;
    m_undone.clear();
    m_done.push_back(std::move(step));
    if (int(m_done.size()) > kMaxSteps)
        m_done.erase(m_done.begin());
}

bool GridUndoStack::Undo()
{
    if (m_done.empty() || m_replaying)
        return false;
    // The step leaves the stack before it runs, so a Clear() made from inside it cannot destroy
    // the function being executed.
    Step step = std::move(m_done.back());
    m_done.pop_back();
    m_replaying = true;
    step.undo();
    m_replaying = false;
    m_undone.push_back(std::move(step));
    return true;
}

bool GridUndoStack::Redo()
{
    if (m_undone.empty() || m_replaying)
        return false;
    Step step = std::move(m_undone.back());
    m_undone.pop_back();
    m_replaying = true;
    step.redo();
    m_replaying = false;
    m_done.push_back(std::move(step));
    return true;
}

void GridUndoStack::Clear()
{
    m_done.clear();
    m_undone.clear();
}
