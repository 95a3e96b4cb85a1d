// The bank reconciliation without a window, on a real account-set database:
// the rules of the automatic matching (settlement number first, amount in
// whole fen, direction, ties, the questions answered both ways, the error
// stop), manual matching and its refusals, undo of a pair and of a row
// reconciled on its own, the two views with the statement cut-off, following
// the counterpart, the default start date, and that a pair is written whole
// or not at all.
#include "journal/BankCheckModel.h"

#include "JournalFixture.h"
#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Messages.h"

#include <QMap>

#include <deque>

namespace {

// One row as stored: its label is its summary.
struct Line {
    // Also the key under which Add keeps the row's ID, so labels must differ within one data set,
    // across both books.
    const char* label;
    int day;  // of March 2025
    // An empty text is stored as NULL, which stands for a row without a settlement number.
    const char* number;
    double money;
    // For journal rows 0 is debit, 1 is credit, and no value leaves it to the sign of Money.
    // Statement rows go by the sign alone, so the default 0 may stay even on a negative statement
    // amount.
    std::optional<int> direct = 0;
};

// Tests add labelled rows, load a model and act on it, then compare two things: what Stored reads
// from the table and what the model holds in memory. Both must agree, because the model marks its
// rows itself rather than reading them again after a match or an undo.
class BankCheckModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JournalDb::Account a;
        a.bookType = kBankBook;
        account = db.AddAccount(a);
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // invalid account.
        ASSERT_GT(account, 0);
    }

    // Inserts the row, then sets the settlement number and the link in a second statement, and
    // returns the new ID. Two rows of a pair need each other's ID, so a caller adds the first,
    // passes its ID to the second and afterwards updates the first by hand.
    int Add(int book, const Line& line, int checkOff = 0, int checkOffId = 0)
    {
        const int id = db.AddRow(account, book,
                                 JournalDb::Row{QDate(2025, 3, line.day), line.money, line.direct, QString(),
                                                QString::fromUtf8(line.label), 0, false, checkOff});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The typed null QVariant binds NULL for a row without a number.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE BookOfAccount SET ChequeID=?, CheckOffID=? WHERE ID=?"),
                                           {*line.number ? QVariant(QString::fromUtf8(line.number))
                                                         : QVariant(QMetaType(QMetaType::QString)),
                                            checkOffId, id})),
                  0);
        // A repeated label replaces the earlier ID, which Stored can then no longer reach.
        ids[QString::fromUtf8(line.label)] = id;
        return id;
    }

    // CheckOffFlag and CheckOffID of a labelled row as stored.
    std::pair<int, int> Stored(const QString& label) const
    {
        // Reads the table directly instead of asking the model, so that a change made only in
        // memory is noticed.
        QSqlQuery q(theDatabase.GetConnection());
        q.prepare(QStringLiteral("SELECT CheckOffFlag, CheckOffID FROM BookOfAccount WHERE ID=?"));
        q.addBindValue(ids.value(label));
        EXPECT_TRUE(q.exec() && q.next());
        return {q.value(0).toInt(), q.value(1).toInt()};
    }

    // Grid row of a labelled row in one side; 0 when not listed.
    static int RowOf(const BankCheckModel& model, BankCheckSide side, const QString& label)
    {
        const auto& rows = model.Rows(side);
        // Grid rows count from 1 below the header, so index 0 becomes row 1 and the result 0 stays
        // free for a row that is not listed.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].summary == label)
                return int(i) + 1;
        return 0;
    }
    // Keeps the order of the model, so comparing with a list checks the sorting as well as the
    // content.
    static QStringList Labels(const BankCheckModel& model, BankCheckSide side)
    {
        QStringList labels;
        for (const BankCheckRow& r : model.Rows(side))
            labels << r.summary;
        return labels;
    }

    JournalDb db{QDate(2025, 3, 25)};
    int account = 0;
    QMap<QString, int> ids;
};

