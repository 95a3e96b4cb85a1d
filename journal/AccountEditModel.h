#pragma once
// The account editor's state without a window: the fields, the three flags
// its opener sets (new, editable, a basic account exists) and the rules for
// which controls are available.

#include "journal/AccountManageModel.h"

#include <optional>

// What the book type makes of the bank-only controls.
struct AccountTypeControls {
    bool bankFieldsEnabled = false;  // statement balance, account number, bank, company
    bool basicEnabled = false;
    bool basicChecked = false;
};

class AccountEditModel {
public:
    // A new bank account starting today with the company's name.
    static AccountEditModel ForNew(const QString& companyName, const QDate& today);
    // An existing account; nullopt when it is gone.
    static std::optional<AccountEditModel> ForAccount(int id);

    // OK is available while the account may be edited and has a name.
    bool OkEnabled(const QString& name) const { return m_bEditable && !name.isEmpty(); }
    AccountTypeControls TypeControls(int bookType) const;

    AccountFields m_fields;
    bool m_bNew = false;
    bool m_bEditable = false;
    bool m_bBasicExists = false;
};
