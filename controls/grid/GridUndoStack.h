#pragma once
// The edit history of a grid: each step knows how to take itself back and
// how to do itself again. Recording is off until a caller switches it on,
// and the history keeps the latest kMaxSteps steps.

#include <functional>
#include <vector>

class GridUndoStack {
public:
    static constexpr int kMaxSteps = 100;

    struct Step {
        std::function<void()> undo;
        std::function<void()> redo;
    };

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // True while steps may be recorded: enabled, and not inside an undo or redo.
    bool IsRecording() const { return m_enabled && !m_replaying; }

    // A new step; it drops every step that could have been redone.
    void Push(Step step);
    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }
    bool Undo();
    bool Redo();
    void Clear();

private:
    std::vector<Step> m_done;
    std::vector<Step> m_undone;
    bool m_enabled = false;
    bool m_replaying = false;
};