// Runs each case on an emptied table with a new model, and checks the questions, the match count,
// the closing message and the stored links. Rows that a case does not name in its pairs must stay
// open with flag 0 and link 0.
TEST_F(BankCheckModelTest, AutomaticMatchingFollowsItsRules)
{
    using M = BankCheckMode;
    // The ties case shows how to read an entry: s-late is added first but dated the 3rd, s-first
    // and s-second both the 2nd. The date outranks the ID, so j1 takes s-first, j2 takes s-second
    // and s-late stays open.
    const struct Case {
        const char* name;
        M mode;
        bool confirmEach;
        std::vector<Line> journal;
        std::vector<Line> statement;
        std::vector<bool> answers;  // to the questions, in order
        // Journal label first, statement label second. The size is also the expected match count,
        // which holds for a stopped run too: j1 with s5 counts 1 although the run ends in an
        // error.
        std::vector<std::pair<const char*, const char*>> pairs;
        // Counted apart from the answers, so a question that fails to come is noticed as well as
        // one too many.
        int questions;
        // Compared as a prefix: a case may give only the first words of the error text, or the
        // whole of it with both rows' amounts.
        const char* closing;  // start of the closing message
    } cases[] = {
        {"by number: the equal number wins over an earlier equal amount", M::ByNumber, false,
         {{"j", 1, "101", 100}}, {{"s-other", 1, "102", 100}, {"s-same", 2, "101", 100}}, {}, {{"j", "s-same"}}, 0,
         "自动对账完成，共找到匹配账目1条。"},
        {"by number: a journal row without a number is never matched", M::ByNumber, false,
         {{"j", 1, "", 50}}, {{"s", 1, "", 50}}, {}, {}, 0, "没有找到匹配的账目。"},
        {"by number: 100.005 reads as 100.01 (half a fen rounds away from zero) and pairs with it", M::ByNumber, false,
         {{"j", 1, "7", 100.01}}, {{"s", 1, "7", 100.005}}, {}, {{"j", "s"}}, 0, "自动对账完成，共找到匹配账目1条。"},
        {"by number: 100.00 and 100.005 differ by a fen and stop the run", M::ByNumber, false,
         {{"j", 1, "7", 100.00}}, {{"s", 1, "7", 100.005}}, {}, {}, 0, "日记账与对账单的结算号一致但发生金额不等"},
        {"by number: 100.00 and 100.01 stop the run, earlier pairs stay", M::ByNumber, false,
         {{"j1", 1, "5", 20}, {"j2", 2, "7", 100.00}, {"j3", 3, "8", 30}},
         {{"s5", 3, "5", 20}, {"s7", 3, "7", 100.01}, {"s8", 3, "8", 30}}, {}, {{"j1", "s5"}}, 0,
         "日记账与对账单的结算号一致但发生金额不等，请检查错误!\n\n日记账\t摘要:j2\t结算号:7\t借方:100.00\t贷方:0.00\n\r"
         "对账单\t\t结算号:7\t借方:100.01\t贷方:0.00"},
        {"by amount: a debit never matches a credit of the same size", M::ByAmount, false,
         {{"j", 1, "", 100}}, {{"s", 1, "", -100}}, {}, {}, 0, "没有找到匹配的账目。"},
        {"by amount: ties go to the earliest statement row by date, then ID", M::ByAmount, false,
         {{"j1", 1, "", 100}, {"j2", 2, "", 100}},
         {{"s-late", 3, "", 100}, {"s-first", 2, "", 100}, {"s-second", 2, "", 100}}, {},
         {{"j1", "s-first"}, {"j2", "s-second"}}, 0, "自动对账完成，共找到匹配账目2条。"},
        {"by amount: different numbers are asked, Yes pairs", M::ByAmount, false,
         {{"j", 1, "123", 100}}, {{"s", 1, "124", 100}}, {true}, {{"j", "s"}}, 1, "自动对账完成，共找到匹配账目1条。"},
        {"by amount: No leaves the statement row open for a later journal row", M::ByAmount, false,
         {{"j1", 1, "123", 100}, {"j2", 2, "124", 100}}, {{"s", 2, "124", 100}}, {false}, {{"j2", "s"}}, 1,
         "自动对账完成，共找到匹配账目1条。"},
        {"by amount: an empty number on one side asks nothing", M::ByAmount, false,
         {{"j", 1, "123", 100}}, {{"s", 1, "", 100}}, {}, {{"j", "s"}}, 0, "自动对账完成，共找到匹配账目1条。"},
        {"by amount: confirming each, No goes on to the next candidate", M::ByAmount, true,
         {{"j", 1, "", 100}}, {{"s1", 1, "", 100}, {"s2", 2, "", 100}}, {false, true}, {{"j", "s2"}}, 2,
         "自动对账完成，共找到匹配账目1条。"},
        {"by amount: compared in fen (100.00 is neither 100.01 nor 100.005, which reads as 100.01)", M::ByAmount, false,
         {{"j-100.00", 1, "", 100.00}, {"j-100.01", 2, "", 100.01}}, {{"s-100.005", 2, "", 100.005}}, {},
         {{"j-100.01", "s-100.005"}}, 0, "自动对账完成，共找到匹配账目1条。"},
        {"by amount: a journal row without a side takes the sign of Money", M::ByAmount, false,
         {{"j-credit", 1, "", -80, std::nullopt}, {"j-debit", 2, "", 60, std::nullopt}},
         {{"s-debit", 2, "", 60}, {"s-credit", 2, "", -80}}, {}, {{"j-credit", "s-credit"}, {"j-debit", "s-debit"}}, 0,
         "自动对账完成，共找到匹配账目2条。"},
        {"by amount: the net amount counts, so a credit of -100 (side 1, Money 100) pairs with a debit of 100",
         M::ByAmount, false, {{"j", 1, "", 100, 1}}, {{"s-credit", 1, "", -100}, {"s-debit", 1, "", 100}}, {},
         {{"j", "s-debit"}}, 0, "自动对账完成，共找到匹配账目1条。"},
        {"a statement row is paired once: the second journal row of the amount stays open", M::ByAmount, false,
         {{"j1", 1, "", 100}, {"j2", 2, "", 100}}, {{"s", 2, "", 100}}, {}, {{"j1", "s"}}, 0,
         "自动对账完成，共找到匹配账目1条。"},
        {"by number: confirming each, No leaves both rows open", M::ByNumber, true,
         {{"j", 1, "9", 10}}, {{"s", 1, "9", 10}}, {false}, {}, 1, "没有找到匹配的账目。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec(QStringLiteral("DELETE FROM BookOfAccount"));
        // The check at the end walks through this map; labels left from the previous case would
        // look for deleted rows and fail.
        ids.clear();
        // Rows go in by table order, so IDs rise in that order. The cases on ties depend on it.
        for (const Line& l : c.journal)
            Add(kBankBook, l);
        for (const Line& l : c.statement)
            Add(kStatementBook, l);
        BankCheckModel model(theDatabase);
        model.SetAccount(account);
        // Load returns a message only when something went wrong, so an empty result means the rows
        // were read.
        ASSERT_FALSE(model.Load());
        // Holds only while no journal row of a case is dated after its latest statement row; a new
        // case has to keep to that, or the cut-off hides the row.
        ASSERT_EQ(model.Rows(BankCheckSide::Journal).size(), c.journal.size()) << "every journal row is listed";
        ASSERT_EQ(model.Rows(BankCheckSide::Statement).size(), c.statement.size());
        std::deque<bool> answers(c.answers.begin(), c.answers.end());
        int asked = 0;
        const BankCheckModel::AutoOutcome outcome = model.AutoMatch(c.mode, c.confirmEach, [&](const BankCheckMessage& q) {
            ++asked;
            EXPECT_TRUE(q.flags & MB_YESNO);
            // Taking the front of an empty deque is undefined, so a question beyond the list is
            // recorded as a failure and answered No, which lets the run come to its end.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question " << q.text.toStdString();
                return false;
            }
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        });
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(outcome.matched, int(c.pairs.size()));
        ASSERT_TRUE(outcome.message);
        EXPECT_TRUE(outcome.message->text.startsWith(QString::fromUtf8(c.closing))) << outcome.message->text.toStdString();
        // Entered in both directions, so that the loop below can treat journal and statement rows
        // alike.
        QMap<QString, QString> partner;
        for (const auto& [j, s] : c.pairs) {
            partner[QString::fromUtf8(j)] = QString::fromUtf8(s);
            partner[QString::fromUtf8(s)] = QString::fromUtf8(j);
        }
        // Walks over every row added for the case, not just the paired ones, so a match too many
        // is caught as well.
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const auto [flag, other] = Stored(it.key());
            const bool paired = partner.contains(it.key());
            EXPECT_EQ(flag, paired ? 1 : 0) << it.key().toStdString();
            EXPECT_EQ(other, paired ? ids.value(partner.value(it.key())) : 0) << it.key().toStdString();
            // The grids show what is stored.
            for (BankCheckSide side : {BankCheckSide::Journal, BankCheckSide::Statement})
                if (const int r = RowOf(model, side, it.key()))
                    EXPECT_EQ(model.Row(side, r)->checkOff, flag) << it.key().toStdString();
        }
    }
}

