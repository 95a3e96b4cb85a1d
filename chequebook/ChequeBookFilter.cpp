/*
 * Turns an account's stored condition rows into a parameterised SQL condition, and moves the same
 * rows to and from the values a dialog edits. Both readers go through ReadRows, which yields the
 * full set or nothing; BuildFilterCondition then joins one term per usable row, while
 * LoadConditions sorts the rows into text, Cash, State and date values. Saving uses UPDATE only,
 * so the account needs its rows from InsertDefaultConditions beforehand; an UPDATE without a
 * matching row changes nothing.
 */
#include "chequebook/ChequeBookFilter.h"

#include "core/AccountSetSchema.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/QueryClauses.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <optional>
#include <vector>

namespace ChequeBookFilter {

namespace {

const QString kCash = QStringLiteral("Cash");
const QString kState = QStringLiteral("State");
const QString kUseDate = QStringLiteral("UseDate");
const QString kVerifyDate = QStringLiteral("VerifyDate");
const QString kEquals = QStringLiteral("=");
const QString kAllStates = QStringLiteral("全部");
// Selects no row at all: a filter that could not be read must hide, not show.
const QString kNoRows = QStringLiteral("(1 = 0)");

struct StoredRow {
    QString innerName;
    bool on = false;
    QString value1, value2;
};

// SQL NULL becomes a null string, and isEmpty is true for that as well, so a row that was never
// filled in acts like a blank one in Term and LoadDate.
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The account's rows in their stored order; nothing, with the reason, when
// they cannot be read whole.
std::optional<std::vector<StoredRow>> ReadRows(int acctId, const QString& queryName, QString* error)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    std::vector<StoredRow> rows;
    bool ok = query.prepare(QStringLiteral("SELECT InnerName, IsUse, Value1, Value2 FROM ChequeBookQry_Cond "
                                           "WHERE AcctID = ? AND QueryName = ? ORDER BY ID"));
    if (ok) {
        query.addBindValue(acctId);
        query.addBindValue(queryName);
        ok = query.exec();
    }
    while (ok && query.next())
        rows.push_back({Text(query.value(0)), query.value(1).toInt() != 0, Text(query.value(2)), Text(query.value(3))});
    // next() also returns false when fetching fails, so the error is looked at after the loop.
    // Without this a broken read would pass for a shorter filter, and fewer conditions would show
    // more cheques.
    if (!ok || query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

void Append(CSql& clause, const CSql& term)
{
    // An empty term is how Term says "no restriction"; joined on, it would leave an AND with
    // nothing behind it.
    if (term.m_text.isEmpty())
        return;
    clause.m_text += QStringLiteral(" AND ") + term.m_text;
    // Placeholders are matched by position, so the parameters must be added in the same order as
    // the text.
    clause.m_params += term.m_params;
}

CSql Term(const StoredRow& row)
{
    // Both halves are needed. A RecvCo row that is on with "包含" and "ABC" gives a text term; the
    // same row with an empty second value restricts nothing.
    if (!row.on || row.value1.isEmpty() || row.value2.isEmpty())
        return CSql(QString());
    if (kTextConditions.contains(row.innerName))
        return BuildTextCondition(row.innerName, row.value1, row.value2);
    // The word for all states must give no term; otherwise it would be compared with the State
    // column like any other word.
    if (row.innerName == kState)
        return row.value2 == kAllStates ? CSql(QString()) : BuildTextCondition(kState, row.value1, row.value2);
    if (row.innerName == kCash)
        return BuildNumberCondition(kCash, row.value1, row.value2);
    if (row.innerName == kUseDate || row.innerName == kVerifyDate)
        return BuildDateCondition(row.innerName, row.value1, row.value2);
    // The password, and any name that is not a condition of the filter.
    return CSql(QString());
}

QDateTime ParseStored(const QString& text)
{
    const QString t = text.trimmed();
    // The whole text has to fit a format, so they are tried in turn. "2024-3-5 8:30" fails the
    // first two for want of seconds and fits the third; "2024-3-5" fits none of them and is read
    // below as a plain date at midnight.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy/M/d H:m:s", "yyyy/M/d"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

void LoadDate(const StoredRow& row, DateCondition& date)
{
    date.on = row.on && !row.value1.isEmpty();
    if (row.value1 == kEquals) {
        const int period = int(kPeriodWords.indexOf(row.value2));
        // indexOf gives the radio choice directly: "本月" is 2. An unknown word gives -1 and leaves
        // the choice as it was, which is 0 in newly made values.
        if (period >= 0)
            date.choice = period;
        return;
    }
    if (row.value1.isEmpty())
        return;
    date.choice = kSpanChoice;
    // Each bound is taken on its own, so an unreadable one keeps the picker's present date and
    // does not spoil the other.
    if (const QDateTime from = ParseStored(row.value1); from.isValid())
        date.from = from;
    if (const QDateTime to = ParseStored(row.value2); to.isValid())
        date.to = to;
}

// Qt binds a null QString as SQL NULL; a non-null string is put in its place so that the column
// receives text.
QVariant Bound(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

CSql Update(int acctId, const QString& name, bool on, const QVariant& value1, const QVariant& value2)
{
    return CSql(QStringLiteral("UPDATE ChequeBookQry_Cond SET IsUse = ?, Value1 = ?, Value2 = ? "
                               "WHERE AcctID = ? AND QueryName = ? AND InnerName = ?"),
                {on ? 1 : 0, value1, value2, acctId, kDefaultQuery, name});
}

// A span is whole days: the pickers show dates only.
CSql DateUpdate(int acctId, const QString& name, const DateCondition& date)
{
    // Choice 2 stores "=" and "本月". Choice 4, from 5 March 14:20 to 7 March 09:00, stores 5 March
    // 00:00:00 and 7 March 23:59:59, so the last day is covered to its end.
    if (date.choice >= 0 && date.choice < kSpanChoice)
        return Update(acctId, name, date.on, kEquals, kPeriodWords[date.choice]);
    return Update(acctId, name, date.on, QDateTime(date.from.date(), QTime(0, 0)).toString(kDatabaseTimeFormat),
                  QDateTime(date.to.date(), QTime(23, 59, 59)).toString(kDatabaseTimeFormat));
}

} // namespace

FilterValues::FilterValues(const QDateTime& now)
{
    // The default argument is an invalid date, which stands for the current time. The clock is
    // read once, so all four pickers start at the same moment.
    const QDateTime start = now.isValid() ? now : CurrentDateTime();
    useDate.from = useDate.to = verifyDate.from = verifyDate.to = start;
    for (const QString& name : kTextConditions)
        conditions.insert(name, {});
    conditions.insert(kCash, {});
    conditions.insert(kState, {false, kEquals, QString()});
}

int CreateFilterTable(const QString& table)
{
    if (!theDatabase.Open())
        return 0;
    // The program's own statement, for its own table name only.
    if (table != kChequeBookFilterTable)
        return 0;
    // ExecuteBatch reports success as 0, the reverse of the 1 returned here.
    return theDatabase.ExecuteBatch(ChequeBookFilterTableStatements()) == 0 ? 1 : 0;
}

int InsertDefaultConditions(int acctId)
{
    if (!theDatabase.Open())
        return 0;
    std::vector<CSql> statements;
    // Existing rows are not looked for; HasDefaultConditions is the function that answers whether
    // the account already has them.
    for (const QString& name : kConditionNames)
        statements.push_back(CSql(QStringLiteral("INSERT INTO ChequeBookQry_Cond (AcctID, QueryName, InnerName) "
                                                 "VALUES (?, ?, ?)"),
                                  {acctId, kDefaultQuery, name}));
    return theDatabase.ExecuteBatch(statements) == 0 ? 1 : 0;
}

bool HasDefaultConditions(int acctId, const QString& queryName)
{
    if (!theDatabase.Open())
        return false;
    // toInt gives 0 for text that is not a number, so such an answer counts as having no rows.
    return theDatabase
               .QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM ChequeBookQry_Cond WHERE AcctID = ? AND QueryName = ?"),
                                {acctId, queryName}))
               .toInt() > 0;
}

CSql BuildFilterCondition(int acctId, const QString& queryName)
{
    if (!theDatabase.Open())
        return CSql(QString());
    // The account term stands first, and so does its parameter. With no usable row the clause
    // still keeps to this account; with two it becomes this term AND the first AND the second.
    CSql clause(QStringLiteral("AcctID = ?"), {acctId});
    QString error;
    const std::optional<std::vector<StoredRow>> rows = ReadRows(acctId, queryName, &error);
    if (!rows) {
        ShowMessage(kReadFailed + error, QStringLiteral("错误"), MB_ICONERROR);
        // The account term stays in front, so its bound parameter still has a placeholder.
        clause.m_text += QStringLiteral(" AND ") + kNoRows;
        return clause;
    }
    for (const StoredRow& row : *rows)
        Append(clause, Term(row));
    return clause;
}

bool LoadConditions(int acctId, FilterValues& values, QString* error)
{
    if (!theDatabase.Open()) {
        // Open has said why.
        if (error)
            error->clear();
        return false;
    }
    const std::optional<std::vector<StoredRow>> rows = ReadRows(acctId, kDefaultQuery, error);
    if (!rows)
        return false;
    // A later row of the same name is laid over an earlier one. Names without a branch, the
    // password among them, are passed over.
    for (const StoredRow& row : *rows) {
        if (row.innerName == kUseDate) {
            LoadDate(row, values.useDate);
        } else if (row.innerName == kVerifyDate) {
            LoadDate(row, values.verifyDate);
        } else if (row.innerName == kState) {
            values.conditions[kState] = {row.on, kEquals, row.value2};
        } else if (row.innerName == kCash) {
            values.conditions[kCash] = {row.on, row.value1, row.value2};
        } else if (kTextConditions.contains(row.innerName)) {
            // The switch is loaded as off when either half is missing, in step with Term, which
            // makes no SQL from such a row.
            values.conditions[row.innerName] = {row.on && !row.value1.isEmpty() && !row.value2.isEmpty(), row.value1,
                                                row.value2};
        }
    }
    return true;
}

bool SaveConditions(int acctId, const FilterValues& values, QString* error)
{
    if (!theDatabase.Open()) {
        // Open has said why.
        if (error)
            error->clear();
        return false;
    }
    std::vector<CSql> statements;
    for (const QString& name : kConditionNames) {
        if (name == kUseDate || name == kVerifyDate)
            continue;
        if (name == kPasswordCondition) {
            // An older filter may hold a password typed in the clear.
            statements.push_back(Update(acctId, name, false, QVariant(), QVariant()));
            continue;
        }
        // A name missing from the hash yields a default Condition, so its row is saved as switched
        // off.
        const Condition c = values.conditions.value(name);
        statements.push_back(
            Update(acctId, name, c.on, name == kState ? QVariant(kEquals) : Bound(c.value1), Bound(c.value2)));
    }
    // A date without any choice keeps its row as it was.
    if (values.useDate.choice >= 0)
        statements.push_back(DateUpdate(acctId, kUseDate, values.useDate));
    if (values.verifyDate.choice >= 0)
        statements.push_back(DateUpdate(acctId, kVerifyDate, values.verifyDate));

    // The statements are complete before the transaction begins. A failing statement returns
    // without reaching Commit, and the save is all or nothing because of that.
    CAdoDatabase::Transaction transaction(theDatabase);
    for (const CSql& statement : statements) {
        if (theDatabase.Execute(statement) != 0) {
            if (error)
                *error = theDatabase.GetLastError();
            return false;
        }
    }
    if (!transaction.Commit()) {
        if (error)
            *error = QStringLiteral("事务提交失败");
        return false;
    }
    return true;
}

} // namespace ChequeBookFilter
