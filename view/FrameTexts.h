#pragma once
// Texts the main frame reads from the program folder's settings and shows in
// its panes, and the help files it opens.

#include <QString>

namespace FrameTexts {

inline constexpr int kMaxTelChars = 1024;
inline constexpr int kMaxHelpFileChars = 100;

// The first maxChars characters of text; a character outside the basic plane
// counts as one and is never cut in half.
QString CutToCharacters(const QString& text, int maxChars);

// Vellix.DLL [Tel] Tel, empty when missing.
QString TelText(const QString& appFolder);
// The help file a [HelpMenu] key names: the program folder's path followed
// directly by the value (which brings its own leading "\"); empty when the
// value is empty.
QString HelpFilePath(const QString& appFolder, const QString& key);
// "模板:  " and the bill's name (between the path's last "\" or "/" and its
// last dot); empty for a bill without a path.
QString TemplatePaneText(const QString& path);
QString AccountSetPaneText(const QString& accountSet);

} // namespace FrameTexts