// One pair raises two questions in a row: first because the numbers 123 and 124 differ, then
// because each match is to be confirmed. The journal amount of -1234.5 on side 1 is a credit of
// 1234.50, the same as the negative statement amount.
TEST_F(BankCheckModelTest, AQuestionShowsBothRowsAmounts)
{
    Add(kBankBook, {"货款", 1, "123", -1234.5, 1});
    Add(kStatementBook, {"s", 1, "124", -1234.5});
    BankCheckModel model(theDatabase);
    model.SetAccount(account);
    ASSERT_FALSE(model.Load());
    QStringList asked;
    // The first question must be answered Yes, otherwise the pair is dropped and the second one
    // does not come.
    model.AutoMatch(BankCheckMode::ByAmount, true, [&](const BankCheckMessage& q) {
        asked << q.text;
        return true;
    });
    const QString pair = QStringLiteral("日记账\t摘要:货款\t结算号:123\t借方:0.00\t贷方:1234.50\n\r对账单\t\t结算号:124\t借方:0.00\t贷方:1234.50");
    EXPECT_EQ(asked, (QStringList{QStringLiteral("日记账与对账单的发生金额一致但结算号不同，请确认是否匹配\n\n") + pair,
                                  pair + QStringLiteral("\n\r请确认")}));
}

