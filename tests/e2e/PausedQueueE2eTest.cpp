// A user presses the toolbar's "打印" on the real main window while the chosen
// queue of the private print scheduler is paused (cupsdisable) or refuses jobs
// (cupsreject): the user is told before anything is sent, and a bill is
// recorded as printed only once its job really printed.

#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CHeldJobDlg.h"
#include "printing/COverprintDlg.h"
#include "records/NewRecordRow.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"

#include <QPushButton>

namespace {

const QString kPaused = QString::fromLatin1(CupsServer::kPausedQueue);
// The queue name is written out inside this text, so the constant holds only while the paused test
// queue is called "Paused".
const QString kPausedQuestion = QStringLiteral("打印机Paused已暂停，打印任务会在队列中等待，打印机恢复后才打出。\n"
                                               "是否仍然打印？");
// Guards against a job that never finishes, not a measure.
constexpr int kJobWaitMs = 60000;

// The tests share one order: find the print server, start the program, open a message log, then
// press print once with scripted dialogs. Because the log is opened after Start(), the single
// message each test expects comes from the print itself. The outcome is read from the dialog
// names, the server's jobs or output, and the row count.
class PausedQueueE2e : public MainWindowFixture {
protected:
    // Starts the program with the PostScript model configured and the
    // sample's record table made.
    void Start()
    {
        // Both values go into the section named after the printer model, not the queue, and are
        // written before the program starts.
        const QString ini = PrinterIniPath();
        const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
        ASSERT_TRUE(Profile::WriteString(ini, model, kKeyBox, QStringLiteral("0")));
        ASSERT_TRUE(Profile::WriteString(ini, model, kKeyPaper, QStringLiteral("256")));
        StartAndLogIn();
        // The record table is made here so that a later count of 0 means "nothing recorded" and
        // not "no table yet". RecordRows() depends on the name kept in m_table, so Start() has to
        // run first.
        const QString bill = theApp.Document()->GetPathName();
        ASSERT_TRUE(EnsureTemplateTables(bill));
        m_table = GetRecordTableName(bill);
        ASSERT_FALSE(m_table.isEmpty());
    }

    int RecordRows() { return theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table))).toInt(); }

    // Presses "打印" on the toolbar; the overprint dialog picks queue, and
    // heldJob (when given) handles the wait for a held job.
    void PressPrint(const QString& queue, const std::function<int(CHeldJobDlg&)>& heldJob, QStringList* dialogsRun)
    {
        // ASSERT_NE can only be used in a function returning void, which is why the dialog names
        // go out through dialogsRun.
        QWidget* button = EnabledToolbarButton(*theApp.MainFrame(), Cmd::ID_OVERPRINT);
        ASSERT_NE(button, nullptr);
        ModalLog dialogs([&](QDialog& d) {
            if (auto* overprint = dynamic_cast<COverprintDlg*>(&d)) {
                overprint->m_strPrinterName = queue;
                overprint->m_nFeed = 0;
                return int(QDialog::Accepted);
            }
            // With an empty heldJob a held-job dialog counts as unexpected: it falls through to
            // the failure below and is rejected.
            if (auto* held = dynamic_cast<CHeldJobDlg*>(&d); held && heldJob)
                return heldJob(*held);
            ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        // The click returns only after the print command and its modal dialogs have ended, so the
        // list read next is complete and the handler's captured references are still alive.
        QTest::mouseClick(button, Qt::LeftButton);
        *dialogsRun = dialogs.Dialogs();
    }

    QString m_table;
};

TEST_F(PausedQueueE2e, ChoosingNotToPrintOnAPausedQueueSendsAndRecordsNothing)
{
    REQUIRE_CUPS(server);
    ASSERT_TRUE(server->ResetPausedQueue());
    Start();
    MessageLog messages(IDOK);
    // The answer has to be queued before the click, since the question comes up while PressPrint
    // is still running.
    messages.QueueAnswer(IDNO);
    QStringList dialogs;
    PressPrint(kPaused, {}, &dialogs);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("COverprintDlg")});
    ASSERT_EQ(messages.Messages().size(), 1) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(messages.Messages()[0].text, kPausedQuestion);
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(server->WaitingJobs(kPaused), 0);
    EXPECT_EQ(RecordRows(), 0);
}

