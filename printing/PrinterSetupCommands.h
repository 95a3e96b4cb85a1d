#pragma once
// The commands of the printer setup dialogs that no dialog in use opens: the
// calibration wizard (menu "票据", beside the print commands), and the
// earlier overprint dialogs with their parameter wizard and model list, which
// no menu or button carries. The application registers them at start-up.

#include "view/IMainFrameBars.h"

class QWidget;

class CPrinterSetupCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // "打印头误差校正向导...": the wizard for the printer and feed of the open
    // bill (its printer, else the system's default), then the printer
    // configuration with the measured values, stored on "确定".
    static void OnCalibrationWizard(QWidget* parent);
};

void RegisterPrinterSetupCommands();
void UnregisterPrinterSetupCommands();
