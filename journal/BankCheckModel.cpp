/*
 * Keeps the bank journal and the bank statement of one account as two lists in memory, and carries
 * matches and undos both to the BookOfAccount table and to those lists. Load fills the lists
 * through ReadSide, Select records the current rows, and AutoMatch, ManualMatch and Undo then work
 * on the lists without reading them again. The database is written first and the rows in memory
 * follow; AutoMatch marks its rows before the closing commit and takes the marks back if that
 * fails. SetAccount and Load have to come before matching, since selections are row numbers into
 * the loaded lists.
 */
#include "journal/BankCheckModel.h"

#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Messages.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

const QString BankCheckModel::kNoStatement = QStringLiteral("该账户没有对账单信息");
const QString BankCheckModel::kConnectError = QStringLiteral("数据库连接错误");

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kError = QStringLiteral("错误");
const QString kNothingSelected = QStringLiteral("请先选择需要撤消的账目");

// Slot of a side in m_selected and m_selectedChecked. CanManualMatch, ManualMatch and Undo use the
// literals 0 and 1 for journal and statement, so this order must not change.
int Index(BankCheckSide side) { return side == BankCheckSide::Journal ? 0 : 1; }
BankCheckSide Other(BankCheckSide side)
{
    return side == BankCheckSide::Journal ? BankCheckSide::Statement : BankCheckSide::Journal;
}

// Writes a pair as one unit: both rows get the flag and each other's ID, or
// neither does. Only a row still open, of this account and of its book, is
// written, so a row matched meanwhile elsewhere fails the pair.
class PairWriter {
public:
    // The UPDATE is prepared once and run twice for each pair, so a long automatic run reuses one
    // statement.
    PairWriter(CAdoDatabase& db, int accountId) : m_db(db), m_accountId(accountId), m_update(db.GetConnection())
    {
        m_update.prepare(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=1, CheckOffID=? WHERE ID=? AND "
                                        "CheckOffFlag=0 AND AccountBookID=? AND BookType=?"));
    }

    // With journal row 10 and statement row 20, row 10 gets CheckOffID 20 and row 20 gets
    // CheckOffID 10. Within AutoMatch this transaction is nested in the one of the run, so a pair
    // becomes lasting only when the run commits.
    bool Write(int journalId, int statementId)
    {
        CAdoDatabase::Transaction pair(m_db);
        if (!pair.IsActive())
            return false;
        if (!Mark(statementId, journalId, kBankBook) || !Mark(journalId, statementId, kStatementBook))
            return false;  // the pair's savepoint is rolled back
        return pair.Commit();
    }

private:
    // True only when exactly one row changed. An UPDATE that runs but finds the row already
    // flagged affects 0 rows and fails the pair just as an SQL error does.
    bool Mark(int counterpart, int id, int book)
    {
        // Bound by position, so the order has to follow the question marks: CheckOffID, ID,
        // AccountBookID, BookType.
        m_update.addBindValue(counterpart);
        m_update.addBindValue(id);
        m_update.addBindValue(m_accountId);
        m_update.addBindValue(book);
        const bool done = m_update.exec() && m_update.numRowsAffected() == 1;
        // Releases the executed statement for the next row. The affected count has to be read
        // before this, because an inactive query no longer reports it.
        m_update.finish();
        return done;
    }

    CAdoDatabase& m_db;
    int m_accountId;
    QSqlQuery m_update;
};

// Open statement rows of one amount or one settlement number, in grid order;
// rows matched meanwhile are passed over.
struct Bucket {
    // Indices into m_statement, ascending because AutoMatch fills them in one pass over the list.
    std::vector<int> rows;
    // Everything before head is matched. A row refused at a question is still open, so head stops
    // there and the next journal row is offered it again.
    std::size_t head = 0;
};

} // namespace

BankCheckModel::BankCheckModel(CAdoDatabase& db) : m_db(db) {}

QDate BankCheckModel::DefaultStartDate(const QDate& today)
{
    constexpr int kMonthsBack = 2;
    // January and February would reach into the year before, so they stop at January 1. From March
    // on the subtraction leaves a valid month: 2025-03-20 gives 2025-01-01, 2025-04-20 gives
    // 2025-02-01.
    if (today.month() <= kMonthsBack)
        return QDate(today.year(), 1, 1);
    return QDate(today.year(), today.month() - kMonthsBack, 1);
}

