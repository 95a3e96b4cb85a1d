#pragma once
// The desktop style's standard pictures, read once per process and style:
// the style reads every size of a picture from its files on each request.

#include <QIcon>
#include <QStyle>

// The application style's standard icon of sp, the same object on every call
// while the style stays.
QIcon StyleIcon(QStyle::StandardPixmap sp);
