// The write-off reminder on the real main window: a drawn cheque whose
// reminder has come is shown when the bill view's timer has ticked thirty
// times, and the user's answer moves the reminder from the moment given.

#include "MainWindowFixture.h"
#include "chequebook/CVerifyRemindDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "core/CAdoDatabase.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using ChequeReminderOnTheMainWindow = MainWindowFixture;

TEST_F(ChequeReminderOnTheMainWindow, TheThirtiethTickShowsTheDueChequeAndTheAnswerMovesIt)
{
    std::optional<ClockAt> clock(std::in_place, QDate(2026, 3, 16), QTime(15, 0, 0));
    StartAndLogIn();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsReminderRunning());
    ASSERT_TRUE(theDatabase.Open());
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State, UseMan, UseDate, "
                                       "RemindDate) VALUES (1, '00123', '转账支票', '领用', '王五', "
                                       "'2026-03-01 09:00:00', '2026-03-02 00:00:00')")),
              0);

    QString shown;
    ModalLog modals([&](QDialog& d) {
        auto& dlg = static_cast<CVerifyRemindDlg&>(d);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        shown = dlg.MessageLabel().text();
        // Past noon: no 下午提醒; the user picks 一周 from the list with the keys.
        EXPECT_EQ(dlg.ChoiceBox().findText("下午提醒"), -1);
        for (int i = 0; i < dlg.ChoiceBox().findText("一周"); ++i)
            QTest::keyClick(&dlg.ChoiceBox(), Qt::Key_Down);
        EXPECT_EQ(dlg.ChoiceBox().currentText(), "一周");
        dlg.grab().save(ScreenshotPath("cheque-reminder"));
        QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
        return dlg.result();
    });
    for (int tick = 1; tick < CChequeView::kReminderTicks; ++tick)
        view->OnTimer(CChequeView::kReminderTimerId);
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    view->OnTimer(CChequeView::kReminderTimerId);
    clock.reset();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CVerifyRemindDlg"});
    EXPECT_EQ(shown, "转账支票     00123号支票\n于03月01日由王五领用\n尚未核销!");
    EXPECT_EQ(theDatabase.QueryValue("SELECT RemindDate FROM ChequeBook WHERE ChequeNo = '00123'"),
              "2026-03-23 00:00:00");
    EXPECT_TRUE(view->IsReminderRunning());
}

} // namespace
