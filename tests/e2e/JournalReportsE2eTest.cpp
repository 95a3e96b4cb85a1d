// A cashier prints the reports over two currencies on the real main window:
// 账务处理 > 报表, the daily funds report of 人民币 printed from the toolbar,
// the cash-flow statement's sheet shown by its tab, its first day picked in
// the calendar, printed; then 现金流量表 > 设置项目关联... renames an item and
// saves. The jobs land on the private scheduler's PostScript queue; their
// texts are read from a PDF print of the same copy.

#include "JournalReportsSteps.h"
#include "JournalAccounts.h"
#include "PrintedPages.h"
#include "core/CAdoDatabase.h"
#include "platform/Clock.h"
#include "printing/ProgramPrinter.h"
#include "view/CommandIds.h"

namespace {

// The newest entries carry this same day, so the report opened for today includes entries of the
// current day as well as earlier ones.
const QDate kToday(2026, 3, 10);
constexpr int kYuan = 0;
constexpr int kDollar = 1;

struct Account {
    const char* name;
    int currency;
    // Kept in whole fen so that the expected sums are exact; ToYuan converts only when the row is
    // written.
    Fen opening;
};
struct Entry {
    // Index into kAccounts, and into the ids gathered in the same order while inserting; it is not
    // the database key.
    int account;
    // Must stay zero-padded year-month-day, because ClosingOn and NetFlow compare dates as text.
    const char* date;
    const char* summary;
    // The sign gives the direction: negative is money going out and is stored with MoneyDirect 1,
    // anything else with 0.
    Fen fen;
    const char* item;
};
const Account kAccounts[] = {{"基本户", kYuan, 1000000}, {"美元户", kDollar, 50000}};
// In fen, 基本户 moves by 25010 + 8000 - 3030 = 29980 and 美元户 by 100000 - 9999 = 90001. Changing a
// row shifts the expected values by itself, since they are computed from this table.
const Entry kEntries[] = {
    {0, "2026-03-02", "货款", 25010, "销售收款"}, {0, "2026-03-10", "收货款", 8000, "销售收款"},
    {0, "2026-03-10", "付运费", -3030, "采购付款"}, {1, "2026-03-05", "美元货款", 100000, "销售收款"},
    {1, "2026-03-10", "美元付款", -9999, "采购付款"},
};

// The grouped money text the daily report shows ("12,345.67").
QString Grouped(Fen fen)
{
    QString whole = QString::number((fen < 0 ? -fen : fen) / 100);
    // Commas go in from the right, so an insertion never moves the positions still to come: 10299
    // gets one at 2 and becomes 10,299; three digits or fewer get none.
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    // The sign is added separately because whole yuan alone would lose it: -50 fen has 0 yuan and
    // must give -0.50. The remainder is padded to two digits, so 5 fen ends in .05.
    return (fen < 0 ? QStringLiteral("-") : QString()) + whole +
           QStringLiteral(".%1").arg((fen < 0 ? -fen : fen) % 100, 2, 10, QLatin1Char('0'));
}

class JournalReportsE2e : public MainWindowOnDayFixture {
public:
    JournalReportsE2e() : MainWindowOnDayFixture(kToday) {}

    void TearDown() override
    {
        // The choice is made through a static call and would otherwise outlast this fixture.
        // TearDown also runs after a fatal failure in the test body.
        ProgramPrinter::Select(std::nullopt);
        MainWindowOnDayFixture::TearDown();
    }

