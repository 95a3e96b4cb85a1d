/*
 * Sizes a preview page from the configured printer and draws the view's form template on it,
 * shifted by the view's print margins. The constructor asks for the printer's page once and keeps
 * it, so a later change of printer does not alter an existing page. Draw changes the window
 * origin, the brush and the global zoom, and sets each again before it returns.
 */
#include "printing/CTemplatePreviewPage.h"

#include "core/Scaling.h"
#include "model/CFormDoc.h"
#include "platform/Dc.h"
#include "platform/Messages.h"
#include "printing/PreviewRules.h"
#include "printing/ProgramPrinter.h"
#include "printing/TemplatePrint.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QPrinter>

namespace {
const QString kNoPrinter = QStringLiteral("请确认默认打印机连接正确！");
constexpr double kTemplateUnitsPerCm = 100.0;
} // namespace

// Gives nullopt both when no default printer can be chosen and when the chosen one cannot be
// configured.
std::optional<CSize> CTemplatePreviewPage::ProgramPrinterPage()
{
    const std::optional<PrinterChoice> choice = ProgramPrinter::Defaults();
    if (!choice)
        return std::nullopt;
    QPrinter printer(QPrinter::HighResolution);
    if (!ProgramPrinter::Configure(printer, *choice))
        return std::nullopt;
    // Only asked, never drawn on: no job is started.
    const Dc dc(&printer);
    return PreviewRules::PrinterPageTenths(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT),
                                           dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
}

CTemplatePreviewPage::CTemplatePreviewPage(CChequeView& view, QWidget* parent)
    : CPreviewPage(view.GetDocument().GetFormDoc(), parent), m_view(view)
{
    if (const std::optional<CSize> page = ProgramPrinterPage())
        m_pageSize = *page;
    else
        ShowMessage(kNoPrinter);
}

void CTemplatePreviewPage::Draw(Dc& dc)
{
    // The margins on the screen, each axis by its own resolution.
    const CPoint origin = TemplatePrint::ToDevice(int(m_view.m_dPrintLeftMargin * -kTemplateUnitsPerCm),
                                                  int(m_view.m_dPrintTopMargin * -kTemplateUnitsPerCm),
                                                  dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    // The origin is negative for a positive margin, which moves the drawing right and down: 1.5 cm
    // becomes -150 template units before ToDevice scales it.
    dc.SetWindowOrg(origin.x, origin.y);
    CFormDoc& form = Template();
    if (m_view.m_bPrintPageBorder) {
        // With the hollow brush the rectangle is an outline and fills nothing.
        const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
        dc.Rectangle(0, 0, int(form.m_nPageWidth * kScreenUnitsPerTemplateUnit),
                     int(form.m_nPageHeight * kScreenUnitsPerTemplateUnit));
        dc.SelectBrush(oldBrush);
    }
    // This clears the selection in the form itself, and it is not put back after drawing.
    form.ClearSelection();
    // The parts draw at the view's zoom; the page's own mapping zooms here.
    const double viewZoom = g_dZoom;
    // g_dZoom is shared with the view, so it must be restored below; left at 2.0 here, the parts
    // would be enlarged once by it and again by the page's mapping.
    g_dZoom = 1.0;
    form.DrawObjects(dc);
    g_dZoom = viewZoom;
    dc.SetWindowOrg(0, 0);
}
