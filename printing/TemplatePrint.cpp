/*
 * Draws the template page in its design look on a printing context and wraps that drawing in one
 * print job. PrintTemplateJob configures a QPrinter, asks for a PDF name when printing to file,
 * then hands a Dc on that printer to PrintTemplate. There, positions and sizes stay in template
 * units until the device's resolution turns them into device units.
 */
#include "printing/TemplatePrint.h"

#include "core/Scaling.h"
#include "model/CFormDoc.h"
#include "platform/Dc.h"
#include "platform/Messages.h"
#include "printing/CBillPrinter.h"
#include "printing/ProgramPrinter.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QFileDialog>
#include <QPrinter>

namespace TemplatePrint {

const char* const kJobName = "票据模板";

namespace {
constexpr double kTemplateUnitsPerMm = 10.0;
constexpr double kTemplateUnitsPerCm = 100.0;
} // namespace

CPoint ToDevice(double x, double y, int dpiX, int dpiY)
{
    // 100 units (10 mm) at 360 x 180 dpi: 141.7 becomes 141 across and 70.9 becomes 70 down.
    return CPoint(int(x * (dpiX * kInchesPerTemplateUnit)), int(y * (dpiY * kInchesPerTemplateUnit)));
}

CPoint PageOrigin(float offsetX, float offsetY, double leftMarginCm, double topMarginCm)
{
    // An offset of 2.5 mm with a margin of 1 cm gives 25 - 100 = -75.
    return CPoint(int(offsetX * kTemplateUnitsPerMm - leftMarginCm * kTemplateUnitsPerCm),
                  int(offsetY * kTemplateUnitsPerMm - topMarginCm * kTemplateUnitsPerCm));
}

void PrintTemplate(CChequeView& view, Dc& dc)
{
    if (view.m_nViewMode != kModeDesign || !dc.IsPrinting())
        return;
    CFormDoc& form = view.GetDocument().GetFormDoc();
    float x = 0.0F;
    float y = 0.0F;
    CBillPrinter::GetDefaultPrinterOffsets(&x, &y);
    const CPoint origin = PageOrigin(x, y, view.m_dPrintLeftMargin, view.m_dPrintTopMargin);
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // Each axis by its own resolution: dot-matrix printers print 360 x 180.
    const double sx = dpiX * kInchesPerTemplateUnit;
    const double sy = dpiY * kInchesPerTemplateUnit;
    // ScaleRect takes one factor, so each axis is scaled in a call of its own, and only right and
    // bottom are used.
    const CRect across = ScaleRect(0, 0, form.m_nPageWidth, 0, sx);
    const CRect down = ScaleRect(0, 0, 0, form.m_nPageHeight, sy);
    const CRect page(0, 0, across.right, down.bottom);
    const CPoint deviceOrigin = ToDevice(origin.x, origin.y, dpiX, dpiY);
    dc.SetWindowOrg(deviceOrigin.x, deviceOrigin.y);

    view.DrawPageBackground(dc, page);
    // With no fill brush the border rectangle leaves the background just drawn visible.
    const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
    if (view.m_bPrintPageBorder)
        dc.Rectangle(page);
    form.SetDisplayMode(kDisplayDesign);
    form.DrawObjects(dc);
    dc.SelectBrush(oldBrush);
}

bool PrintTemplateJob(CChequeView& view, const PrinterChoice& choice)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ProgramPrinter::Configure(printer, choice))
        return false;
    printer.setDocName(QString::fromUtf8(kJobName));
    if (choice.printToFile) {
        QFileDialog ask(&view, QStringLiteral("打印到文件"));
        ask.setAcceptMode(QFileDialog::AcceptSave);
        ask.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        // The suffix is added to a name typed without one; QPrinter chooses PDF output for a file
        // name ending in .pdf.
        ask.setDefaultSuffix(QStringLiteral("pdf"));
        if (RunModal(ask) != IDOK || ask.selectedFiles().isEmpty())
            return false;
        printer.setOutputFileName(ask.selectedFiles().constFirst());
    }
    Dc dc(&printer);
    dc.SetBkMode(TRANSPARENT);
    PrintTemplate(view, dc);
    return true;
}

} // namespace TemplatePrint
