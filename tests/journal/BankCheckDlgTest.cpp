// The bank reconciliation window's wiring on a real account-set database:
// before an account is chosen only 关闭 works; the grids' nine columns show
// each side's amounts by its own rule; an account without statement rows
// leaves the grids as they were; the commands follow the selection.
#include "journal/CBankCheckDlg.h"

#include "Interceptors.h"
#include "JournalFixture.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/CAccountPicker.h"
#include "journal/JournalStore.h"

#include <QAction>

#include <cmath>

namespace {

using Col = CBankCheckDlg::Column;

// Works on two bank-book accounts: the tests put rows into one, while the other stays without any
// so that choosing it takes the no-statement path. Tests open the dialog, call OnInitDialog, then
// Choose, and read the result back from the grids and the enabled state of the actions.
class BankCheckDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JournalDb::Account a;
        a.bookType = kBankBook;
        account = db.AddAccount(a);
        JournalDb::Account other;
        other.bookType = kBankBook;
        empty = db.AddAccount(other);
    }
    // The window with an account chosen as the picker tells it.
    void Choose(CBankCheckDlg& dialog, int id)
    {
        // A failed ASSERT leaves only this helper: OnAccountChosen is then skipped, but the
        // calling test runs on with no account chosen.
        ASSERT_TRUE(dialog.AccountPicker().SelectAccount(kBankBook, id));
        dialog.OnAccountChosen();
    }
    static Fen Cell(const CGridlet2000& grid, int col, int row)
    {
        // Cells hold yuan as a double. Rounding to whole fen keeps binary noise out of the
        // comparison, so 25.5 compares as 2550.
        return Fen(std::llround(grid.GetCellNumber(col, row, 0) * 100.0));
    }
    static bool Enabled(const CBankCheckDlg& dialog, int id) { return dialog.Action(id)->isEnabled(); }

    // This day is what the expected default start date is counted from: 2025-05-20 gives
    // 2025-03-01.
    JournalDb db{QDate(2025, 5, 20)};
    int account = 0;
    int empty = 0;
};

TEST_F(BankCheckDlgTest, BeforeAnAccountOnlyCloseWorks)
{
    CBankCheckDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("银行对账"));
    EXPECT_EQ(dialog.DatePicker().date(), QDate(2025, 3, 1)) << "the first day two months back";
    EXPECT_FALSE(dialog.DatePicker().isEnabled());
    EXPECT_FALSE(dialog.UncheckedButton()->isEnabled());
    EXPECT_FALSE(dialog.CheckedButton()->isEnabled());
    EXPECT_EQ(dialog.UncheckedButton()->GetCheck(), 1);
    for (int id : {CBankCheckDlg::ID_MANUAL_MATCH, CBankCheckDlg::ID_AUTO_MATCH, CBankCheckDlg::ID_UNDO_MATCH,
                   CBankCheckDlg::ID_REFRESH, CBankCheckDlg::ID_BALANCE_STATEMENT})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_CLOSE));
    // The labels begin at grid column 1, hence the index c - 1; column 0 is not compared. A column
    // added to the enum needs its label here too, or the loop reads past the array.
    const char* headers[] = {"日期", "结算号", "摘要", "借方", "贷方", "已对账", "ID", "Status"};
    for (int c = Col::kColDate; c < Col::kColumnCount; ++c)
        EXPECT_EQ(dialog.Grid(BankCheckSide::Journal).GetCellText(c, 0, 0), QString::fromUtf8(headers[c - 1])) << c;
    EXPECT_EQ(dialog.Grid(BankCheckSide::Statement).GetCols(0), int(Col::kColumnCount));
}

