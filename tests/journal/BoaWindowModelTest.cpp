// The journal window's state and commands without widgets: a statement that
// fails leaves the sheet and the rows as they were and says why; a new entry
// carries its own ID; the guards of delete and move; the move limits with and
// without the advanced right; the enable rule of every command and of the
// right-click menu; the account change and the operating date.

#include "JournalFixture.h"
#include "journal/BoaWindowModel.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// n counts from 0 and goes down only on entry rows, because the && skips the decrement elsewhere.
// With n = 1 the first entry row leaves n at 0 and the second one is returned. The search starts
// at row 1, so row 0 is never considered, and -1 means the sheet has too few entries.
int NthEntry(const BoaSheet& sheet, int n)
{
    for (int r = 1; r < sheet.RowCount(); ++r) {
        if (sheet.IsEntryRow(r) && n-- == 0)
            return r;
    }
    return -1;
}

// Returns the topmost row of that kind, with the same start at row 1 and the same -1 for no match
// as NthEntry.
int FirstRowOfKind(const BoaSheet& sheet, int kind)
{
    for (int r = 1; r < sheet.RowCount(); ++r) {
        if (sheet.Row(r).kind == kind)
            return r;
    }
    return -1;
}

// A bank account open in March 2025 with three entries: one unposted on the
// 3rd, one posted on the 3rd, one unposted on the 8th.
struct Journal {
    // Members are constructed in this order and destroyed in reverse, so db exists before model
    // takes theDatabase and outlives the model.
    JournalDb db;
    int account = 0;
    BoaWindowModel model{theDatabase};

