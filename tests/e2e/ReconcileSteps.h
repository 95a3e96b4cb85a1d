#pragma once
// What a user does in the bank reconciliation ("银行对账"), for end-to-end
// tests on the real main window: opening it from the menu (InBankCheck),
// choosing the bank account in the picker, pressing the window's toolbar
// buttons, answering the condition dialog, clicking a grid row, and reading
// the grids back.

#include "Interceptors.h"
#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "journal/CBankCheckCondDlg.h"
#include "journal/CBankCheckDlg.h"
#include "journal/JournalStore.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ReconcileSteps {

// The bank account chosen in the window's picker with the mouse.
inline void ChooseBankAccount(CBankCheckDlg& dialog, int accountId)
{
    ChooseAccount(dialog.AccountPicker(), kBankBook, accountId);
}

// A toolbar button of the window pressed; it must be enabled.
inline void Press(CBankCheckDlg& dialog, int command)
{
    QWidget* button = dialog.ToolButton(command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); })) << command;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A check box or radio button clicked on its box.
inline void Click(CExtCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

// A dialog shown as the active window, so that its check boxes take clicks.
inline void ShowActive(QDialog& dialog)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// "对账条件" answered: the way of matching and "需要逐条确认" clicked as
// asked, then 确定.
inline int AnswerConditions(CBankCheckCondDlg& conditions, bool byAmount, bool confirmEach)
{
    ShowActive(conditions);
    CExtRadioButton* mode = byAmount ? conditions.ByAmountButton() : conditions.ByNumberButton();
    Click(mode);
    EXPECT_EQ(mode->GetCheck(), 1);
    if (confirmEach != (conditions.ConfirmEachBox()->GetCheck() != 0))
        Click(conditions.ConfirmEachBox());
    QTest::mouseClick(conditions.OkButton(), Qt::LeftButton);
    conditions.hide();
    return conditions.result();
}

// A data row of a grid clicked (on its summary cell).
inline void ClickRow(CGridlet2000& grid, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    const QModelIndex index = view->TableModel()->IndexOf(CBankCheckDlg::kColSummary, row);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    ASSERT_EQ(grid.GetCurrentRow(), row);
}

// The data rows of a grid.
inline int RowCount(const CGridlet2000& grid) { return grid.GetRows(0) - 1; }

// The rows whose "已对账" cell shows the value.
inline int CountChecked(const CGridlet2000& grid, int flag)
{
    int n = 0;
    for (int r = 1; r < grid.GetRows(0); ++r)
        n += int(grid.GetCellNumber(CBankCheckDlg::kColChecked, r, 0)) == flag;
    return n;
}

// The first row whose summary is the text; 0 when none.
inline int RowWithSummary(const CGridlet2000& grid, const QString& summary)
{
    for (int r = 1; r < grid.GetRows(0); ++r)
        if (grid.GetCellText(CBankCheckDlg::kColSummary, r, 0) == summary)
            return r;
    return 0;
}

// The row's ID (the hidden column).
inline int RowId(const CGridlet2000& grid, int row)
{
    return int(std::lround(grid.GetCellNumber(CBankCheckDlg::kColId, row, 0)));
}

// How "对账条件" is answered.
struct Conditions {
    bool byAmount = true;
    bool confirmEach = false;
};

// 账务处理 > 银行对账 chosen on the main window; steps run in the window,
// shown as the active window, then 关闭 is pressed unless the steps closed
// it. "对账条件" is answered as conditions says; any other modal dialog (the
// balance reconciliation statement from 调节表) goes to others, or is
// cancelled. False when the window did not open. Call it outside another
// ModalLog.
inline bool InBankCheck(const std::function<void(CBankCheckDlg&)>& steps, Conditions conditions = {},
                        const std::function<int(QDialog&)>& others = {})
{
    bool opened = false;
    ModalLog dialogs([&](QDialog& d) {
        if (auto* asked = dynamic_cast<CBankCheckCondDlg*>(&d))
            return AnswerConditions(*asked, conditions.byAmount, conditions.confirmEach);
        auto* dialog = dynamic_cast<CBankCheckDlg*>(&d);
        if (!dialog)
            return others ? others(d) : int(QDialog::Rejected);
        opened = true;
        ShowActive(*dialog);
        steps(*dialog);
        if (dialog->isVisible())
            Press(*dialog, CBankCheckDlg::ID_CLOSE);
        dialog->hide();
        return dialog->result();
    });
    QAction* entry = theApp.MainFrame()->MenuAction(Cmd::ID_BANK_RECONCILE);
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry->isEnabled(); }));
    entry->trigger();
    return opened;
}

} // namespace ReconcileSteps
