// The receive and write-off dialogs: the reminder choices by the hour, the
// checks of their OK buttons, on real widgets and a real account set.
#include "chequebook/CReceiveChequeDlg.h"
#include "chequebook/CVerifyChequeDlg.h"
#include "chequebook/ChequeDialogModels.h"
#include "ClockAt.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "platform/Clock.h"
#include "records/RecordFixtures.h"
#include "support/Interceptors.h"

using namespace ChequeDialogs;

namespace {

// Reduces the choices to their texts, so that a test can ask whether a reminder is offered without
// knowing its position.
QStringList Texts(const QList<ReminderChoice>& choices)
{
    QStringList texts;
    for (const ReminderChoice& c : choices)
        texts << c.text;
    return texts;
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

// The two times are one minute apart on either side of the boundary. At 11:59 there are 12
// choices; at 12:00 sharp the afternoon one is gone and 11 remain.
TEST(ChequeDialogModels, TheAfternoonReminderIsOfferedOnlyBeforeNoon)
{
    const QDate day(2026, 3, 2);
    const QList<ReminderChoice> morning = ReminderChoices(QDateTime(day, QTime(11, 59)));
    ASSERT_EQ(morning.size(), 12);
    EXPECT_EQ(morning[0].text, "不提醒");
    EXPECT_EQ(morning[0].number, 0);
    EXPECT_EQ(morning[1].text, "下午提醒");
    // The numbers count tenths of a day: 5 is half a day, 10 one day, 140 two weeks and 300 thirty
    // days. 0 stands for no reminder.
    EXPECT_EQ(morning[1].number, 5);
    EXPECT_EQ(morning.last().text, "一月(30天)");
    EXPECT_EQ(morning.last().number, 300);

    const QList<ReminderChoice> noon = ReminderChoices(QDateTime(day, QTime(12, 0)));
    ASSERT_EQ(noon.size(), 11);
    EXPECT_FALSE(Texts(noon).contains("下午提醒"));
    // Without the afternoon entry the later choices move up one place. A position in the list
    // therefore means different things by the hour, and the number has to be found by text.
    EXPECT_EQ(noon[1].text, "一天");
    EXPECT_EQ(noon[1].number, 10);
    EXPECT_EQ(ReminderNumber(noon, "两周"), 140);
}

TEST(ChequeDialogModels, ATypedReminderTextIsItsChoiceOrNoReminder)
{
    const QList<ReminderChoice> choices = ReminderChoices(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // Blanks around the text are ignored, so this still finds three days, 3 * 10 = 30.
    EXPECT_EQ(ReminderNumber(choices, " 三天 "), 30);
    EXPECT_EQ(ReminderNumber(choices, "下午提醒"), 5);
    // Never -1: that would set a reminder due at once.
    EXPECT_EQ(ReminderNumber(choices, "下周二"), 0);
    EXPECT_EQ(ReminderNumber(choices, ""), 0);
}

// ParseAmount reports through its flag whether the text is a number. CheckWriteOff then returns an
// empty string when the amount may pass, or else the message to show.
TEST(ChequeDialogModels, TheWriteOffAmountMustBeANumberBelowTheLimit)
{
    bool ok = true;
    // The flag starts as true, so the first check proves that ParseAmount clears it. Empty text
    // counts as no number, not as zero.
    ParseAmount("abc", &ok);
    EXPECT_FALSE(ok);
    ParseAmount("", &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(ParseAmount(" 999.99 ", &ok), 999.99);
    EXPECT_TRUE(ok);

    // A limit word is an exclusive bound: 千 is 1000, so 1000 is refused and 999.99 passes. In the
    // same way 十亿 stops at 1e9.
    EXPECT_EQ(CheckWriteOff(1000, "千", {}), ChequeBook::kOverLimit);
    EXPECT_EQ(CheckWriteOff(999.99, "千", {}), QString());
    EXPECT_EQ(CheckWriteOff(999999999.99, "十亿", {}), QString());
    EXPECT_EQ(CheckWriteOff(1e9, "十亿", {}), ChequeBook::kOverLimit);
    // An empty word means no limit at all, which is why an amount above the largest word tested
    // here passes.
    EXPECT_EQ(CheckWriteOff(5e9, "", {}), QString());
    EXPECT_EQ(CheckReceiver(""), kNeedReceiver);
    EXPECT_EQ(CheckReceiver("张三"), QString());
}

// When row IDs are given, the limit stored with each cheque counts, not the word alone. The rows
// need the database, so this is the one model test that creates it.
TEST(ChequeDialogModels, WithRowsEachRowsOwnLimitDecides)
{
    RecordDatabase db;
    const QList<int> ids = ChequeBook::AddCheques(1, QStringLiteral("转账支票"), "", "501", 2);
    ChequeBook::ReceiveAnswers a;
    a.receiver = QStringLiteral("张三");
    a.limit = QStringLiteral("万");
    a.date = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    // Receive stores the limit 万, 10000, with both cheques. The update after it lowers the second
    // to 千, 1000, so that the two rows disagree.
    ASSERT_EQ(ChequeBook::Receive(ids, a), QString());
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeBook SET CashLimit = ? WHERE ID = ?"),
                                       {QStringLiteral("千"), ids[1]})),
              0);
    // The word given allows 5000; the second row's own limit does not.
    EXPECT_EQ(CheckWriteOff(5000, "万", ids), ChequeBook::kOverLimit);
    EXPECT_EQ(CheckWriteOff(5000, "万", {ids[0]}), QString());
    // 999 is below the lower of the two limits, so both rows accept it.
    EXPECT_EQ(CheckWriteOff(999, "万", ids), QString());
}

TEST(CReceiveChequeDlg, OpensWithTheChoicesAndTheReceiversOfTheAccountSet)
{
    RecordDatabase db;
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO ChequeUseUnit (ID, Name) VALUES ('1', ?), ('2', ?)"),
                                       {QStringLiteral("张三"), QStringLiteral("乙公司")})),
              0);
    // The clock is set before the dialog is made, because the date shown and the number of
    // reminders follow it. One minute to noon still gives the full 12 choices.
    ClockAt clock(QDateTime(QDate(2026, 3, 2), QTime(11, 59)));
    CReceiveChequeDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "领用支票");
    EXPECT_EQ(dlg.DatePicker().date(), QDate(2026, 3, 2));
    EXPECT_EQ(dlg.ReminderBox().count(), 12);
    EXPECT_EQ(dlg.ReminderBox().currentText(), "不提醒");
    EXPECT_EQ(Items(dlg.LimitBox()), kLimitWords);
    EXPECT_EQ(dlg.LimitBox().currentText(), QString());
    EXPECT_TRUE(Items(dlg.ReceiverBox()).contains("张三"));
    EXPECT_TRUE(Items(dlg.ReceiverBox()).contains("乙公司"));
    // The known receivers are offered in the list, but none is chosen beforehand. The user has to
    // name one, or OK refuses.
    EXPECT_EQ(dlg.ReceiverBox().currentText(), QString());
}

