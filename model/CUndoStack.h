#pragma once
// The bill view's undo and redo stacks. A step remembers one part as it was:
// its index in the template's list, what happened to it, how many steps make
// up the one user action, a copy of the part and a tag of the operation.

#include "model/CDesignObject.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct CUndoStep {
    int nIndex = -1;
    int nAction = 0;   // UndoAction
    int nCount = 0;
    std::unique_ptr<CDesignObject> pObject;
    QString strText;
};

class CUndoStack {
public:
    void Push(CUndoStep step) { m_steps.push_back(std::move(step)); }
    // The newest step, or null.
    const CUndoStep* Peek() const { return m_steps.empty() ? nullptr : &m_steps.back(); }
    std::optional<CUndoStep> Pop();
    int GetCount() const { return int(m_steps.size()); }
    // Deletes the steps and the part copies they own.
    void Clear() { m_steps.clear(); }

private:
    std::vector<CUndoStep> m_steps;
};
