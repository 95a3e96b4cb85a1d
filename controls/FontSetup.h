#pragma once
// The program's font configuration: resources/fonts.conf maps the Chinese face
// names the program uses ("宋体", "黑体", "楷体", "仿宋" ...) to the installed CJK
// fonts and includes the system configuration for everything else.

#include <QString>

// The fonts.conf beside the program (or of the source tree), empty when none.
QString ProgramFontConfigPath();

// Points fontconfig at the program's fonts.conf. Call it before the
// QApplication is created: fontconfig reads its configuration once. A
// FONTCONFIG_FILE the user set stays. False when nothing was set.
bool ApplyProgramFontConfig();
