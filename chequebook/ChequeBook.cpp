/*
 * Moves cheque rows through their states with single SQL statements on the shared theDatabase.
 * Receive, WriteOff and CancelVoid first check the whole selection through RefuseRows, then update
 * row by row and go on after a failed row, so kNotSaved can follow a partly written selection.
 * FindCheque settles duplicates of number and template by the lowest ID, while the bill functions
 * act only on a single match. The helpers for number runs, limits, reminder dates and amount texts
 * touch no database.
 */
#include "chequebook/ChequeBook.h"
#include "core/SystemForms.h"

#include "core/CAdoDatabase.h"
#include "records/RecordTables.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace ChequeBook {

namespace {


// An invalid date becomes a null variant instead of a text. This is how a reminder choice of 0
// empties RemindDate, since ReminderDate answers it with an invalid date.
QVariant DateValue(const QDateTime& date)
{
    return date.isValid() ? QVariant(date.toString(kDatabaseTimeFormat)) : QVariant(QVariant::fromValue(nullptr));
}

QVariant TextValue(const QString& text)
{
    // An empty text is stored as empty, not as null.
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// The value of one column of a row, by ID.
QString ColumnOf(int id, const char* column)
{
    // A placeholder can stand only for a value, so the column name is put into the SQL text
    // itself. Pass a fixed column name here, as the callers do, never entered text.
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT %1 FROM ChequeBook WHERE ID = ?").arg(QLatin1String(column)), {id}));
}

// Stops at the first row in another state. A row that no longer exists has an empty state and so
// fails too. An empty list gives true, which is why RefuseRows tests for it beforehand.
bool EveryRowIn(const QList<int>& ids, const QString& state)
{
    for (int id : ids) {
        if (StateOf(id) != state)
            return false;
    }
    return true;
}

// The guard every state step starts with: rows chosen, the database open and
// each row in the state the step starts from. Nothing when the step may go on,
// else what it returns: the guard's message, or kNotSaved when the database
// did not open (Open said why).
std::optional<QString> RefuseRows(const QList<int>& ids, const QString& state, const QString& refusal)
{
    // Tested before the database is opened, so an empty selection gets its own message whatever
    // the state of the database.
    if (ids.isEmpty())
        return kSelectFirst;
    if (!theDatabase.Open())
        return kNotSaved;
    if (!EveryRowIn(ids, state))
        return refusal;
    return std::nullopt;
}

} // namespace

// Builds the numbers by counting up the last five characters at most. Prefix "A", start "12399998"
// and count 5 give head "A123" and counted part "99998", hence A12399998 and A12399999. The next
// value, 100000, is six wide and ends the run, so the list can be shorter than count.
QStringList NumberRun(const QString& prefix, const QString& start, int count)
{
    QStringList numbers;
    if (count <= 0 || start.isEmpty())
        return numbers;
    QString head = prefix;
    QString counted = start;
    if (start.size() > 5) {
        head += start.left(start.size() - 5);
        counted = start.right(5);
    }
    // The width of the counted part fixes the zero padding: "0099" is followed by "0100", not by
    // "100".
    const int width = counted.size();
    // The value is the leading digits; anything after them is ignored.
    qint64 value = 0;
    for (QChar c : counted) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // At most five digits are read, so the value stays below 100000 and cannot overflow.
        value = value * 10 + (c.unicode() - '0');
    }
    for (int i = 0; i < count; ++i) {
        // The padding fills up to the width but never cuts, so a longer text shows that the count
        // has outgrown its places.
        const QString formatted = QStringLiteral("%1").arg(value + i, width, 10, QLatin1Char('0'));
        if (formatted.size() > width)
            break;
        numbers << head + formatted;
    }
    return numbers;
}

double LimitAmount(const QString& word)
{
    static const struct {
        const char* word;
        double amount;
    } kLimits[] = {
        {"十", 10.0},       {"百", 100.0},       {"千", 1e3},        {"万", 1e4},  {"十万", 1e5},
        {"百万", 1e6},      {"千万", 1e7},       {"亿", 1e8},        {"十亿", 1e9},
    };
    for (const auto& l : kLimits) {
        if (word == QString::fromUtf8(l.word))
            return l.amount;
    }
    return -1;
}

bool WithinLimit(double amount, const QString& word)
{
    const double limit = LimitAmount(word);
    // The comparison is strict: for "千" 999.99 passes and 1000 is refused. The negative result of
    // LimitAmount has to be tested first, or no amount could pass without a limit.
    return limit < 0 || amount < limit;
}

