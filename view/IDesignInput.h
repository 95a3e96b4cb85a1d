#pragma once
// What the bill view hands on in design mode: the mouse and the keys on the
// page, and the overlay (rubber bands, drag outlines) painted over it. The
// designer implements it and registers at start-up; while none is
// registered, design mode shows the template and edits nothing.

#include "platform/Geometry.h"

class CChequeView;
class Dc;

class IDesignInput {
public:
    virtual ~IDesignInput() = default;

    // Points are client pixels of the view's viewport.
    virtual void MousePress(CChequeView& view, const CPoint& client, bool ctrl) = 0;
    virtual void MouseMove(CChequeView& view, const CPoint& client, bool buttonDown) = 0;
    virtual void MouseRelease(CChequeView& view, const CPoint& client) = 0;
    virtual void DoubleClick(CChequeView& view) = 0;
    // Qt key codes; true when the key was used.
    virtual bool KeyPress(CChequeView& view, int key, bool shift, bool ctrl) = 0;
    virtual void KeyRelease(CChequeView& view, int key) = 0;
    // dc draws in client pixels.
    virtual void PaintOverlay(CChequeView& view, Dc& dc) = 0;
};

// The registered designer, or null.
IDesignInput* GetDesignInput();
void SetDesignInput(IDesignInput* input);
