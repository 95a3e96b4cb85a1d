// The account management on the real program window (its own Xvfb display):
// 系统设置 > 账户管理... opens it; a bank account is made with its start date
// and opening balances through the editor, one opening outstanding item is
// entered through 初始化 > 银行未达账, and the account is enabled; the
// database and the list show the result.

#include "BillInput.h"
#include "MainWindowFixture.h"
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtButton.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "core/CAdoDatabase.h"
#include "journal/CAccountEditDlg.h"
#include "journal/CAccountListCtrl.h"
#include "journal/CAccountManageDlg.h"
#include "journal/COpeningItemEditDlg.h"
#include "journal/COpeningItemsDlg.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QAction>
#include <QTableView>
#include <QTreeWidget>

namespace {

using AccountManageE2e = MainWindowFixture;

// visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the tree
// widget itself. A null item ends only this helper: the failure is recorded and the caller carries
// on.
void ClickRow(QTreeWidget* list, QTreeWidgetItem* item)
{
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A disabled button would swallow the click without a trace, so its state is asserted first. The
// ASSERT macros need a void function and leave only this helper, not the dialog handler that
// called it.
void Click(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks day 1 of the shown month in the picker's open calendar.
void ClickFirstOfTheMonth(CExtDateTimeCtrl* picker)
{
    CCalendarHost* host = picker->CalendarHost();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    auto* days = host->Calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // Model row 0 holds the weekday names, so the search starts below it. Days of the previous
    // month that fill the first week are late ones such as 30 and 31, and the next month's 1 comes
    // further down, so the first cell reading "1" belongs to the shown month.
    for (int row = 1; row < days->model()->rowCount(); ++row) {
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex index = days->model()->index(row, column);
            if (index.data().toString() == QStringLiteral("1")) {
                const QPoint centre = days->visualRect(index).center();
                QTest::mousePress(days->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseRelease(days->viewport(), Qt::LeftButton, {}, centre);
                return;
            }
        }
    }
    // Reached only when no cell matched. The failure is recorded without stopping the test, so the
    // caller still compares the picker's date.
    ADD_FAILURE() << "no day 1 in the calendar";
}

// Shows a dialog as RunModal would and waits until it is on screen.
bool Shown(QDialog& d)
{
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

// One handler serves four kinds of dialog by testing the type, and it is re-entered: the
// management window's clicks open the editor and the items window, whose add button opens the item
// entry. Each branch closes its own dialog and returns its result. The captured strings carry what
// was seen out to the checks that follow the menu call.
TEST_F(AccountManageE2e, ABankAccountWithAnOpeningItemIsCreatedAndEnabled)
{
    StartAndLogIn();
    const QDate today = CurrentDateTime().date();
    // The first of the current month is a cell that the calendar can offer whatever day the test
    // runs on. The opening item is expected one day earlier, so a start of 2026-03-01 goes with an
    // item of 2026-02-28.
    const QDate start(today.year(), today.month(), 1);
    // IDYES is the answer the enabling question needs; with a refusal the account would not be
    // enabled.
    MessageLog messages(IDYES);
    QStringList itemRows;
    QString enabledText, nameText;
    ModalLog modals([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        if (auto* editor = qobject_cast<CAccountEditDlg*>(&d)) {
            TypeKeys(editor->NameEdit(), QStringLiteral("基本账户"));
            TypeKeys(editor->BankAccountEdit(), QStringLiteral("6222020200112233"));
            // The start date: the first of the month clicked in the drop-down calendar.
            QTest::mouseClick(editor->StartDate(), Qt::LeftButton, {}, QPoint(10, 5));
            ClickFirstOfTheMonth(editor->StartDate());
            EXPECT_EQ(editor->StartDate()->date(), start);
            // Emptied first so that the typed digits alone make up the amount.
            editor->PreBalanceEdit()->clear();
            TypeKeys(editor->PreBalanceEdit(), QStringLiteral("100"));
            editor->BankPreBalanceEdit()->clear();
            // 80 differs from the journal's 100 on purpose, which brings up the message about
            // unequal opening balances. The debit of 20 entered later accounts for the gap: 80 +
            // 20 = 100.
            TypeKeys(editor->BankPreBalanceEdit(), QStringLiteral("80"));
            Click(editor->OkButton());
            return editor->result();
        }
        if (auto* item = qobject_cast<COpeningItemEditDlg*>(&d)) {
            TypeKeys(item->SummaryEdit(), QStringLiteral("未到账存款"));
            TypeKeys(item->NumberEdit(), QStringLiteral("ZZ01"));
            item->DebitEdit()->clear();
            TypeKeys(item->DebitEdit(), QStringLiteral("20"));
            Click(item->OkButton());
            return item->result();
        }
        if (auto* items = qobject_cast<COpeningItemsDlg*>(&d)) {
            // This click runs the item entry through the same handler before it returns, so the
            // loop below already finds the new row.
            Click(items->ToolButton(COpeningItemsDlg::ID_ADD_ITEM));
            for (int i = 0; i < items->List()->topLevelItemCount(); ++i) {
                QStringList cells;
                // Both ends are included, which gives five cells per row. The expected text splits
                // into a single space, ZZ01, the summary, ￥20.00 and an empty credit.
                for (int c = COpeningItemsDlg::kType; c <= COpeningItemsDlg::kCredit; ++c)
                    cells << items->List()->topLevelItem(i)->text(c);
                itemRows << cells.join('|');
            }
            Click(items->ToolButton(COpeningItemsDlg::ID_CLOSE));
            return items->result();
        }
        // A dialog of any other type ends up here, fails the check and is cancelled instead of
        // being left open.
        auto* manage = qobject_cast<CAccountManageDlg*>(&d);
        EXPECT_NE(manage, nullptr);
        if (!manage)
            return int(IDCANCEL);
        Click(manage->ToolButton(CAccountManageDlg::ID_NEW_ACCOUNT));
        CAccountListCtrl* list = manage->List();
        // The editor has been answered by now, so the single row is the account just made and item
        // 0 can be clicked.
        EXPECT_EQ(list->topLevelItemCount(), 1);
        ClickRow(list, list->topLevelItem(0));
        // 初始化 > 银行未达账, as the menu would run it.
        QAction* bankItems = manage->Action(CAccountManageDlg::ID_BANK_OUTSTANDING);
        // Triggering a disabled action does nothing, so the state is checked before the call.
        EXPECT_TRUE(bankItems->isEnabled());
        bankItems->trigger();
        // Enabling comes after the outstanding item, because the program's own messages ask for
        // such items before enabling and say the account cannot be changed afterwards.
        Click(manage->ToolButton(CAccountManageDlg::ID_ENABLE_ACCOUNT));
        // topLevelItem(0) is null for an empty list. Skipping the read leaves both texts empty,
        // and the comparisons after the dialogs then fail without a crash.
        if (list->topLevelItemCount() > 0) {
            nameText = list->topLevelItem(0)->text(CAccountListCtrl::kName);
            enabledText = list->topLevelItem(0)->text(CAccountListCtrl::kEnabled);
        }
        manage->grab().save(ScreenshotPath(QStringLiteral("account-manage")));
        Click(manage->ToolButton(CAccountManageDlg::ID_CLOSE));
        return manage->result();
    });
    // The whole chain of dialogs runs within this call, so the recorded values may be read only
    // after it.
    ChooseMenuEntry(Cmd::ID_ACCOUNTS);

    // The names stand in the order of opening, so the item entry follows the items window that
    // contains its button.
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CAccountManageDlg", "CAccountEditDlg", "COpeningItemsDlg",
                                             "COpeningItemEditDlg"}));
    // The unequal opening balances are pointed out, then the enabling is confirmed.
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("日记账与对账单的期初余额不等\n\r在账户启用前需要初始化未达账"),
                                             QStringLiteral("账户一经启用将不能修改，请确认是否要启用该账户?")}));
    EXPECT_EQ(itemRows, QStringList{QStringLiteral(" |ZZ01|未到账存款|￥20.00|")});
    EXPECT_EQ(nameText, QStringLiteral("基本账户"));
    EXPECT_EQ(enabledText, QStringLiteral("已启用"));

    ASSERT_TRUE(theDatabase.Open());
    // Joining with || yields NULL as soon as one column is NULL, so the comparison also proves
    // that each column is filled. The single argument replaces both %1 marks: CreateDate and
    // CloseOffDate must both equal the start date.
    EXPECT_EQ(theDatabase.QueryValue("SELECT BookName || '|' || BankAccount || '|' || BookType || '|' || UsedFlag || '|' || "
                                     "CreateDate || '|' || CloseOffDate || '|' || PreBalance || '|' || BankPreBalance "
                                     "FROM AccountBookInfo"),
              QStringLiteral("基本账户|6222020200112233|1|1|%1|%1|100.0|80.0").arg(start.toString("yyyy-MM-dd")));
    // The item was typed without a date, yet it must be stored on the day before the account
    // starts. The debit of 20 appears as positive money with direction 0.
    EXPECT_EQ(theDatabase.QueryValue("SELECT BookType || '|' || Date || '|' || ChequeID || '|' || Summary || '|' || Money || "
                                     "'|' || MoneyDirect FROM BookOfAccount"),
              QStringLiteral("1|%1|ZZ01|未到账存款|20.0|0").arg(start.addDays(-1).toString("yyyy-MM-dd")));
}

} // namespace
