#pragma once
// "用户登录": who works, and in which account set. The account sets are listed
// from their folders; for the chosen set the administrator and the set's
// authorised users who are also system users are offered. The decision on
// "登录" is Decide(), which needs no window.
//
// Results after IDOK: the user name as typed, the 16-bit rights mask and the
// account-set name.

#include "accounts/CAccountSetInfo.h"
#include "controls/CExtDialog.h"

#include <QStringList>

#include <cstdint>

class CExtButton;
class CExtComboBox;
class CExtEdit;

// What "登录" leads to for the entered user, password and account set.
struct LoginDecision {
    enum Kind {
        Refused,            // show message (with caption when not empty); the dialog stays open
        NeedAccountSet,     // the administrator is led to create the first account set
        LoggedIn,           // rights hold the user's mask
    };
    Kind kind = Refused;
    QString message;
    QString caption;
    std::int16_t rights = 0;
};

class CLoginDlg : public CExtDialog {
    Q_OBJECT

public:
    // How much of the set's Users and Levels each reading takes.
    static constexpr int kUserListChars = 1023;
    static constexpr int kCheckedUsersChars = 599;
    static constexpr int kPasswordChars = 127;

    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // The decision table of "登录".
    static LoginDecision Decide(const QString& user, const QString& password, const QString& accountSet);
    // True and the user's rights (the Levels entry at his position in Users,
    // 0 when missing) when the set's Users lists him, Latin letters without case.
    static bool CheckAccountSetUser(const QString& user, const QString& accountSet, std::int16_t& rights);
    // The user's stored password value from the users file (empty when missing).
    static QString ReadUserPassword(const QString& user);
    // The set's Users that are also system users, in their order, as written there.
    static void ListAccountSetUsers(const QString& accountSet, QStringList& users);

    // The account-set list's selection changed (also run at opening).
    void OnSelChangeAccountSet();
    // "登录".
    void OnOK();
    // "入门学习".
    void OnLessons();

    QString m_strUserName;
    QString m_strAccountSet;
    std::int16_t m_nRights = 0;

    CExtComboBox* AccountSetCombo() const { return m_cboAccountSet; }
    CExtComboBox* UserCombo() const { return m_cboUser; }
    CExtEdit* PasswordEdit() const { return m_edtPassword; }
    CExtButton* LessonsButton() const { return m_btnLessons; }

private:
    CAccountSetInfo m_info;
    CExtComboBox* m_cboAccountSet = nullptr;  // children of the dialog
    CExtComboBox* m_cboUser = nullptr;
    CExtEdit* m_edtPassword = nullptr;
    CExtButton* m_btnLessons = nullptr;
};
