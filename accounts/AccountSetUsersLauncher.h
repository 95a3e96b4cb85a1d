#pragma once
// Opens the account-set users dialog for a set, from the management dialog's
// "用户权限" button.

#include <QString>

class QWidget;

void RunAccountSetUsersDialog(QWidget* parent, const QString& set);
