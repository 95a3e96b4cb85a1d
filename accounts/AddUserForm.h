#pragma once
// The add-user dialog's fields and its "确定", without the window.

#include <QString>
#include <QStringList>

class QWidget;

class AddUserForm {
public:
    // What the edits accept.
    static constexpr int kNameMaxChars = 30;
    static constexpr int kPasswordMaxChars = 20;

    // The management dialog's list, which a new name must not match.
    QStringList listedNames;
    QString name;
    QString password;
    QString confirmation;

    // Checks the fields and saves the user; every refusal is shown here and
    // gives false (the dialog stays open with its texts).
    bool Confirm(QWidget* parent = nullptr);

    // -1 when the name is taken, -2 when the users file could not be
    // written, else 0 with Name and the password's verifier written.
    int SaveUser(const QString& userName, const QString& userPassword) const;
    // True when the name matches a listed or an existing user's as the users
    // file compares section names: without letter case (so Latin letters
    // too) and without blanks around them.
    bool NameTaken(const QString& userName) const;
};
