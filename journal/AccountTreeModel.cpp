/*
 * Builds the account tree from the enabled rows of AccountBookInfo. ReadAccountTree opens the
 * database and fetches cash and bank accounts through ReadAccounts; the bank and statement groups
 * are filled from one shared read of the bank accounts. The group texts double as keys, since a
 * text can be turned back into its book type.
 */
#include "journal/AccountTreeModel.h"

#include "core/CAdoDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The bits combine freely: mask 5 (4+1) gives the cash group followed by the statement group.
constexpr int kCashBit = 4;
constexpr int kBankBit = 2;
constexpr int kStatementBit = 1;

// The enabled accounts of one type; false with the reason on a database error.
bool ReadAccounts(int bookType, std::vector<AccountTreeChild>& out, QString& error)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ID, BookName FROM AccountBookInfo WHERE BookType = ? AND UsedFlag = 1 ORDER BY ID"));
    query.addBindValue(bookType);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    while (query.next())
        out.push_back(AccountTreeChild{query.value(0).toInt(), query.value(1).toString()});
    return true;
}

} // namespace

QString AccountGroupText(int bookType)
{
    switch (bookType) {
    case kCashBook:
        return QStringLiteral("现金账户");
    case kBankBook:
        return QStringLiteral("银行账户");
    default:
        return QStringLiteral("银行对账单");
    }
}

// Compares with the very texts AccountGroupText returns, so a changed label keeps both directions
// in step. An empty or unknown text also ends up as the statement type.
int BookTypeOfGroup(const QString& groupText)
{
    if (groupText == AccountGroupText(kCashBook))
        return kCashBook;
    if (groupText == AccountGroupText(kBankBook))
        return kBankBook;
    return kStatementBook;
}

AccountTreeContents ReadAccountTree(int kindMask)
{
    AccountTreeContents tree;
    if (!theDatabase.Open())
        return tree;
    QString error;
    if (kindMask & kCashBit) {
        AccountTreeGroup cash{AccountGroupText(kCashBook), kCashBook, kImageCashGroup, {}};
        const bool ok = ReadAccounts(kCashBook, cash.children, error);
        tree.hasAccounts = tree.hasAccounts || !cash.children.empty();
        tree.groups.push_back(std::move(cash));
        // The group is already in the tree here, so a failure keeps the cash rows read so far and
        // skips the bank query.
        if (!ok) {
            tree.error = error;
            return tree;
        }
    }
    // The bank rows are read even when neither bank group is shown: they tell
    // whether any account exists.
    std::vector<AccountTreeChild> bank;
    const bool ok = ReadAccounts(kBankBook, bank, error);
    tree.hasAccounts = tree.hasAccounts || !bank.empty();
    // Both groups get their own copy of the same list; only bookType tells their children apart.
    if (kindMask & kBankBit)
        tree.groups.push_back(AccountTreeGroup{AccountGroupText(kBankBook), kBankBook, kImageBankGroup, bank});
    if (kindMask & kStatementBit)
        tree.groups.push_back(AccountTreeGroup{AccountGroupText(kStatementBook), kStatementBook, kImageBankGroup, bank});
    if (!ok)
        tree.error = error;
    return tree;
}
