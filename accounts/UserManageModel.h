#pragma once
// What the user management dialog does, without its window: the system users
// in list-box order, the selected entry and the remembered name, and deleting
// a user.

#include <QString>
#include <QStringList>

#include <optional>

class UserManageModel {
public:
    // Opening: the users sorted, the first one selected and remembered.
    void Load();

    // The list box's entries, sorted.
    const QStringList& Names() const { return m_names; }
    bool IsEmpty() const { return m_names.isEmpty(); }
    int Selection() const { return m_selection; }
    // The remembered name: the one "修改" opens.
    const QString& CurrentName() const { return m_strCurName; }

    // A selection change: the selected name is remembered.
    void Select(int index);

    // After the add dialog ended with OK: the list anew, with the user just
    // added (the last one of the users file) selected and remembered.
    void ReloadAfterAdd();
    // After the modify dialog ended with OK: the list anew, with the
    // remembered name selected again.
    void ReloadAfterModify();

    // What a deletion did: whether the user left the users file, and what
    // the window is to tell (under "错误"; empty: nothing).
    struct Deleted {
        bool removed = false;
        QString message;
    };
    // "删除": refused ("用户信息错误") when no entry is selected; else the
    // window asks DeleteQuestion, and once the user agreed the selected entry
    // goes to DeleteUser; when removed it leaves the list and the selection
    // stays at its index (or moves to the last entry).
    std::optional<QString> DeleteRefusal() const;
    QString DeleteQuestion() const;
    Deleted DeleteSelected();

    // Removes the user from the users file and from every account set's
    // users (an empty name is not removed).
    static Deleted DeleteUser(const QString& name);

private:
    void SelectName(const QString& name);

    QStringList m_names;
    int m_selection = -1;
    QString m_strCurName;
};
