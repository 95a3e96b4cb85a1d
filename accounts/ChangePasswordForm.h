#pragma once
// The change-password dialog's fields and its "确定", without the window: the
// logged-in user changes his own password, the administrator his in the
// administrator's file. The administrator's first password (while he has
// none) is set the same way without the old one.

#include <QString>

class QWidget;

class ChangePasswordForm {
public:
    enum class Purpose {
        Change,                      // the logged-in user's password
        FirstAdministratorPassword,  // the administrator's, while he has none
    };

    // Reads the logged-in user (the administrator for a first password) and,
    // for a system user, his stored password.
    explicit ChangePasswordForm(Purpose purpose = Purpose::Change);

    QString userName;  // shown read-only
    QString oldPassword;
    QString newPassword;
    QString confirmation;

    bool IsAdministrator() const;
    // False while the administrator sets his first password.
    bool OldPasswordNeeded() const;

    // Checks the fields and stores the new password's verifier; every
    // refusal is shown here and gives false (the dialog stays open).
    bool Confirm(QWidget* parent = nullptr);

    // Writes only the Password key of a system user. -1 when he is no longer
    // in the users file (his section is not made anew), -2 on a failed write, else 0.
    int SavePassword(const QString& name, const QString& password) const;

private:
    bool FirstPasswordNow() const;

    bool m_firstAdministratorPassword;
    QString m_strStoredPassword;  // the system user's stored value, read at opening
};
