#include "printing/ProgramPrinter.h"

#include "core/PrinterSettings.h"
#include "printing/AppPrinter.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

const QString kCustomPaperName = QStringLiteral("自定义");

// A page size in 0.1 mm, cut toward zero.
int Tenths(double millimetres) { return int(millimetres * 10.0); }

PaperItem ToPaper(const QPageSize& size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return PaperItem{size.name(), int(size.id()), Tenths(mm.width()), Tenths(mm.height())};
}

std::optional<PrinterCapabilities> QueueCapabilities(const QString& printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return std::nullopt;
    PrinterCapabilities caps;
    caps.driverName = info.makeAndModel();
    for (const QPageSize& size : info.supportedPageSizes()) {
        // A queue's own custom sizes are offered through the user's size below.
        if (size.id() != QPageSize::Custom)
            caps.papers.append(ToPaper(size));
    }
    if (info.supportsCustomPageSizes())
        caps.papers.append(PaperItem{kCustomPaperName, kPaperCustom, 0, 0});
    const QPageSize def = info.defaultPageSize();
    caps.defaultPaper = def.isValid() && def.id() != QPageSize::Custom ? int(def.id())
                                                                        : (caps.papers.isEmpty() ? 0 : caps.papers.first().number);
    // Qt lists a queue's input slots only on Windows: a CUPS queue offers no
    // sources here and prints from its own default.
    caps.defaultSource = int(QPrinter::Auto);
    return caps;
}

ProgramPrinter::CapabilitiesLookup& Lookup()
{
    static ProgramPrinter::CapabilitiesLookup lookup = QueueCapabilities;
    return lookup;
}

std::optional<PrinterChoice>& Selected()
{
    static std::optional<PrinterChoice> selected;
    return selected;
}

} // namespace

namespace ProgramPrinter {

void SetCapabilitiesLookup(CapabilitiesLookup lookup)
{
    Lookup() = lookup ? std::move(lookup) : CapabilitiesLookup(QueueCapabilities);
}

std::optional<PrinterCapabilities> Capabilities(const QString& printerName) { return Lookup()(printerName); }

std::optional<PrinterChoice> DefaultsOf(const QString& printerName)
{
    const std::optional<PrinterCapabilities> caps = Capabilities(printerName);
    if (!caps)
        return std::nullopt;
    PrinterChoice choice;
    choice.printerName = printerName;
    choice.paperNumber = caps->defaultPaper;
    for (const PaperItem& paper : caps->papers) {
        if (paper.number == caps->defaultPaper) {
            choice.paperWidth = paper.width;
            choice.paperLength = paper.height;
            break;
        }
    }
    choice.source = caps->defaultSource;
    return choice;
}

std::optional<PrinterChoice> Defaults()
{
    if (Selected())
        return Selected();
    const QString name = DefaultPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    return DefaultsOf(name);
}

void Select(std::optional<PrinterChoice> choice)
{
    // The print pipeline prints bills that name no usable printer on the same printer.
    if (choice)
        SelectPrinter(AppPrinterSettings{choice->printerName, choice->orientation});
    else
        ResetPrinterDeviceDefaults();
    Selected() = std::move(choice);
}

bool Configure(QPrinter& printer, const PrinterChoice& choice)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printerName);
    if (info.isNull())
        return false;
    printer.setPrinterName(choice.printerName);
    QPageSize size;
    if (choice.paperNumber == kPaperCustom) {
        if (choice.paperWidth > 0 && choice.paperLength > 0)
            size = QPageSize(QSizeF(choice.paperWidth / 10.0, choice.paperLength / 10.0), QPageSize::Millimeter);
    } else {
        size = QPageSize(QPageSize::PageSizeId(choice.paperNumber));
    }
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(choice.orientation == PrinterChoice::kLandscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
    printer.setPaperSource(QPrinter::PaperSource(choice.source));
    printer.setCopyCount(std::max(1, choice.copies));
    return true;
}

} // namespace ProgramPrinter
