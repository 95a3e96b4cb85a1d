#pragma once
// The frames that the input parts draw in template design: the sunken white
// field of an input box and the push-button face of a caption box.

#include "platform/Dc.h"

namespace PartFrames {

// On a printer a plain Rectangle; on the screen a sunken frame (shadow and
// highlight, then black and the scroll-bar colour) around a white field.
void EditFrame(Dc& dc, const CRect& rect);

// The same with no fill, as the input kinds outline themselves on paper.
void HollowEditFrame(Dc& dc, const CRect& rect);

// A raised push-button face filling rect.
void PushButtonFace(Dc& dc, const CRect& rect);

// The colour of scroll bars, which the caption boxes are edged with.
COLORREF ScrollBarColour();

} // namespace PartFrames
