// A cashier reconciles the bank journal against the bank statement on the
// real main window: 账务处理 > 银行对账, the bank account chosen in the
// picker, 自动对账 by amount pairs every row that has a counterpart, one pair
// is undone by clicking its row and 撤消对账, then matched again by hand
// (a row in each grid, 手动对账); 刷新 leaves the rows without counterpart
// and 已对账 lists the pairs; 调节表 opens the balance reconciliation
// statement of the same account with equal adjusted balances.

#include "BalanceStatementSteps.h"
#include "JournalAccounts.h"
#include "MainWindowFixture.h"
#include "ReconcileSteps.h"
#include "controls/CExtDateTimeCtrl.h"
#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QSqlQuery>

#include <functional>

namespace {

using namespace ReconcileSteps;

// The rows of the matching test lie between the 1st and the 22nd of this month, so none is dated
// after the program's day.
const QDate kToday(2026, 3, 25);

// Journal and statement rows share the table BookOfAccount and differ by BookType. The helpers
// write and read it directly through theDatabase, so the program must be started first. Rows are
// looked up by Summary alone, so each summary must be unique within a test.
class BankCheckE2e : public MainWindowOnDayFixture {
public:
    BankCheckE2e() : MainWindowOnDayFixture(kToday) {}

    // Fields not set here keep the defaults of JournalAccountRow. The returned id ties the rows of
    // AddRow to this account.
    static int AddAccount()
    {
        JournalAccountRow row;
        row.name = QStringLiteral("基本账户");
        row.moneyType = 0;
        row.preBalance = 0;
        return InsertJournalAccount(row);
    }
    // The sign of the money decides the direction: -400 is stored as -400 with MoneyDirect 1,
    // while zero and positive amounts get 0. The check-off columns are left out of the insert, so
    // a new row starts with the table's own values for them.
    static void AddRow(int account, int book, int day, double money, const QString& summary)
    {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], "
                                                          "Money, MoneyDirect, Summary) VALUES (?,?,?,?,?,?)"),
                                           {account, book, JournalStore::DateText(QDate(2026, 3, day)), money,
                                            money >= 0 ? 0 : 1, summary})),
                  0);
    }
    // Returns CheckOffFlag and CheckOffID in that order. A missing row would also read as 0 and 0,
    // just like an unmatched one, so the expectation on the query is what tells the two apart.
    static std::pair<int, int> Stored(const QString& summary)
    {
        QSqlQuery q(theDatabase.GetConnection());
        q.prepare(QStringLiteral("SELECT CheckOffFlag, CheckOffID FROM BookOfAccount WHERE Summary=?"));
        q.addBindValue(summary);
        EXPECT_TRUE(q.exec() && q.next()) << summary.toStdString();
        return {q.value(0).toInt(), q.value(1).toInt()};
    }
    static int IdOf(const QString& summary)
    {
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT ID FROM BookOfAccount WHERE Summary=?"), {summary}))
            .toInt();
    }
};

TEST_F(BankCheckE2e, TheCommandFollowsTheBookkeepingLevel)
{
    StartAndLogInOnTheWholeScreen();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    for (const int level : {0, 1, 2}) {
        // The level is set straight on the view, and the router is asked anew each time, so the
        // state must follow the field without a restart: 0 disables the command, 1 and 2 enable
        // it.
        view->m_nJournalLevel = level;
        EXPECT_EQ(theApp.MainFrame()->Router().Query(Cmd::ID_BANK_RECONCILE).enabled, level > 0) << level;
    }
}

