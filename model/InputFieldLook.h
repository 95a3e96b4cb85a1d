#pragma once
// How the input parts and their in-place windows look beyond the shared field
// frames (PartFrames.h): the sunken edge of a box, the button of a combo
// field, fonts sized in points without a device, and a part's font on a
// Qt input widget.

#include "platform/Dc.h"

#include <QFont>

// A two-pixel sunken edge along the inside of r; the inside is not painted.
void DrawSunkenEdge(Dc& dc, const CRect& r);
// The button of a combo field: a frame in the scroll-bar colour, a raised face
// inside it and the down arrow.
void DrawComboButton(Dc& dc, const CRect& r);

// The height of a font of the given size in tenths of a point, made without a
// device: converted at the screen's 96 dots per inch and negative (character
// height); it keeps that value on whatever context it is selected into.
int PointFontHeight(int decipoints);

// A font description (height in pixels) as the font of a Qt input widget.
QFont WidgetFont(const LOGFONT& font);