void BankCheckModel::SetAccount(int accountId)
{
    m_accountId = accountId;
    m_accountLoaded = true;
}

const std::vector<BankCheckRow>& BankCheckModel::Rows(BankCheckSide side) const
{
    return side == BankCheckSide::Journal ? m_journal : m_statement;
}

std::vector<BankCheckRow>& BankCheckModel::MutableRows(BankCheckSide side)
{
    return side == BankCheckSide::Journal ? m_journal : m_statement;
}

// Row 3 is rows[2]. The pointer leads into the list itself, so it must not be kept across a Load,
// which replaces the list.
const BankCheckRow* BankCheckModel::Row(BankCheckSide side, int row) const
{
    const std::vector<BankCheckRow>& rows = Rows(side);
    if (row < 1 || row > int(rows.size()))
        return nullptr;
    return &rows[std::size_t(row - 1)];
}

// Gives back the database's error text, or nullopt when the query ran, even if it found no rows.
std::optional<QString> BankCheckModel::ReadSide(BankCheckSide side, const QDate& cutOff,
                                                std::vector<BankCheckRow>& rows)
{
    const bool journal = side == BankCheckSide::Journal;
    QString sql = QStringLiteral("SELECT ID, [Date], ChequeID, Summary, Money, MoneyDirect, CheckOffFlag, CheckOffID "
                                 "FROM BookOfAccount WHERE AccountBookID=? AND BookType=? AND ");
    QVariantList params{m_accountId, journal ? kBankBook : kStatementBook};
    // Each branch that adds a question mark to the SQL must append its value to params in the same
    // place, or the later binding shifts.
    if (m_showChecked) {
        sql += QStringLiteral("CheckOffFlag>0 AND [Date]>=?");
        params << JournalStore::DateText(m_startDate);
    } else if (journal) {
        // Up to the latest statement day, whatever time of day a date carries.
        sql += QStringLiteral("CheckOffFlag=0 AND [Date]<?");
        // With a latest statement date of 2025-03-31 the limit is "before 2025-04-01", so a
        // journal row of the 31st at 15:30 is still included.
        params << JournalStore::DateText(cutOff.addDays(1));
    } else {
        // No date limit is needed here: cutOff is itself the latest date among the statement rows.
        sql += QStringLiteral("CheckOffFlag=0");
    }
    // ID settles the order within one date. AutoMatch takes candidates in this order, so without
    // it the choice between equal rows could differ from load to load.
    sql += QStringLiteral(" ORDER BY [Date] ASC, ID ASC");
    QSqlQuery q(m_db.GetConnection());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    rows.clear();
    while (q.next()) {
        BankCheckRow r;
        r.id = q.value(0).toInt();
        r.date = JournalStore::ReadDate(q.value(1));
        r.chequeId = q.value(2).isNull() ? QString() : q.value(2).toString();
        r.summary = q.value(3).isNull() ? QString() : q.value(3).toString();
        const Fen money = ToFen(q.value(4).toDouble());
        const QVariant direct = q.value(5);
        // A journal row follows its side; a statement row, and a journal row
        // stored without a side, the sign of the amount.
        int rowSide = money >= 0 ? kDebitSide : kCreditSide;
        if (journal && !direct.isNull())
            rowSide = direct.toInt();
        // The credit is stored with its sign turned, so Amount() gives Money back: -500 fen
        // becomes credit 500, and 0 - 500 is -500. A journal row with any other side keeps both
        // fields at 0.
        if (rowSide == kDebitSide)
            r.debit = money;
        else if (rowSide == kCreditSide)
            r.credit = -money;
        else
            r.amountsShown = false;
        r.checkOff = q.value(6).toInt();
        r.checkOffId = q.value(7).toInt();
        rows.push_back(std::move(r));
    }
    return std::nullopt;
}