QDateTime ReminderDate(const QDateTime& base, int choice)
{
    if (choice <= 0 || !base.isValid())
        return QDateTime();
    // Choices other than 5 carry the days in their tens: 30 means 3 days, so a base of day 1 at
    // 15:20 gives day 4 at 00:00. The time of the base is dropped in both cases.
    const int days = choice == 5 ? 0 : choice / 10;
    return QDateTime(base.date().addDays(days), choice == 5 ? QTime(12, 0) : QTime(0, 0));
}

QString AmountText(double amount)
{
    // The two fixed decimals guarantee a point, which stops the loop before it reaches zeros of
    // the whole part: 100 goes from "100.00" to "100." to "100", and 12.5 from "12.50" to "12.5".
    QString text = QString::asprintf("%.2f", amount);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

int AddCheque(int acctId, const QString& templ, const QString& number)
{
    if (!theDatabase.Open())
        return -1;
    // The new row's own ID: another writer's row may carry a larger one.
    if (theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeTempl, ChequeNo, State) VALUES (?, ?, ?, ?)",
                                 {acctId, TextValue(templ), TextValue(number), kUnused}),
                            true) != 0)
        return -1;
    bool ok = false;
    // SQLite keeps this value per connection, so it must be read before another insert runs on the
    // same one. A text that is no number, or 0, becomes -1.
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt(&ok);
    return ok && id > 0 ? id : -1;
}

QList<int> AddCheques(int acctId, const QString& templ, const QString& prefix, const QString& start, int count)
{
    QList<int> ids;
    for (const QString& number : NumberRun(prefix, start, count)) {
        const int id = AddCheque(acctId, templ, number);
        // A number that could not be stored is skipped and the run goes on, so the IDs need not
        // line up with the numbers of the run.
        if (id > 0)
            ids << id;
    }
    return ids;
}

QString StateOf(int id)
{
    if (!theDatabase.Open())
        return QString();
    return ColumnOf(id, "State");
}

QString Receive(const QList<int>& ids, const ReceiveAnswers& a)
{
    if (const std::optional<QString> refused = RefuseRows(ids, kUnused, kSelectUnused))
        return *refused;
    // Counted from the draw date and not from the clock, unlike RemindAgain. Without a valid draw
    // date there is no reminder either.
    const QVariant remind = DateValue(ReminderDate(a.date, a.remind));
    bool saved = true;
    for (int id : ids) {
        // The &= does not short-circuit: the rows after a failed one are still written, and a
        // single failure leaves saved false.
        saved &= theDatabase.Execute(CSql("UPDATE ChequeBook SET RecvCo = ?, Purpose = ?, UseDate = ?, State = ?, UseMan = ?, "
                                 "CashLimit = ?, Remark = ?, RemindDate = ? WHERE ID = ?",
                                 {TextValue(a.payee), TextValue(a.purpose), DateValue(a.date), kReceived,
                                  TextValue(a.receiver), TextValue(a.limit),
                                  QStringLiteral("审批人：") + a.approver, remind, id}),
                            true) == 0;
    }
    return saved ? QString() : kNotSaved;
}

// Does not open the database itself, so call it with the database open; WriteOff has that from
// RefuseRows. A row without a limit word never refuses.
int RowRefusingAmount(const QList<int>& ids, double amount)
{
    for (int id : ids) {
        if (!WithinLimit(amount, ColumnOf(id, "CashLimit")))
            return id;
    }
    return -1;
}

QString WriteOff(const QList<int>& ids, const WriteOffAnswers& a)
{
    if (const std::optional<QString> refused = RefuseRows(ids, kReceived, kSelectReceived))
        return *refused;
    // The limits of all rows are tested before the first update, so one refusing row leaves the
    // whole selection unchanged.
    const int refusing = RowRefusingAmount(ids, a.amount);
    if (refusing > 0)
        return kOverLimit;
    // Each row receives this full amount; it is not divided among them.
    const QString amount = AmountText(a.amount);
    bool saved = true;
    for (int id : ids) {
        // The name is appended, so the approver that Receive put into the remark stays readable:
        // "审批人：甲" becomes "审批人：甲核销人：乙".
        const QString remark = ColumnOf(id, "Remark") + QStringLiteral("核销人：") + a.name;
        saved &= theDatabase.Execute(CSql("UPDATE ChequeBook SET Cash = ?, VerifyDate = ?, State = ?, Remark = ? WHERE ID = ?",
                                 {amount, DateValue(a.date), kWrittenOff, remark, id}),
                            true) == 0;
    }
    return saved ? QString() : kNotSaved;
}

