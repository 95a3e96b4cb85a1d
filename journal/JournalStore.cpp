/*
 * Reads and writes the journal tables, converting between yuan columns and fen, and between stored
 * date text and QDate. Methods that reach the database open it on demand, apart from RunBound,
 * which works on a query the caller has prepared a connection for. Readers return nullopt on
 * failure and put the reason into an optional error string; writers work the other way round and
 * return an error text, or nullopt on success. Single-row changes go through Run, which reports a
 * row that does not exist, and PostAll groups such changes in one transaction.
 */
#include "journal/JournalStore.h"

#include "core/CAdoDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Zero-padded with the year first, so the text order of stored dates equals their calendar order.
// The range queries depend on this.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kNoSuchEntry = QStringLiteral("没有这条账目");


QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// The entry columns in the order ReadRow() takes them.
const QString JournalStore::kEntryColumns = QStringLiteral(
    "ID, [Date], VoucherID, ChequeType, ChequeID, Summary, OppCo, Dept, Payee, Item, CFItem, Money, MoneyDirect, "
    "Audited");

// Columns are taken by position, so a column inserted into the middle of kEntryColumns shifts each
// index after it.
CBoaEntry JournalStore::ReadRow(const QSqlQuery& q)
{
    CBoaEntry e(JournalStore::ReadDate(q.value(1)));
    e.m_nID = q.value(0).toInt();
    e.m_dateRead = e.m_date;
    e.m_strVoucherID = Text(q.value(2));
    e.m_nChequeType = q.value(3).toInt();
    e.m_strChequeID = Text(q.value(4));
    e.m_strSummary = Text(q.value(5));
    e.m_strOppCo = Text(q.value(6));
    e.m_strDept = Text(q.value(7));
    e.m_strPayee = Text(q.value(8));
    e.m_strItem = Text(q.value(9));
    e.m_strCFItem = Text(q.value(10));
    const QVariant direct = q.value(12);
    // A NULL side is passed on as nullopt; a plain toInt() would turn it into 0, which means a
    // debit.
    e.SetMoney(ToFen(q.value(11).toDouble()), direct.isNull() ? std::nullopt : std::optional<int>(direct.toInt()));
    e.m_bAudited = q.value(13).toInt() != 0;
    return e;
}

namespace {

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The result is never empty, so a failure without a driver text still shows as an error to callers
// that test the string.
QString QueryError(const QSqlQuery& q)
{
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("SQL error") : text;
}

// A side of the amount: rows without a stored side follow the sign of Money.
const QString kDebitRows = QStringLiteral("(MoneyDirect=0 OR (MoneyDirect IS NULL AND Money>=0))");
// A stored side counts whatever the sign: MoneyDirect 0 with Money -30 lowers the debit sum by 30.
// A zero amount without a side falls to the debits.
const QString kCreditRows = QStringLiteral("(MoneyDirect=1 OR (MoneyDirect IS NULL AND Money<0))");

} // namespace

const QString JournalStore::kConnectError = QStringLiteral("连接数据库错误");

JournalStore::JournalStore(CAdoDatabase& db) : m_db(db) {}

QString JournalStore::DateText(const QDate& date) { return date.toString(kDateFormat); }

// Accepts date-typed values as well as text. NULL and unreadable text give an invalid QDate, not
// an error.
QDate JournalStore::ReadDate(const QVariant& value)
{
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const QString text = value.toString();
    // The stored form, read without the general date parser.
    const auto digits = [&text](int from, int count) {
        // -1 marks a character that is no digit. The length is checked before this is called, so
        // at() stays within the text.
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const int d = text.at(i).digitValue();
            if (d < 0)
                return -1;
            n = n * 10 + d;
        }
        return n;
    };
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        // Characters after the tenth are ignored, so "2024-03-05" and "2024-03-05 10:20:00" both
        // give 2024, 3 and 5. An impossible day such as 2024-02-30 gives an invalid date.
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(text.left(kDateFormat.size()), kDateFormat);
}