std::optional<BankCheckMessage> BankCheckModel::Load()
{
    // The row numbers belong to lists about to be replaced. They are cleared first, so a load that
    // fails also leaves nothing selected.
    m_selected[0] = m_selected[1] = 0;
    m_selectedChecked[0] = m_selectedChecked[1] = false;
    // The database layer shows its own message when it cannot open.
    if (!m_db.Open())
        return std::nullopt;
    // MAX over no rows is null. An empty result is taken as an account without a statement, and
    // Load returns before touching either list.
    const QString latest = m_db.QueryValue(
        CSql(QStringLiteral("SELECT MAX([Date]) FROM BookOfAccount WHERE AccountBookID=? AND BookType=?"),
             {m_accountId, kStatementBook}));
    if (latest.isEmpty())
        return BankCheckMessage{kNoStatement, QString(), MB_OK};
    const QDate cutOff = JournalStore::ReadDate(latest);
    for (BankCheckSide side : {BankCheckSide::Journal, BankCheckSide::Statement}) {
        // Read into a separate vector and moved in only after success, so a failed query does not
        // leave a half-filled list.
        std::vector<BankCheckRow> rows;
        if (std::optional<QString> error = ReadSide(side, cutOff, rows))
            return BankCheckMessage{*error, QString(), MB_ICONERROR};
        MutableRows(side) = std::move(rows);
    }
    return std::nullopt;
}

int BankCheckModel::Select(BankCheckSide side, int row)
{
    const BankCheckRow* current = Row(side, row);
    const int s = Index(side);
    m_lastSide = side;
    m_selected[s] = current ? row : 0;
    m_selectedChecked[s] = current && current->checkOff > 0;
    // Only flag 1 has a counterpart to look up. For an open row the other grid's selection stays
    // as it is, which lets the user pick one open row in each grid for ManualMatch.
    if (!current || current->checkOff != 1)
        return 0;
    const BankCheckSide other = Other(side);
    const std::vector<BankCheckRow>& rows = Rows(other);
    // The counterpart may not be loaded, for example when its date lies before the start date of
    // the reconciled view. Then 0 comes back and the other selection is left alone.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == current->checkOffId) {
            m_selected[Index(other)] = int(i) + 1;
            m_selectedChecked[Index(other)] = rows[i].checkOff > 0;
            return int(i) + 1;
        }
    }
    return 0;
}

int BankCheckModel::SelectedRow(BankCheckSide side) const { return m_selected[Index(side)]; }

bool BankCheckModel::SelectedRowChecked(BankCheckSide side) const { return m_selectedChecked[Index(side)]; }

bool BankCheckModel::CanManualMatch() const
{
    return m_accountLoaded && !m_showChecked && m_selected[0] > 0 && m_selected[1] > 0 && !m_selectedChecked[0] &&
           !m_selectedChecked[1];
}

bool BankCheckModel::CanAutoMatch() const { return m_accountLoaded && !m_showChecked; }

// Follows the grid clicked last. Flags 1 and 2 both count, since Select sets m_selectedChecked for
// a flag above 0.
bool BankCheckModel::CanUndo() const { return m_accountLoaded && m_selectedChecked[Index(m_lastSide)]; }

// One arg call with all the values fills the places in a single pass, so a summary containing "%2"
// stays plain text. Chained calls would replace it.
QString BankCheckModel::PairText(const BankCheckRow& j, const BankCheckRow& s)
{
    return QStringLiteral("日记账\t摘要:%1\t结算号:%2\t借方:%3\t贷方:%4\n\r对账单\t\t结算号:%5\t借方:%6\t贷方:%7")
        .arg(j.summary, j.chequeId, FenText(j.debit), FenText(j.credit), s.chequeId, FenText(s.debit),
             FenText(s.credit));
}