QList<int> Void(const QList<int>& ids, bool* saved)
{
    QList<int> printed;
    bool all = theDatabase.Open();
    if (all) {
        for (int id : ids) {
            // The state has to be read before the update overwrites it, or no row would be
            // recognised as printed. A row whose update fails is not reported as printed.
            const QString before = StateOf(id);
            if (theDatabase.Execute(CSql("UPDATE ChequeBook SET State = ? WHERE ID = ?", {kVoid, id}), true) != 0)
                all = false;
            else if (before == kPrinted)
                printed << id;
        }
    }
    // An empty result alone cannot tell a failure from a selection without printed cheques; this
    // flag does.
    if (saved)
        *saved = all;
    return printed;
}

// Only the state goes back. Payee, amount, dates and remark stay in the row, whereas Modify blanks
// them when it returns a cheque to unused.
QString CancelVoid(const QList<int>& ids)
{
    if (const std::optional<QString> refused = RefuseRows(ids, kVoid, kSelectVoid))
        return *refused;
    bool saved = true;
    for (int id : ids)
        saved &= theDatabase.Execute(CSql("UPDATE ChequeBook SET State = ? WHERE ID = ?", {kUnused, id}), true) == 0;
    return saved ? QString() : kNotSaved;
}

QString Modify(int id, const ChequeFields& f)
{
    if (!theDatabase.Open())
        return kNotSaved;
    // A row another window deleted is not there to be written.
    if (ColumnOf(id, "ID").isEmpty())
        return kNotSaved;
    // The state stored before the edit, not the one in f, decides below which dates may be written
    // and whether the row is being emptied.
    const QString before = StateOf(id);
    QStringList sets{QStringLiteral("ChequeTempl = ?"), QStringLiteral("ChequeNo = ?"), QStringLiteral("State = ?")};
    QVariantList params{TextValue(f.templ), TextValue(f.number), TextValue(f.state)};
    // Adds a column and its value together. The placeholders are positional, so both lists must
    // grow in step, with the ID added last for the WHERE clause.
    const auto add = [&](const char* column, const QVariant& value) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        params << value;
    };
    // Only the change into unused empties the row. A cheque that was unused already takes the
    // other branch and keeps what was entered for it.
    if (f.state == kUnused && before != kUnused) {
        const QVariant none = QVariant::fromValue(nullptr);
        // Texts are emptied to "" as TextValue would store them, while the amount and the dates
        // below become null.
        for (const char* column : {"RecvCo", "Purpose", "UseMan", "CashLimit", "PsWd", "Remark"})
            add(column, QString(QLatin1String("")));
        for (const char* column : {"Cash", "UseDate", "VerifyDate"})
            add(column, none);
    } else {
        add("RecvCo", TextValue(f.payee));
        add("Cash", f.amount);
        add("Purpose", TextValue(f.purpose));
        // In any other state the stored use date is left as it is, not cleared.
        if (before == kReceived || before == kWrittenOff)
            add("UseDate", DateValue(f.useDate));
        if (before == kWrittenOff)
            add("VerifyDate", DateValue(f.verifyDate));
        add("UseMan", TextValue(f.receiver));
        add("CashLimit", TextValue(f.limit));
        add("PsWd", TextValue(f.password));
        add("Remark", TextValue(f.remark));
    }
    params << id;
    return theDatabase.Execute(
               CSql(QStringLiteral("UPDATE ChequeBook SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), params),
               true) == 0
               ? QString()
               : kNotSaved;
}

int Delete(const QList<int>& ids)
{
    if (!theDatabase.Open())
        return -1;
    int result = 0;
    for (int id : ids) {
        // A failure does not stop the loop, so -1 can mean that some of the rows are gone. An
        // empty list gives 0.
        if (theDatabase.Execute(CSql("DELETE FROM ChequeBook WHERE ID = ?", {id}), true) != 0)
            result = -1;
    }
    return result;
}

int DeleteAccountCheques(int acctId)
{
    if (!theDatabase.Open())
        return -1;
    return theDatabase.Execute(CSql("DELETE FROM ChequeBook WHERE AcctID = ?", {acctId}), true);
}

int RemindAgain(int id, int choice, const QDateTime& now)
{
    if (!theDatabase.Open())
        return -1;
    // Choice 0 passes through ReminderDate as an invalid date and through DateValue as null, which
    // DueReminders then leaves out.
    return theDatabase.Execute(
        CSql("UPDATE ChequeBook SET RemindDate = ? WHERE ID = ?", {DateValue(ReminderDate(now, choice)), id}), true);
}

QList<int> DueReminders(const QDateTime& now)
{
    QList<int> ids;
    if (!theDatabase.Open())
        return ids;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT ID FROM ChequeBook WHERE State = ? AND RemindDate IS NOT NULL "
                                 "AND RemindDate <> '' AND RemindDate <= ? ORDER BY ID"));
    query.addBindValue(kReceived);
    // The comparison is made on the stored text, so now must be written in the same format that
    // DateValue uses. A failing query returns an empty list, just as when nothing is due.
    query.addBindValue(now.toString(kDatabaseTimeFormat));
    if (query.exec()) {
        while (query.next())
            ids << query.value(0).toInt();
    }
    return ids;
}

