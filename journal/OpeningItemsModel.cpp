/*
 * Lists and edits the bank or enterprise items dated before one account's start date. The
 * constructor reads the account's name and start date once; Caption and Refresh depend on them.
 * Refresh rebuilds the display rows, while Read fetches one item as plain values for editing. Add,
 * Modify and Delete write to the database through RunOne and leave the rows in memory alone, so
 * Refresh must run again before Rows shows a change.
 */
#include "journal/OpeningItemsModel.h"

#include "core/CAdoDatabase.h"
#include "core/NumberText.h"
#include "journal/AccountManageModel.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QDate StoredDate(const QVariant& value)
{
    // A null gives an invalid date, which Refresh tests for.
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // The first ten characters are the date, so "2008-03-01 00:00:00" reads as 2008-03-01. Text in
    // another form gives an invalid date.
    return QDate::fromString(value.toString().left(10), kDateFormat);
}

// Returns nullopt on success and the error text otherwise, the convention the three writing
// methods pass on to their callers.
std::optional<QString> RunOne(const CSql& sql)
{
    if (!theDatabase.Open())
        return QStringLiteral("连接数据库错误");
    if (theDatabase.Execute(sql) != 0)
        return theDatabase.GetLastError();
    return std::nullopt;
}

} // namespace

OpeningItemsModel::OpeningItemsModel(int accountId, int side) : m_accountId(accountId), m_side(side)
{
    // On failure m_found stays false and m_startDate invalid, so Caption gives its short form and
    // Refresh finds no items.
    if (!theDatabase.Open())
        return;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT BookName, CreateDate FROM AccountBookInfo WHERE ID = ?"));
    query.addBindValue(accountId);
    if (query.exec() && query.next()) {
        m_found = true;
        m_accountName = query.value(0).toString();
        m_startDate = StoredDate(query.value(1));
    }
}

QString OpeningItemsModel::Caption() const
{
    const QString base = QStringLiteral("期初未达账");
    if (!m_found)
        return base;
    const QString side = m_side == kBankSide ? QStringLiteral("(银行未达)") : QStringLiteral("(企业未达)");
    // One arg call with three texts replaces the markers in a single pass, so an account name that
    // itself contains "%3" is shown as it is.
    return QStringLiteral("%1--%2%3").arg(base, m_accountName, side);
}

QString OpeningItemsModel::AmountText(Fen fen) { return GetCurrencySymbol(0) + GroupedAmountText(fen); }

std::optional<QString> OpeningItemsModel::Refresh()
{
    // Cleared before the first return, so rows of an earlier call never remain after a failure.
    m_rows.clear();
    if (!theDatabase.Open())
        return std::nullopt;
    // Without a start date there is no bound for what counts as opening, so the list stays empty
    // and no error is reported.
    if (!m_startDate.isValid())
        return std::nullopt;
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ID, Date, ChequeType, ChequeID, Summary, Money, MoneyDirect FROM BookOfAccount "
                                 "WHERE AccountBookID = ? AND BookType = ? AND substr(Date, 1, 10) < ? ORDER BY Date, ID"));
    // The side number is also the BookType of its rows, so it is bound unchanged. The bound date
    // is excluded: an item dated on the start date itself is not an opening item.
    query.addBindValue(m_accountId);
    query.addBindValue(m_side);
    query.addBindValue(m_startDate.toString(kDateFormat));
    if (!query.exec())
        return query.lastError().text();
    const QLocale locale;
    while (query.next()) {
        OpeningItemRow row;
        row.id = query.value(0).toInt();
        row.date = locale.toString(StoredDate(query.value(1)), QLocale::ShortFormat);
        QString type;
        if (!m_types.GetName(query.value(2).toInt(), type))
            type = QString();  // a type no longer in the list shows nothing
        row.chequeType = type;
        row.chequeId = query.value(3).toString();
        row.summary = query.value(4).toString();
        // Credits are stored negative and shown positive: -100.00 yuan becomes -10000 fen, and the
        // sign is turned for the credit column. The other column keeps its empty text.
        const Fen money = ToFen(query.value(5).toDouble());
        if (query.value(6).toInt() == kCreditSide)
            row.credit = AmountText(-money);
        else
            row.debit = AmountText(money);
        m_rows.push_back(row);
    }
    return std::nullopt;
}

std::optional<OpeningItem> OpeningItemsModel::Read(int itemId)
{
    if (!theDatabase.Open())
        return std::nullopt;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT Date, ChequeType, ChequeID, Summary, Money, MoneyDirect FROM BookOfAccount WHERE ID = ?"));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    OpeningItem item;
    item.date = StoredDate(query.value(0));
    item.chequeType = query.value(1).toInt();
    item.chequeId = query.value(2).toString();
    item.summary = query.value(3).toString();
    // Undoes the signed storage as Refresh does, but keeps fen and the type ID so that the item
    // can be handed back to Modify.
    const Fen money = ToFen(query.value(4).toDouble());
    if (query.value(5).toInt() == kCreditSide)
        item.credit = -money;
    else
        item.debit = money;
    return item;
}

std::optional<QString> OpeningItemsModel::Add(const OpeningItem& item)
{
    // Folds the two amount columns into the one signed amount and direction that the table holds.
    // The date is not checked against the start date here; an item dated on or after it is stored
    // but not listed by Refresh.
    const SignedAmount amount = FromDebitCredit(item.debit, item.credit);
    return RunOne(CSql(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], ChequeType, ChequeID, Summary, "
                                      "[Money], MoneyDirect) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {m_accountId, m_side, item.date.toString(kDateFormat), item.chequeType, item.chequeId, item.summary,
                        ToYuan(amount.money), amount.moneyDirect}));
}

std::optional<QString> OpeningItemsModel::Modify(int itemId, const OpeningItem& item)
{
    const SignedAmount amount = FromDebitCredit(item.debit, item.credit);
    // AccountBookID and BookType are not written, so an item keeps its account and side when
    // edited.
    return RunOne(CSql(QStringLiteral("UPDATE BookOfAccount SET [Date] = ?, ChequeType = ?, ChequeID = ?, Summary = ?, [Money] = ?, "
                                      "MoneyDirect = ? WHERE ID = ?"),
                       {item.date.toString(kDateFormat), item.chequeType, item.chequeId, item.summary, ToYuan(amount.money),
                        amount.moneyDirect, itemId}));
}

std::optional<QString> OpeningItemsModel::Delete(int itemId)
{
    return RunOne(CSql("DELETE FROM BookOfAccount WHERE ID = ?", {itemId}));
}
