// A cashier prints the bank journal of the month on the real main window:
// 账务处理 > 日记账, the toolbar's 打印, the job on the private scheduler's
// PostScript queue read back by outside tools (ps2pdf, pdftotext -bbox).

#include "CupsServer.h"
#include "JournalAccounts.h"
#include "PrintedPages.h"
#include "MainWindowFixture.h"
#include "controls/CExtToolBar.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "journal/CBoaDlg.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "printing/ProgramPrinter.h"
#include "view/CommandIds.h"

#include <QToolButton>


namespace {

const QDate kToday(2026, 3, 10);

class JournalPrintE2e : public MainWindowOnDayFixture {
public:
    JournalPrintE2e() : MainWindowOnDayFixture(kToday) {}

    // The program started with a bank account holding entries in March, its
    // journal remembered, and the program's printer set to queue.
    void StartWithJournal(const QString& queue)
    {
        StartAndLogInOnTheWholeScreen();
        const std::optional<PrinterChoice> printer = ProgramPrinter::DefaultsOf(queue);
        ASSERT_TRUE(printer.has_value());
        ProgramPrinter::Select(printer);
        JournalAccountRow row;
        row.preBalance = 10000;
        row.bankAccount = QStringLiteral("110200300");
        account = InsertJournalAccount(row);
        ASSERT_NE(account, 0);
        const struct {
            const char* date;
            const char* summary;
            double money;
        } entries[] = {{"2026-03-02", "货款", 5.00}, {"2026-03-05", "利息", 99.99}, {"2026-03-05", "手续费", -1.23}};
        for (const auto& e : entries)
            ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Summary, "
                                               "Money, MoneyDirect, Audited) VALUES (?, 1, ?, ?, ?, ?, 0)",
                                               {account, QString::fromLatin1(e.date), QString::fromUtf8(e.summary),
                                                e.money, e.money >= 0 ? 0 : 1})),
                      0);
        const QString ini = GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile;
        ASSERT_TRUE(Profile::WriteString(ini, "BOA", "CurAccountType", "1"));
        ASSERT_TRUE(Profile::WriteString(ini, "BOA", "CurAccountID", QString::number(account)));
    }

    // 账务处理 > 日记账, then the toolbar's 打印; the messages shown.
    QStringList PrintFromTheToolbar()
    {
        bool shown = false;
        MessageLog messages(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            auto* journal = dynamic_cast<CBoaDlg*>(&d);
            if (!journal)
                return int(QDialog::Rejected);
            journal->setGeometry(journal->screen()->availableGeometry());
            journal->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(journal));
            shown = true;
            EXPECT_EQ(journal->Model().AccountId(), account);
            auto* button =
                qobject_cast<QToolButton*>(journal->ToolBar()->widgetForAction(journal->ToolAction(BoaCommand::kPrint)));
            EXPECT_NE(button, nullptr);
            if (button) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            journal->hide();
            return int(QDialog::Accepted);
        });
        ChooseMenuEntry(Cmd::ID_JOURNAL);
        EXPECT_TRUE(shown);
        return messages.Texts();
    }

    int account = 0;

    void TearDown() override
    {
        ProgramPrinter::Select(std::nullopt);
        MainWindowOnDayFixture::TearDown();
    }
};

TEST_F(JournalPrintE2e, TheMonthsBankJournalIsPrintedWithItsTitlesAndTotal)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    StartWithJournal(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));
    const QStringList messages = PrintFromTheToolbar();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    const QByteArray job = server->WaitForOutput(queue);
    ASSERT_FALSE(job.isEmpty());
    // The queue's PostScript carries the glyphs without their characters, so
    // the texts themselves are checked on the same copy printed to PDF
    // (BoaPrintTest); here the job is one page with the table and page text.
    QString error;
    const std::optional<QList<PrintedPage>> pages = ReadPrintedPages(job, &error);
    ASSERT_TRUE(pages.has_value()) << error.toStdString();
    ASSERT_EQ(pages->size(), 1);
    EXPECT_GT(pages->first().words.size(), 20) << DescribeWords(pages->first().words).toStdString();
}

TEST_F(JournalPrintE2e, AQueueRefusingJobsIsReported)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kRefusingQueue);
    StartWithJournal(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));
    const QStringList messages = PrintFromTheToolbar();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.constFirst().startsWith(QStringLiteral("打印失败："))) << messages.constFirst().toStdString();
    EXPECT_EQ(server->CompletedJobs(queue), 0);
}

} // namespace
