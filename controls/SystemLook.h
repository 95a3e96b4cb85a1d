#pragma once
// The desktop's own colours, sizes and menu font under the Windows names the
// control drawing is written against. Colours come from the application's
// palette, so the controls follow the desktop theme where the skin leaves
// the look to the system.

#include "platform/Geometry.h"

#include <QString>

namespace SystemLook {

// Colour indexes (the Windows values).
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;

COLORREF GetSysColor(int index);

// Metric indexes (the Windows values).
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CXMENUCHECK = 71;

int GetSystemMetrics(int index);

// The menu font of the desktop as a font description at 96 dots per inch.
LOGFONT MenuFont();

} // namespace SystemLook