TEST_F(PausedQueueE2e, AHeldJobIsRecordedOnlyOnceItCompletes)
{
    REQUIRE_CUPS(server);
    ASSERT_TRUE(server->ResetPausedQueue());
    Start();
    MessageLog messages(IDOK);
    messages.QueueAnswer(IDYES);
    // Neither -1 can pass the checks for 0 rows and 1 job, so a handler that never ran is noticed.
    int rowsWhileHeld = -1;
    int jobsWhileHeld = -1;
    bool closedItself = false;
    QStringList dialogs;
    PressPrint(
        kPaused,
        [&](CHeldJobDlg& held) {
            // Both counts are taken before cupsenable; afterwards the job may finish at any
            // moment.
            rowsWhileHeld = RecordRows();
            jobsWhileHeld = server->WaitingJobs(kPaused);
            // The printer is resumed: the dialog sees the job complete.
            EXPECT_TRUE(server->RunTool(QStringLiteral("cupsenable"), {kPaused}));
            // The handler stands in for the dialog's own modal loop, so the dialog must be shown
            // here. Left hidden, it would satisfy the wait at once. qWaitFor keeps events running,
            // which lets the dialog notice the finished job and close.
            held.show();
            closedItself = QTest::qWaitFor([&] { return !held.isVisible(); }, kJobWaitMs);
            held.grab().save(ScreenshotPath(QStringLiteral("held-job")));
            // The program gets the result the dialog set for itself, not one chosen by the test.
            return held.result();
        },
        &dialogs);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("COverprintDlg"), QStringLiteral("CHeldJobDlg")}));
    ASSERT_EQ(messages.Messages().size(), 1) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(messages.Messages()[0].text, kPausedQuestion);
    EXPECT_EQ(rowsWhileHeld, 0);
    EXPECT_EQ(jobsWhileHeld, 1);
    EXPECT_TRUE(closedItself);
    EXPECT_TRUE(server->WaitForOutput(kPaused).startsWith("%!PS"));
    // The row count has gone from 0 while the job was held to 1 after its output arrived.
    EXPECT_EQ(RecordRows(), 1);
}

TEST_F(PausedQueueE2e, AHeldJobGivenUpIsCancelledAndNotRecorded)
{
    REQUIRE_CUPS(server);
    ASSERT_TRUE(server->ResetPausedQueue());
    Start();
    MessageLog messages(IDOK);
    messages.QueueAnswer(IDYES);
    QStringList dialogs;
    PressPrint(
        kPaused,
        [&](CHeldJobDlg& held) {
            held.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&held));
            // A real click on the cancel button takes the dialog's own path for giving up, and its
            // result is passed on unchanged.
            QTest::mouseClick(held.CancelButton(), Qt::LeftButton);
            return held.result();
        },
        &dialogs);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("COverprintDlg"), QStringLiteral("CHeldJobDlg")}));
    EXPECT_EQ(server->WaitingJobs(kPaused), 0);
    // Resumed, the queue prints nothing.
    ASSERT_TRUE(server->RunTool(QStringLiteral("cupsenable"), {kPaused}));
    // Empty output proves something only on a running queue: a job left behind would be printed
    // now.
    EXPECT_TRUE(server->WaitForOutput(kPaused).isEmpty());
    EXPECT_EQ(RecordRows(), 0);
}

TEST_F(PausedQueueE2e, ARefusingQueueIsReportedInChineseAndNothingIsRecorded)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kRefusingQueue);
    Start();
    MessageLog messages(IDOK);
    QStringList dialogs;
    // The refusal needs no queued answer, as it is a plain error box and not a question. It
    // appears after the overprint dialog has named the queue, and no held-job dialog may follow.
    PressPrint(queue, {}, &dialogs);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("COverprintDlg")});
    ASSERT_EQ(messages.Messages().size(), 1) << messages.Texts().join('|').toStdString();
    const MessageRecord& shown = messages.Messages()[0];
    EXPECT_EQ(shown.caption, QStringLiteral("错误"));
    EXPECT_EQ(shown.flags, unsigned(MB_ICONERROR));
    EXPECT_EQ(shown.text, QStringLiteral("访问打印机Refusing时出错：\n打印机不接受新的打印任务（已被设为拒绝打印）\n请重新配置打印机"));
    EXPECT_EQ(RecordRows(), 0);
}

} // namespace
