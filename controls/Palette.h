#pragma once
// The one look of the control library: colours, fonts and skin pictures.

#include "platform/Geometry.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace Palette {

inline constexpr COLORREF kFrame = RGB(134, 153, 211);          // frames and borders
inline constexpr COLORREF kDarkBlue = RGB(7, 57, 130);          // text and marks
inline constexpr COLORREF kLightBlue = RGB(184, 220, 254);      // hover and selection faces
inline constexpr COLORREF kOrange = RGB(252, 165, 36);          // highlight
inline constexpr COLORREF kFace = RGB(255, 255, 255);           // faces
inline constexpr COLORREF kDisabledFace = RGB(233, 233, 233);
inline constexpr COLORREF kDisabledText = RGB(128, 128, 128);
inline constexpr COLORREF kTransparent = RGB(255, 0, 255);      // transparent pixels of skin strips

inline constexpr const char* kFontFace = "宋体";
inline constexpr int kControlFontPoints = 9;
inline constexpr int kCaptionFontPixels = 12;                   // bold, in dialog captions

// "宋体" at 9 points: the font of every control.
QFont ControlFont();
// "宋体" 12 pixels bold: dialog captions.
QFont CaptionFont();

// A picture of the folder Skins of the program folder; a null image when the
// file is missing or unreadable (that piece is then simply not drawn).
QImage LoadSkin(const QString& fileName);

// State image i (0 normal, 1 hot, 2 pressed, 3 disabled) of a horizontal
// strip of count equal images; null when the strip is null.
QImage StripImage(const QImage& strip, int count, int i);

// The image with its RGB(255,0,255) pixels made transparent.
QImage WithTransparentKey(const QImage& image);

} // namespace Palette
