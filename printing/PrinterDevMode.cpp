#include "printing/PrinterDevMode.h"

#include "core/PrinterSettings.h"
#include "model/CFormDoc.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {
// Paper sizes in 0.1 mm: A4, and A3 for any code but A4 and custom.
constexpr int kA4Width = 2100;
constexpr int kA4Length = 2970;
constexpr int kOtherWidth = 2970;
constexpr int kOtherLength = 4200;
constexpr double kMillimetresPerUnit = 0.1;
} // namespace

void SetupPrinterDevMode(PrinterDevMode& dm, const CFormDoc& form, int paperCode)
{
    dm.orientation = form.m_nFeedDirection;
    dm.fields |= PrinterDevMode::kOrientation | PrinterDevMode::kPaperSize | PrinterDevMode::kPaperLength |
                 PrinterDevMode::kPaperWidth;
    dm.paperSize = paperCode;
    if (paperCode == kPaperA4) {
        dm.paperWidth = kA4Width;
        dm.paperLength = kA4Length;
    } else if (paperCode == kPaperCustom) {
        const bool upright = form.m_nFeedDirection == kFeedUpright;
        dm.paperWidth = upright ? form.m_nPageWidth : form.m_nPageHeight;
        dm.paperLength = upright ? form.m_nPageHeight : form.m_nPageWidth;
    } else {
        dm.paperWidth = kOtherWidth;
        dm.paperLength = kOtherLength;
    }
}

void ApplyDevMode(const PrinterDevMode& dm, QPrinter& printer)
{
    if (!dm.deviceName.isEmpty())
        printer.setPrinterName(dm.deviceName);
    const QSizeF paper(dm.paperWidth * kMillimetresPerUnit, dm.paperLength * kMillimetresPerUnit);
    const QPageSize size = paper.isValid() && !paper.isEmpty() ? QPageSize(paper, QPageSize::Millimeter, QString(),
                                                                           QPageSize::ExactMatch)
                                                               : QPageSize(QPageSize::A4);
    const auto orientation =
        dm.orientation == PrinterDevMode::kPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // Set one by one: a printer takes a layout only in the sizes it lists,
    // while a bill's paper is any size.
    printer.setFullPage(true);
    printer.setPageOrientation(orientation);
    printer.setPageSize(size);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