std::optional<JournalAccount> JournalStore::ReadAccount(int accountId, QString* error)
{
    SetError(error, QString());
    if (!m_db.IsOpen() && !m_db.Open()) {
        SetError(error, kConnectError);
        return std::nullopt;
    }
    QSqlQuery q(m_db.GetConnection());
    q.prepare(QStringLiteral("SELECT ID, BookType, PreBalance, BankPreBalance, PreDebit, PreCredit, CreateDate, "
                             "CloseOffDate, IsBasic FROM AccountBookInfo WHERE ID=?"));
    q.addBindValue(accountId);
    if (!q.exec()) {
        SetError(error, QueryError(q));
        return std::nullopt;
    }
    // An unknown account is no failure: the result is nullopt but the error text stays empty,
    // which lets the caller tell the two apart.
    if (!q.next())
        return std::nullopt;
    JournalAccount a;
    a.id = q.value(0).toInt();
    a.bookType = q.value(1).toInt();
    a.preBalance = ToFen(q.value(2).toDouble());
    a.bankPreBalance = ToFen(q.value(3).toDouble());
    a.preDebit = ToFen(q.value(4).toDouble());
    a.preCredit = ToFen(q.value(5).toDouble());
    a.createDate = ReadDate(q.value(6));
    a.closeOffDate = ReadDate(q.value(7));
    a.isBasic = q.value(8).toInt() != 0;
    return a;
}

// Gives the figures carried into a month: the balance movement since the account's creation and
// the debit and credit turnover of the year, all ending before monthStart. If one of the three
// queries fails, no partial result is returned.
std::optional<JournalSums> JournalStore::ReadSums(int accountId, int book, const QDate& createDate,
                                                  const QDate& monthStart, const QDate& yearStart, QString* error)
{
    SetError(error, QString());
    if (!m_db.IsOpen() && !m_db.Open()) {
        SetError(error, kConnectError);
        return std::nullopt;
    }
    // Stored dates compare as text: 'yyyy-MM-dd' (with or without a time)
    // against the bound 'yyyy-MM-dd', always as a half-open range.
    const QString created = DateText(createDate);
    const QString start = DateText(monthStart);
    // The year's turnover starts no earlier than the account: for a year start of 2024-01-01 and a
    // creation on 2024-03-10 it counts from 2024-03-10.
    const QString yearFrom = DateText(std::max(yearStart, createDate));
    // Runs one sum over the account's book. Account and book are bound first because their
    // placeholders stand before those in where; params must follow the order of the placeholders
    // in where.
    auto sum = [&](const QString& where, const QVariantList& params) -> std::optional<Fen> {
        QSqlQuery q(m_db.GetConnection());
        q.prepare(QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND %2")
                      .arg(kFenSumOfMoney, where));
        q.addBindValue(accountId);
        q.addBindValue(book);
        for (const QVariant& p : params)
            q.addBindValue(p);
        if (!q.exec() || !q.next()) {
            SetError(error, QueryError(q));
            return std::nullopt;
        }
        // SUM over no rows yields NULL, which counts as 0 and not as a failure.
        return q.value(0).isNull() ? Fen(0) : Fen(q.value(0).toLongLong());
    };
    JournalSums s;
    const auto before = sum(QStringLiteral("[Date]<? AND [Date]>=?"), {start, created});
    if (!before)
        return std::nullopt;
    s.moneyBefore = *before;
    const QString yearRange = QStringLiteral("[Date]>=? AND [Date]<?");
    const auto debit = sum(kDebitRows + QStringLiteral(" AND ") + yearRange, {yearFrom, start});
    if (!debit)
        return std::nullopt;
    const auto credit = sum(kCreditRows + QStringLiteral(" AND ") + yearRange, {yearFrom, start});
    if (!credit)
        return std::nullopt;
    s.debitYear = *debit;
    // Credit rows normally hold negative money, so a sum of -5000 is turned into a turnover of
    // 5000.
    s.creditYear = -*credit;
    return s;
}