TEST(CReceiveChequeDlg, AnEmptyReceiverIsRefusedAndTheDialogStaysOpen)
{
    RecordDatabase db;
    ClockAt clock(QDateTime(QDate(2026, 3, 2), QTime(14, 0)));
    MessageLog messages;
    int result = -1;
    // The callback runs inside DoModal, while the dialog is open. It can press OK twice and look
    // at the messages in between, which is how staying open is tested.
    ModalLog modals([&](QDialog& d) {
        auto& dlg = static_cast<CReceiveChequeDlg&>(d);
        dlg.PayeeBox().setEditText(QStringLiteral("甲公司"));
        dlg.OkButton().click();
        EXPECT_EQ(messages.Texts(), QStringList{"必须填写领用人"});
        // The refusal must not clear what was already entered. The payee is typed once and is
        // still expected in the final answers.
        EXPECT_EQ(dlg.PayeeBox().currentText(), "甲公司");
        dlg.ReceiverBox().setEditText(QStringLiteral("路人甲"));
        dlg.OkButton().click();
        return dlg.result();
    });
    CReceiveChequeDlg dlg;
    result = dlg.DoModal();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CReceiveChequeDlg"});
    EXPECT_EQ(result, int(IDOK));
    // A receiver not in the list is taken as typed.
    EXPECT_EQ(dlg.Answers().receiver, "路人甲");
    EXPECT_EQ(dlg.Answers().payee, "甲公司");
    // Still one message, so the second OK went through without a complaint.
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST(CReceiveChequeDlg, OkGivesEveryAnswerAndTheNumberOfTheReminder)
{
    RecordDatabase db;
    ClockAt clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    MessageLog messages;
    ModalLog modals([](QDialog& d) {
        auto& dlg = static_cast<CReceiveChequeDlg&>(d);
        dlg.LimitBox().setCurrentText(QStringLiteral("十万"));
        dlg.ReceiverBox().setEditText(QStringLiteral("张三"));
        dlg.ApproverEdit().setText(QStringLiteral("李四"));
        dlg.PurposeBox().setEditText(QStringLiteral("货款"));
        // The blanks around the payee are there to be trimmed; the answer below has none.
        dlg.PayeeBox().setEditText(QStringLiteral("  甲公司 "));
        dlg.DatePicker().setDate(QDate(2026, 3, 4));
        dlg.ReminderBox().setCurrentIndex(dlg.ReminderBox().findText(QStringLiteral("一周")));
        dlg.OkButton().click();
        return dlg.result();
    });
    CReceiveChequeDlg dlg;
    ASSERT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_TRUE(messages.Texts().isEmpty());
    const ChequeBook::ReceiveAnswers& a = dlg.Answers();
    EXPECT_EQ(a.limit, "十万");
    EXPECT_EQ(a.receiver, "张三");
    EXPECT_EQ(a.approver, "李四");
    EXPECT_EQ(a.purpose, "货款");
    EXPECT_EQ(a.payee, "甲公司");
    // The picker supplies the day and the clock the time, so choosing 4 March at 09:15 gives
    // 2026-03-04 09:15 and not midnight.
    EXPECT_EQ(a.date, QDateTime(QDate(2026, 3, 4), QTime(9, 15)));
    // One week is 7 days of 10, so 70.
    EXPECT_EQ(a.remind, 70);
}

TEST(CReceiveChequeDlg, TypedReminderTextNeverGivesMinusOne)
{
    RecordDatabase db;
    ClockAt clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    MessageLog messages;
    CReceiveChequeDlg dlg;
    ModalLog modals([](QDialog& d) {
        auto& dlg = static_cast<CReceiveChequeDlg&>(d);
        dlg.ReceiverBox().setEditText(QStringLiteral("张三"));
        // This text matches none of the choices, so the box has no number to offer. The answer
        // must fall back to 0, no reminder, and OK still accepts.
        dlg.ReminderBox().setEditText(QStringLiteral("明天吧"));
        dlg.OkButton().click();
        return dlg.result();
    });
    ASSERT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_EQ(dlg.Answers().remind, 0);
}

TEST(CReceiveChequeDlg, CancelEndsWithoutAnswers)
{
    RecordDatabase db;
    MessageLog messages;
    ModalLog modals([](QDialog& d) {
        auto& dlg = static_cast<CReceiveChequeDlg&>(d);
        dlg.ReceiverBox().setEditText(QStringLiteral("张三"));
        // A QDialog's result starts at 0, the same value as Rejected. Setting it to -1 first makes
        // sure that the value checked below comes from the cancel button.
        d.setResult(-1);
        d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        // Cancel rejects, which the program's modal run reports as IDCANCEL.
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        return int(IDCANCEL);
    });
    CReceiveChequeDlg dlg;
    EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    // A receiver was typed before cancelling, so an empty answer shows that the fields are copied
    // on OK and not while typing.
    EXPECT_EQ(dlg.Answers().receiver, QString());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// One dialog gets three tries in a row: 1000 equals the limit 千 and is refused, 12a is no number,
// and 999.99 passes. No rows are set, so the word alone decides.
TEST(CVerifyChequeDlg, TheLimitWordRefusesAnAmountAtOrAboveIt)
{
    ClockAt clock(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    MessageLog messages;
    ModalLog modals([&](QDialog& d) {
        auto& dlg = static_cast<CVerifyChequeDlg&>(d);
        EXPECT_EQ(dlg.DatePicker().date(), QDate(2026, 3, 5));
        dlg.NameEdit().setText(QStringLiteral("王五"));
        dlg.AmountEdit().setText(QStringLiteral("1000"));
        dlg.OkButton().click();
        EXPECT_EQ(messages.Texts(), QStringList{"核销金额不能超过限额"});
        dlg.AmountEdit().setText(QStringLiteral("12a"));
        dlg.OkButton().click();
        EXPECT_EQ(messages.Texts().size(), 2);
        // value(1) gives an empty string when there is no second message, so a missing one fails
        // the comparison instead of stopping the program on a bad index.
        EXPECT_EQ(messages.Texts().value(1), kNotANumber);
        dlg.AmountEdit().setText(QStringLiteral("999.99"));
        dlg.OkButton().click();
        return dlg.result();
    });
    CVerifyChequeDlg dlg;
    dlg.SetLimit(QStringLiteral("千"));
    ASSERT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_DOUBLE_EQ(dlg.Answers().amount, 999.99);
    EXPECT_EQ(dlg.Answers().name, "王五");
    EXPECT_EQ(dlg.Answers().date, QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
}

TEST(CVerifyChequeDlg, EachRowsOwnLimitRefusesAndCancelEnds)
{
    RecordDatabase db;
    const QList<int> ids = ChequeBook::AddCheques(1, QStringLiteral("转账支票"), "", "601", 2);
    ChequeBook::ReceiveAnswers a;
    a.receiver = QStringLiteral("张三");
    a.limit = QStringLiteral("十亿");
    a.date = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    // Both cheques are received with the limit 十亿, and the second is then lowered to 百, 100. The
    // dialog's own word stays at 十亿, so a refusal of 100 can only come from that row.
    ASSERT_EQ(ChequeBook::Receive(ids, a), QString());
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeBook SET CashLimit = ? WHERE ID = ?"),
                                       {QStringLiteral("百"), ids[1]})),
              0);
    MessageLog messages;
    {
        ModalLog modals([](QDialog& d) {
            auto& dlg = static_cast<CVerifyChequeDlg&>(d);
            dlg.AmountEdit().setText(QStringLiteral("100"));
            dlg.OkButton().click();
            // A result still at 0 shows that OK did not accept the dialog. It is then set to -1,
            // so that the Rejected seen after the cancel is a fresh one.
            EXPECT_EQ(dlg.result(), 0);
            d.setResult(-1);
            d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
            EXPECT_EQ(d.result(), int(QDialog::Rejected));
            return int(IDCANCEL);
        });
        CVerifyChequeDlg dlg;
        dlg.SetLimit(QStringLiteral("十亿"));
        dlg.SetRows(ids);
        EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
        EXPECT_EQ(messages.Texts(), QStringList{"核销金额不能超过限额"});
    }
    // Below the lower of the two limits the rows are written off.
    ModalLog again([](QDialog& d) {
        auto& dlg = static_cast<CVerifyChequeDlg&>(d);
        dlg.AmountEdit().setText(QStringLiteral("99.5"));
        dlg.OkButton().click();
        return dlg.result();
    });
    // No limit word is set this time. The stored limits alone apply, and 99.5 is below the 100 of
    // the second cheque.
    CVerifyChequeDlg second;
    second.SetRows(ids);
    EXPECT_EQ(second.DoModal(), int(IDOK));
    EXPECT_DOUBLE_EQ(second.Answers().amount, 99.5);
}
