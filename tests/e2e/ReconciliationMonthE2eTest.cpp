// A cashier's month end on the real main window, one step after the other:
// the bank's statement of 200 lines (a comma-separated file with "1,234.50"
// amounts) is imported through 日记账 > 编辑 > 导入 > 对账单 and its wizard;
// 银行对账 matches it by amount against a bank journal holding 195
// counterparts, leaving 5 rows open on each side; one pair is undone and
// matched again by hand; 调节表 then shows equal adjusted balances. (The
// reports printed over two currencies are JournalReportsE2e.)

#include "BalanceStatementSteps.h"
#include "JournalAccounts.h"
#include "MainWindowFixture.h"
#include "ReconcileSteps.h"
#include "StatementImportSteps.h"
#include "core/CAdoDatabase.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using namespace StatementImport;
using namespace ReconcileSteps;

const QDate kToday(2026, 3, 31);
constexpr int kLines = 200;
constexpr int kCounterparts = 195;

// 200 lines over March with distinct amounts above a thousand yuan (each
// printed with a thousands separator), debits and credits taking turns.
QList<StatementLine> Lines()
{
    QList<StatementLine> lines;
    for (int i = 0; i < kLines; ++i) {
        StatementLine l;
        l.date = QDate(2026, 3, 1 + i % 31);
        l.cheque = QStringLiteral("JS%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        l.summary = QStringLiteral("货款 %1").arg(i);
        (i % 3 == 0 ? l.credit : l.debit) = 100000 + Fen(i) * 12345 + i % 97;
        lines << l;
    }
    return lines;
}

class ReconciliationMonthE2e : public MainWindowOnDayFixture {
public:
    ReconciliationMonthE2e() : MainWindowOnDayFixture(kToday) {}

    static int AddBankAccount()
    {
        JournalAccountRow row;
        row.moneyType = 0;
        row.preBalance = 5000;
        row.bankPreBalance = 5000;
        return InsertJournalAccount(row);
    }

    // The bank journal: the counterparts of the first 195 lines (the same
    // signed amount, booked a day earlier, without settlement numbers) and
    // five entries the bank has not seen.
    static void AddJournal(int account, const QList<StatementLine>& lines)
    {
        CAdoDatabase::Transaction transaction(theDatabase);
        for (int i = 0; i < kLines; ++i) {
            const bool counterpart = i < kCounterparts;
            const Fen money = counterpart ? lines[i].debit - lines[i].credit : 7700 + i;
            const QDate day = counterpart ? lines[i].date.addDays(-1) : QDate(2026, 3, 20);
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, "
                                                              "[Date], Money, MoneyDirect, Summary) VALUES (?,1,?,?,?,?)"),
                                               {account, JournalStore::DateText(day), ToYuan(money),
                                                money >= 0 ? kDebitSide : kCreditSide,
                                                QStringLiteral("记账 %1").arg(i)})),
                      0);
        }
        transaction.Commit();
    }

    static int OpenRows(int account, int book)
    {
        return theDatabase
            .QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID=? AND BookType=? "
                                            "AND CheckOffFlag=0"),
                             {account, book}))
            .toInt();
    }

    QTemporaryDir dir;
};

TEST_F(ReconciliationMonthE2e, ImportMatchUndoMatchByHandAndTheStatementBalances)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QList<StatementLine> lines = Lines();
    AddJournal(account, lines);
    const QString file = dir.filePath(QStringLiteral("三月对账单.csv"));
    ASSERT_TRUE(WriteStatementCsv(file, lines));

    EXPECT_EQ(ImportStatementFromTheJournal(account, file, StatementFilePlan(StatementImport::FileKind::Text)), QStringList{QStringLiteral("导入完成!共导入数据200条。")});
    ASSERT_EQ(OpenRows(account, kStatementBook), kLines);

    bool statementShown = false;
    BalanceStatementSteps::Adjusted adjusted{};
    const auto statement = [&](QDialog& d) {
        auto* adjust = dynamic_cast<CBalanceAdjustDlg*>(&d);
        if (!adjust)
            return int(QDialog::Rejected);
        return BalanceStatementSteps::RunStatement(*adjust, [&](CBalanceAdjustDlg& shown) {
            adjusted = BalanceStatementSteps::ReadAdjusted(shown);
            statementShown = true;
        });
    };
    MessageLog messages(IDYES);
    const bool opened = InBankCheck(
        [&](CBankCheckDlg& dialog) {
            ChooseBankAccount(dialog, account);
            CGridlet2000& journal = dialog.Grid(BankCheckSide::Journal);
            CGridlet2000& statementGrid = dialog.Grid(BankCheckSide::Statement);
            ASSERT_EQ(RowCount(journal), kLines);
            ASSERT_EQ(RowCount(statementGrid), kLines);

            Press(dialog, CBankCheckDlg::ID_AUTO_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), kCounterparts);
            EXPECT_EQ(CountChecked(statementGrid, 1), kCounterparts);
            EXPECT_EQ(CountChecked(journal, 0), kLines - kCounterparts);
            EXPECT_EQ(CountChecked(statementGrid, 0), kLines - kCounterparts);

            // One pair undone: its journal row clicked selects the statement row.
            const int row = RowWithSummary(journal, QStringLiteral("记账 42"));
            ASSERT_GT(row, 0);
            ClickRow(journal, row);
            const int counterpart = statementGrid.GetCurrentRow();
            EXPECT_EQ(counterpart, RowWithSummary(statementGrid, lines[42].summary));
            Press(dialog, CBankCheckDlg::ID_UNDO_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), kCounterparts - 1);
            EXPECT_EQ(CountChecked(statementGrid, 1), kCounterparts - 1);

            // And matched by hand.
            ClickRow(statementGrid, counterpart);
            ClickRow(journal, row);
            Press(dialog, CBankCheckDlg::ID_MANUAL_MATCH);
            EXPECT_EQ(CountChecked(journal, 1), kCounterparts);
            EXPECT_EQ(CountChecked(statementGrid, 1), kCounterparts);

            Press(dialog, CBankCheckDlg::ID_BALANCE_STATEMENT);
        },
        Conditions{true, false}, statement);
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("自动对账完成，共找到匹配账目195条。")});
    EXPECT_EQ(OpenRows(account, kStatementBook), kLines - kCounterparts);
    EXPECT_EQ(OpenRows(account, kBankBook), kLines - kCounterparts);
    ASSERT_TRUE(statementShown);
    // Both sides adjusted by their open items come to the same balance.
    EXPECT_EQ(adjusted.bank, adjusted.journal);
    Fen openStatement = 0, openJournal = 0;
    for (int i = kCounterparts; i < kLines; ++i) {
        openStatement += lines[i].debit - lines[i].credit;
        openJournal += 7700 + i;
    }
    EXPECT_NE(openStatement, openJournal) << "the open items explain a real difference";
}

} // namespace