BankCheckModel::AutoOutcome BankCheckModel::AutoMatch(BankCheckMode mode, bool confirmEach, const Ask& ask)
{
    AutoOutcome outcome;
    if (!m_db.Open()) {
        outcome.message = BankCheckMessage{kConnectError, QString(), MB_OK};
        return outcome;
    }
    const bool byAmount = mode == BankCheckMode::ByAmount;
    // The open statement rows by amount or by settlement number, each list in
    // grid order, so that a journal row looks only at its candidates.
    QHash<Fen, Bucket> byFen;
    QHash<QString, Bucket> byNumber;
    for (std::size_t j = 0; j < m_statement.size(); ++j) {
        const BankCheckRow& s = m_statement[j];
        if (s.checkOff > 0)
            continue;
        // Rows without a settlement number are left out of byNumber, so two empty numbers never
        // count as equal.
        if (byAmount)
            byFen[s.Amount()].rows.push_back(int(j));
        else if (!s.chequeId.isEmpty())
            byNumber[s.chequeId].rows.push_back(int(j));
    }

    // The run's pairs are committed together when it ends (one write to
    // disk); each pair is still all or nothing within it.
    CAdoDatabase::Transaction run(m_db);
    PairWriter writer(m_db, m_accountId);
    std::vector<std::pair<int, int>> made;  // indices of the pairs of this run
    // Once the run's transaction exists, the exits go through here, so pairs made before a stop
    // are still committed. If the commit fails, the marks in both lists are reset and the count
    // returns to 0; that is why matched is set before the call and not after it.
    auto finish = [&](std::optional<BankCheckMessage> message) {
        if (!run.Commit()) {
            for (const auto& [i, j] : made) {
                m_journal[std::size_t(i)].checkOff = m_statement[std::size_t(j)].checkOff = 0;
                m_journal[std::size_t(i)].checkOffId = m_statement[std::size_t(j)].checkOffId = 0;
            }
            outcome.matched = 0;
            message = BankCheckMessage{QStringLiteral("自动对账操作失败"), kError, MB_ICONERROR};
        }
        outcome.message = std::move(message);
        return outcome;
    };
    if (!run.IsActive())
        return finish(BankCheckMessage{QStringLiteral("自动对账操作失败"), kError, MB_ICONERROR});

    for (std::size_t i = 0; i < m_journal.size(); ++i) {
        BankCheckRow& jr = m_journal[i];
        if (jr.checkOff > 0)
            continue;
        const Fen amount = jr.Amount();
        if (!byAmount && jr.chequeId.isEmpty())
            continue;
        Bucket* bucket = nullptr;
        if (byAmount) {
            auto it = byFen.find(amount);
            bucket = it == byFen.end() ? nullptr : &it.value();
        } else {
            auto it = byNumber.find(jr.chequeId);
            bucket = it == byNumber.end() ? nullptr : &it.value();
        }
        if (!bucket)
            continue;
        // Matched rows do not reopen during the run, so head only moves forward. With candidates
        // 0, 2 and 5, where 0 was refused and 2 is matched, head stays at 0 and the loop below
        // skips 2.
        while (bucket->head < bucket->rows.size() && m_statement[std::size_t(bucket->rows[bucket->head])].checkOff > 0)
            ++bucket->head;
        for (std::size_t k = bucket->head; k < bucket->rows.size(); ++k) {
            const std::size_t j = std::size_t(bucket->rows[k]);
            BankCheckRow& sr = m_statement[j];
            if (sr.checkOff > 0)
                continue;
            if (byAmount) {
                // Asked only when both numbers are present and differ; a number missing on either
                // side raises no question here.
                if (!jr.chequeId.isEmpty() && !sr.chequeId.isEmpty() && jr.chequeId != sr.chequeId &&
                    !ask(BankCheckMessage{QStringLiteral("日记账与对账单的发生金额一致但结算号不同，请确认是否匹配\n\n") +
                                              PairText(jr, sr),
                                          kPrompt, MB_YESNO | MB_ICONWARNING}))
                    continue;
            } else if (sr.Amount() != amount) {
                // Matches made before stay; no summary follows.
                outcome.matched = int(made.size());
                // The first candidate with an unequal amount ends the run, even if a later row
                // with the same number would fit.
                return finish(BankCheckMessage{
                    QStringLiteral("日记账与对账单的结算号一致但发生金额不等，请检查错误!\n\n") + PairText(jr, sr), kError,
                    MB_ICONERROR});
            }
            // A refusal moves on to the next candidate for the same journal row. By amount, a pair
            // with differing numbers can therefore bring two questions.
            if (confirmEach &&
                !ask(BankCheckMessage{PairText(jr, sr) + QStringLiteral("\n\r请确认"), kPrompt, MB_YESNO | MB_ICONQUESTION}))
                continue;
            if (!writer.Write(jr.id, sr.id)) {
                outcome.matched = int(made.size());
                return finish(BankCheckMessage{QStringLiteral("自动对账操作失败"), kError, MB_ICONERROR});
            }
            // Marked at once so that later journal rows pass this statement row over. The run is
            // not yet committed, hence the entry in made.
            jr.checkOff = sr.checkOff = 1;
            jr.checkOffId = sr.id;
            sr.checkOffId = jr.id;
            made.emplace_back(int(i), int(j));
            break;
        }
    }
    outcome.matched = int(made.size());
    return finish(BankCheckMessage{made.empty() ? QStringLiteral("没有找到匹配的账目。")
                                                : QStringLiteral("自动对账完成，共找到匹配账目%1条。").arg(made.size()),
                                   kPrompt, MB_ICONINFORMATION});
}

