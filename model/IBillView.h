#pragma once
// What the template parts need of the bill view that shows them. The view
// implements it and registers itself with SetBillView; while none is
// registered the parts draw at zoom 1 with no offsets, create no in-place
// windows and nothing is invalidated or marked.

#include "platform/Geometry.h"

class CFormDoc;
class QWidget;

class IBillView {
public:
    virtual ~IBillView() = default;

    // The parent of every in-place window of a part.
    virtual QWidget* Window() const = 0;
    // The open template.
    virtual CFormDoc* Template() const = 0;

    // 1.0 = 100 %.
    virtual double Zoom() const = 0;
    // Where the page starts in the client area, the same in both axes (0, or
    // negative while the rulers show); client = view units x zoom - offset - scroll.
    virtual int PageOffset() const = 0;
    virtual CPoint ScrollPosition() const = 0;

    // Repaints the whole client area, erasing it.
    virtual void Invalidate() = 0;
    // Repaints a rectangle of client pixels, erasing it.
    virtual void InvalidateRect(const CRect& clientRect) = 0;
    // A moved or resized part's rubber band in client pixels (negative values
    // come as 0): the view marks its extent on the rulers. Each rectangle is
    // sent once to mark it and once more to remove the marks.
    virtual void MarkRulers(const CRect& clientRect) = 0;
};

// The registered view, or null.
IBillView* GetBillView();
void SetBillView(IBillView* view);
