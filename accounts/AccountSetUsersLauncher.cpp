#include "accounts/AccountSetUsersLauncher.h"

// The account-set users dialog is not part of the program yet: until it is
// wired in here, "用户权限" opens nothing.
void RunAccountSetUsersDialog(QWidget*, const QString&) {}