TEST_F(BankCheckDlgTest, EachSideShowsItsAmountsByItsOwnRule)
{
    // Money is in yuan, the expected debit and credit in fen. The statement rows carry a side that
    // contradicts their sign, to prove that it is ignored: -70 with side 0 still lands in credit
    // as 7000.
    const struct {
        int book;
        double money;
        std::optional<int> direct;
        bool shown;
        Fen debit, credit;
    } rows[] = {
        {kBankBook, 100, 0, true, 10000, 0},
        {kBankBook, 100, 1, true, 0, -10000},          // a negative credit
        {kBankBook, -25.5, std::nullopt, true, 0, 2550}, // no side: the sign
        {kBankBook, 40, 5, false, 0, 0},                // neither side: empty cells
        {kStatementBook, -70, 0, true, 0, 7000},        // the statement goes by the sign
        {kStatementBook, 30, 1, true, 3000, 0},
    };
    // One day per row, rising, makes the grid order equal the table order. The statement rows come
    // last, on days 5 and 6, so the cut-off at the latest statement day hides none of the journal
    // rows on days 1 to 4.
    int day = 1;
    for (const auto& r : rows)
        db.AddRow(account, r.book, JournalDb::Row{QDate(2025, 5, day++), r.money, r.direct});
    CBankCheckDlg dialog;
    dialog.OnInitDialog();
    Choose(dialog, account);
    EXPECT_TRUE(dialog.UncheckedButton()->isEnabled());
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_AUTO_MATCH));
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_REFRESH));
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_BALANCE_STATEMENT));
    EXPECT_FALSE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));
    int journalRow = 0, statementRow = 0;
    for (const auto& r : rows) {
        const BankCheckSide side = r.book == kBankBook ? BankCheckSide::Journal : BankCheckSide::Statement;
        // Grid row 0 is the header, so the count goes up before use. The sides count separately
        // because the table mixes their rows.
        const int row = ++(side == BankCheckSide::Journal ? journalRow : statementRow);
        const CGridlet2000& grid = dialog.Grid(side);
        SCOPED_TRACE(row);
        // An empty cell also reads as the number 0, so only the value kind tells the row with side
        // 5 from a credit row, whose debit cell shows a real 0.
        EXPECT_EQ(grid.GetCellValueKind(Col::kColDebit, row, 0) != Grid::kKindEmpty, r.shown);
        EXPECT_EQ(Cell(grid, Col::kColDebit, row), r.debit);
        EXPECT_EQ(Cell(grid, Col::kColCredit, row), r.credit);
        EXPECT_EQ(grid.GetCellNumber(Col::kColChecked, row, 0), 0);
        EXPECT_GT(grid.GetCellNumber(Col::kColId, row, 0), 0);
    }
    // One more than the data rows for the header: 5 rows in the journal, 3 in the statement.
    EXPECT_EQ(dialog.Grid(BankCheckSide::Journal).GetRows(0), journalRow + 1);
    EXPECT_EQ(dialog.Grid(BankCheckSide::Statement).GetRows(0), statementRow + 1);

    // Another account without statement rows: told so, the grids keep their rows.
    MessageLog messages;
    // The same dialog is used again on purpose: its grids are still filled from the first account,
    // so a reload that cleared them before finding no statement would show up as a changed row
    // count.
    Choose(dialog, empty);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("该账户没有对账单信息")});
    EXPECT_EQ(dialog.Grid(BankCheckSide::Journal).GetRows(0), journalRow + 1);
}

TEST_F(BankCheckDlgTest, ChoosingARowInEachGridOffersTheManualMatch)
{
    db.AddRow(account, kBankBook, JournalDb::Row{QDate(2025, 5, 2), 100, 0});
    // Dated after the journal row, because journal rows later than the latest statement day are
    // not listed.
    db.AddRow(account, kStatementBook, JournalDb::Row{QDate(2025, 5, 3), 100, 0});
    CBankCheckDlg dialog;
    dialog.OnInitDialog();
    Choose(dialog, account);
    CGridlet2000& journal = dialog.Grid(BankCheckSide::Journal);
    CGridlet2000& statement = dialog.Grid(BankCheckSide::Statement);
    // Moving the grid cursor is what selects a row for the model. One side alone is not enough for
    // a manual match.
    journal.MoveToCell(Col::kColSummary, 1);
    EXPECT_FALSE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));
    statement.MoveToCell(Col::kColSummary, 1);
    ASSERT_TRUE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));
    dialog.Action(CBankCheckDlg::ID_MANUAL_MATCH)->trigger();
    EXPECT_EQ(journal.GetCellNumber(Col::kColChecked, 1, 0), 1);
    // The Status column carries the ID of the counterpart, so the two grids must point at each
    // other crosswise.
    EXPECT_EQ(journal.GetCellNumber(Col::kColStatus, 1, 0), statement.GetCellNumber(Col::kColId, 1, 0));
    EXPECT_EQ(statement.GetCellNumber(Col::kColStatus, 1, 0), journal.GetCellNumber(Col::kColId, 1, 0));
    // The commands change at once, without a new selection: the matched pair is still selected and
    // still stands in row 1 until the next reload.
    EXPECT_FALSE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_UNDO_MATCH));

    // After a reload nothing is selected, and choosing the same rows again selects them.
    dialog.Action(CBankCheckDlg::ID_UNDO_MATCH)->trigger();
    // Undo alone keeps the selection; the refresh is what drops it, and with it the manual match,
    // although both rows are open again.
    dialog.Action(CBankCheckDlg::ID_REFRESH)->trigger();
    EXPECT_EQ(dialog.Model().SelectedRow(BankCheckSide::Journal), 0);
    EXPECT_FALSE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));
    journal.MoveToCell(Col::kColSummary, 1);
    statement.MoveToCell(Col::kColSummary, 1);
    EXPECT_TRUE(Enabled(dialog, CBankCheckDlg::ID_MANUAL_MATCH));

    // The reconciled view: the start date opens up, automatic matching closes.
    dialog.CheckedButton()->click();
    EXPECT_TRUE(dialog.DatePicker().isEnabled());
    EXPECT_FALSE(Enabled(dialog, CBankCheckDlg::ID_AUTO_MATCH));
    // Only the header row is left, since neither row is reconciled any more.
    EXPECT_EQ(journal.GetRows(0), 1) << "the pair was undone";
}

} // namespace
