#include "LogIn.h"

#include "accounts/CLoginDlg.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "platform/Messages.h"

int LogIn(QDialog& dialog, const QString& user, const QString& password)
{
    auto* login = qobject_cast<CLoginDlg*>(&dialog);
    if (!login)
        return IDCANCEL;
    login->UserCombo()->setEditText(user);
    login->PasswordEdit()->setText(password);
    login->OnOK();
    return login->result() == QDialog::Accepted ? IDOK : IDCANCEL;
}
