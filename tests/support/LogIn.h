#pragma once
// Answers the login dialog as a user would: types the user name and password
// into the real dialog and presses "登录". For ModalLog handlers.

#include <QString>

class QDialog;

int LogIn(QDialog& dialog, const QString& user, const QString& password);