TEST_F(BankCheckModelTest, APairIsWrittenWholeOrNotAtAll)
{
    Add(kBankBook, {"j", 1, "", 100});
    Add(kStatementBook, {"s", 1, "", 100});
    // The statement row's update, the second of the pair, is refused.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_statement BEFORE UPDATE OF CheckOffFlag ON BookOfAccount "
                           "WHEN NEW.BookType=2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // No question is due here, as the rows have no numbers and confirmation is off. Should one
    // come, the No would lead to another outcome than the expected failure message.
    const auto never = [](const BankCheckMessage&) { return false; };
    {
        BankCheckModel model(theDatabase);
        model.SetAccount(account);
        ASSERT_FALSE(model.Load());
        const auto outcome = model.AutoMatch(BankCheckMode::ByAmount, false, never);
        ASSERT_TRUE(outcome.message);
        EXPECT_EQ(outcome.message->text, QStringLiteral("自动对账操作失败"));
        EXPECT_EQ(outcome.matched, 0);
        // The trigger lets the journal row's update pass and refuses only the statement's. Finding
        // 0 and 0 here therefore shows that the first update was rolled back.
        EXPECT_EQ(Stored("j"), std::make_pair(0, 0));
        // The row in memory must not be marked either, or the grid would show a match that the
        // table does not have.
        EXPECT_EQ(model.Row(BankCheckSide::Journal, 1)->checkOff, 0);

        // The manual match has to keep the same rule, so it is tried while the trigger is still in
        // place.
        model.Select(BankCheckSide::Journal, 1);
        model.Select(BankCheckSide::Statement, 1);
        ASSERT_TRUE(model.CanManualMatch());
        const auto manual = model.ManualMatch(never);
        ASSERT_TRUE(manual);
        EXPECT_EQ(manual->text, QStringLiteral("手工对账操作失败"));
        EXPECT_EQ(Stored("j"), std::make_pair(0, 0));
        EXPECT_TRUE(model.CanManualMatch()) << "the rows stay open";
    }
    db.Exec(QStringLiteral("DROP TRIGGER refuse_statement"));

    // A statement row matched elsewhere after the grids were read is not paired again.
    BankCheckModel model(theDatabase);
    model.SetAccount(account);
    ASSERT_FALSE(model.Load());
    // Added after Load, so the model does not know this row and still holds s as open. Only the
    // write itself can find out that s is taken.
    const int other = Add(kBankBook, {"j-elsewhere", 1, "", 100});
    db.Exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=1, CheckOffID=%1 WHERE ID=%2").arg(other).arg(ids["s"]));
    const auto outcome = model.AutoMatch(BankCheckMode::ByAmount, false, never);
    ASSERT_TRUE(outcome.message);
    EXPECT_EQ(outcome.message->text, QStringLiteral("自动对账操作失败"));
    // The journal row must not be left pointing at a statement row that belongs to another one.
    EXPECT_EQ(Stored("j"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("s"), std::make_pair(1, other));
}

// A debit of 100 is the pair 100 and 0, a credit of 100 the pair 0 and 100; both parts must agree
// in fen, so equal size alone does not match. The amounts are compared before the numbers, and
// only differing numbers lead to a question.
TEST_F(BankCheckModelTest, ManualMatchComparesDebitsAndCreditsEachWithEach)
{
    const struct {
        const char* name;
        Line journal, statement;
        std::vector<bool> answers;
        const char* message;  // "" none
        bool paired;
    } cases[] = {
        {"a debit against a credit of the same size is refused", {"j", 1, "", 100}, {"s", 1, "", -100}, {},
         "发生金额不相等，对账取消。", false},
        {"100.00 against 100.01 is refused", {"j", 1, "", 100}, {"s", 1, "", 100.01}, {}, "发生金额不相等，对账取消。", false},
        {"100.00 against 100.005 is refused: it reads as 100.01", {"j", 1, "", 100}, {"s", 1, "", 100.005}, {},
         "发生金额不相等，对账取消。", false},
        {"100.01 against 100.005 is the same fen", {"j", 1, "", 100.01}, {"s", 1, "", 100.005}, {}, "", true},
        {"different numbers asked, No leaves both open", {"j", 1, "1", 100}, {"s", 1, "2", 100}, {false}, "", false},
        {"different numbers asked, Yes pairs", {"j", 1, "1", 100}, {"s", 1, "2", 100}, {true}, "", true},
        {"a journal row without a side matches by its sign", {"j", 1, "", -30, std::nullopt}, {"s", 1, "", -30}, {}, "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The label map need not be cleared here: each case adds just j and s again, which
        // replaces their old IDs.
        db.Exec(QStringLiteral("DELETE FROM BookOfAccount"));
        Add(kBankBook, c.journal);
        Add(kStatementBook, c.statement);
        BankCheckModel model(theDatabase);
        model.SetAccount(account);
        ASSERT_FALSE(model.Load());
        EXPECT_FALSE(model.CanManualMatch()) << "nothing selected";
        // Select returns the grid row of the counterpart; an open row has none, hence 0.
        EXPECT_EQ(model.Select(BankCheckSide::Journal, 1), 0);
        EXPECT_FALSE(model.CanManualMatch()) << "one side selected";
        model.Select(BankCheckSide::Statement, 1);
        ASSERT_TRUE(model.CanManualMatch());
        std::deque<bool> answers(c.answers.begin(), c.answers.end());
        const auto message = model.ManualMatch([&](const BankCheckMessage& q) {
            EXPECT_EQ(q.text, QStringLiteral("结算号不一致，请确认。"));
            // A question without a prepared answer gets a No. The pair then stays open, which the
            // checks below notice in a case that should match.
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return yes;
        });
        // An answer left over means that the expected question was not asked.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(message ? message->text : QString(), QString::fromUtf8(c.message));
        EXPECT_EQ(Stored("j"), c.paired ? std::make_pair(1, ids["s"]) : std::make_pair(0, 0));
        EXPECT_EQ(Stored("s"), c.paired ? std::make_pair(1, ids["j"]) : std::make_pair(0, 0));
        EXPECT_EQ(model.CanManualMatch(), !c.paired) << "a matched pair cannot be matched again";
        if (c.paired) {
            // Calling it again on the matched pair, even with Yes to everything, must do nothing:
            // no message, and the stored link stays as it was.
            EXPECT_FALSE(model.ManualMatch([](const BankCheckMessage&) { return true; }));
            EXPECT_EQ(Stored("j"), std::make_pair(1, ids["s"]));
        }
    }
}

// One model is loaded again and again while rows are added and the view changes. The open view is
// cut by the latest statement day, here the 20th; the reconciled view is limited by the start
// date.
TEST_F(BankCheckModelTest, ViewsListTheirRowsAndTheLatestStatementDayCutsTheJournal)
{
    BankCheckModel model(theDatabase);
    model.SetAccount(account);
    // No statement row: the message, and the rows stay as they were.
    Add(kBankBook, {"j-early", 10, "", 1});
    const auto none = model.Load();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text, QStringLiteral("该账户没有对账单信息"));
    // Nothing had been read before, so the rows staying as they were means that they are still
    // empty.
    EXPECT_TRUE(model.Rows(BankCheckSide::Journal).empty());

    // Added before the row of the 5th, so the expected order s-5, s-20 can only come from sorting
    // by date.
    Add(kStatementBook, {"s-20", 20, "", 4});
    Add(kStatementBook, {"s-5", 5, "", 5});
    Add(kBankBook, {"j-20", 20, "", 2});
    // One day after the latest statement row, the nearest date that must be cut off.
    const int late = Add(kBankBook, {"j-21", 21, "", 3});
    // A stored time of day still falls on its day.
    const int timed = Add(kBankBook, {"j-20-timed", 20, "", 6});
    // Compared as plain text, this value would sort after '2025-03-20' and drop out; the
    // comparison has to go by the day.
    db.Exec(QStringLiteral("UPDATE BookOfAccount SET [Date]='2025-03-20 16:30:00' WHERE ID=%1").arg(timed));
    // Flagged as reconciled but without a link back. That is enough for this test, since the view
    // goes by the flag.
    const int done = Add(kBankBook, {"j-done", 4, "", 7}, 1, 0);
    Add(kStatementBook, {"s-done", 2, "", 7}, 1, done);
    // Flag 2 with no counterpart is a row reconciled on its own; it must leave the open view and
    // show up in the reconciled one.
    Add(kStatementBook, {"s-alone", 1, "", 8}, 2, 0);
    Add(kBankBook, {"j-done-before-start", 1, "", 9}, 1, 0);
    ASSERT_FALSE(model.Load());
    EXPECT_EQ(Labels(model, BankCheckSide::Journal), (QStringList{"j-early", "j-20", "j-20-timed"}));
    EXPECT_EQ(Labels(model, BankCheckSide::Statement), (QStringList{"s-5", "s-20"}));
    EXPECT_FALSE(Labels(model, BankCheckSide::Journal).contains("j-21")) << late;

    model.SetShowChecked(true);
    // The start date is inclusive: the 2nd keeps s-done of that very day and drops the two rows of
    // the 1st. Moving it to the 1st further down brings both back.
    model.SetStartDate(QDate(2025, 3, 2));
    ASSERT_FALSE(model.Load());
    EXPECT_EQ(Labels(model, BankCheckSide::Journal), (QStringList{"j-done"}));
    EXPECT_EQ(Labels(model, BankCheckSide::Statement), (QStringList{"s-done"}));
    EXPECT_FALSE(model.CanAutoMatch());
    model.SetStartDate(QDate(2025, 3, 1));
    ASSERT_FALSE(model.Load());
    EXPECT_EQ(Labels(model, BankCheckSide::Journal), (QStringList{"j-done-before-start", "j-done"}));
    EXPECT_EQ(Labels(model, BankCheckSide::Statement), (QStringList{"s-alone", "s-done"}));
}

// The dates are crossed so that partners stand in different rows: the journal lists j1, j2, the
// statement s2, s1, s-alone. Following a counterpart by row number instead of by ID would land on
// the wrong row.
TEST_F(BankCheckModelTest, SelectingAMatchedRowSelectsItsCounterpartAndUndoClearsBoth)
{
    const int j1 = Add(kBankBook, {"j1", 3, "", 10});
    const int j2 = Add(kBankBook, {"j2", 4, "", 20});
    const int s2 = Add(kStatementBook, {"s2", 2, "", 20}, 1, j2);
    // Closes the link from the other end; the ID of s2 did not exist yet when j2 was added.
    db.Exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=1, CheckOffID=%1 WHERE ID=%2").arg(s2).arg(j2));
    const int s1 = Add(kStatementBook, {"s1", 3, "", 10}, 1, j1);
    db.Exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=1, CheckOffID=%1 WHERE ID=%2").arg(s1).arg(j1));
    Add(kStatementBook, {"s-alone", 5, "", 30}, 2, 0);

    BankCheckModel model(theDatabase);
    model.SetAccount(account);
    model.SetShowChecked(true);
    model.SetStartDate(QDate(2025, 1, 1));
    ASSERT_FALSE(model.Load());
    EXPECT_FALSE(model.CanUndo());
    // Journal row 2 (j2) follows to statement row 1 (s2), and back.
    EXPECT_EQ(model.Select(BankCheckSide::Journal, 2), RowOf(model, BankCheckSide::Statement, "s2"));
    // The statement side was not selected directly; choosing j2 moved its selection along.
    EXPECT_EQ(model.SelectedRow(BankCheckSide::Statement), 1);
    EXPECT_EQ(model.Select(BankCheckSide::Statement, 2), RowOf(model, BankCheckSide::Journal, "j1"));
    EXPECT_EQ(model.SelectedRow(BankCheckSide::Journal), 1);
    ASSERT_TRUE(model.CanUndo());
    EXPECT_FALSE(model.CanManualMatch());
    // An empty result means success. What is undone is the pair selected last, j1 with s1.
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(Stored("j1"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("s1"), std::make_pair(0, 0));
    EXPECT_EQ(Stored("j2"), std::make_pair(1, s2)) << "the other pair stays";
    EXPECT_FALSE(model.CanUndo());
    // The row stays in the list of the reconciled view until the next Load, but with its flag
    // already cleared.
    EXPECT_EQ(model.Row(BankCheckSide::Journal, 1)->checkOff, 0);

    // A row reconciled on its own: undone when its grid was clicked last.
    const int alone = RowOf(model, BankCheckSide::Statement, "s-alone");
    // With no counterpart to follow, Select returns 0. The journal side was selected earlier in
    // this test, which is what the next test does without.
    EXPECT_EQ(model.Select(BankCheckSide::Statement, alone), 0);
    ASSERT_TRUE(model.CanUndo());
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(Stored("s-alone").first, 0);
    EXPECT_FALSE(model.CanUndo());
}

// CanUndo looks at the statement row alone and allows the command, yet Undo itself wants a
// selection on both sides. It then answers with a message and leaves the table untouched.
TEST_F(BankCheckModelTest, UndoWithoutASelectionOnBothSidesAsksForOne)
{
    const int alone = Add(kStatementBook, {"s-alone", 5, "", 30}, 2, 0);
    BankCheckModel model(theDatabase);
    model.SetAccount(account);
    model.SetShowChecked(true);
    model.SetStartDate(QDate(2025, 1, 1));
    ASSERT_FALSE(model.Load());
    model.Select(BankCheckSide::Statement, 1);
    ASSERT_TRUE(model.CanUndo());
    const auto message = model.Undo();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, QStringLiteral("请先选择需要撤消的账目"));
    // Still 2, the flag it was added with: the refusal comes before anything is written.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT CheckOffFlag FROM BookOfAccount WHERE ID=%1").arg(alone)).toInt(), 2);
}

// The rule is the first day of the month two months back, but not before 1 January of the same
// year. May gives 1 March, while February would reach into December and stops at 1 January. It
// needs no database, so it runs without the fixture.
TEST(BankCheckStartDate, TwoMonthsBackOrTheYearsFirstDay)
{
    // Month ends are included because stepping back by months must not depend on the day: 30 April
    // 2024 gives 1 February, although February has no 30th.
    const struct {
        QDate today, start;
    } cases[] = {
        {{2025, 1, 31}, {2025, 1, 1}},  {{2025, 2, 14}, {2025, 1, 1}}, {{2025, 3, 31}, {2025, 1, 1}},
        {{2025, 5, 20}, {2025, 3, 1}},  {{2025, 12, 1}, {2025, 10, 1}}, {{2024, 4, 30}, {2024, 2, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankCheckModel::DefaultStartDate(c.today), c.start) << c.today.toString(Qt::ISODate).toStdString();
}

} // namespace
