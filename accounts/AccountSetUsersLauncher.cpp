#include "accounts/AccountSetUsersLauncher.h"

#include "accounts/CAccountSetUsersDlg.h"
#include "platform/Messages.h"

void RunAccountSetUsersDialog(QWidget* parent, const QString& set)
{
    CAccountSetUsersDlg dialog(parent, set);
    RunModal(dialog);
}
