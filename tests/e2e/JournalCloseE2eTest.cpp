// A cashier moves cash to the bank and closes the month on the real main
// window: in the journal of the cash account, 存款 > 存款到基本户 books 500.00
// out of the till and into the basic account (both sheets show it); 账务处理 >
// 结账 refuses the bank account's March while its entry is unposted and
// closes it after the entry is posted; a deposit dated in March is then
// refused and writes nothing.

#include "JournalWindowInput.h"
#include "JournalAccounts.h"
#include "MainWindowFixture.h"
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtButton.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/CMoneyEdit.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "journal/CBoaCashDlg.h"
#include "journal/CBoaCloseDlg.h"
#include "journal/CBoaDlg.h"
#include "journal/JournalMoney.h"
#include "platform/Clock.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>

namespace {

using namespace BoaCommand;

constexpr int kSheet = 0;
// The fixture runs the program on this day, so the deposit dialog offers it as its date and it
// lies in March, the month the tests close.
const QDate kToday(2026, 3, 10);
// The tests find the deposit again by this text with RowOf, in the cash sheet and in the bank
// sheet, so no other row may carry it.
const QString kSummary = QStringLiteral("备用金存行");

// The opening balance is given in yuan, while the sheet checks below count in fen: 10000 here is
// 1000000 there. The returned id is the AccountBookInfo key that the queries bind.
int Insert(const QString& name, int book, bool basic, double opening)
{
    JournalAccountRow row;
    row.name = name;
    row.bookType = book;
    row.moneyType = 0;
    row.preBalance = opening;
    row.basic = basic;
    return InsertJournalAccount(row);
}

class JournalCloseE2e : public MainWindowOnDayFixture {
public:
    JournalCloseE2e() : MainWindowOnDayFixture(kToday) {}

    // Every modal window goes to handle; every message is answered Yes and
    // its text kept in said.
    void RunFromMenu(int command, const std::function<int(QDialog&)>& handle)
    {
        // Each run starts with an empty list, so the indexes into said after a run refer to that
        // run's messages alone.
        said.clear();
        // The handler is entered again for a dialog opened from within another: the deposit dialog
        // arrives while the call for the journal is still running. A handler that can meet both
        // has to tell them apart by type.
        ModalLog dialogs([&](QDialog& d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            d.activateWindow();
            const int result = handle(d);
            d.hide();
            return result;
        });
        MessageLog messages(IDYES);   // after the ModalLog, which puts the guards back when it ends
        // This points at a local object, so log is usable only inside handle while the command
        // runs. Afterwards it is null again and the texts are read from said.
        log = &messages;
        ChooseMenuEntry(command);
        EXPECT_FALSE(dialogs.Dialogs().isEmpty());
        said = messages.Texts();
        log = nullptr;
    }

    QStringList said;
    MessageLog* log = nullptr;

    // The 存款 button's drop-down arrow clicked, then 存款到基本户; the
    // dialog filled with the mouse and keys and confirmed.
    static void DepositToBasic(CBoaDlg& journal)
    {
        QToolButton* button = journal.DepositButton();
        ASSERT_NE(button, nullptr);
        bool chosen = false;
        // Opening the menu can hold up the click until the menu closes, so the choice is made from
        // a timer started beforehand. It tries again every 10 ms until a popup is there. The
        // lambda refers to this function's locals, which the wait at the end keeps alive until the
        // entry is chosen.
        std::function<void()> choose = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(10, choose);
                return;
            }
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("存款到基本户") && action->isEnabled()) {
                    // The flag is set ahead of the click because the click may return only after
                    // the command behind the entry, with its own modal dialog, has finished.
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            // Without an enabled entry of that name the menu is closed, so that a blocked click
            // can return; chosen stays false and the final wait fails the test.
            menu->close();
        };
        QTimer::singleShot(10, choose);
        // Four pixels from the right edge hits the arrow part; on a button 60 wide that is x = 56.
        // A click in the middle would land on the button's main part instead.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() / 2));
        // A failed ASSERT leaves only this helper, not the calling test, which is why the first
        // caller also checks that the dialog was filled in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }));
    }

    // The closing dialog: the row of the account clicked, then 结账.
    static void CloseMonthOf(CBoaCloseDlg& dialog, const QString& account)
    {
        QTreeWidget* list = dialog.List();
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == account)
                item = list->topLevelItem(i);
        ASSERT_NE(item, nullptr);
        // The item's rectangle is in viewport coordinates, so the click must go to the viewport
        // and not to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    }

    // Rows of all accounts are counted, so one deposit adds two: one for the till and one for the
    // bank.
    int RowCount() const { return theDatabase.QueryValue("SELECT COUNT(*) FROM BookOfAccount").toInt(); }
};

