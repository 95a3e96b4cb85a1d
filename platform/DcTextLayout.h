#pragma once
// Line layout of DrawText, independent of any font: the caller supplies the
// measurement, so the same layout serves painting, recording and DT_CALCRECT.

#include "platform/DcRecord.h"

#include <QStringView>

#include <functional>

struct DcTextMeasure {
    std::function<int(QStringView)> width;   // width of a run without tabs, logical x units
    int lineHeight = 0;
    int tabWidth = 0;                        // DT_EXPANDTABS stop distance
};

struct DcTextLayout {
    std::vector<DcTextLine> lines;   // boxes in the coordinates of the given rectangle
    int height = 0;                  // DrawText's result
    CRect bounds;                    // the rectangle DT_CALCRECT gives back
};

// Mnemonic prefixes: "&&" becomes "&", any other "&" is dropped.
QString RemoveDrawTextPrefixes(const QString& text);

// Width of one line; with expandTabs a tab advances to the next multiple of the
// tab width from the line's start.
int DcLineWidth(QStringView line, bool expandTabs, const DcTextMeasure& measure);

// Calls draw(xOffset, run), when given, for each tab-free run of the line and
// returns the line's width.
int ForEachTabRun(QStringView line, bool expandTabs, const DcTextMeasure& measure,
                  const std::function<void(int, QStringView)>& draw);

// Lays out text in rect as DrawText does with the DT_ format bits: prefixes,
// line ends, word breaking at blanks and between CJK characters, end ellipsis,
// horizontal alignment, and vertical alignment of single lines.
DcTextLayout LayoutDrawText(const QString& text, const CRect& rect, unsigned format, const DcTextMeasure& measure);