std::optional<BankCheckMessage> BankCheckModel::ManualMatch(const Ask& ask)
{
    if (!CanManualMatch())
        return std::nullopt;
    BankCheckRow& jr = m_journal[std::size_t(m_selected[0] - 1)];
    BankCheckRow& sr = m_statement[std::size_t(m_selected[1] - 1)];
    // CanManualMatch relies on flags taken when the rows were selected. AutoMatch can have matched
    // a row since, so the rows themselves are checked too.
    if (jr.checkOff > 0 || sr.checkOff > 0)
        return std::nullopt;
    // Debits and credits each with each, not the net amounts.
    if (jr.debit != sr.debit || jr.credit != sr.credit)
        return BankCheckMessage{QStringLiteral("发生金额不相等，对账取消。"), kPrompt, MB_ICONWARNING};
    if (!jr.chequeId.isEmpty() && !sr.chequeId.isEmpty() && jr.chequeId != sr.chequeId &&
        !ask(BankCheckMessage{QStringLiteral("结算号不一致，请确认。"), kPrompt, MB_YESNO | MB_ICONWARNING}))
        return std::nullopt;
    if (!m_db.Open())
        return BankCheckMessage{kConnectError, kError, MB_ICONERROR};
    PairWriter writer(m_db, m_accountId);
    if (!writer.Write(jr.id, sr.id))
        return BankCheckMessage{QStringLiteral("手工对账操作失败"), kError, MB_ICONERROR};
    jr.checkOff = sr.checkOff = 1;
    jr.checkOffId = sr.id;
    sr.checkOffId = jr.id;
    // Makes CanManualMatch false and CanUndo true without a new Select.
    m_selectedChecked[0] = m_selectedChecked[1] = true;
    return std::nullopt;
}

std::optional<BankCheckMessage> BankCheckModel::Undo()
{
    if (!m_accountLoaded)
        return std::nullopt;
    if (!m_db.Open())
        return BankCheckMessage{kConnectError, kError, MB_ICONERROR};
    const BankCheckRow* j = Row(BankCheckSide::Journal, m_selected[0]);
    const BankCheckRow* s = Row(BankCheckSide::Statement, m_selected[1]);
    // Both rows must name each other; a one-sided reference is not treated as a pair.
    const bool pair = j && s && j->checkOffId == s->id && s->checkOffId == j->id;
    if (!j || !s)
        return BankCheckMessage{kNothingSelected, QString(), MB_OK};
    if (pair) {
        CAdoDatabase::Transaction undo(m_db);
        bool done = undo.IsActive();
        for (const BankCheckRow* r : {j, s}) {
            if (!done)
                break;
            // The CheckOffID condition makes the undo fail if the row was released or paired
            // differently since it was loaded. One failed row leaves the transaction uncommitted,
            // so neither half is released alone.
            QSqlQuery q(m_db.GetConnection());
            q.prepare(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=0, CheckOffID=0 WHERE ID=? AND "
                                     "CheckOffID=? AND CheckOffFlag>0"));
            q.addBindValue(r->id);
            q.addBindValue(r->checkOffId);
            done = q.exec() && q.numRowsAffected() == 1;
        }
        if (!done || !undo.Commit())
            return BankCheckMessage{QStringLiteral("撤消对账操作失败"), kError, MB_ICONERROR};
        // Fetched again by index because j and s are const. The lists change only after the commit
        // succeeded.
        for (BankCheckRow* r : {&m_journal[std::size_t(m_selected[0] - 1)], &m_statement[std::size_t(m_selected[1] - 1)]})
            r->checkOff = r->checkOffId = 0;
        m_selectedChecked[0] = m_selectedChecked[1] = false;
        return std::nullopt;
    }
    // A row reconciled on its own, in the grid clicked last.
    const BankCheckSide side = m_lastSide;
    const int s2 = Index(side);
    BankCheckRow& row = MutableRows(side)[std::size_t(m_selected[s2] - 1)];
    // A row with flag 1 is left alone here, since releasing it by itself would leave its
    // counterpart still pointing to it.
    if (row.checkOff != 2)
        return std::nullopt;
    if (m_db.Execute(CSql(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=0 WHERE ID=?"), {row.id})) == 0) {
        row.checkOff = 0;
        m_selectedChecked[s2] = false;
    }
    return std::nullopt;
}
