#pragma once
// Drawing helpers shared by the skinned controls: skin pictures kept for the
// run, state images of a strip, the transparent colour key, fonts for the
// drawing context and small shapes.

#include "platform/DcTypes.h"

#include <QImage>
#include <QString>

class Dc;
class QFont;

namespace Skins {

// A picture of the Skins folder of the program folder, read at its first use
// and kept for the rest of the run; a null image when it is missing.
QImage Shared(const QString& fileName);

// State image index of a strip of count equal images, stacked top to bottom
// when vertical, else side by side; null when the strip is null.
QImage StateImage(const QImage& strip, int count, int index, bool vertical);

// image with the pixels made transparent where shape has the key colour
// RGB(255,0,255): every state of a strip shares the shape of its first image.
QImage KeyedLike(const QImage& image, const QImage& shape);

// The font description of a widget font, for drawing it through a Dc at the
// screen's 96 dots per inch.
LOGFONT LogFontOf(const QFont& font);

// "宋体" at 9 points: the text font of the combo box and the date picker.
LOGFONT ControlLogFont();

} // namespace Skins

// Triangle directions of DrawTriangle.
enum TriangleDirection { kTriangleDown = 0, kTriangleUp = 1, kTriangleLeft = 2, kTriangleRight = 3 };

// Fills a triangle inside rect with a solid pen and brush of color, winding
// fill mode; down: left-top, right-top, middle-bottom.
void DrawTriangle(Dc& dc, const RECT& rect, int direction, COLORREF color);
