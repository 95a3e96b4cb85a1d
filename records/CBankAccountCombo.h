#pragma once
// The bank accounts of the account set (enabled accounts of AccountBookInfo
// with BookType 1) by their names, for choosing the account of an account
// query. Keeps the chosen account's ID (0 before a choice) and name, and
// tells its owner when the user picks one.

#include <QComboBox>

class CBankAccountCombo : public QComboBox {
    Q_OBJECT

public:
    explicit CBankAccountCombo(QWidget* parent = nullptr);

    // Lists the accounts again; no account is chosen afterwards.
    void Fill();
    // Chooses the account with that ID; false when it is not listed.
    bool SelectAccount(int accountId);
    int CurrentAccountId() const;
    QString CurrentAccountName() const;

Q_SIGNALS:
    // The user picked an account.
    void accountPicked();
};
