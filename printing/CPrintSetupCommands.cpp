/*
 * Runs the print setup, preview and printer reference commands for the current bill view. One
 * command object is registered with the subsystem commands; it finds the view afresh at each call
 * and returns false for what it does not handle. Setup selects a program printer and may print the
 * template at once, while preview runs a dialog in the main window's place and then puts the
 * window back.
 */
#include "printing/CPrintSetupCommands.h"

#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "printing/CPrintPreviewDlg.h"
#include "printing/CPrinterParamsDlg.h"
#include "printing/CPrintSetupDlg.h"
#include "printing/PrintSequence.h"
#include "printing/ProgramPrinter.h"
#include "printing/TemplatePrint.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

const QString kPrinterNotFound = QStringLiteral("找不到打印机，请确认打印机连接正确！");
// The record grid previews its first sheet with its page settings.
constexpr int kGridPreviewFlag = 1;
constexpr int kGridPreviewSheet = 0;

// Owns the command object registered below through a function-local static, built on first use; an
// empty pointer means that nothing is registered.
std::unique_ptr<CPrintSetupCommands>& Registered()
{
    static std::unique_ptr<CPrintSetupCommands> commands;
    return commands;
}

} // namespace

void CPrintSetupCommands::OnPrintBill(CChequeView& view)
{
    CPrintSetupDlg dialog(view.window());
    const int result = RunModal(dialog);
    // Both "打印" and "应用设置" must come with a choice; on any other ending the program's printer
    // stays as it was.
    if ((result != IDOK && result != CPrintSetupDlg::kApply) || !dialog.Choice())
        return;
    const PrinterChoice choice = *dialog.Choice();
    ProgramPrinter::Select(choice);
    // The printer is already selected by now, so a failed job does not undo the selection. A false
    // result with printToFile set shows no message.
    if (result == IDOK && !TemplatePrint::PrintTemplateJob(view, choice) && !choice.printToFile)
        ShowMessage(kPrinterNotFound);
}

void CPrintSetupCommands::OnPrintPreview(CChequeView& view)
{
    if (view.m_nViewMode == kModeRecord) {
        if (CGridlet2000* grid = view.RecordGrid())
            grid->PrintPreview(kGridPreviewFlag, kGridPreviewSheet);
        return;
    }
    // A nonzero result ends the command before any window is touched. The mode test comes first,
    // so design mode never computes the password.
    if (view.m_nViewMode != kModeDesign && PrintSequence::ComputePaymentPassword(view) != 0)
        return;
    QWidget* main = view.window();
    auto* frame = dynamic_cast<CMainFrame*>(main);
    // When the window is not a CMainFrame, frame is null and the preview's buttons get false,
    // meaning not handled.
    auto send = [frame](int id) { return frame && frame->Router().Route(id); };
    const Qt::WindowStates state = main->windowState();
    QRect placement;
    {
        CPrintPreviewDlg dialog(main, view, send);
        RunModal(dialog);
        // The placement is read while the dialog still exists; the block then destroys the dialog
        // before the main window is placed and shown.
        placement = dialog.Placement();
    }
    // The main window comes back where the preview was.
    main->setGeometry(placement);
    // Uses the state taken before the preview ran, without the minimized flag, so a maximized
    // window comes back maximized but none comes back minimized.
    main->setWindowState(state & ~Qt::WindowMinimized);
    main->show();
}

bool CPrintSetupCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    if (id == Cmd::ID_PRINT_DIALOG && view->m_nViewMode == kModeDesign) {
        OnPrintBill(*view);
        return true;
    }
    if (id == Cmd::ID_FILE_PRINT_PREVIEW) {
        OnPrintPreview(*view);
        return true;
    }
    if (id == Cmd::ID_PRINTER_REFERENCE) {
        // Built without a parent window, as the view always built it.
        CPrinterParamsDlg dialog(nullptr);
        RunModal(dialog);
        return true;
    }
    return false;
}

bool CPrintSetupCommands::QueryCommand(int id, CommandState& state) const
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    // Must accept the same ids and modes as OnCommand, or a command would be enabled without being
    // run, or run without being enabled.
    if ((id == Cmd::ID_PRINT_DIALOG && view->m_nViewMode == kModeDesign) || id == Cmd::ID_FILE_PRINT_PREVIEW
        || id == Cmd::ID_PRINTER_REFERENCE) {
        state.enabled = true;
        return true;
    }
    return false;
}

void RegisterPreviewCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CPrintSetupCommands>();
    // Only a raw pointer is handed over, so the object has to outlive its registration.
    AddSubsystemCommands(Registered().get());
}

void UnregisterPreviewCommands()
{
    if (!Registered())
        return;
    // Removal comes before reset, which destroys the object the raw pointer refers to.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
