#pragma once
// The designer's side of the bill view: its commands (the part tools, undo
// and redo, lock, properties, select all and the clipboard commands) and the
// design-mode input the view hands on, both over one CDesignEditor bound to
// the view's template and stacks. The application registers it at start-up.

#include "designer/CDesignEditor.h"
#include "view/IDesignInput.h"
#include "view/IMainFrameBars.h"

#include <functional>
#include <memory>

class CChequeView;

class CDesignCommands : public ICommandTarget, public IDesignInput {
public:
    // --- ICommandTarget ---
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // --- IDesignInput ---
    void MousePress(CChequeView& view, const CPoint& client, bool ctrl) override;
    void MouseMove(CChequeView& view, const CPoint& client, bool buttonDown) override;
    void MouseRelease(CChequeView& view, const CPoint& client) override;
    void DoubleClick(CChequeView& view) override;
    bool KeyPress(CChequeView& view, int key, bool shift, bool ctrl) override;
    void KeyRelease(CChequeView& view, int key) override;
    void PaintOverlay(CChequeView& view, Dc& dc) override;

    // The editor of the view, bound to it and set to its zoom and origin.
    CDesignEditor& Editor(CChequeView& view);

private:
    CPoint ViewPoint(const CChequeView& view, const CPoint& client) const;

    CChequeView* m_pView = nullptr;
    std::unique_ptr<CDesignEditor> m_editor;
};

// What "属性" runs with nothing selected: the template's attributes on the
// view. Set by the page commands when they register; unset, nothing runs.
void SetTemplateAttributesHandler(std::function<void(CChequeView&)> handler);

// Adds the designer's commands and input (once); the removal takes them out again.
void RegisterDesignCommands();
void UnregisterDesignCommands();