// A period without entries gives an empty list; nullopt is kept for a failed query.
std::optional<QList<CBoaEntry>> JournalStore::ReadEntries(int accountId, int book, const QDate& first,
                                                         const QDate& last, QString* error)
{
    if (!m_db.IsOpen() && !m_db.Open()) {
        SetError(error, kConnectError);
        return std::nullopt;
    }
    QSqlQuery q(m_db.GetConnection());
    if (!SelectEntries(q, accountId, book, first, last, error))
        return std::nullopt;
    QList<CBoaEntry> entries;
    while (q.next())
        entries.append(ReadRow(q));
    return entries;
}

// Leaves q before its first row, so that a caller can step through a long period with next() and
// convert each row with ReadRow instead of holding a whole list.
bool JournalStore::SelectEntries(QSqlQuery& q, int accountId, int book, const QDate& first, const QDate& last,
                                 QString* error)
{
    SetError(error, QString());
    if (!m_db.IsOpen() && !m_db.Open()) {
        SetError(error, kConnectError);
        return false;
    }
    // Has to be set before the query is executed; the rows can then be read once, from front to
    // back.
    q.setForwardOnly(true);
    // Sorting by the first ten characters leaves out a stored time, so entries of one day follow
    // their voucher number and then their ID.
    q.prepare(QStringLiteral("SELECT %1 FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND [Date]>=? AND "
                             "[Date]<? ORDER BY substr([Date],1,10), VoucherID, ID")
                  .arg(kEntryColumns));
    q.addBindValue(accountId);
    q.addBindValue(book);
    q.addBindValue(DateText(first));
    // The last day is included: for 2024-03-31 the bound is '2024-04-01', so a stored '2024-03-31
    // 15:00' still falls inside.
    q.addBindValue(DateText(last.addDays(1)));
    if (!q.exec()) {
        SetError(error, QueryError(q));
        return false;
    }
    return true;
}

std::optional<CBoaEntry> JournalStore::ReadEntry(int id, QString* error)
{
    SetError(error, QString());
    if (!m_db.IsOpen() && !m_db.Open()) {
        SetError(error, kConnectError);
        return std::nullopt;
    }
    QSqlQuery q(m_db.GetConnection());
    q.prepare(QStringLiteral("SELECT %1 FROM BookOfAccount WHERE ID=?").arg(kEntryColumns));
    q.addBindValue(id);
    if (!q.exec()) {
        SetError(error, QueryError(q));
        return std::nullopt;
    }
    // Unlike in ReadAccount, a missing row is reported as an error here.
    if (!q.next()) {
        SetError(error, kNoSuchEntry);
        return std::nullopt;
    }
    return ReadRow(q);
}

