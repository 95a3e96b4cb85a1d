#include "printing/PrinterSetupCommands.h"

#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/CalibrationSheet.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

std::unique_ptr<CPrinterSetupCommands>& Registered()
{
    static std::unique_ptr<CPrinterSetupCommands> commands;
    return commands;
}

const QString kNoPrinterText = QStringLiteral("没有打印机，请安装打印机！");

} // namespace

void CPrinterSetupCommands::OnCalibrationWizard(QWidget* parent)
{
    QString printer;
    if (!GetCurrentPrinterName(printer)) {
        ShowMessage(kNoPrinterText, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    const int feed = GetOpenBillPrintInfo().feedDirection == OpenBillPrintInfo::kUpright ? CalibrationSheet::kUpright
                                                                                          : CalibrationSheet::kSideways;
    CPrinterConfigDlg dlg(parent);
    dlg.m_strSection = PrinterDriverName(printer);
    dlg.m_strPrinterName = printer;
    dlg.RunCalibration(feed);
}

bool CPrinterSetupCommands::OnCommand(int id)
{
    QWidget* parent = GetChequeView();
    switch (id) {
    case Cmd::ID_CALIBRATION_WIZARD:
        OnCalibrationWizard(parent);
        return true;
    default:
        return false;
    }
}

bool CPrinterSetupCommands::QueryCommand(int id, CommandState& state) const
{
    switch (id) {
    case Cmd::ID_CALIBRATION_WIZARD:
        state = CommandState{true, false};
        return true;
    default:
        return false;
    }
}

void RegisterPrinterSetupCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CPrinterSetupCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterPrinterSetupCommands()
{
    if (!Registered())
        return;
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
