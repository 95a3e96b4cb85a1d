/*
 * Holds one printer choice for the whole process in a function-local static; until it is set, or
 * after a reset, each query builds settings from Qt's default printer.
 */
#include "printing/AppPrinter.h"

#include <QPrinterInfo>

#include <optional>

namespace {
std::optional<AppPrinterSettings>& Selected()
{
    static std::optional<AppPrinterSettings> selected;
    return selected;
}
} // namespace

AppPrinterSettings GetPrinterDeviceDefaults()
{
    if (Selected())
        return *Selected();
    AppPrinterSettings settings;
    settings.printerName = QPrinterInfo::defaultPrinterName();
    return settings;
}

void SelectPrinter(const AppPrinterSettings& settings) { Selected() = settings; }

void ResetPrinterDeviceDefaults() { Selected().reset(); }