    // The book type goes to the rows as well as to ChangeAccount; rows of one book type with a
    // sheet of another would not belong together. The guard test passes 0, 1 and 2.
    explicit Journal(int book = 1)
    {
        account = db.AddAccount({1, 100.00, 100.00, 0, 0, D(2025, 1, 1), D(2025, 3, 1)});
        // The voucher numbers 1, 2 and 3 are the handles by which the tests' SQL and triggers pick
        // out a row later. Entry n of NthEntry is voucher n + 1.
        db.AddRow(account, book, {D(2025, 3, 3), 10.00, kDebitSide, "1", "甲"});
        // A credit amount is negative as well as marked with its side. The trailing true makes
        // this the one posted row, so Posted() starts at 1.
        db.AddRow(account, book, {D(2025, 3, 3), -4.00, kCreditSide, "2", "乙", 0, true});
        db.AddRow(account, book, {D(2025, 3, 8), 2.50, kDebitSide, "3", "丙"});
        // The rows are inserted before the account is chosen, so that the sheet loaded by
        // ChangeAccount contains them.
        model.Start();
        // A false result means the change raised no objection. A constructor cannot use the ASSERT
        // macros, since they return from the function with a value, so this is an EXPECT.
        EXPECT_FALSE(model.ChangeAccount(account, book));
    }
    // Counts the whole table without a filter, so a row added or lost under another account or
    // book would show up too.
    int Count() const { return db.Value(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount")).toInt(); }
    int Posted() const { return db.Value(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount WHERE Audited=1")).toInt(); }
};

// Trigger body that makes SQLite abort the statement with the text 只读. The tests look for that
// text to see that the database's own reason reaches the user.
const QString kRaise = QStringLiteral("BEGIN SELECT RAISE(ABORT, '只读'); END");

// For each command a trigger makes its statement fail. The outcome must then carry a message,
// claim no change and no reload, and the sheet and the table must equal what they were before.
TEST(BoaWindowModelFailures, AFailingStatementLeavesSheetAndRowsAndSaysWhy)
{
    enum Command { kAdd, kEdit, kPost, kUnpost, kPostAll, kDelete, kMove };
    const struct {
        const char* name;
        Command command;
        const char* trigger;  // BEFORE ... ON BookOfAccount
        const char* text;     // expected message, empty: the database's reason
        const char* caption;
    } cases[] = {
        {"add refused by the table", kAdd, "INSERT", "", ""},
        {"edit refused", kEdit, "UPDATE", "", ""},
        {"post refused", kPost, "UPDATE", "过账操作失败", "错误"},
        {"unpost refused", kUnpost, "UPDATE", "取消过账操作失败", "错误"},
        {"post all refused for its last row only", kPostAll, "UPDATE OF Audited", "过账操作失败", "错误"},
        {"delete refused", kDelete, "DELETE", "", "错误"},
        {"move refused", kMove, "UPDATE", "", ""},
    };
    for (const auto& c : cases) {
        // A Journal per case keeps the trigger and the current row of one command away from the
        // next.
        Journal j;
        // This is a copy, not a reference, so the comparison at the end is against the rows as
        // they stood before the command.
        const std::vector<BoaRow> before = j.model.Sheet().Rows();
        const int rowsBefore = j.Count();
        const int postedBefore = j.Posted();
        // Post all: only the last row's update fails, after the first has run.
        const QString when = c.command == kPostAll ? QStringLiteral(" WHEN OLD.VoucherID='3' ") : QString();
        // Created after the Journal is filled, otherwise the INSERT trigger would already refuse
        // the setup rows. For post all the text becomes: BEFORE UPDATE OF Audited ON BookOfAccount
        // WHEN OLD.VoucherID='3', so voucher 1 gets through and voucher 3 aborts. Posted() must
        // still be 1 afterwards, which holds only if voucher 1 is taken back.
        j.db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON BookOfAccount %2 %3")
                      .arg(QString::fromUtf8(c.trigger), when, kRaise));
        BoaOutcome outcome;
        switch (c.command) {
        case kAdd: {
            CBoaEntry entry;
            entry.m_nDebit = 100;
            outcome = j.model.Add(entry);
            break;
        }
        case kEdit: {
            const int row = NthEntry(j.model.Sheet(), 0);
            // Starts from the entry as the editor would show it and changes only the debit, so the
            // refused edit still refers to the existing row.
            CBoaEntry edited = j.model.EditorFor(row)->entry;
            edited.m_nDebit = 999;
            outcome = j.model.Edit(row, edited);
            break;
        }
        case kPost:
            // Post and Unpost take no row argument; they work on the current row, which therefore
            // has to be set first.
            j.model.SetCurrentRow(NthEntry(j.model.Sheet(), 0));
            outcome = j.model.Post();
            break;
        case kUnpost:
            // Entry 1 is the posted one. Unposting needs a row that is posted, or the statement
            // that the trigger refuses might not be reached.
            j.model.SetCurrentRow(NthEntry(j.model.Sheet(), 1));
            outcome = j.model.Unpost();
            break;
        case kPostAll:
            outcome = j.model.PostAll();
            break;
        case kDelete:
            outcome = j.model.Delete(NthEntry(j.model.Sheet(), 0));
            break;
        case kMove:
            // The target day lies inside the shown month, so that the refusal comes from the
            // trigger and not from the date.
            outcome = j.model.Move(NthEntry(j.model.Sheet(), 0), D(2025, 3, 20));
            break;
        }
        EXPECT_TRUE(outcome.HasMessage()) << c.name;
        // The table's empty text selects the second branch: post and unpost have fixed messages,
        // while add, edit, delete and move must pass on the trigger's 只读.
        if (*c.text)
            EXPECT_EQ(outcome.text, QString::fromUtf8(c.text)) << c.name;
        else
            EXPECT_TRUE(outcome.text.contains(QStringLiteral("只读"))) << c.name << ": " << outcome.text.toStdString();
        EXPECT_EQ(outcome.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_FALSE(outcome.changed) << c.name;
        EXPECT_FALSE(outcome.reload) << c.name;
        EXPECT_EQ(j.model.Sheet().Rows(), before) << c.name;
        EXPECT_EQ(j.Count(), rowsBefore) << c.name;
        EXPECT_EQ(j.Posted(), postedBefore) << c.name;
    }
}

// Here the statement itself does not fail. An UPDATE that matches no row is a success for SQLite,
// so Post has to notice that nothing was updated and report it.
TEST(BoaWindowModelFailures, APostOnARowThatIsGoneIsReportedAndChangesNothing)
{
    Journal j;
    const int row = NthEntry(j.model.Sheet(), 0);
    // Deleted behind the model's back: the sheet still shows the entry while the table no longer
    // has it.
    j.db.Exec(QStringLiteral("DELETE FROM BookOfAccount WHERE VoucherID='1'"));
    j.model.SetCurrentRow(row);
    const std::vector<BoaRow> before = j.model.Sheet().Rows();
    const BoaOutcome outcome = j.model.Post();
    EXPECT_EQ(outcome.text, BoaWindowModel::kPostFailed);
    EXPECT_EQ(j.model.Sheet().Rows(), before);
    // The current row must not be shown as posted when the table never recorded it.
    EXPECT_FALSE(j.model.IsPosted());
}

// The new sheet row needs the ID of the inserted record, since later edits and deletes go by it.
// Looking up the highest ID after the insert would give the other writer's row here.
TEST(BoaWindowModelAdd, TheNewRowCarriesItsOwnIdEvenWhenAHigherOneAppearsMeanwhile)
{
    Journal j;
    // Another writer adds a row of the same account right after ours.
    j.db.Exec(QStringLiteral("CREATE TRIGGER other AFTER INSERT ON BookOfAccount WHEN NEW.Summary='新' BEGIN "
                             "INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Money, MoneyDirect, Summary) "
                             "VALUES (NEW.AccountBookID, NEW.BookType, '2025-04-02', 1, 0, '别人'); END"));
    // The entry below is given no date; the stored date has to come from here.
    j.model.SetOperatingDate(D(2025, 3, 9));
    CBoaEntry entry;
    // Amounts in an entry are whole fen and positive on either side. 1234 on the credit side is
    // stored as Money -12.34 with the credit side in MoneyDirect.
    entry.m_nCredit = 1234;
    entry.m_strSummary = QStringLiteral("新");
    // Both kinds of quote would break or alter a statement pasted together from text; the value
    // must come back unchanged.
    entry.m_strOppCo = QStringLiteral("O'Brien \"公司\"");
    const BoaOutcome outcome = j.model.Add(entry);
    ASSERT_FALSE(outcome.HasMessage()) << outcome.text.toStdString();
    // The change in the outcome names the row where the new entry ended up, so the test need not
    // search the sheet for it.
    const BoaRow& added = j.model.Sheet().Row(outcome.change.currentRow);
    EXPECT_EQ(added.entry.m_strSummary, QStringLiteral("新"));
    EXPECT_EQ(added.entry.m_nID, j.db.Value(QStringLiteral("SELECT ID FROM BookOfAccount WHERE Summary='新'")).toInt());
    // Confirms that the trigger really added a higher ID; without that the check above would prove
    // nothing.
    EXPECT_NE(added.entry.m_nID, j.db.Value(QStringLiteral("SELECT MAX(ID) FROM BookOfAccount")).toInt());
    // Stored as typed, with the operating date, the user and its side.
    EXPECT_EQ(j.db.Value(QStringLiteral("SELECT OppCo FROM BookOfAccount WHERE Summary='新'")).toString(),
              QStringLiteral("O'Brien \"公司\""));
    EXPECT_EQ(j.db.Value(QStringLiteral("SELECT [Date] FROM BookOfAccount WHERE Summary='新'")).toString(),
              QStringLiteral("2025-03-09"));
    EXPECT_EQ(j.db.Value(QStringLiteral("SELECT Operator FROM BookOfAccount WHERE Summary='新'")).toString(), JournalDb::kUser);
    EXPECT_EQ(j.db.Value(QStringLiteral("SELECT MoneyDirect FROM BookOfAccount WHERE Summary='新'")).toInt(), kCreditSide);
    EXPECT_EQ(j.db.Value(QStringLiteral("SELECT Money FROM BookOfAccount WHERE Summary='新'")).toDouble(), -12.34);
}

// The sheet shows March 2025. Its first and last day are accepted, while the day after and the day
// before it are refused.
TEST(BoaWindowModelAdd, ADateOutsideTheSheetIsRefused)
{
    const struct {
        QDate operating;
        bool refused;
    } cases[] = {{D(2025, 3, 1), false}, {D(2025, 3, 31), false}, {D(2025, 4, 1), true}, {D(2025, 2, 28), true}};
    for (const auto& c : cases) {
        Journal j;
        // No Refresh follows, so the sheet stays on the month loaded by the constructor while the
        // operating date moves away from it.
        j.model.SetOperatingDate(c.operating);
        const std::optional<BoaOutcome> refusal = j.model.CheckAddDate();
        EXPECT_EQ(bool(refusal), c.refused) << c.operating.toString(Qt::ISODate).toStdString();
        if (refusal)
            EXPECT_EQ(refusal->text, QStringLiteral("添加日期错误,请修改日期到当前月份或刷新日记账。"));
    }
}

// The guards return nothing when the command may go on and an outcome when it may not. A refusal
// can be silent: moving a total is refused with an empty text, deleting one with a message.
TEST(BoaWindowModelGuards, DeleteAndMoveRefuseTotalsAndReconciledRows)
{
    enum Target { kEntry, kDayTotal, kOpening };
    const struct {
        const char* name;
        int book;
        Target target;
        // Counts for the bank journal (1) and the bank statement (2). In the cash book (0) the
        // same flag value of 1 does not stop either command.
        int checkOff;  // CheckOffFlag of the entry
        const char* deleteText;
        const char* moveText;
        bool allowed;
    } cases[] = {
        {"bank entry", 1, kEntry, 0, "", "", true},
        {"reconciled bank entry", 1, kEntry, 1, "该条账目已经对账 请先解除对账状态再删除", "该条账目已经对账，请先解除对账状态再移动。", false},
        {"reconciled statement line", 2, kEntry, 1, "该条账目已经对账 请先解除对账状态再删除", "该条账目已经对账，请先解除对账状态再移动。", false},
        {"cash entry: the flag is not asked", 0, kEntry, 1, "", "", true},
        {"day total", 1, kDayTotal, 0, "不能删除合计项目", "", false},
        {"opening line", 1, kOpening, 0, "不能删除合计项目", "", false},
    };
    for (const auto& c : cases) {
        Journal j(c.book);
        // Set after the sheet was loaded, so the guards pass this test only if they ask the table
        // for the flag at the time of the command.
        j.db.Exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=%1 WHERE VoucherID='1'").arg(c.checkOff));
        // The opening line is the fixed row 1; the day total and the entry are searched for,
        // because their position depends on the rows before them.
        const int row = c.target == kEntry      ? NthEntry(j.model.Sheet(), 0)
                        : c.target == kDayTotal ? FirstRowOfKind(j.model.Sheet(), kRowDayTotal)
                                                : 1;
        const std::optional<BoaOutcome> del = j.model.CheckDelete(row);
        const std::optional<BoaOutcome> move = j.model.CheckMove(row);
        // An empty optional means allowed, hence the negation. Presence and text are checked
        // separately because of the silent refusal.
        EXPECT_EQ(!del, c.allowed) << c.name;
        EXPECT_EQ(!move, c.allowed) << c.name;
        EXPECT_EQ(del ? del->text : QString(), QString::fromUtf8(c.deleteText)) << c.name;
        EXPECT_EQ(move ? move->text : QString(), QString::fromUtf8(c.moveText)) << c.name;
        // The second condition leaves out the cash case, where the flag is set but there is no
        // refusal to look into.
        if (c.checkOff && !c.allowed) {
            EXPECT_EQ(del->caption, QStringLiteral("提示")) << c.name;
            EXPECT_EQ(del->flags, unsigned(MB_OK | MB_ICONWARNING)) << c.name;
            // Delete itself refuses too, and the row stays.
            const int count = j.Count();
            // Calls Delete without asking CheckDelete first, as a caller that forgets the guard
            // would do.
            EXPECT_FALSE(j.model.Delete(row).changed) << c.name;
            EXPECT_EQ(j.Count(), count) << c.name;
        }
    }
}

// With its record gone the entry is still in the sheet but its flag cannot be looked up. The model
// takes the cautious side: delete and move are refused, and the editor opens but only for reading.
TEST(BoaWindowModelGuards, AFlagThatCannotBeReadRefusesDeleteAndMove)
{
    Journal j;
    const int row = NthEntry(j.model.Sheet(), 0);
    j.db.Exec(QStringLiteral("DELETE FROM BookOfAccount WHERE VoucherID='1'"));
    EXPECT_TRUE(j.model.CheckDelete(row));
    EXPECT_TRUE(j.model.CheckMove(row));
    ASSERT_TRUE(j.model.EditorFor(row));
    EXPECT_TRUE(j.model.EditorFor(row)->readOnly);
}

// Entry 0 is neither posted nor reconciled, entry 1 is posted, and entry 2 is only reconciled.
// Either state alone is enough for read-only.
TEST(BoaWindowModelEditor, PostedOrReconciledRowsOpenReadOnly)
{
    Journal j;
    j.db.Exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=1 WHERE VoucherID='3'"));
    const struct {
        int n;
        bool readOnly;
        // Signed fen: the stored -4.00 comes back as -400 and 2.50 as 250.
        Fen money;
        int side;
    } cases[] = {{0, false, 1000, kDebitSide}, {1, true, -400, kCreditSide}, {2, true, 250, kDebitSide}};
    for (const auto& c : cases) {
        const std::optional<BoaEditorValues> v = j.model.EditorFor(NthEntry(j.model.Sheet(), c.n));
        ASSERT_TRUE(v) << c.n;
        EXPECT_EQ(v->readOnly, c.readOnly) << c.n;
        EXPECT_EQ(v->entry.Money(), c.money) << c.n;
        EXPECT_EQ(v->entry.MoneyDirect(), c.side) << c.n;
    }
    // The opening line and the day totals are not records of their own, so there is no editor for
    // them, not even a read-only one.
    EXPECT_FALSE(j.model.EditorFor(1));
    EXPECT_FALSE(j.model.EditorFor(FirstRowOfKind(j.model.Sheet(), kRowDayTotal)));
}

// Without the right an entry may move within the month of the operating date, but not before the
// account's creation. With it the range runs from the creation date to the end of the open month,
// whichever month is shown. Periods 26 and 25 make March run from 26 February to 25 March, and
// January start on 26 December of the year before.
TEST(BoaWindowModelMove, LimitsFollowTheAdvancedRight)
{
    const struct {
        const char* name;
        bool advanced;
        // First and last day of a shifted month; 0 and 0 stand for calendar months.
        int period1;
        int period2;
        QDate create;
        QDate closeOff;
        QDate operating;
        QDate min;
        QDate max;
    } cases[] = {
        {"calendar month", false, 0, 0, D(2024, 1, 1), D(2025, 3, 1), D(2025, 3, 15), D(2025, 3, 1), D(2025, 3, 31)},
        {"calendar month, created inside it", false, 0, 0, D(2025, 3, 10), D(2025, 3, 1), D(2025, 3, 15), D(2025, 3, 10),
         D(2025, 3, 31)},
        {"older month shown", false, 0, 0, D(2024, 1, 1), D(2025, 3, 1), D(2025, 1, 20), D(2025, 1, 1), D(2025, 1, 31)},
        {"shifted months", false, 26, 25, D(2024, 1, 1), D(2025, 3, 1), D(2025, 3, 5), D(2025, 2, 26), D(2025, 3, 25)},
        {"shifted months, January", false, 26, 25, D(2024, 1, 1), D(2025, 1, 1), D(2025, 1, 10), D(2024, 12, 26),
         D(2025, 1, 25)},
        {"advanced: from the start to the open month's end", true, 0, 0, D(2024, 6, 3), D(2025, 3, 1), D(2025, 1, 20),
         D(2024, 6, 3), D(2025, 3, 31)},
        {"advanced, shifted months", true, 26, 25, D(2024, 6, 3), D(2025, 3, 1), D(2025, 1, 20), D(2024, 6, 3),
         D(2025, 3, 25)},
    };
    for (const auto& c : cases) {
        JournalDb db;
        db.SetPeriods(c.period1, c.period2);
        const int account = db.AddAccount({1, 0, 0, 0, 0, c.create, c.closeOff});
        // The one entry is dated on the operating date, so it is in the sheet for that month and
        // limits.date has a known value.
        db.AddRow(account, 1, {c.operating, 1.00, kDebitSide});
        BoaWindowModel model(theDatabase);
        model.Start();
        model.SetAdvancedRight(c.advanced);
        ASSERT_FALSE(model.ChangeAccount(account, 1));
        model.SetOperatingDate(c.operating);
        // Setting the date does not suffice: the case with January shown and March open needs the
        // sheet reloaded before its entry can be found.
        ASSERT_FALSE(model.Refresh());
        const int row = NthEntry(model.Sheet(), 0);
        // NthEntry gives -1 when the entry is not in the sheet; the test stops here instead of
        // passing that on to MoveLimits.
        ASSERT_GT(row, 0) << c.name;
        const BoaMoveLimits limits = model.MoveLimits(row);
        EXPECT_EQ(limits.date, c.operating) << c.name;
        EXPECT_EQ(limits.min, c.min) << c.name;
        EXPECT_EQ(limits.max, c.max) << c.name;
    }
}

// Each case puts the model into one state and compares the whole probed list, so a command missing
// from the expected set must be disabled. Post, move and delete need an unposted entry, unpost a
// posted one. In a closed month add and unpost need the advanced right, except in the bank
// statement.
TEST(BoaWindowModelEnable, CommandsAndMenuItemsFollowTheState)
{
    using namespace BoaCommand;
    enum RowChoice { kNoRow, kUnpostedEntry, kPostedEntry, kTotalRow };
    const int probed[] = {kAdd, kDelete, kMove, kPost, kPostAll, kUnpost, kImportStatement, kImportPrintRecords,
                          kDepositToCurrent, kDeleteQuery, kRefresh, kNewQuery};
    const struct {
        const char* name;
        bool shown;
        // 0 is the journal sheet itself; a higher number is a query sheet, which switches off the
        // commands on entries and enables deleting the query.
        int sheet;
        int book;
        bool inOpenMonth;
        bool advanced;
        RowChoice row;
        std::set<int> enabled;  // of the probed commands
        QList<int> rowMenu;     // right-click on a row
    } cases[] = {
        {"nothing shown yet", false, 0, 1, true, false, kNoRow, {kNewQuery}, {}},
        {"bank journal, open month, unposted entry", true, 0, 1, true, false, kUnpostedEntry,
         {kAdd, kDelete, kMove, kPost, kPostAll, kImportPrintRecords, kDepositToCurrent, kRefresh, kNewQuery},
         {kPopupPost, kPopupMove, kPopupDelete}},
        {"bank journal, open month, posted entry", true, 0, 1, true, false, kPostedEntry,
         {kAdd, kPostAll, kUnpost, kImportPrintRecords, kDepositToCurrent, kRefresh, kNewQuery},
         {kPopupUnpost}},
        {"closed month without the right", true, 0, 1, false, false, kPostedEntry,
         {kPostAll, kImportPrintRecords, kDepositToCurrent, kRefresh, kNewQuery},
         {}},
        {"closed month with the right", true, 0, 1, false, true, kPostedEntry,
         {kAdd, kPostAll, kUnpost, kImportPrintRecords, kDepositToCurrent, kRefresh, kNewQuery},
         {kPopupUnpost}},
        {"closed month, bank statement", true, 0, 2, false, false, kPostedEntry,
         {kAdd, kPostAll, kUnpost, kImportStatement, kRefresh, kNewQuery},
         {kPopupUnpost}},
        {"cash journal on a total line", true, 0, 0, true, false, kTotalRow,
         {kAdd, kPostAll, kRefresh, kNewQuery},
         {}},
        {"query sheet current", true, 1, 1, true, false, kUnpostedEntry,
         {kDeleteQuery, kRefresh, kNewQuery},
         {}},
    };
    for (const auto& c : cases) {
        JournalDb db;
        const bool cash = c.book == 0;
        // The close-off date alone decides whether March is the open month: with January as the
        // open month, the March sheet below lies outside it.
        const int account =
            db.AddAccount({cash ? 0 : 1, 0, 0, 0, 0, D(2024, 1, 1), c.inOpenMonth ? D(2025, 3, 1) : D(2025, 1, 1)});
        // Both entries fall on the same day, so entry 0 is unposted, entry 1 is posted, and a day
        // total exists for the total-line case.
        db.AddRow(account, c.book, {D(2025, 3, 4), 1.00, kDebitSide, "1"});
        db.AddRow(account, c.book, {D(2025, 3, 4), 2.00, kDebitSide, "2", "", 0, true});
        BoaWindowModel model(theDatabase);
        model.Start();
        model.SetAdvancedRight(c.advanced);
        if (c.shown) {
            ASSERT_FALSE(model.ChangeAccount(account, c.book));
            // The month shown is March whatever the open month is.
            model.SetOperatingDate(D(2025, 3, 10));
            ASSERT_FALSE(model.Refresh());
            // Checks the premise of the case: if the month were not in the intended state, the
            // enable results below would be about something else.
            ASSERT_EQ(model.OperatingInOpenMonth(), c.inOpenMonth) << c.name;
        }
        // -1 stands for no row. The case with nothing shown takes this branch and so never
        // searches a sheet that was not loaded.
        const int row = c.row == kUnpostedEntry ? NthEntry(model.Sheet(), 0)
                        : c.row == kPostedEntry ? NthEntry(model.Sheet(), 1)
                        : c.row == kTotalRow    ? FirstRowOfKind(model.Sheet(), kRowDayTotal)
                                                : -1;
        model.SetCurrentRow(row);
        model.SetCurrentSheet(c.sheet);
        for (int command : probed)
            EXPECT_EQ(model.IsEnabled(command), c.enabled.count(command) == 1) << c.name << " command " << command;
        EXPECT_EQ(model.PopupItems(kPlaceRow), c.rowMenu) << c.name;
        // The menu on the tabs depends only on the current sheet: deleting is offered on a query
        // sheet, a new query in either case.
        const QList<int> tabs = c.sheet > 0 ? QList<int>{kPopupNewQuery, kPopupDeleteQuery} : QList<int>{kPopupNewQuery};
        EXPECT_EQ(model.PopupItems(kPlaceTabs), tabs) << c.name;
    }
}

// The operating date becomes today if today lies in the open month, otherwise the first day of the
// open month. With periods 26 and 25 and February open, that first day is 26 January and the last
// is 25 February.
TEST(BoaWindowModelAccount, ChangeRemembersTheAccountAndChoosesTheOperatingDate)
{
    const struct {
        const char* name;
        int period1;
        int period2;
        QDate closeOff;
        QDate operating;  // today is 15 March 2025
        QDate max;
    } cases[] = {
        {"today in the open month", 0, 0, D(2025, 3, 1), D(2025, 3, 15), D(2025, 3, 31)},
        {"open month in the past: its first day", 0, 0, D(2025, 1, 1), D(2025, 1, 1), D(2025, 1, 31)},
        {"shifted months, today inside", 26, 25, D(2025, 3, 1), D(2025, 3, 15), D(2025, 3, 25)},
        {"shifted months, open month before", 26, 25, D(2025, 2, 1), D(2025, 1, 26), D(2025, 2, 25)},
    };
    for (const auto& c : cases) {
        JournalDb db;
        db.SetPeriods(c.period1, c.period2);
        const int account = db.AddAccount({1, 0, 0, 0, 0, D(2024, 7, 1), c.closeOff});
        BoaWindowModel model(theDatabase);
        model.Start();
        ASSERT_FALSE(model.ChangeAccount(account, 2));
        EXPECT_EQ(model.OperatingDate(), c.operating) << c.name;
        EXPECT_EQ(model.MinDate(), D(2024, 7, 1)) << c.name;
        EXPECT_EQ(model.MaxDate(), c.max) << c.name;
        // The pair is the book type first, then the account ID.
        EXPECT_EQ(model.LastAccount(), std::make_pair(2, account)) << c.name;
        EXPECT_TRUE(model.JournalShown()) << c.name;
    }
}

// No account is added, so ID 0 matches none. The change itself reports no error, the sheet is left
// empty, and adding is then refused because no date can lie inside an empty sheet.
TEST(BoaWindowModelAccount, AnAccountThatIsGoneShowsAnEmptySheetAndIsForgotten)
{
    JournalDb db;
    BoaWindowModel model(theDatabase);
    model.Start();
    ASSERT_FALSE(model.ChangeAccount(0, 1));
    EXPECT_TRUE(model.Sheet().IsEmpty());
    EXPECT_EQ(model.LastAccount(), std::make_pair(1, 0));
    EXPECT_TRUE(model.CheckAddDate());
}

// A pick always moves the operating date. It asks for a reload when the day belongs to another
// accounting month, and otherwise names the row of that day's entry, or -1 if the day has none.
TEST(BoaWindowModelDate, PickingADayReloadsOnlyForAnotherMonth)
{
    const struct {
        const char* name;
        int period1;
        int period2;
        QDate old;
        QDate picked;
        bool reload;
        bool toRow;
    } cases[] = {
        {"same calendar month, a day with entries", 0, 0, D(2025, 3, 15), D(2025, 3, 8), false, true},
        {"same calendar month, a day without", 0, 0, D(2025, 3, 15), D(2025, 3, 9), false, false},
        {"next calendar month", 0, 0, D(2025, 3, 15), D(2025, 4, 1), true, false},
        {"same month a year on", 0, 0, D(2025, 3, 15), D(2026, 3, 15), true, false},
        {"shifted: 26th belongs to the next month", 26, 25, D(2025, 3, 15), D(2025, 3, 26), true, false},
        {"shifted: 25th is still this month", 26, 25, D(2025, 3, 15), D(2025, 3, 25), false, false},
        {"shifted: 26 February opens this month", 26, 25, D(2025, 3, 8), D(2025, 2, 26), false, false},
        {"shifted: 25 February is the month before", 26, 25, D(2025, 3, 8), D(2025, 2, 25), true, false},
    };
    for (const auto& c : cases) {
        JournalDb db;
        db.SetPeriods(c.period1, c.period2);
        const int account = db.AddAccount({1, 0, 0, 0, 0, D(2024, 1, 1), D(2025, 3, 1)});
        // The only entry is on 8 March, so just the first case has a row to jump to.
        db.AddRow(account, 1, {D(2025, 3, 8), 1.00, kDebitSide});
        BoaWindowModel model(theDatabase);
        model.Start();
        ASSERT_FALSE(model.ChangeAccount(account, 1));
        model.SetOperatingDate(c.old);
        // Brings the sheet to the month of the old date, the state from which the pick is judged.
        ASSERT_FALSE(model.Refresh());
        const BoaWindowModel::DatePick pick = model.PickDate(c.picked);
        EXPECT_EQ(pick.reload, c.reload) << c.name;
        EXPECT_EQ(pick.row, c.toRow ? NthEntry(model.Sheet(), 0) : -1) << c.name;
        EXPECT_EQ(model.OperatingDate(), c.picked) << c.name;
    }
}

} // namespace