TEST_F(JournalCloseE2e, ClosingFollowsTheBookkeepingLevel)
{
    StartAndLogInOnTheWholeScreen();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    for (const int level : {0, 1, 2}) {
        // The level is set straight on the view and the command state is queried at once: 0 turns
        // closing off, 1 and 2 turn it on.
        view->m_nJournalLevel = level;
        EXPECT_EQ(theApp.MainFrame()->Router().Query(Cmd::ID_CLOSE_PERIOD).enabled, level > 0) << level;
    }
}

TEST_F(JournalCloseE2e, DepositThenCloseTheMonthAndTheClosedMonthRefusesMore)
{
    StartAndLogInOnTheWholeScreen();
    const int bank = Insert(QStringLiteral("基本账户"), 1, true, 10000);
    const int cash = Insert(QStringLiteral("现金"), 0, false, 2000);

    // The deposit from the cash account's journal.
    bool typed = false;
    // The first call brings the journal and falls through to the lower part; DepositToBasic then
    // causes a second, nested call with the deposit dialog. The checks in here are EXPECT because
    // ASSERT returns no value and cannot be used in a lambda that returns int.
    RunFromMenu(Cmd::ID_JOURNAL, [&](QDialog& d) {
        if (auto* dialog = dynamic_cast<CBoaCashDlg*>(&d)) {
            EXPECT_EQ(dialog->m_strOperation, QStringLiteral("存款"));
            EXPECT_EQ(dialog->m_strBankAccount, QStringLiteral("基本账户(基本户)"));
            EXPECT_EQ(dialog->DateEdit()->date(), kToday);
            EXPECT_FALSE(dialog->CashChequeEdit()->isEnabled());
            Type(dialog->CashVoucherEdit(), QStringLiteral("X-1"));
            Type(dialog->BankVoucherEdit(), QStringLiteral("Y-1"));
            Type(dialog->SummaryEdit(), kSummary);
            dialog->AmountEdit()->setFocus();
            // Selecting everything first makes the typed 500 replace the field's content instead
            // of being added to it.
            QTest::keyClick(dialog->AmountEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->AmountEdit(), QStringLiteral("500"));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            typed = true;
            return dialog->result();
        }
        auto& journal = dynamic_cast<CBoaDlg&>(d);
        journal.setGeometry(journal.screen()->availableGeometry());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&journal));
        ChooseAccount(journal, kCashBook, cash);
        DepositToBasic(journal);
        EXPECT_TRUE(typed);
        EXPECT_EQ(log->Texts(), QStringList{QStringLiteral("操作完成!")});
        // The cash sheet was read again: the till's credit is there.
        CGridlet2000& grid = journal.Grid();
        // Row 0 is the title row, so an entry found is above 0. The guard below keeps a failed
        // search from reading cells of a row that isn't there.
        int row = RowOf(grid, kSummary);
        EXPECT_GT(row, 0) << "the cash sheet shows the deposit";
        if (row > 0) {
            EXPECT_EQ(CellFen(grid, kColCredit, row), 50000);
            EXPECT_EQ(CellFen(grid, kColDebit, row), 0);
            // Opening 2000.00 less 500.00 leaves 1500.00, that is 150000 fen.
            EXPECT_EQ(CellFen(grid, kColBalance, row), 200000 - 50000);
        }
        // The bank sheet shows the debit.
        ChooseAccount(journal, kBankBook, bank);
        // The same grid now holds the other account's sheet, so the row number found before no
        // longer applies and is looked up again.
        row = RowOf(grid, kSummary);
        EXPECT_GT(row, 0) << "the bank sheet shows the deposit";
        if (row > 0) {
            EXPECT_EQ(CellFen(grid, kColDebit, row), 50000);
            EXPECT_EQ(CellFen(grid, kColBalance, row), 1000000 + 50000);
        }
        QTest::mouseClick(journal.ToolBar()->widgetForAction(journal.ToolAction(kClose)), Qt::LeftButton);
        return journal.result();
    });
    ASSERT_EQ(RowCount(), 2);
    // Money is signed and MoneyDirect tells the side: -500.00 with 1 for the till, 500.00 with 0
    // for the bank. Rounding to whole fen keeps a binary fraction in the stored amount from
    // spoiling the comparison.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ? AND BookType = 0 "
                                          "AND ROUND(Money * 100) = -50000 AND MoneyDirect = 1", {cash})),
              QStringLiteral("1"));
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ? AND BookType = 1 "
                                          "AND ROUND(Money * 100) = 50000 AND MoneyDirect = 0", {bank})),
              QStringLiteral("1"));

    // 结账 while the bank entry is unposted: refused, March stays open.
    auto closeBank = [&] {
        // One handler serves both attempts: Cancel is clicked after the closing was refused as
        // well as after it went through.
        RunFromMenu(Cmd::ID_CLOSE_PERIOD, [&](QDialog& d) {
            auto& dialog = dynamic_cast<CBoaCloseDlg&>(d);
            EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);
            CloseMonthOf(dialog, QStringLiteral("基本账户"));
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            return dialog.result();
        });
    };
    closeBank();
    // The size is asserted because the next lines index into the list: first the question,
    // answered Yes by the message log, then the refusal.
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], QStringLiteral("账户:基本账户\n\r当前会计期间:2026年03月\n\r确认结账到下月?"));
    EXPECT_EQ(said[1], QStringLiteral("请全部过账后再结账"));
    // CloseOffDate holds the first day of the open month, so a successful closing moves it from
    // 2026-03-01 to 2026-04-01.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT CloseOffDate FROM AccountBookInfo WHERE ID = ?", {bank})),
              QStringLiteral("2026-03-01"));

    // The bank entry posted in the journal, then 结账 goes ahead.
    RunFromMenu(Cmd::ID_JOURNAL, [&](QDialog& d) {
        auto& journal = dynamic_cast<CBoaDlg&>(d);
        journal.setGeometry(journal.screen()->availableGeometry());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&journal));
        // No account is chosen in this run; the journal comes up on the bank account, the last one
        // chosen in the run before. Changing that order breaks this step.
        EXPECT_EQ(journal.Model().AccountId(), bank);
        CGridlet2000& grid = journal.Grid();
        const int row = RowOf(grid, kSummary);
        EXPECT_GT(row, 0);
        GridView* view = grid.View();
        // The view is refreshed before the cell's rectangle is asked for, so the click position
        // matches the rows now in the sheet.
        view->Refresh();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->TableModel()->IndexOf(kColSummary, row)).center());
        EXPECT_EQ(grid.GetCurrentRow(), row);
        ChooseFromMenuBar(journal, 1, QStringLiteral("过账&A"));
        QTest::mouseClick(journal.ToolBar()->widgetForAction(journal.ToolAction(kClose)), Qt::LeftButton);
        return journal.result();
    });
    // The bank has just this one entry, so the account id is enough to find it. The till's entry
    // is never posted here, and the bank's month closes all the same.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT Audited FROM BookOfAccount WHERE AccountBookID = ?", {bank})),
              QStringLiteral("1"));
    closeBank();
    // value(1) gives an empty string when there are fewer messages, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(said.value(1), QStringLiteral("结账完成!"));
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT CloseOffDate FROM AccountBookInfo WHERE ID = ?", {bank})),
              QStringLiteral("2026-04-01"));

    // A deposit dated in the closed March: refused, nothing written.
    RunFromMenu(Cmd::ID_JOURNAL, [&](QDialog& d) {
        if (auto* dialog = dynamic_cast<CBoaCashDlg*>(&d)) {
            EXPECT_EQ(dialog->DateEdit()->date(), QDate(2026, 4, 1)) << "the bank's open month starts the window";
            // Only the bank's March has been closed, so a date in March tests the receiving
            // account's closed month; the till's own March is still open.
            PickDay(*dialog->DateEdit(), QDate(2026, 3, 20));
            dialog->AmountEdit()->setFocus();
            QTest::keyClick(dialog->AmountEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->AmountEdit(), QStringLiteral("100"));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            return dialog->result();
        }
        auto& journal = dynamic_cast<CBoaDlg&>(d);
        journal.setGeometry(journal.screen()->availableGeometry());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&journal));
        DepositToBasic(journal);
        QTest::mouseClick(journal.ToolBar()->widgetForAction(journal.ToolAction(kClose)), Qt::LeftButton);
        return journal.result();
    });
    // Exactly one message means the refusal came without the completion message that the first
    // deposit gave.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("已经结账"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("基本账户")));
    // The two rows are still those of the first deposit.
    EXPECT_EQ(RowCount(), 2);
}

} // namespace
