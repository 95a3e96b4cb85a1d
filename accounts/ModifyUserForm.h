#pragma once
// The modify-user dialog's fields and its "保存", without the window. The old
// password is not asked for: only the administrator opens this dialog.

#include <QString>

#include <utility>

class QWidget;

class ModifyUserForm {
public:
    explicit ModifyUserForm(QString userName) : name(std::move(userName)) {}

    QString name;  // shown read-only
    QString password;
    QString confirmation;

    // Checks the fields and writes Name and the new password's verifier;
    // every refusal is shown here and gives false.
    bool Confirm(QWidget* parent = nullptr);

    // False when the users file could not be written.
    bool SaveUser(const QString& userName, const QString& userPassword) const;
};
