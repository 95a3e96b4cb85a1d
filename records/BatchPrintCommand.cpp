/*
 * Opens the batch-print window on the bill of the current view, after a per-user switch in a
 * profile file has been consulted. The router asks QueryCommand for the menu state and OnCommand
 * to run; both answer false for a foreign ID so that the router can try other targets.
 */
#include "records/BatchPrintCommand.h"

#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "records/CBatchPrintDlg.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

const QString kSwitchFile = QStringLiteral("varnel.dat");
const QString kBatchPrintKey = QStringLiteral("BatchPrint");
constexpr int kBarred = 1;

std::unique_ptr<CBatchPrintCommand>& Registered()
{
    static std::unique_ptr<CBatchPrintCommand> command;
    return command;
}

} // namespace

bool IsBatchPrintBarred()
{
    // The user's login name is the section. A missing file, section or key gives 0, which permits
    // printing, and so does a value such as 2: only exactly 1 bars.
    return Profile::GetInt(GetAppFolder() + QLatin1Char('/') + kSwitchFile, GetLoginUserName(), kBatchPrintKey, 0) ==
           kBarred;
}

void OnBatchPrint(CChequeView& view)
{
    if (IsBatchPrintBarred()) {
        ShowMessage(QStringLiteral("对不起，您没有使用批量打印的权限。"), QStringLiteral("提示"), MB_ICONWARNING);
        return;
    }
    // The print right is checked where rows are printed.
    CBatchPrintDlg dialog(&view, view.window());
    // The path has to be set before DoModal, while the window has yet to start.
    dialog.m_strTemplatePath = view.GetDocument().GetPathName();
    dialog.DoModal();
}

bool CBatchPrintCommand::OnCommand(int id)
{
    if (id != Cmd::ID_BATCH_PRINT)
        return false;
    // Without a view nothing opens, yet the command still counts as handled.
    if (CChequeView* view = GetChequeView())
        OnBatchPrint(*view);
    return true;
}

bool CBatchPrintCommand::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_BATCH_PRINT)
        return false;
    // The switch is not read here, so a barred user finds the item enabled and gets the message on
    // choosing it.
    state = CommandState{GetChequeView() != nullptr, false};
    return true;
}

void RegisterBatchPrintCommand()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CBatchPrintCommand>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterBatchPrintCommand()
{
    if (!Registered())
        return;
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
