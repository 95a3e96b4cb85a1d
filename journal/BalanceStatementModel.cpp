/*
 * Computes the figures of a bank reconciliation from AccountBookInfo and BookOfAccount. Read fixes
 * the as-of date first, because the journal's balance and open rows are cut off by it, then
 * gathers both balances and both lists of open rows. Amounts are added in fen as integers and keep
 * their sign until ItemOf splits them into debit and credit. ReadPrintLines separately supplies
 * the texts around the printed statement.
 */
#include "journal/BalanceStatementModel.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int kBankJournal = 1;
constexpr int kBankStatement = 2;

// A blank driver text is replaced, so a failed query always yields a message that can be shown.
QString QueryError(const QSqlQuery& q)
{
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("SQL error") : text;
}

// Values are bound by position, so their order must match the question marks in the SQL. On
// failure the reason goes to error, which must not be null.
bool Run(QSqlQuery& q, const QString& sql, const QVariantList& values, QString* error)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = QueryError(q);
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = QueryError(q);
        return false;
    }
    return true;
}

// A fen sum of one statement; null (no rows) is 0.
std::optional<Fen> Sum(CAdoDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db.GetConnection());
    if (!Run(q, sql, values, error))
        return std::nullopt;
    // A sum over no rows is a null value, which toLongLong turns into 0; nullopt is thus kept for
    // a failed query.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The open rows of a book in date order; before (exclusive) limits the date
// when valid.
std::optional<std::vector<StatementItem>> OpenItems(CAdoDatabase& db, int accountId, int book, const QDate& before,
                                                    QString* error)
{
    QString sql = QStringLiteral("SELECT ID, [Date], Summary, Money, MoneyDirect FROM BookOfAccount "
                                 "WHERE AccountBookID=? AND BookType=? AND CheckOffFlag=0");
    QVariantList values{accountId, book};
    // An invalid date means no limit, and the placeholder and its value are added together so that
    // their counts agree.
    if (before.isValid()) {
        sql += QStringLiteral(" AND [Date]<?");
        values << JournalStore::DateText(before);
    }
    // The ID settles the order of rows with the same date, so repeated reads list them alike.
    sql += QStringLiteral(" ORDER BY [Date] ASC, ID ASC");
    QSqlQuery q(db.GetConnection());
    if (!Run(q, sql, values, error))
        return std::nullopt;
    std::vector<StatementItem> items;
    while (q.next()) {
        const QVariant direct = q.value(4);
        items.push_back(ItemOf(q.value(0).toInt(), JournalStore::ReadDate(q.value(1)), q.value(2).toString(),
                               ToFen(q.value(3).toDouble()),
                               direct.isNull() ? std::nullopt : std::optional<int>(direct.toInt())));
    }
    return items;
}

} // namespace

// For either known side, debit minus credit equals the signed money. With no side stored, -12345
// fen becomes credit 12345 and debit 0, while 12345 becomes debit 12345 and credit 0. A stored
// side wins over the sign, so a debit row of -500 keeps debit -500. Any other side value leaves
// both amounts empty.
StatementItem ItemOf(int id, const QDate& date, const QString& summary, Fen money, std::optional<int> moneyDirect)
{
    StatementItem item{id, date, summary, std::nullopt, std::nullopt};
    // A row stored without a side (posted straight from a print record)
    // takes the side of its sign, as the balances count it.
    const int side = moneyDirect ? *moneyDirect : (money < 0 ? kCreditSide : kDebitSide);
    if (side == kDebitSide) {
        item.debit = money;
        item.credit = 0;
    } else if (side == kCreditSide) {
        item.debit = 0;
        item.credit = -money;
    }
    return item;
}

Fen BalanceStatement::Debits(const std::vector<StatementItem>& items)
{
    Fen sum = 0;
    // Items without a side count as 0 here and in Credits.
    for (const StatementItem& item : items)
        sum += item.debit.value_or(0);
    return sum;
}

Fen BalanceStatement::Credits(const std::vector<StatementItem>& items)
{
    Fen sum = 0;
    for (const StatementItem& item : items)
        sum += item.credit.value_or(0);
    return sum;
}

