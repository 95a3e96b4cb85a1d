#pragma once
// The paper and orientation a bill is printed with, as the print routines set
// them up for one job: a plain value that is then applied to the job's own
// QPrinter, so that no bill changes the settings of the next.

#include <QString>

class CFormDoc;
class QPrinter;

struct PrinterDevMode {
    // Which fields hold a value.
    static constexpr unsigned kOrientation = 0x1;
    static constexpr unsigned kPaperSize = 0x2;
    static constexpr unsigned kPaperLength = 0x4;
    static constexpr unsigned kPaperWidth = 0x8;
    // Orientations.
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    QString deviceName;       // the printer
    unsigned fields = 0;
    int orientation = kPortrait;
    int paperSize = 0;        // paper code
    int paperWidth = 0;       // 0.1 mm, of the paper held upright
    int paperLength = 0;      // 0.1 mm
};

// Writes the bill's orientation (its feed direction) and paper into dm: the
// paper code kept for the printer (A4 when none), A4 as 210 x 297 mm, the
// bill's own size for custom paper (turned for sideways feed), any other code
// as 297 x 420 mm.
void SetupPrinterDevMode(PrinterDevMode& dm, const CFormDoc& form, int paperCode);

// The job's printer takes the paper, orientation and device: the whole paper
// is the page (no margins), landscape for any orientation but portrait.
void ApplyDevMode(const PrinterDevMode& dm, QPrinter& printer);
