#pragma once
// The program's own pictures of the printer dialogs: the magnifier cursor
// shown over a picture that enlarges on a click, and the generic pictures of
// upright and sideways feed shown where the library has none for a model.

#include <QCursor>
#include <QPixmap>

#include <initializer_list>

// The magnifier with a plus sign; its hot spot is the centre of the lens.
inline constexpr int kMagnifierHotSpot = 10;
QCursor MagnifierCursor();

// A sheet going into a printer's feeder, upright or turned sideways.
QPixmap GenericFeedPicture(bool sideways);

class QWidget;
// Shows the magnifier over the pictures while the mouse is over one of them
// (hover set), and gives them back the default cursor when it is cleared.
void ApplyHoverCursor(std::initializer_list<QWidget*> pictures, bool hover);
