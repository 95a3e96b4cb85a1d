#pragma once
// The print-head test sheet of the calibration wizard: an A4 sheet with a
// vertical and a horizontal line at a nominal 20 mm from the printer's origin,
// two dimension lines with arrow heads marking x and y, and the instructions.
// The user measures with a ruler where the lines landed; the distances are
// the offsets the printer configuration takes.
//
// The sheet is a list of segments and texts in 0.1 mm from the top left of
// the page; each coordinate lands on the printer dot it gives when multiplied
// by the axis's own dots per 0.1 mm and truncated.

#include <QList>
#include <QString>

class Dc;

namespace CalibrationSheet {

// Which wizard prints the sheet: the feed it measures.
inline constexpr int kUpright = 1;   // the sheet printed portrait
inline constexpr int kSideways = 2;  // landscape

// The job's name in the print queue.
inline const QString kJobName = QStringLiteral("打印头误差测试");

// Where the two measured lines lie, in 0.1 mm.
inline constexpr int kNominalLine = 200;

struct Segment {
    int x1 = 0;  // 0.1 mm
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    friend bool operator==(const Segment&, const Segment&) = default;
};

struct Text {
    int x = 0;  // 0.1 mm, the top left of the text
    int y = 0;
    QString text;

    friend bool operator==(const Text&, const Text&) = default;
};

// The segments in the order they are drawn: the vertical line, the
// horizontal line, then the x dimension line in two halves with its arrow
// head (two strokes), then the y dimension line the same way.
QList<Segment> Segments();
QList<Text> Texts();

// A coordinate in 0.1 mm as a dot of an axis printing `dpi` dots per inch.
int Dot(int tenthsOfMm, int dpi);

// Draws the sheet on dc at dc's own resolution on each axis, with a solid
// black pen one 0.1 mm wide (truncated to whole dots).
void Draw(Dc& dc);

// Prints the sheet on a queue: A4, portrait for the upright wizard and
// landscape for the sideways one, whatever paper the printer is set up for.
// False, with why in *reason, when the queue cannot print it.
bool Print(const QString& printerName, int wizardKind, QString* reason);

} // namespace CalibrationSheet
