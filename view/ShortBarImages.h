#pragma once
// The quick selection bar's icon strip: image 0 for "自定义", images 1 to 39
// for the bill buttons, each 32 by 32 pixels. The bar and its customising
// dialog draw from here, so a chosen icon looks the same in both.

#include <QIcon>

inline constexpr int kShortBarImageSize = 32;
// Images offered for bills: 1 to this number.
inline constexpr int kShortBarBillImages = 39;

// The image of that number; a number outside the strip gives a null icon.
QIcon ShortBarImage(int image);