int FindCheque(const QString& number, const QString& templ)
{
    if (!theDatabase.Open())
        return -1;
    bool ok = false;
    const int id = theDatabase
                       .QueryValue(CSql("SELECT ID FROM ChequeBook WHERE ChequeNo = ? AND ChequeTempl = ? ORDER BY ID "
                                        "LIMIT 1",
                                        {number, templ}))
                       .toInt(&ok);
    return ok && id > 0 ? id : -1;
}

int MarkPrinted(const QString& number, const QString& templ, const PrintedValues& v, int printed)
{
    const int id = FindCheque(number, templ);
    if (id <= 0)
        return -1;
    // Collects only the columns the bill supplies, so the others keep what the register holds. The
    // order of the two lists must match, as in Modify.
    QStringList sets;
    QVariantList params;
    const auto add = [&](const char* column, const QVariant& value) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        params << value;
    };
    // The test is for null, not for empty: an empty text that is not null overwrites the column.
    if (!v.purpose.isNull())
        add("Purpose", v.purpose);
    if (!v.payee.isNull())
        add("RecvCo", v.payee);
    if (!v.receiver.isNull())
        add("UseMan", v.receiver);
    if (!v.remark.isNull())
        add("Remark", v.remark);
    // Here an empty text counts as missing too, because converting it would store 0 over the
    // amount in the register.
    if (!v.amount.isEmpty())
        add("Cash", v.amount.toDouble());
    if (v.date.isValid())
        add("UseDate", DateValue(v.date));
    // A pre-issued cheque keeps its state, so it can still be unused although its use date is now
    // filled.
    if (printed == 1)
        add("State", kPrinted);
    // With nothing to set, the UPDATE would have an empty SET list and be invalid SQL. The row was
    // found, so its ID is returned as success.
    if (sets.isEmpty())
        return id;
    params << id;
    if (theDatabase.Execute(
            CSql(QStringLiteral("UPDATE ChequeBook SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), params),
            true) != 0)
        return -1;
    return id;
}

QString NextUnused(const QString& templ, bool noUseDate)
{
    if (!theDatabase.Open())
        return QString();
    // The condition on the use date passes over cheques that MarkPrinted pre-issued with a date
    // but left unused. Nothing is reserved: the same number comes back until its row changes.
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT ChequeNo FROM ChequeBook WHERE ChequeTempl = ? AND State = ?%1 ORDER BY ID LIMIT 1")
                 .arg(noUseDate ? QStringLiteral(" AND (UseDate IS NULL OR UseDate = '')") : QString()),
             {templ, kUnused}));
}

QString PasswordOf(const QString& number, const QString& templ, int acctId)
{
    if (!theDatabase.Open() || number.isEmpty())
        return QString();
    // The account tells apart equal numbers of one template in different accounts. Without it the
    // row with the lowest ID answers.
    if (acctId > 0)
        return theDatabase.QueryValue(CSql("SELECT PsWd FROM ChequeBook WHERE ChequeNo = ? AND ChequeTempl = ? AND "
                                           "AcctID = ? ORDER BY ID LIMIT 1",
                                           {number, templ, acctId}));
    return theDatabase.QueryValue(
        CSql("SELECT PsWd FROM ChequeBook WHERE ChequeNo = ? AND ChequeTempl = ? ORDER BY ID LIMIT 1", {number, templ}));
}

int AccountOf(const QString& number, const QString& templ)
{
    const int id = FindCheque(number, templ);
    // The 0 for a cheque that is not found is also what PasswordOf takes as an unknown account.
    return id > 0 ? ColumnOf(id, "AcctID").toInt() : 0;
}