    // A failed ASSERT leaves only this function, so callers must check HasFatalFailure before
    // going on. The rows are written straight to the database after login and before the reports
    // window is opened.
    void StartWithTwoCurrencies(const QString& queue)
    {
        StartAndLogInOnTheWholeScreen();
        if (HasFatalFailure())
            return;
        const std::optional<PrinterChoice> printer = ProgramPrinter::DefaultsOf(queue);
        ASSERT_TRUE(printer.has_value());
        ProgramPrinter::Select(printer);
        // Filled in the order of kAccounts, which is what lets Entry::account pick the right key
        // below.
        QList<int> ids;
        for (const Account& a : kAccounts) {
            JournalAccountRow row;
            row.name = QString::fromUtf8(a.name);
            row.moneyType = a.currency;
            row.preBalance = ToYuan(a.opening);
            ids << InsertJournalAccount(row);
        }
        for (const Entry& e : kEntries)
            ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Summary, Money, "
                                               "MoneyDirect, Audited, CFItem) VALUES (?, 1, ?, ?, ?, ?, 0, ?)",
                                               {ids[e.account], QString::fromUtf8(e.date), QString::fromUtf8(e.summary),
                                                ToYuan(e.fen), e.fen >= 0 ? 0 : 1, QString::fromUtf8(e.item)})),
                      0);
        // The names must equal the item texts in kEntries, since the entries carry their item by
        // name and not by key.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO CashTable (项目名称, 项目分类, 流动方向, 是否统计) VALUES "
                                           "('销售收款', '经营活动', '流入', 1), ('采购付款', '经营活动', '流出', 1)")),
                  0);
    }

    // The day's closing balance of a currency's accounts, from the rows above.
    static Fen ClosingOn(int currency, const QString& day)
    {
        // Opening balances count whatever the day, then entries up to and including it: for kYuan
        // on 2026-03-10 that is 1000000 + 29980 = 1029980 fen.
        Fen sum = 0;
        for (int a = 0; a < 2; ++a)
            if (kAccounts[a].currency == currency)
                sum += kAccounts[a].opening;
        for (const Entry& e : kEntries)
            if (kAccounts[e.account].currency == currency && QString::fromUtf8(e.date) <= day)
                sum += e.fen;
        return sum;
    }
    // A currency's net cash flow over the period, from the rows above.
    static Fen NetFlow(int currency, const QString& from, const QString& to)
    {
        // Both end days count and opening balances stay out, so 1 to 10 March gives 29980 for
        // kYuan and 90001 for kDollar.
        Fen sum = 0;
        for (const Entry& e : kEntries)
            if (kAccounts[e.account].currency == currency && QString::fromUtf8(e.date) >= from &&
                QString::fromUtf8(e.date) <= to)
                sum += e.fen;
        return sum;
    }
};