// The rows are seeded first, then all steps run inside the open dialog: automatic match, undo,
// manual match, refresh, matched list, balance statement. Grid counts are checked along the way,
// and the stored links once the dialog has closed.
TEST_F(BankCheckE2e, MatchAutomaticallyUndoAPairAndMatchItByHand)
{
    StartAndLogInOnTheWholeScreen();
    const int account = AddAccount();
    // Six rows with a counterpart on the other side, two without on each side,
    // and a journal row after the statement's last day.
    const double amounts[] = {100, 200.5, 300, -400, -500.25, 600};
    int day = 1;
    for (double money : amounts) {
        AddRow(account, kStatementBook, day, money, QStringLiteral("S%1").arg(day));
        // The journal row is dated one day after its statement row, so a pair cannot be found by
        // equal dates: -500.25 is S5 on the 5th and J5 on the 6th.
        AddRow(account, kBankBook, day + 1, money, QStringLiteral("J%1").arg(day));
        ++day;
    }
    // The four open amounts, 700, -800, 900 and -1000, occur only once each, so matching by amount
    // finds no partner for them.
    AddRow(account, kBankBook, 10, 700, QStringLiteral("J-open-1"));
    AddRow(account, kBankBook, 11, -800, QStringLiteral("J-open-2"));
    AddRow(account, kStatementBook, 12, 900, QStringLiteral("S-open-1"));
    AddRow(account, kStatementBook, 20, -1000, QStringLiteral("S-open-2"));
    // The amount equals that of S1 and J1, but the 22nd lies after the last statement row on the
    // 20th. If this row took part, it would compete with J1 for S1.
    AddRow(account, kBankBook, 22, 100, QStringLiteral("J-later"));

    QStringList said;
    bool ran = false;
    bool statementShown = false;
    // Answers the dialog opened from within the bank check. Any other dialog type is recorded as a
    // failure and rejected.
    const auto statement = [&](QDialog& d) {
        auto* adjust = dynamic_cast<CBalanceAdjustDlg*>(&d);
        EXPECT_NE(adjust, nullptr) << d.metaObject()->className();
        if (!adjust)
            return int(QDialog::Rejected);
        return BalanceStatementSteps::RunStatement(*adjust, [&](CBalanceAdjustDlg& shown) {
            EXPECT_EQ(shown.PresetAccount(), account);
            EXPECT_EQ(shown.AccountPicker().ChosenAccountId(), account);
            const BalanceStatementSteps::Adjusted adjusted = BalanceStatementSteps::ReadAdjusted(shown);
            // Apart from the opening balances, the matched rows add up to 300.25 on both sides,
            // and the open rows to -100 on each (700 - 800 and 900 - 1000). Each side adds the
            // other's open rows to its own 200.25, which gives 100.25 twice.
            EXPECT_EQ(adjusted.bank, adjusted.journal);
            statementShown = true;
        });
    };
    MessageLog messages(IDYES);
    const bool opened = InBankCheck(
        [&](CBankCheckDlg& dialog) {
            EXPECT_FALSE(dialog.ToolButton(CBankCheckDlg::ID_AUTO_MATCH)->isEnabled()) << "no account yet";
            EXPECT_FALSE(dialog.CheckedButton()->isEnabled());
            // The date begins at the first day of the year of kToday, early enough to take in all
            // the March rows.
            EXPECT_EQ(dialog.DatePicker().date(), QDate(2026, 1, 1));

            ChooseBankAccount(dialog, account);
            CGridlet2000& journal = dialog.Grid(BankCheckSide::Journal);
            CGridlet2000& statementGrid = dialog.Grid(BankCheckSide::Statement);
            // Six paired and two open rows make 8; J-later would be the ninth.
            EXPECT_EQ(RowCount(journal), 8) << "the row after the statement's last day waits";
            EXPECT_EQ(RowCount(statementGrid), 8);
            // A result of 0 means that no row has this summary, which is why presence is tested
            // further down as greater than 0.
            EXPECT_EQ(RowWithSummary(journal, QStringLiteral("J-later")), 0);

            Press(dialog, CBankCheckDlg::ID_AUTO_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), 6);
            EXPECT_EQ(CountChecked(statementGrid, 1), 6);
            EXPECT_EQ(CountChecked(journal, 0), 2);
            EXPECT_EQ(CountChecked(statementGrid, 0), 2);

            // Clicking a matched journal row selects its counterpart; 撤消对账 undoes the pair.
            const int j2 = RowWithSummary(journal, QStringLiteral("J2"));
            // The index j2 is used again for the manual match. That works only while the undo
            // leaves the rows in place, so it must not be used after the refresh.
            ClickRow(journal, j2);
            EXPECT_EQ(statementGrid.GetCurrentRow(), RowWithSummary(statementGrid, QStringLiteral("S2")));
            EXPECT_FALSE(dialog.ToolButton(CBankCheckDlg::ID_MANUAL_MATCH)->isEnabled());
            Press(dialog, CBankCheckDlg::ID_UNDO_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), 5);
            // Read from the database while the dialog is still open: the undo must be stored at
            // once and clear both halves of the pair.
            EXPECT_EQ(Stored(QStringLiteral("J2")), std::make_pair(0, 0));
            EXPECT_EQ(Stored(QStringLiteral("S2")), std::make_pair(0, 0));

            // Matched by hand: a row in each grid, then 手动对账.
            ClickRow(statementGrid, RowWithSummary(statementGrid, QStringLiteral("S2")));
            ClickRow(journal, j2);
            Press(dialog, CBankCheckDlg::ID_MANUAL_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), 6);
            EXPECT_EQ(CountChecked(statementGrid, 1), 6);

            // Refreshing drops the matched rows from view, so 8 - 6 = 2 stay in each grid.
            Press(dialog, CBankCheckDlg::ID_REFRESH);
            EXPECT_EQ(RowCount(journal), 2);
            EXPECT_EQ(RowCount(statementGrid), 2);
            EXPECT_GT(RowWithSummary(statementGrid, QStringLiteral("S-open-2")), 0);

            Click(dialog.CheckedButton());
            EXPECT_EQ(RowCount(journal), 6);
            EXPECT_EQ(RowCount(statementGrid), 6);
            EXPECT_EQ(CountChecked(journal, 1), 6);
            dialog.grab().save(ScreenshotPath(QStringLiteral("bank-check")));
            // The nested statement is opened, checked and closed by the handler above before this
            // returns, so its flag can be tested on the next line.
            Press(dialog, CBankCheckDlg::ID_BALANCE_STATEMENT);
            EXPECT_TRUE(statementShown);
            // Set as the last step, so the assertion after the dialog proves that the steps ran to
            // their end.
            ran = true;
        },
        Conditions{true, false}, statement);
    said = messages.Texts();
    EXPECT_TRUE(opened);
    ASSERT_TRUE(ran);
    // A single message is expected in all, so undoing, matching by hand and opening the statement
    // must not raise one.
    EXPECT_EQ(said, QStringList{QStringLiteral("自动对账完成，共找到匹配账目6条。")});
    // Each half must hold the other's ID. Pair 2, joined again by hand, has to look the same as
    // the five left from the automatic match.
    for (int d = 1; d <= 6; ++d) {
        const QString j = QStringLiteral("J%1").arg(d), s = QStringLiteral("S%1").arg(d);
        EXPECT_EQ(Stored(j), std::make_pair(1, IdOf(s))) << d;
        EXPECT_EQ(Stored(s), std::make_pair(1, IdOf(j))) << d;
    }
    for (const char* open : {"J-open-1", "J-open-2", "S-open-1", "S-open-2", "J-later"})
        EXPECT_EQ(Stored(QString::fromUtf8(open)).first, 0) << open;
}

} // namespace
