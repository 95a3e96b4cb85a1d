#pragma once
// A control that chooses one cash account, bank account or bank statement.
// records/ and chequebook/ hold it through this interface, because the one
// control that does it (the journal's account picker) lives above them; the
// journal registers its maker at start-up. Until then MakeAccountChooser gives
// nullptr and those windows offer no account.

#include <QComboBox>
#include <QString>

#include <functional>

class CAccountChooser : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    // The kinds of account offered, a sum of these.
    static constexpr int kCashAccounts = 4;
    static constexpr int kBankAccounts = 2;
    static constexpr int kBankStatements = 1;

    // Lists the enabled accounts of the kinds in kindMask.
    virtual void Init(int kindMask) = 0;
    // Chooses an account without telling the owner; false (and no choice)
    // when it is not offered.
    virtual bool SelectAccount(int bookType, int accountId) = 0;
    // Whether the face shows the group after the name.
    virtual void SetShowGroup(bool show) = 0;
    // Lists the accounts again; nothing is chosen afterwards.
    virtual void Refill() = 0;

    // The choice; the ID is 0 and the name empty while nothing is chosen.
    virtual int ChosenAccountId() const = 0;
    virtual int ChosenBookType() const = 0;
    virtual QString ChosenAccountName() const = 0;

Q_SIGNALS:
    // The user chose an account with the mouse or the keyboard.
    void accountChosen();
};

using AccountChooserMaker = std::function<CAccountChooser*(QWidget* parent)>;
// An empty maker removes the registered one.
void SetAccountChooserMaker(AccountChooserMaker maker);
// A new chooser owned by parent; nullptr while no maker is registered.
CAccountChooser* MakeAccountChooser(QWidget* parent);
