// The write-off reminder: the bill view's tick count, and the check on a
// real register against a set clock: which cheques come up, what each shows,
// and how each answer moves the reminder.
#include "chequebook/CVerifyRemindDlg.h"
#include "chequebook/ChequeReminder.h"
#include "ClockAt.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "records/RecordFixtures.h"
#include "support/Interceptors.h"

#include <QLabel>

#include <map>

using namespace ChequeReminder;

namespace {

// Inserts one ChequeBook row for account 1 and reads its ID back as the highest in the table, so
// no other insert may come between the two statements. A QVariant() argument is stored as NULL,
// while an empty string is passed on as text.
int AddDrawn(const QString& number, const QString& state, const QVariant& useMan, const QVariant& useDate,
             const QVariant& remind)
{
    EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State, "
                                                      "UseMan, UseDate, RemindDate) VALUES (1, ?, '转账支票', ?, ?, ?, ?)"),
                                       {number, state, useMan, useDate, remind})),
              0);
    return theDatabase.QueryValue("SELECT MAX(ID) FROM ChequeBook").toInt();
}

// Reads the date back as stored text. A NULL date and a missing row both come out as "NULL", so
// that value alone does not prove that the row is still there.
QString RemindOf(int id)
{
    const std::vector<QVariantList> rows =
        RecordDatabase::Rows(QStringLiteral("SELECT RemindDate FROM ChequeBook WHERE ID = ?"), {id});
    return rows.empty() || rows[0][0].isNull() ? QStringLiteral("NULL") : rows[0][0].toString();
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

TEST(ChequeReminder, TheViewChecksOnEveryThirtiethTickWithItsTimerStopped)
{
    RecordDatabase db;
    SavedBill bill(db);
    CChequeView& view = bill.View();
    view.StartReminder();
    int checks = 0;
    // The hook is static and takes the place of the real check for the whole class, so this test
    // opens no dialog and needs no due cheques.
    CChequeView::SetReminderCheck([&](CChequeView& v) {
        ++checks;
        // While the check runs, the gate is marked busy and the timer is stopped, so an event loop
        // opened inside the check gets no further tick from this view.
        EXPECT_TRUE(v.ReminderGate().IsTicking());
        EXPECT_FALSE(v.IsReminderRunning());
    });
    // Sends ticks 1 to 29, one short of kReminderTicks, directly to the handler without waiting
    // for a real timer.
    for (int tick = 1; tick < CChequeView::kReminderTicks; ++tick)
        view.OnTimer(CChequeView::kReminderTimerId);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(view.m_nReminderTick, 29);
    // The 30th tick runs the check before OnTimer returns. The count then starts again at 0, so
    // the next check needs another 30 ticks.
    view.OnTimer(CChequeView::kReminderTimerId);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(view.m_nReminderTick, 0);
    EXPECT_TRUE(view.IsReminderRunning());
    EXPECT_FALSE(view.ReminderGate().IsTicking());
    // Another timer's tick counts nothing.
    view.OnTimer(1001);
    EXPECT_EQ(view.m_nReminderTick, 0);
    // The lambda holds a reference to the local checks, so the static hook must be emptied before
    // that variable goes out of scope.
    CChequeView::SetReminderCheck({});
}

TEST(ChequeReminder, EachDueChequeIsShownAndEachAnswerCountsFromNow)
{
    RecordDatabase db;
    const QDateTime now(QDate(2026, 3, 16), QTime(10, 0, 0));
    ClockAt clock(now);
    const int longDue = AddDrawn("A1", "领用", "张三", "2026-03-02 09:15:00", "2026-03-09 00:00:00");
    // A reminder equal to the clock's time is already due, while A4, one second later, is not. The
    // two rows pin the boundary of the comparison.
    const int noUseDate = AddDrawn("A2", "领用", QVariant(), QVariant(), "2026-03-16 10:00:00");  // this second
    // The reminder date has passed, but the state 核销 keeps this cheque out of the check.
    const int writtenOff = AddDrawn("A3", "核销", "张三", "2026-03-02 09:15:00", "2026-03-01 00:00:00");
    const int notYet = AddDrawn("A4", "领用", "张三", "2026-03-02 09:15:00", "2026-03-16 10:00:01");
    const int noReminder = AddDrawn("A5", "领用", "张三", "2026-03-02 09:15:00", QVariant());
    const int cancelled = AddDrawn("A6", "领用", "李四", "2026-03-05 00:00:00", "2026-03-10 00:00:00");
    const int typed = AddDrawn("A7", "领用", "李四", "2026-03-05 00:00:00", "2026-03-10 00:00:00");
    const int afternoon = AddDrawn("A8", "领用", "李四", "2026-03-05 00:00:00", "2026-03-10 00:00:00");
    // An empty user and the zero OLE date, 1899-12-30, must read in the message just like the
    // NULLs of A2.
    const int dismissed = AddDrawn("A9", "领用", "", "1899-12-30 00:00:00", "2026-03-10 00:00:00");

    // What each dialog is answered with, in turn: a choice's text, a typed
    // text, or nothing (cancelled).
    const std::vector<std::optional<QString>> answers{"一周", "一天", std::nullopt, "过两天再说", "下午提醒", "不提醒"};
    QStringList shown;
    size_t turn = 0;
    ModalLog modals([&](QDialog& d) {
        // The cast holds because the check opens no other kind of dialog here.
        auto& dlg = static_cast<CVerifyRemindDlg&>(d);
        shown << dlg.MessageLabel().text();
        EXPECT_EQ(dlg.windowTitle(), "核销提醒");
        EXPECT_EQ(dlg.ChoiceBox().currentText(), "不提醒");
        EXPECT_EQ(Items(dlg.ChoiceBox()).size(), 12);  // morning: with 下午提醒
        // at() throws if more dialogs open than there are answers, instead of reading past the
        // end.
        const std::optional<QString>& answer = answers.at(turn++);
        if (!answer)
            return int(IDCANCEL);
        // findText gives -1 for 过两天再说, which is not in the list, so that answer goes in as typed
        // text and takes the other branch.
        const int index = dlg.ChoiceBox().findText(*answer);
        if (index >= 0)
            dlg.ChoiceBox().setCurrentIndex(index);
        else
            dlg.ChoiceBox().setEditText(*answer);
        // Pressing the real button runs the dialog's own OK handling, and result() then holds what
        // that handling set.
        dlg.OkButton().click();
        return dlg.result();
    });
    RunCheck();
    // Six of the nine cheques are due: A1, A2, A6, A7, A8 and A9, in that order. The test stops
    // here on another count, because shown[5] is read below.
    ASSERT_EQ(turn, answers.size());
    EXPECT_EQ(shown[0], "转账支票     A1号支票\n于03月02日由张三领用\n尚未核销!");
    EXPECT_EQ(shown[1], "转账支票     A2号支票\n于某月某日由某人领用\n尚未核销!");
    EXPECT_EQ(shown[5], "转账支票     A9号支票\n于某月某日由某人领用\n尚未核销!");

    const std::map<int, QString> expected{
        {longDue, "2026-03-23 00:00:00"},     // a week from the answer, not from the old date
        {noUseDate, "2026-03-17 00:00:00"},   // moved although it has no use date
        {writtenOff, "2026-03-01 00:00:00"},  // never shown
        {notYet, "2026-03-16 10:00:01"},
        {noReminder, "NULL"},
        {cancelled, "2026-03-10 00:00:00"},   // no answer: still due
        {typed, "NULL"},                       // a text that names no choice: no more reminders
        {afternoon, "2026-03-16 12:00:00"},
        {dismissed, "NULL"},
    };
    for (const auto& [id, remind] : expected)
        EXPECT_EQ(RemindOf(id), remind) << id;

    // The next check, still in the morning, shows only the cheque left unanswered.
    shown.clear();
    // Answer 2 is the empty one, so A6 is cancelled again. Of the others, A8 is now due at 12:00
    // and the clock still says 10:00.
    turn = 2;
    RunCheck();
    EXPECT_EQ(shown, QStringList{"转账支票     A6号支票\n于03月05日由李四领用\n尚未核销!"});
}

TEST(ChequeReminder, AfternoonChoicesAndAFailedReadingAreReported)
{
    RecordDatabase db;
    // Noon itself already counts as afternoon: the list expected below has eleven entries and
    // lacks 下午提醒.
    ClockAt clock(QDateTime(QDate(2026, 3, 16), QTime(12, 0, 0)));
    CVerifyRemindDlg dlg;
    dlg.m_strMessage = "x";
    dlg.OnInitDialog();
    EXPECT_EQ(Items(dlg.ChoiceBox()),
              (QStringList{"不提醒", "一天", "两天", "三天", "四天", "五天", "六天", "一周", "两周", "三周", "一月(30天)"}));
    dlg.ChoiceBox().setCurrentIndex(dlg.ChoiceBox().findText("三周"));
    dlg.OkButton().click();
    // The choice is kept as a number, not as the text picked.
    EXPECT_EQ(dlg.m_nChoice, 210);

    // With the table renamed, the query for due cheques fails, which must lead to one message and
    // no reminder dialog.
    ASSERT_EQ(theDatabase.Execute("ALTER TABLE ChequeBook RENAME TO Elsewhere"), 0);
    MessageLog messages;
    ModalLog modals;
    RunCheck();
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    // Just the start is compared, so the rest of the message may vary.
    EXPECT_TRUE(messages.Texts()[0].startsWith("读取核销提醒失败")) << messages.Texts()[0].toStdString();
}
