#pragma once
// The accounts of the account set as the account management lists and
// changes them, without a window: the list rows, the enable check, enabling,
// disabling, deleting, the basic account, and reading and writing one account
// for the editor. Each change that touches several rows runs in one
// transaction: a failure leaves everything as it was and is returned.
// Texts are stored as typed; every value is bound.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One row of the account list, with the texts of its columns.
struct AccountListRow {
    int id = 0;
    QString name;         // BookName
    QString description;  // empty when null
    QString currency;     // CurrencyType.Name of MoneyType
    QString balance;      // PreBalance, "-1,234.50"
    QString startDate;    // CreateDate, "2024年03月01日"
    bool enabled = false; // "已启用" / "未启用"
    int bookType = 0;     // 0 cash, 1 bank
    bool isBasic = false;

    QString EnabledText() const { return enabled ? QStringLiteral("已启用") : QStringLiteral("未启用"); }
    // The name with "(基本户)" after it for the basic account.
    QString NameText() const { return isBasic ? name + QStringLiteral("(基本户)") : name; }
};

// A message to show: text, caption and the message flags.
struct AccountMessage {
    QString text;
    QString caption;
    unsigned flags = 0;
};

// The fields of one account as the editor shows them; amounts in fen.
struct AccountFields {
    QString name, description;
    int bookType = 1;        // 0 cash, 1 bank
    QDate startDate;         // CreateDate; CloseOffDate is its month's first day
    bool isBasic = false;
    Fen preBalance = 0;      // journal opening balance
    Fen preDebit = 0, preCredit = 0;
    Fen bankPreBalance = 0;  // statement opening balance
    QString bankAccount, bankName, companyName;
    int moneyType = 0;       // currency position (= CurrencyType.ID)
    bool enabled = false;    // read only: UsedFlag
};

class AccountManageModel {
public:
    // Reads every account by ID; nullopt when read, else the reason (the rows
    // read before it stay).
    std::optional<QString> Refresh();
    const std::vector<AccountListRow>& Rows() const { return m_rows; }
    const AccountListRow* Row(int id) const;

    // Whether an account may be enabled: nullopt when it may, else the message
    // that refuses it (the account already enabled, the opening balances
    // that do not reconcile, the start date not reached, no such account).
    std::optional<AccountMessage> EnableRefusal(int id) const;
    // The enabling itself, after the user confirmed.
    std::optional<QString> Enable(int id);
    // Clears UsedFlag and removes every journal, statement and opening-item row
    // of the account, all or nothing.
    std::optional<QString> Disable(int id);
    // Removes the account's journal rows, the account and its cheque-book rows,
    // all or nothing.
    std::optional<QString> Delete(int id);
    // Makes the account the basic one of its currency: the others of that
    // currency lose the flag, all or nothing.
    std::optional<QString> ChangeBasic(int id);

    static bool HasBasicAccount();
    // The first basic account's name; empty when there is none.
    static QString BasicAccountName();
    // Every bank account, enabled or not, by name: (ID, name).
    static std::vector<std::pair<int, QString>> BankAccountsByName();
    // The currency names in ID order.
    static QStringList Currencies();

    // The account's fields; nullopt when there is no such row.
    static std::optional<AccountFields> ReadAccount(int id);
    // A new, disabled account; its ID, or nullopt with the reason in error.
    static std::optional<int> CreateAccount(const AccountFields& fields, QString* error = nullptr);
    static std::optional<QString> UpdateAccount(int id, const AccountFields& fields);
    // The warning a new bank account gets when its two opening balances differ.
    static std::optional<AccountMessage> OpeningBalanceWarning(const AccountFields& fields);

private:
    std::vector<AccountListRow> m_rows;
};

// An amount with two decimals and thousands separators: "-1,234.50".
QString GroupedAmountText(Fen fen);
