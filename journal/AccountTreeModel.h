#pragma once
// What the account picker's drop-down tree holds, read without a window: the
// groups the kind mask asks for, in their fixed order, each with the enabled
// accounts of its kind.

#include <QString>

#include <optional>
#include <vector>

// Book types of the journal.
inline constexpr int kCashBook = 0;
inline constexpr int kBankBook = 1;
inline constexpr int kStatementBook = 2;

// Images of the account pictures, in strip order.
enum AccountImage { kImageAccount = 0, kImageBankGroup = 1, kImageCashGroup = 2, kImageNotEnabled = 3, kImageEnabled = 4 };

struct AccountTreeChild {
    int accountId = 0;
    QString name;
};

struct AccountTreeGroup {
    QString text;  // "现金账户", "银行账户", "银行对账单"
    int bookType = kCashBook;
    int image = kImageAccount;
    std::vector<AccountTreeChild> children;
};

struct AccountTreeContents {
    std::vector<AccountTreeGroup> groups;
    // Any enabled account was read, also a bank one whose groups are not shown.
    bool hasAccounts = false;
    // A database error while reading; the groups hold what was read before it.
    std::optional<QString> error;
};

// Group texts by book type.
QString AccountGroupText(int bookType);
// The book type a group text stands for: 0 "现金账户", 1 "银行账户", 2 otherwise.
int BookTypeOfGroup(const QString& groupText);

// Reads the tree for a kind mask (4 cash, 2 bank, 1 statement). When the
// database cannot be opened the contents are empty and carry no error.
AccountTreeContents ReadAccountTree(int kindMask);