// nullopt covers both a failed query and a missing row; a NULL flag reads as 0.
std::optional<int> JournalStore::CheckOffFlag(int id)
{
    if (!m_db.IsOpen() && !m_db.Open())
        return std::nullopt;
    QSqlQuery q(m_db.GetConnection());
    q.prepare(QStringLiteral("SELECT CheckOffFlag FROM BookOfAccount WHERE ID=?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

std::optional<QString> JournalStore::Run(const QString& sql, const QVariantList& params, bool mustChangeRow)
{
    if (!m_db.IsOpen() && !m_db.Open())
        return kConnectError;
    QSqlQuery q(m_db.GetConnection());
    if (!q.prepare(sql))
        return QueryError(q);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return QueryError(q);
    // A statement that matches no row still succeeds in SQL. The row count turns it into an error,
    // so a change to an entry deleted meanwhile does not pass for done.
    if (mustChangeRow && q.numRowsAffected() < 1)
        return kNoSuchEntry;
    return std::nullopt;
}

// The entry is changed only after the insert has succeeded: it takes the new ID, and its read date
// and audit state then match the stored row.
std::optional<QString> JournalStore::Insert(int accountId, int book, const QString& user, CBoaEntry& entry)
{
    if (!m_db.IsOpen() && !m_db.Open())
        return kConnectError;
    QSqlQuery q(m_db.GetConnection());
    q.prepare(QStringLiteral(
        "INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Operator, ChequeType, ChequeID, Money, MoneyDirect, "
        "Summary, OppCo, Dept, Item, CFItem, Payee, VoucherID, Audited) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"));
    // The values must keep the order of the column list. Audited has no placeholder: the statement
    // writes 0, so a new entry starts unposted.
    for (const QVariant& v : QVariantList{accountId, book, DateText(entry.m_date), user, entry.m_nChequeType,
                                          entry.m_strChequeID, ToYuan(entry.Money()), entry.MoneyDirect(),
                                          entry.m_strSummary, entry.m_strOppCo, entry.m_strDept, entry.m_strItem,
                                          entry.m_strCFItem, entry.m_strPayee, entry.m_strVoucherID})
        q.addBindValue(v);
    if (!q.exec())
        return QueryError(q);
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        return QueryError(q);
    entry.m_nID = id.toInt();
    entry.m_dateRead = entry.m_date;
    entry.m_bAudited = false;
    return std::nullopt;
}

// Account, book and Audited are not in the SET list, so an edit neither moves an entry to another
// book nor changes its posted state.
std::optional<QString> JournalStore::Update(const CBoaEntry& e, const QString& user)
{
    return Run(QStringLiteral("UPDATE BookOfAccount SET [Date]=?, Operator=?, ChequeType=?, ChequeID=?, Money=?, "
                              "MoneyDirect=?, Summary=?, OppCo=?, Dept=?, Item=?, CFItem=?, Payee=?, VoucherID=? "
                              "WHERE ID=?"),
               {DateText(e.m_date), user, e.m_nChequeType, e.m_strChequeID, ToYuan(e.Money()), e.MoneyDirect(),
                e.m_strSummary, e.m_strOppCo, e.m_strDept, e.m_strItem, e.m_strCFItem, e.m_strPayee, e.m_strVoucherID,
                e.m_nID},
               true);
}

// Posting is the Audited flag alone; Operator is overwritten with the user who posts.
std::optional<QString> JournalStore::Post(int id, const QString& user)
{
    return Run(QStringLiteral("UPDATE BookOfAccount SET Audited=TRUE, Operator=? WHERE ID=?"), {user, id}, true);
}

std::optional<QString> JournalStore::Unpost(int id, const QString& user)
{
    return Run(QStringLiteral("UPDATE BookOfAccount SET Audited=FALSE, Operator=? WHERE ID=?"), {user, id}, true);
}

// Posts all the entries or none. An empty list commits an empty transaction and succeeds.
std::optional<QString> JournalStore::PostAll(const QList<int>& ids, const QString& user)
{
    if (!m_db.IsOpen() && !m_db.Open())
        return kConnectError;
    CAdoDatabase::Transaction transaction(m_db);
    if (!transaction.IsActive())
        return m_db.GetLastError().isEmpty() ? kConnectError : m_db.GetLastError();
    for (int id : ids) {
        // A missing row ends the run as well: for the IDs 4, 9 and 12 with 9 deleted, the posting
        // of 4 is undone and 12 is not tried.
        if (auto error = Post(id, user))
            return error;  // the transaction rolls back
    }
    if (!transaction.Commit())
        return m_db.GetLastError().isEmpty() ? kConnectError : m_db.GetLastError();
    return std::nullopt;
}

std::optional<QString> JournalStore::Delete(int id)
{
    return Run(QStringLiteral("DELETE FROM BookOfAccount WHERE ID=?"), {id}, true);
}

// Changes the date and the operator; the amount, texts and Audited stay as stored.
std::optional<QString> JournalStore::Move(int id, const QDate& date, const QString& user)
{
    return Run(QStringLiteral("UPDATE BookOfAccount SET [Date]=?, Operator=? WHERE ID=?"), {DateText(date), user, id},
               true);
}

// Runs on the caller's query, so its rows can be read after true. The connection must already be
// open, and error is left untouched on success, so an earlier text in it would remain.
bool JournalStore::RunBound(QSqlQuery& q, const QString& sql, const QVariantList& params, std::optional<QString>& error)
{
    if (!q.prepare(sql)) {
        error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}