namespace {

// The one row of a bill's template and number; NoRow or SeveralRows otherwise.
BillLink OnlyRowOfBill(const QString& templ, const QString& number, int& id)
{
    QSqlQuery query(theDatabase.GetConnection());
    // Two rows are enough to tell a single match from several. The ID is also set when there are
    // several, so callers may use it only after Done.
    query.prepare(QStringLiteral("SELECT ID FROM ChequeBook WHERE ChequeTempl = ? AND ChequeNo = ? LIMIT 2"));
    query.addBindValue(templ);
    query.addBindValue(number);
    if (!query.exec())
        return BillLink::Failed;
    if (!query.next())
        return BillLink::NoRow;
    id = query.value(0).toInt();
    return query.next() ? BillLink::SeveralRows : BillLink::Done;
}

} // namespace

// The state is not looked at, so a bill whose cheque is void already gives Done again.
BillLink VoidForBill(const QString& templ, const QString& number)
{
    if (!theDatabase.Open())
        return BillLink::Failed;
    int id = -1;
    const BillLink found = OnlyRowOfBill(templ, number, id);
    if (found != BillLink::Done)
        return found;
    return theDatabase.Execute(CSql("UPDATE ChequeBook SET State = ? WHERE ID = ?", {kVoid, id})) == 0
               ? BillLink::Done
               : BillLink::Failed;
}

BillLink CancelVoidForBill(const QString& templ, const QString& number)
{
    if (!theDatabase.Open())
        return BillLink::Failed;
    int id = -1;
    const BillLink found = OnlyRowOfBill(templ, number, id);
    if (found != BillLink::Done)
        return found;
    // Without this test, cancelling could turn a drawn, printed or written-off cheque back into an
    // unused one.
    if (StateOf(id) != kVoid)
        return BillLink::NotVoid;
    return theDatabase.Execute(CSql("UPDATE ChequeBook SET State = ? WHERE ID = ?", {kUnused, id})) == 0
               ? BillLink::Done
               : BillLink::Failed;
}

QString IncrementNumber(const QString& last)
{
    if (last.isEmpty())
        return QString();
    QString text = last;
    int i = text.size() - 1;
    int run = 0;
    bool carry = true;
    // Works from the right and stops at the first digit that does not roll over: "A0199" turns
    // both nines into 0 and the 1 into 2, giving "A0200". A character that is no digit ends the
    // run with the carry still set.
    while (i >= 0 && carry) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = (c.unicode() - '0' + 1) % 10;
        text[i] = QLatin1Char(char('0' + digit));
        carry = digit == 0;
        ++run;
        --i;
    }
    // For "A99" the carry remains after a run of 2, so the result is "A" + "1" + "00", or "A100";
    // "AB" has a run of 0 and becomes "AB1". NumberRun would stop here instead of widening.
    if (!carry)
        return text;
    // The run of nines overflowed, or there was no digit: widen with a 1.
    return last.left(last.size() - run) + QLatin1Char('1') + QString(run, QLatin1Char('0'));
}

int MarkPrintRecordVoid(int id)
{
    if (!theDatabase.Open())
        return -1;
    // The template leads to the record table, and the table to the field map that translates the
    // visible field names into real column names.
    const QString table = GetRecordTableName(ColumnOf(id, "ChequeTempl"));
    if (table.isEmpty())
        return -1;
    const QString map = GetFieldMapTableName(table);
    const QString voidColumn = GetFieldInnerName(map, QStringLiteral("已作废"));
    const QString numberColumn = GetFieldInnerName(map, QStringLiteral("支票号码"));
    const QString payeeColumn = GetFieldInnerName(map, QStringLiteral("收款人全称"));
    const QString purposeColumn = GetFieldInnerName(map, QStringLiteral("用途"));
    // All four columns are needed: one is written and three identify the record. Leaving one out
    // would match other records as well.
    if (voidColumn.isEmpty() || numberColumn.isEmpty() || payeeColumn.isEmpty() || purposeColumn.isEmpty())
        return -1;
    // The match uses the cheque row's present number, payee and purpose, so call this while they
    // still equal what was printed. Void changes only the state and may run first; Modify or
    // Delete may not. Table and column names cannot be bound and are quoted instead.
    return theDatabase.Execute(
        CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %5 = ?")
                 .arg(CAdoDatabase::QuoteName(table), CAdoDatabase::QuoteName(voidColumn),
                      CAdoDatabase::QuoteName(numberColumn), CAdoDatabase::QuoteName(payeeColumn),
                      CAdoDatabase::QuoteName(purposeColumn)),
             {QStringLiteral("是"), ColumnOf(id, "ChequeNo"), ColumnOf(id, "RecvCo"), ColumnOf(id, "Purpose")}),
        true);
}

} // namespace ChequeBook