// The steps run inside the modal windows and only collect results; most comparisons follow once
// RunReports has returned and the windows are closed.
TEST_F(JournalReportsE2e, BothReportsArePrintedPerCurrencyAndAnItemIsRenamed)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    StartWithTwoCurrencies(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));

    // Declared outside the lambdas because the report steps fill them by reference and the checks
    // read them after the window is gone.
    PrintedReport daily, flow;
    Fen dailyTotal = 0;
    QList<Fen> nets;
    MessageLog messages;
    const QStringList windows = RunReports(
        [&](CBoaReportDlg& reports) {
            CGridlet2000& grid = reports.Grid();
            // The daily funds report of 人民币 for today, printed.
            EXPECT_EQ(reports.CurrencyBox().currentText(), QStringLiteral("人民币"));
            // Exactly one total row is expected. The value(0) below yields 0 for an empty list, so
            // a missing row fails the checks without an out-of-range access.
            const QList<Fen> totals = ReportAmountsOf(grid, ReportGrids::kDailySheet, 6, QStringLiteral("合计"));
            EXPECT_EQ(totals.size(), 1);
            dailyTotal = totals.value(0);
            // Has to come before the sheet is switched, because the toolbar prints the sheet being
            // shown.
            daily = PrintShownReport(reports, *server, queue);

            // The cash-flow statement from the first of the month, every account.
            ShowReportSheet(reports, ReportGrids::kCashFlowSheet);
            EXPECT_TRUE(reports.AccountBox().isVisible());
            EXPECT_EQ(reports.AccountBox().currentText(), CBoaReportDlg::kAllAccounts);
            // Only the first day is changed; the last day stays at today, which the printed period
            // confirms further down.
            PickDay(reports.DatePicker(), QDate(2026, 3, 1));
            const QStringList lines = ReportColumn(grid, 1, ReportGrids::kCashFlowSheet);
            EXPECT_TRUE(lines.contains(QStringLiteral("币种:人民币")) && lines.contains(QStringLiteral("币种:美元")))
                << lines.join('|').toStdString();
            nets = ReportAmountsOf(grid, ReportGrids::kCashFlowSheet, 2, QStringLiteral("经营活动净额"));
            flow = PrintShownReport(reports, *server, queue);

            // This opens the second window from within the first one's steps. RunReports
            // recognises it by class and hands it to the next lambda.
            ChooseFromMenuBar(reports.MenuBar(), 1, QStringLiteral("设置项目关联..."));
        },
        [&](CCashItemDlg& items) {
            // Row 0 is the header and ItemRow gives -1 for an unknown name, so a usable row is
            // above 0. A failed ASSERT here leaves only the lambda, and RunReports still hides the
            // window.
            const int row = ItemRow(items, QStringLiteral("采购付款"));
            ASSERT_GT(row, 0);
            TypeIntoItemCell(items, CCashItemDlg::kName, row, QStringLiteral("采购支出"));
            QTest::mouseClick(items.SaveButton(), Qt::LeftButton);
        });

    // The outer window is logged first, then the one its menu opened.
    EXPECT_EQ(windows, (QStringList{"CBoaReportDlg", "CCashItemDlg"}));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    // The daily report's total is 人民币's alone.
    EXPECT_EQ(dailyTotal, ClosingOn(kYuan, "2026-03-10"));
    // The total is looked for in its grouped form, 10,299.80 for 1029980 fen. Adding the dollar
    // account would have given 1169981 fen instead.
    for (const QString& text : {QStringLiteral("资金日报表"), QStringLiteral("2026年03月10日"), QStringLiteral("币种:人民币"),
                                QStringLiteral("合计"), Grouped(dailyTotal)})
        EXPECT_TRUE(daily.text.contains(text)) << text.toStdString() << "\n" << daily.text.toStdString();
    // One net per currency, each of its own rows.
    EXPECT_EQ(nets, (QList<Fen>{NetFlow(kYuan, "2026-03-01", "2026-03-10"), NetFlow(kDollar, "2026-03-01", "2026-03-10")}));
    for (const QString& text : {QStringLiteral("现金流量表"), QStringLiteral("2026年03月01日 至 2026年03月10日"),
                                QStringLiteral("币种:人民币"), QStringLiteral("币种:美元"), QStringLiteral("经营活动净额")})
        EXPECT_TRUE(flow.text.contains(text)) << text.toStdString() << "\n" << flow.text.toStdString();
    // Unlike the daily total, these amounts are printed without grouping or trailing zeros: 29980
    // fen appears as 299.8 and 90001 fen as 900.01.
    for (Fen net : nets)
        EXPECT_TRUE(flow.text.contains(QString::number(ToYuan(net), 'g', 15))) << net << "\n" << flow.text.toStdString();
    // Both jobs came out of the PostScript queue, one page each.
    for (const QByteArray* job : {&daily.job, &flow.job}) {
        // The texts above came from the separate PDF print, so the queue's own output is checked
        // here for being present, readable and one page long.
        ASSERT_FALSE(job->isEmpty());
        QString error;
        const std::optional<QList<PrintedPage>> pages = ReadPrintedPages(*job, &error);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        EXPECT_EQ(pages->size(), 1);
    }
    // The renamed item is saved.
    ASSERT_TRUE(theDatabase.Open());
    // Joining all names into one string also shows that no row is left under 采购付款 and that the
    // untouched item survived the save.
    EXPECT_EQ(theDatabase.QueryValue("SELECT group_concat(项目名称, '|') FROM (SELECT 项目名称 FROM CashTable ORDER BY ID)"),
              QStringLiteral("采购支出|销售收款"));
}

} // namespace

namespace {

// The print button is pressed directly instead of through PrintShownReport, which would wait for a
// job that a refusing queue does not deliver.
TEST_F(JournalReportsE2e, AQueueRefusingJobsIsReported)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kRefusingQueue);
    StartWithTwoCurrencies(queue);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(server->ClearOutput(queue));
    MessageLog messages;
    const QStringList windows =
        RunReports([&](CBoaReportDlg& reports) { PressReportButton(reports, CBoaReportDlg::ID_PRINT); });
    EXPECT_EQ(windows, QStringList{"CBoaReportDlg"});
    // Fatal on purpose, because the next check takes the first message and needs the list not to
    // be empty.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().constFirst().startsWith(QStringLiteral("打印失败："))) << messages.Texts().constFirst().toStdString();
    EXPECT_EQ(server->CompletedJobs(queue), 0);
}

} // namespace
