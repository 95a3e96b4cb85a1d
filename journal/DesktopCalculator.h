#pragma once
// The journal's "计算器": the desktop's own calculator program, started on its
// own. The programs are tried in a fixed order; the first one found is run.

#include <QString>
#include <QStringList>

// The calculator programs looked for, in order.
const QStringList& DesktopCalculatorNames();

// The full path of the first calculator found in the folders (empty: PATH);
// empty when there is none.
QString FindDesktopCalculator(const QStringList& folders = {});

// Starts the first calculator found, detached: an empty text when it was
// started, else the text to show.
QString StartDesktopCalculator(const QStringList& folders = {});

// Shown when no calculator program is installed.
extern const QString kNoCalculatorText;
