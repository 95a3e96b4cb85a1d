/*
 * Answers the two commands that open the purpose and payee lists, and then refreshes the matching
 * part of the open bill. A single command object lives from registration to unregistration; the
 * command router is given a plain pointer to it while this code keeps the ownership.
 */
#include "chequebook/ChequeListCommands.h"

#include "chequebook/CPayeeDlg.h"
#include "chequebook/CPurposeDlg.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {

std::unique_ptr<CChequeListCommands>& Registered()
{
    static std::unique_ptr<CChequeListCommands> commands;
    return commands;
}

// Does nothing when no bill view is open or the bill has no part of that name, so the lists can be
// edited without either.
void RebuildPart(const QString& name)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return;
    if (CDesignObject* part = view->GetDocument().GetFormDoc().FindObject(name))
        part->RepositionChild();
}

} // namespace

bool CChequeListCommands::OnCommand(int id)
{
    if (id == ID_CHEQUE_PURPOSE) {
        CPurposeDlg dialog;
        dialog.DoModal();
        // Runs however the dialog was closed, as its result is not looked at.
        RebuildPart(QStringLiteral("用途"));
        return true;
    }
    if (id == ID_CHEQUE_PAYEE) {
        CPayeeDlg dialog;
        dialog.DoModal();
        RebuildPart(QStringLiteral("收款人"));
        return true;
    }
    return false;
}

bool CChequeListCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != ID_CHEQUE_PURPOSE && id != ID_CHEQUE_PAYEE)
        return false;
    state = CommandState{true, false};
    return true;
}

void RegisterChequeListCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CChequeListCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterChequeListCommands()
{
    if (!Registered())
        return;
    // The router must let go of the pointer before reset destroys the object, or it would be left
    // pointing at freed memory.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
