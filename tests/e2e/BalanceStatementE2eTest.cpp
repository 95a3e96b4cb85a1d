// The cashier prints the month's balance reconciliation statement on the
// real main window: 账务处理 > 余额调节表, the bank account chosen in the
// picker, both adjusted balances read from the grid, then 打印 to the private
// scheduler's PostScript queue; the same copy printed to PDF carries the
// title and the adjusted balance.

#include "BalanceStatementSteps.h"
#include "CupsServer.h"
#include "JournalAccounts.h"
#include "PdfText.h"
#include "PrintedPages.h"
#include "core/CAdoDatabase.h"
#include "platform/Clock.h"
#include "printing/ProgramPrinter.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace BalanceStatementSteps;

const QDate kToday(2026, 4, 3);

class BalanceStatementE2e : public MainWindowOnDayFixture {
public:
    BalanceStatementE2e() : MainWindowOnDayFixture(kToday) {}

    void TearDown() override
    {
        ProgramPrinter::Select(std::nullopt);
        MainWindowOnDayFixture::TearDown();
    }

    void AddRow(int book, const QString& date, Fen money, const QString& summary, int checkOff)
    {
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Summary, Money, "
                                           "MoneyDirect, CheckOffFlag, Audited) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                                           {account, book, date, summary, ToYuan(money), money < 0 ? 1 : 0, checkOff})),
                  0);
    }

    // A bank account whose March statement has been matched against the
    // journal except for twelve journal rows the bank has not booked yet and
    // three statement rows the company has not; a journal row of April lies
    // after the statement's last day. Returns the adjusted balance the rule gives.
    Fen StartWithStatement(const QString& queue)
    {
        StartAndLogInOnTheWholeScreen();
        if (HasFatalFailure())
            return 0;
        const std::optional<PrinterChoice> printer = ProgramPrinter::DefaultsOf(queue);
        EXPECT_TRUE(printer.has_value());
        ProgramPrinter::Select(printer);
        JournalAccountRow row;
        row.preBalance = 10000;
        row.bankPreBalance = 10000;
        row.bankAccount = QStringLiteral("110200300");
        account = InsertJournalAccount(row);
        Fen balance = 1000000;
        for (int i = 0; i < 5; ++i) {
            const QString date = QStringLiteral("2026-03-%1").arg(2 + i, 2, 10, QLatin1Char('0'));
            const Fen money = (i % 2 ? -1 : 1) * (30000 + 1111 * i);
            AddRow(1, date, money, QStringLiteral("已对账%1").arg(i), 1);
            AddRow(2, date, money, QStringLiteral("已对账%1").arg(i), 1);
            balance += money;
        }
        for (int i = 0; i < 12; ++i) {
            const Fen money = (i % 3 ? -1 : 1) * (1234 + 101 * i);
            AddRow(1, QStringLiteral("2026-03-%1").arg(10 + i), money, QStringLiteral("未达%1").arg(i), 0);
            balance += money;
        }
        for (const Fen money : {Fen(12050), Fen(-335), Fen(987)}) {
            AddRow(2, QStringLiteral("2026-03-31"), money, QStringLiteral("银行%1").arg(money), 0);
            balance += money;
        }
        AddRow(1, QStringLiteral("2026-04-01"), 500000, QStringLiteral("四月"), 0);
        return balance;
    }

    int account = 0;
};

TEST_F(BalanceStatementE2e, TheChosenAccountsStatementBalancesAndIsPrinted)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const Fen expected = StartWithStatement(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("statement.pdf");
    QString shownAdjusted;
    MessageLog messages(IDOK);
    const bool opened = InStatement([&](CBalanceAdjustDlg& statement) {
        EXPECT_TRUE(statement.AccountPicker().isEnabled());
        ChooseBankAccount(statement, account);
        if (HasFatalFailure())
            return;
        const Adjusted adjusted = ReadAdjusted(statement);
        EXPECT_EQ(adjusted.bank, expected);
        EXPECT_EQ(adjusted.journal, expected);
        // Twelve journal rows: "合计" moved down by two.
        EXPECT_EQ(BalanceStatementGrid::TotalRow(statement.Grid()), 20);
        ClickToolButton(statement, CBalanceAdjustDlg::ID_PRINT);
        // The copy the queue got, printed once more to PDF for its texts.
        CGridlet2000& copy = statement.HiddenGrid();
        shownAdjusted = copy.GetCellDisplayText(BalanceStatementGrid::kColC,
                                                BalanceStatementGrid::kRowAdjusted + BalanceStatementGrid::kCopyFirstRow, 0);
        copy.Printer().setOutputFormat(QPrinter::PdfFormat);
        copy.Printer().setOutputFileName(pdf);
        EXPECT_EQ(copy.PrintSheet(0, 0), 1) << copy.LastFileError().toStdString();
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    const QByteArray job = server->WaitForOutput(queue);
    ASSERT_FALSE(job.isEmpty());
    QString error;
    const std::optional<QList<PrintedPage>> pages = ReadPrintedPages(job, &error);
    ASSERT_TRUE(pages.has_value()) << error.toStdString();
    ASSERT_EQ(pages->size(), 1);
    EXPECT_GT(pages->first().words.size(), 40) << DescribeWords(pages->first().words).toStdString();

    const QString text = ReadablePdfText(pdf);
    // The adjusted balance as grouped money text, worked out from the fen.
    const QString amount = QLocale(QLocale::English).toString(double(expected) / 100.0, 'f', 2);
    EXPECT_TRUE(shownAdjusted.contains(amount)) << shownAdjusted.toStdString() << " " << amount.toStdString();
    for (const QString& wanted : {QStringLiteral("余额调节表"), QStringLiteral("2026年03月31日"), amount})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
}

TEST_F(BalanceStatementE2e, AQueueRefusingJobsIsReported)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kRefusingQueue);
    StartWithStatement(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));
    MessageLog messages(IDOK);
    ASSERT_TRUE(InStatement([&](CBalanceAdjustDlg& statement) {
        ChooseBankAccount(statement, account);
        ClickToolButton(statement, CBalanceAdjustDlg::ID_PRINT);
    }));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().constFirst().startsWith(QStringLiteral("打印失败："))) << messages.Texts().constFirst().toStdString();
    EXPECT_EQ(server->CompletedJobs(queue), 0);
}

} // namespace