namespace BalanceStatementModel {

// Each step returns early on failure, leaving statement unset and the reason in error. A missing
// account also leaves statement unset, but without a reason, so callers must look at both.
StatementRead Read(CAdoDatabase& db, int accountId, const QDate& today)
{
    StatementRead read;
    if (!db.IsOpen() && !db.Open()) {
        read.error = JournalStore::kConnectError;
        // Tells a failed connection apart from a failed query, as both fill error.
        read.notOpened = true;
        return read;
    }
    QSqlQuery account(db.GetConnection());
    if (!Run(account, QStringLiteral("SELECT PreBalance, BankPreBalance, CreateDate FROM AccountBookInfo WHERE ID=?"),
             {accountId}, &read.error))
        return read;
    if (!account.next())
        return read;  // no such account: nothing to show, nothing to say
    const Fen journalOpening = ToFen(account.value(0).toDouble());
    const Fen bankOpening = ToFen(account.value(1).toDouble());
    const QString start = JournalStore::DateText(JournalStore::ReadDate(account.value(2)));

    BalanceStatement s;
    QSqlQuery latest(db.GetConnection());
    if (!Run(latest,
             QStringLiteral("SELECT MAX([Date]) FROM BookOfAccount WHERE AccountBookID=? AND BookType=?"),
             {accountId, kBankStatement}, &read.error))
        return read;
    // MAX yields one row even when the book has no entries; its null then gives an invalid date,
    // and today steps in.
    s.asOf = latest.next() ? JournalStore::ReadDate(latest.value(0)) : QDate();
    if (!s.asOf.isValid())
        s.asOf = today;
    // Stored dates may carry a time of day: the as-of day is taken whole.
    const QString dayAfter = JournalStore::DateText(s.asOf.addDays(1));

    // No upper date limit is needed: the as-of day is the latest statement date, or there are no
    // statement rows and the sum is 0. Rows before the start date are left out, the opening
    // balance standing for them.
    const std::optional<Fen> bankSum =
        Sum(db,
            QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND [Date]>=?")
                .arg(kFenSumOfMoney),
            {accountId, kBankStatement, start}, &read.error);
    if (!bankSum)
        return read;
    s.bankBalance = bankOpening + *bankSum;

    // The limit is exclusive, hence the extra day: with an as-of day of 2024-03-31 the limit is
    // 2024-04-01, and an entry stamped 15:00 on the 31st still counts. The journal sum below uses
    // the same cut-off, so balance and open rows cover the same days.
    std::optional<std::vector<StatementItem>> journalItems =
        OpenItems(db, accountId, kBankJournal, s.asOf.addDays(1), &read.error);
    if (!journalItems)
        return read;
    s.journalItems = std::move(*journalItems);

    const std::optional<Fen> journalSum = Sum(
        db,
        QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND [Date]>=? AND [Date]<?")
            .arg(kFenSumOfMoney),
        {accountId, kBankJournal, start, dayAfter}, &read.error);
    if (!journalSum)
        return read;
    s.journalBalance = journalOpening + *journalSum;

    // The invalid QDate lifts the date limit; no statement row can be later than the as-of day
    // anyway.
    std::optional<std::vector<StatementItem>> bankItems =
        OpenItems(db, accountId, kBankStatement, QDate(), &read.error);
    if (!bankItems)
        return read;
    s.bankItems = std::move(*bankItems);
    // Assigned last, so a caller never sees a half-filled statement.
    read.statement = std::move(s);
    return read;
}

QString AccountText(const QString& name, const QString& bankAccount)
{
    return QStringLiteral("账户:%1      账号:%2").arg(name, bankAccount);
}

QString DateText(const QDate& asOf) { return asOf.toString(QStringLiteral("yyyy年MM月dd日")); }

std::optional<StatementPrintLines> ReadPrintLines(CAdoDatabase& db, int accountId, const QDate& asOf,
                                                  const QString& user, QString* error)
{
    if (!db.IsOpen() && !db.Open()) {
        *error = JournalStore::kConnectError;
        return std::nullopt;
    }
    QSqlQuery q(db.GetConnection());
    // The LEFT JOIN keeps an account whose MoneyType matches no currency; its currency line then
    // shows only the label.
    if (!Run(q,
             QStringLiteral("SELECT AccountBookInfo.BookName, AccountBookInfo.BankAccount, CurrencyType.Name "
                            "FROM AccountBookInfo LEFT JOIN CurrencyType ON AccountBookInfo.MoneyType=CurrencyType.ID "
                            "WHERE AccountBookInfo.ID=?"),
             {accountId}, error))
        return std::nullopt;
    // Unlike Read, a missing account is reported here, because there would be no heading to print.
    if (!q.next()) {
        *error = QStringLiteral("账户不存在");
        return std::nullopt;
    }
    StatementPrintLines lines;
    lines.title = kTitle;
    lines.date = DateText(asOf);
    lines.account = AccountText(q.value(0).toString(), q.value(1).toString());
    lines.currency = QStringLiteral("币种:") + q.value(2).toString();
    lines.maker = QStringLiteral("制表人:%1").arg(user);
    return lines;
}

} // namespace BalanceStatementModel
