#include "printing/CalibrationSheet.h"

#include "core/PrinterSettings.h"
#include "platform/Dc.h"
#include "printing/BillPrintJob.h"
#include "printing/PrinterDevMode.h"

#include <QPrinterInfo>

namespace CalibrationSheet {

namespace {

// Printer dots per 0.1 mm are dots per inch times this factor.
constexpr double kInchPerTenthMm = 0.003937;
// A4 upright, 0.1 mm.
constexpr int kA4Width = 2100;
constexpr int kA4Length = 2970;

} // namespace

QList<Segment> Segments()
{
    return {
        {200, 0, 200, 300},    // the vertical line, x from the left edge
        {0, 200, 300, 200},    // the horizontal line, y from the top edge
        {0, 250, 80, 250},     // the x dimension line, left half
        {120, 250, 200, 250},  // right half
        {170, 240, 200, 250},  // its arrow head
        {200, 250, 170, 260},
        {250, 0, 250, 80},     // the y dimension line, upper half
        {250, 120, 250, 200},  // lower half
        {240, 170, 250, 200},  // its arrow head
        {250, 200, 260, 170},
    };
}

QList<Text> Texts()
{
    return {
        {85, 230, QStringLiteral("x")},
        {240, 85, QStringLiteral("y")},
        {400, 100, QStringLiteral("请测量打印纸上x和y的距离，精确到0.1mm。")},
        {400, 150, QStringLiteral("x为纸的左边到竖线的距离。")},
        {400, 200, QStringLiteral("y为纸的上边到横线的距离。")},
    };
}

int Dot(int tenthsOfMm, int dpi)
{
    return int(tenthsOfMm * (dpi * kInchPerTenthMm));
}

void Draw(Dc& dc)
{
    const int xdpi = dc.GetDeviceCaps(LOGPIXELSX);
    const int ydpi = dc.GetDeviceCaps(LOGPIXELSY);
    DcPen pen;
    pen.style = PS_SOLID;
    pen.width = Dot(1, xdpi);
    pen.color = RGB(0, 0, 0);
    const DcPen old = dc.SelectPen(pen);
    for (const Segment& s : Segments()) {
        dc.MoveTo(Dot(s.x1, xdpi), Dot(s.y1, ydpi));
        dc.LineTo(Dot(s.x2, xdpi), Dot(s.y2, ydpi));
    }
    for (const Text& t : Texts())
        dc.TextOut(Dot(t.x, xdpi), Dot(t.y, ydpi), t.text);
    dc.SelectPen(old);
}

bool Print(const QString& printerName, int wizardKind, QString* reason)
{
    QString why;
    PrinterDevMode dm;
    dm.deviceName = printerName;
    dm.fields = PrinterDevMode::kOrientation | PrinterDevMode::kPaperSize;
    dm.orientation = wizardKind == kSideways ? PrinterDevMode::kLandscape : PrinterDevMode::kPortrait;
    dm.paperSize = kPaperA4;
    dm.paperWidth = kA4Width;
    dm.paperLength = kA4Length;
    if (printerName.isEmpty() || QPrinterInfo::printerInfo(printerName).isNull()) {
        why = kNoPrinterReason;
    } else {
        PrintJob job(dm, kJobName);
        if (job.Begin(why)) {
            Draw(job.DC());
            if (job.End(why))
                return true;
        }
    }
    if (reason)
        *reason = why;
    return false;
}

} // namespace CalibrationSheet
