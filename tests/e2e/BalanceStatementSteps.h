#pragma once
// What a user does with the balance reconciliation statement, for end-to-end
// tests on the real main window: 账务处理 > 余额调节表, choosing the bank
// account in the picker, reading the adjusted balances, the toolbar's
// buttons. InStatement (or RunStatement) runs the steps while the dialog is
// open.

#include "Interceptors.h"
#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CGridlet2000.h"
#include "journal/BalanceStatementGrid.h"
#include "journal/CBalanceAdjustDlg.h"
#include "view/CommandIds.h"

#include <QAbstractButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace BalanceStatementSteps {

// The statement dialog as RunModal hands it over (from the main window or
// from the bank reconciliation): shown on the whole screen, the steps run in
// it, then its 关闭 clicked; the dialog's result.
inline int RunStatement(CBalanceAdjustDlg& statement, const std::function<void(CBalanceAdjustDlg&)>& steps)
{
    statement.setGeometry(statement.screen()->availableGeometry());
    statement.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&statement));
    steps(statement);
    auto* close = qobject_cast<QAbstractButton*>(statement.ToolButton(CBalanceAdjustDlg::ID_CLOSE));
    EXPECT_NE(close, nullptr);
    if (close && statement.isVisible())
        QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !statement.isVisible(); }));
    return statement.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
}

// 账务处理 > 余额调节表 chosen on the main window, the dialog run by
// RunStatement. False when it did not open. It answers modal dialogs itself
// while it runs, so call it outside another ModalLog (inside one, answer the
// dialog with RunStatement).
inline bool InStatement(const std::function<void(CBalanceAdjustDlg&)>& steps)
{
    bool opened = false;
    ModalLog dialogs([&](QDialog& d) {
        auto* statement = dynamic_cast<CBalanceAdjustDlg*>(&d);
        if (!statement)
            return int(QDialog::Rejected);
        opened = true;
        return RunStatement(*statement, steps);
    });
    QAction* entry = theApp.MainFrame()->MenuAction(Cmd::ID_BALANCE_SHEET);
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry->isEnabled(); }));
    entry->trigger();
    return opened;
}

// The bank account chosen in the statement's picker with the mouse.
inline void ChooseBankAccount(CBalanceAdjustDlg& statement, int accountId)
{
    ChooseAccount(statement.AccountPicker(), 1, accountId);
}

struct Adjusted {
    Fen bank = 0;     // C5: the bank's balance adjusted by the journal's open rows
    Fen journal = 0;  // G5: the journal's balance adjusted by the bank's open rows
};
// The two adjusted balances as the grid shows them.
inline Adjusted ReadAdjusted(const CBalanceAdjustDlg& statement)
{
    using namespace BalanceStatementGrid;
    return Adjusted{CellFen(statement.Grid(), kColC, kRowAdjusted), CellFen(statement.Grid(), kColG, kRowAdjusted)};
}

// A toolbar button clicked: ID_PRINT (打印), ID_PREVIEW (预览).
inline void ClickToolButton(CBalanceAdjustDlg& statement, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(statement.ToolButton(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace BalanceStatementSteps
