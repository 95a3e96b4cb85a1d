#include "printing/PrinterSetupCommands.h"

#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "printing/CModelOverprintDlg.h"
#include "printing/COverprintSetupDlg.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/CPrinterWizardDlg.h"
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

// The feed of the open bill: 0 upright, 1 sideways.
int OpenBillFeed()
{
    return GetOpenBillPrintInfo().feedDirection == OpenBillPrintInfo::kUpright ? 0 : 1;
}

} // namespace

void CPrinterSetupCommands::OnCalibrationWizard(QWidget* parent)
{
    QString printer;
    if (!GetCurrentPrinterName(printer)) {
        ShowMessage(kNoPrinterText, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    const int feed = OpenBillFeed() == 0 ? CalibrationSheet::kUpright : CalibrationSheet::kSideways;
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
    case Cmd::ID_OVERPRINT_SETUP: {
        COverprintSetupDlg dlg(parent);
        GetCurrentPrinterName(dlg.m_model.m_strPrinterName);
        dlg.m_model.m_nFeed = OpenBillFeed();
        dlg.DoModal();
        return true;
    }
    case Cmd::ID_MODEL_OVERPRINT: {
        CModelOverprintDlg dlg(parent);
        GetCurrentPrinterName(dlg.m_model.m_strPrinterName);
        dlg.m_model.m_nFeed = OpenBillFeed();
        dlg.DoModal();
        return true;
    }
    case Cmd::ID_PRINTER_WIZARD: {
        CPrinterWizardDlg dlg(parent);
        dlg.m_model.m_nFeed = OpenBillFeed();
        dlg.DoModal();
        return true;
    }
    case Cmd::ID_PRINTER_MODEL: {
        CPrinterModelDlg dlg(parent);
        dlg.DoModal();
        return true;
    }
    default:
        return false;
    }
}

bool CPrinterSetupCommands::QueryCommand(int id, CommandState& state) const
{
    switch (id) {
    case Cmd::ID_CALIBRATION_WIZARD:
    case Cmd::ID_OVERPRINT_SETUP:
    case Cmd::ID_MODEL_OVERPRINT:
    case Cmd::ID_PRINTER_WIZARD:
    case Cmd::ID_PRINTER_MODEL:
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
