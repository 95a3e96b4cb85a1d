#pragma once
// The application's printer: the one the print setup selected, else the
// system's default queue, upright. Bills that name no usable printer print
// on it; a bill's own paper or orientation never changes it.

#include <QString>

struct AppPrinterSettings {
    QString printerName;   // empty when there is no printer at all
    int orientation = 1;   // 1 portrait, 2 landscape
};

// The application's printer settings now.
AppPrinterSettings GetPrinterDeviceDefaults();
// The print setup selects another printer (or orientation) for the application.
void SelectPrinter(const AppPrinterSettings& settings);
// Back to the system's default queue (tests).
void ResetPrinterDeviceDefaults();
