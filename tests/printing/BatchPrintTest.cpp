// The batch window's prints on the private print scheduler: many rows as one
// job (read back by Ghostscript and poppler, independently of our drawing),
// continuous paper one job per bill, and the paper advance written to the
// printer's port, a pseudo-terminal standing in for it.
#include "printing/CBillPrinter.h"

#include "BillPrinterFixture.h"
#include "Interceptors.h"
#include "PrintedPages.h"
#include "controls/CGridlet2000.h"
#include "model/CDesignCurrency.h"
#include "printing/PrinterPapers.h"
#include "printing/PrinterPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

const QString kPostScript = QString::fromLatin1(CupsServer::kPostScriptQueue);
const QString kRefusing = QString::fromLatin1(CupsServer::kRefusingQueue);
const QString kPaused = QString::fromLatin1(CupsServer::kPausedQueue);
const QString kPostScriptModel = QString::fromLatin1(CupsServer::kPostScriptModel);
const QString kDotMatrixModel = QString::fromLatin1(CupsServer::kDotMatrixModel);
// A dot-matrix queue whose device is a pseudo-terminal of the test.
const QString kPtyQueue = QStringLiteral("PtyFeed");
constexpr double kToleranceMm = 0.2;

const QList<TestPart> kBatchParts = {
    // Ghostscript codes the job's first glyph as a blank that extraction
    // drops: a first part takes it.
    {"标记", CRect(1900, 20, 2000, 100), "#"},
    {"收款人", CRect(300, 200, 1300, 300), ""},
    {"金额", CRect(1200, 550, 1900, 650), ""},
    {"支票号码", CRect(1500, 100, 1800, 180), ""},
};

// The paper advance as worked out from the printer's manual: n = (18 |a| +
// 13) / 25.39 sixths of 1/30 inch, at most 255 per command.
QByteArray ExpectedFeed(int adjustLen)
{
    QByteArray bytes;
    if (adjustLen == 0)
        return bytes;
    long n = long((18.0 * std::abs(adjustLen) + 13.0) / 25.39);
    while (n > 0) {
        const long step = std::min(n, 255L);
        bytes.append('\x1b').append(adjustLen > 0 ? 'J' : 'j').append(char(step));
        n -= step;
    }
    return bytes;
}

TEST(ContinuousFeedCommand, ThreeBytesPerStepForwardOrBack)
{
    struct Row {
        const char* name;
        int adjustLen;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"ZeroSendsNothing", 0, QByteArray()},
        {"OneForward", 1, QByteArray("\x1bJ\x01", 3)},
        {"OneBack", -1, QByteArray("\x1bj\x01", 3)},
        {"TenForwardIsSeven", 10, QByteArray("\x1bJ\x07", 3)},
        {"LineFeedByteStaysOneByte", 14, QByteArray("\x1bJ\x0a", 3)},
        {"LargestOfTheDialog", 360, QByteArray("\x1bJ\xff", 3)},
        {"LargestBack", -360, QByteArray("\x1bj\xff", 3)},
        // 709 steps: 255 + 255 + 199, never the low byte of 709 alone.
        {"AboveOneCommandIsSplit", 1000, QByteArray("\x1bJ\xff\x1bJ\xff\x1bJ\xc7", 9)},
        {"AboveOneCommandBack", -1000, QByteArray("\x1bj\xff\x1bj\xff\x1bj\xc7", 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CBillPrinter::ContinuousFeedCommand(row.adjustLen).toHex().toStdString(),
                  row.bytes.toHex().toStdString());
        EXPECT_EQ(ExpectedFeed(row.adjustLen).toHex().toStdString(), row.bytes.toHex().toStdString());
    }
}

TEST(PrinterPort, DevicePathsOfTheQueuesDevices)
{
    struct Row {
        const char* uri;
        const char* path;
    };
    const Row rows[] = {
        {"parallel:/dev/lp0", "/dev/lp0"},
        {"serial:/dev/ttyS0?baud=9600+bits=8", "/dev/ttyS0"},
        {"file:///tmp/out.prn", "/tmp/out.prn"},
        {"file:/dev/pts/3", "/dev/pts/3"},
        {"file://localhost/tmp/a%20b", "/tmp/a b"},
        {"file://otherhost/tmp/x", ""},
        {"usb://EPSON/LQ-630K?serial=123", ""},
        {"socket://192.168.1.9:9100", ""},
        {"ipp://printer/ipp/print", ""},
        {"parallel:lp0", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uri);
        EXPECT_EQ(DevicePathFromUri(QString::fromUtf8(row.uri)).toStdString(), row.path);
    }
}

// A pseudo-terminal: the test reads at the master what was written to the
// slave, which it keeps open itself so that nothing is lost between writers.
class Pty {
public:
    Pty()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~Pty()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool IsOpen() const { return m_slave >= 0; }
    QString SlavePath() const { return m_slavePath; }
    // Everything that arrives until nothing more comes for a moment.
    QByteArray ReadAll()
    {
        QByteArray bytes;
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, 300) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

class BatchPrint : public BillPrinterTest {
protected:
    void SetUp() override
    {
        BillPrinterTest::SetUp();
        PrintSequence::SetMarkPrintedStep([this](CChequeView&, int id) {
            calls << QStringLiteral("mark %1 PAPER %2").arg(id).arg(GetPrinterPaper(m_markSection));
        });
    }

    // The bill on `printer` in batch mode, and a grid of rows of the batch
    // window: payee, amount (a number) and cheque number, each row tagged
    // with its record ID. The amount part takes numbers with two decimals.
    void MakeBatch(const QString& printer, const QList<std::tuple<QString, double, QString, QString>>& rows)
    {
        MakeBill(printer, 1, kBatchParts, 2);
        auto* amount = dynamic_cast<CDesignEdit*>(m_doc.GetFormDoc().FindObject(QStringLiteral("金额")));
        ASSERT_NE(amount, nullptr);
        amount->m_bNumeric = 1;
        amount->m_nDecimals = 2;
        amount->m_bAmountWords = 0;
        amount->RepositionChild();
        m_grid = std::make_unique<CGridlet2000>();
        m_grid->SetCols(4, 0);
        m_grid->SetRows(int(rows.size()) + 1, 0);
        m_grid->SetCellText(1, 0, 0, QStringLiteral("收款人"));
        m_grid->SetCellText(2, 0, 0, QStringLiteral("金额"));
        m_grid->SetCellText(3, 0, 0, QStringLiteral("支票号码"));
        for (int r = 0; r < rows.size(); ++r) {
            const auto& [payee, money, number, tag] = rows[r];
            m_grid->SetCellTag(0, r + 1, 0, tag);
            m_grid->SetCellText(1, r + 1, 0, payee);
            if (money != 0)
                m_grid->SetCellNumber(2, r + 1, 0, money);
            m_grid->SetCellText(3, r + 1, 0, number);
        }
    }

    std::unique_ptr<CGridlet2000> m_grid;
    QString m_markSection;
};

TEST_F(BatchPrint, ThreeRowsAreOneJobWithEachAmountAtItsPlace)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBatch(kPostScript, {{"PAYEE1", 1234.5, "1001", "7"},
                            {"", 0, "", "8"},  // nothing to print
                            {"PAYEE3", 321.05, "1003", "9"},
                            {"PAYEE4", 0.25, "1004", "x"}});  // a tag that is no ID
    // Ghostscript gives a glyph first used on a later page a code that
    // extraction drops: every later page uses the first page's characters.
    ASSERT_TRUE(server->ClearOutput(kPostScript));
    const int jobsBefore = server->CompletedJobs(kPostScript);
    LogLines log;
    MessageLog messages;
    m_markSection = kPostScriptModel;
    CBillPrinter(*m_view).PrintBatch(m_grid.get(), 1, 4);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    // Marked once the job reached the printer: rows 1, 3 and 4 (whose tag
    // gives no record); the cheque book hears each row's own number; then the
    // next cheque, once.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mark 7 PAPER 256"), QStringLiteral("A2 1001 1 7"),
                                  QStringLiteral("mark 9 PAPER 256"), QStringLiteral("A2 1003 1 9"),
                                  QStringLiteral("A2 1004 1 0"), QStringLiteral("A4")}));
    // Each printed bill has its log block, headed as a batch bill.
    EXPECT_EQ(log.lines.filter(QStringLiteral("---批量----测试票  ")).size(), 3) << log.lines.join('|').toStdString();
    EXPECT_EQ(log.lines.count(QStringLiteral("打印机:PostScript")), 3);

    const QByteArray out = server->WaitForOutput(kPostScript);
    EXPECT_EQ(server->CompletedJobs(kPostScript), jobsBefore + 1);
    EXPECT_EQ(out.count("%%Page:"), 3) << out.left(200).toStdString();
    QString error;
    const auto pages = ReadPrintedPages(out, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    ASSERT_EQ(pages->size(), 3);
    const QStringList amounts{QStringLiteral("1234.50"), QStringLiteral("321.05"), QStringLiteral("0.25")};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QList<PrintedWord>& words = pages->at(p).words;
        // The amount's template rectangle starts at 120.0 mm, 55.0 mm.
        const PrintedWord* found = FindPrintedText(words, int(amounts[p].size()), 120.0, 50.0, 60.0);
        ASSERT_NE(found, nullptr) << DescribeWords(words).toStdString();
        EXPECT_NEAR(found->xMin, 120.0, kToleranceMm);
        EXPECT_GT(found->yMin, 50.0);
    }
}

TEST_F(BatchPrint, NothingToPrintMakesNoJobButPreparesTheNextCheque)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}, {"", 0, "", "8"}});
    const int jobsBefore = server->CompletedJobs(kPostScript);
    MessageLog messages;
    struct Row {
        const char* name;
        unsigned first;
        unsigned last;
    };
    // First above last; only an empty row; the headings and rows past the sheet.
    const Row rows[] = {{"FirstAboveLast", 2, 1}, {"EmptyRow", 2, 2}, {"PastTheSheet", 3, 4000000000u}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        CBillPrinter(*m_view).PrintBatch(m_grid.get(), row.first, row.last);
        EXPECT_EQ(calls, QStringList{QStringLiteral("A4")});
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    server->WaitForOutput(kPostScript);
    EXPECT_EQ(server->CompletedJobs(kPostScript), jobsBefore);
}

TEST_F(BatchPrint, ARefusedJobMarksNothingAndIsReported)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBatch(kRefusing, {{"PAYEE1", 1, "1001", "7"}, {"PAYEE2", 2, "1002", "8"}});
    for (int continuous = 0; continuous < 2; ++continuous) {
        SCOPED_TRACE(continuous);
        calls.clear();
        MessageLog messages;
        if (continuous)
            CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 2, kRefusing, 9);
        else
            CBillPrinter(*m_view).PrintBatch(m_grid.get(), 1, 2);
        EXPECT_TRUE(calls.isEmpty()) << calls.join('|').toStdString();
        // One message, for the first bill: the rest of the rows are not tried.
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("访问打印机Refusing时出错：\n")));
    }
}

TEST_F(BatchPrint, OnAPausedQueueRowsAreMarkedOnlyWhenTheirJobPrinted)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBatch(kPaused, {{"PAYEE1", 1, "1001", "7"}});
    const QString question = QStringLiteral("打印机Paused已暂停，打印任务会在队列中等待，打印机恢复后才打出。\n是否仍然打印？");
    // Not printed on the question, or the held job given up; printed when it completes.
    const struct {
        const char* name;
        bool continuous;
        int answer;
        bool resume;
        int waiting;
        QStringList calls;
    } rows[] = {
        {"BatchNotPrinted", false, IDNO, false, 0, {}},
        {"ContinuousNotPrinted", true, IDNO, false, 0, {}},
        {"BatchGivenUp", false, IDYES, false, 1, {}},
        {"ContinuousGivenUp", true, IDYES, false, 1, {}},
        {"BatchCompleted", false, IDYES, true, 1,
         {QStringLiteral("mark 7 PAPER 256"), QStringLiteral("A2 1001 1 7"), QStringLiteral("A4")}},
        {"ContinuousCompleted", true, IDYES, true, 1,
         {QStringLiteral("mark 7 PAPER 256"), QStringLiteral("A2 1001 1 7")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(server->ResetPausedQueue());
        calls.clear();
        m_markSection = kPostScriptModel;
        MessageLog messages;
        messages.QueueAnswer(row.answer);
        int waiting = 0;
        QStringList callsWhileHeld;
        ModalLog dialogs([&](QDialog& d) {
            waiting = server->WaitingJobs(kPaused);
            callsWhileHeld = calls;
            if (!row.resume)
                return int(QDialog::Rejected);
            EXPECT_TRUE(server->RunTool(QStringLiteral("cupsenable"), {kPaused}));
            d.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 60000));
            return d.result();
        });
        if (row.continuous)
            CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 1, kPaused, 9);
        else
            CBillPrinter(*m_view).PrintBatch(m_grid.get(), 1, 1);
        ASSERT_FALSE(messages.Texts().isEmpty());
        EXPECT_EQ(messages.Texts()[0], question);
        EXPECT_EQ(messages.Texts().size(), 1) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(dialogs.Dialogs(), row.answer == IDYES ? QStringList{QStringLiteral("CHeldJobDlg")} : QStringList());
        EXPECT_EQ(waiting, row.waiting);
        EXPECT_TRUE(callsWhileHeld.isEmpty()) << callsWhileHeld.join('|').toStdString();
        EXPECT_EQ(calls, row.calls);
        // A job given up is cancelled: nothing prints later.
        server->RunTool(QStringLiteral("cupsenable"), {kPaused});
        const QByteArray out = server->WaitForOutput(kPaused);
        EXPECT_EQ(out.isEmpty(), !row.resume);
    }
    ASSERT_TRUE(server->ResetPausedQueue());
}

TEST_F(BatchPrint, WithoutThePrintRightNothingHappens)
{
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 9);
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}});
    AppState().m_nRights = std::int16_t(kAllRights & ~RIGHT_PRINT);
    MessageLog messages;
    CBillPrinter(*m_view).PrintBatch(m_grid.get(), 1, 1);
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 1, kPostScript, 9);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(messages.Texts(), (QStringList(2, QStringLiteral("对不起，你没有打印权限，请跟管理员联系！"))));
    EXPECT_EQ(GetPrinterPaper(kPostScriptModel), 9);
}

TEST_F(BatchPrint, ContinuousPrintsOneJobPerBillAndRestoresThePaper)
{
    REQUIRE_CUPS(server);
    // An unconfigured printer is configured for continuous paper first.
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}, {"", 0, "", "8"}, {"PAYEE3", 3, "1003", "9"}});
    const std::optional<PaperInfo> a4 = FindPrinterPaper(kPostScript, 9);
    ASSERT_TRUE(a4) << "the PostScript queue offers A4";
    Profile::WriteString(PrinterIniPath(), kPostScriptModel, kKeyBox, QString());
    ASSERT_FALSE(IsPrinterConfigured(kPostScriptModel));
    ASSERT_TRUE(server->ClearOutput(kPostScript));
    const int jobsBefore = server->CompletedJobs(kPostScript);
    LogLines log;
    MessageLog messages;
    m_markSection = kPostScriptModel;
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 3, kPostScript, a4->number);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    // PAPER is custom paper while the bills print; no next cheque, and no
    // block of the print log (the parts still say where they printed).
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mark 7 PAPER 256"), QStringLiteral("A2 1001 1 7"),
                                  QStringLiteral("mark 9 PAPER 256"), QStringLiteral("A2 1003 1 9")}));
    EXPECT_TRUE(log.lines.filter(QStringLiteral("---")).isEmpty()) << log.lines.join('|').toStdString();
    EXPECT_TRUE(log.lines.filter(QStringLiteral("打印机:")).isEmpty());
    server->WaitForOutput(kPostScript);
    EXPECT_EQ(server->CompletedJobs(kPostScript), jobsBefore + 2);
    const QString ini = PrinterIniPath();
    const QStringList keys{kKeyBox,          kKeyVertLeftEdge, kKeyVertTopEdge, kKeyHorzLeftEdge, kKeyHorzTopEdge,
                           kKeyVertFormfeed, kKeyHorzFormfeed, kKeyPaper,       kKeyAdjustLen};
    const QStringList defaults{"1", "20", "20", "20", "20", "0", "1", "256", "0"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Profile::GetString(ini, kPostScriptModel, keys[i], QStringLiteral("?"), 127), defaults[i]) << keys[i].toStdString();

    // A configured printer gets its own PAPER back, also when nothing printed.
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 9);
    calls.clear();
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 3, 1, kPostScript, a4->number);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(GetPrinterPaper(kPostScriptModel), 9);
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 3, 3, kPostScript, a4->number);
    EXPECT_EQ(GetPrinterPaper(kPostScriptModel), 9);
}

// The batch window's prints check every row before the first bill prints: an
// amount its boxes cannot hold stops them, a negative one is asked about,
// each named by its row.
TEST_F(BatchPrint, EveryRowIsCheckedBeforeTheFirstBillPrints)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}, {"PAYEE2", 2, "1002", "8"}});
    const std::optional<PaperInfo> a4 = FindPrinterPaper(kPostScript, 9);
    ASSERT_TRUE(a4) << "the PostScript queue offers A4";
    // An amount box of columns 亿 (place 10) to 分, filled from a column of its own.
    auto box = std::make_unique<CDesignCurrency>(CRect(10, 300, 400, 350));
    box->m_strName = QStringLiteral("小写金额");
    box->m_nHighest = 10;
    box->m_nLowest = 0;
    m_doc.GetFormDoc().InsertObject(std::move(box));
    m_grid->SetCols(5, 0);
    m_grid->SetCellText(4, 0, 0, QStringLiteral("小写金额"));
    m_grid->SetCellNumber(4, 1, 0, 1);
    const QString tooWide = QStringLiteral("“小写金额”的金额1000000000000000.00超出了数字格的位数，不能套打。");
    const QString negative = QStringLiteral("金额为负数，是否继续套打？");
    struct Row {
        const char* name;
        bool continuous;
        double amount;  // of row 2
        int answer;
        QString message;
        int jobs;
    };
    const Row rows[] = {
        {"TooWideOneJob", false, 1e15, IDYES, tooWide, 0},
        {"NegativeDeclinedOneJob", false, -5, IDNO, negative, 0},
        {"NegativeAcceptedOneJob", false, -5, IDYES, negative, 1},
        {"TooWideContinuous", true, 1e15, IDYES, tooWide, 0},
        {"NegativeDeclinedContinuous", true, -5, IDNO, negative, 0},
        {"NegativeAcceptedContinuous", true, -5, IDYES, negative, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_grid->SetCellNumber(4, 2, 0, row.amount);
        // No job of an earlier print is still under way.
        server->WaitForOutput(kPostScript);
        ASSERT_TRUE(server->ClearOutput(kPostScript));
        const int jobsBefore = server->CompletedJobs(kPostScript);
        calls.clear();
        MessageLog messages(row.answer);
        if (row.continuous)
            CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 2, kPostScript, a4->number);
        else
            CBillPrinter(*m_view).PrintBatch(m_grid.get(), 1, 2);
        ASSERT_EQ(messages.Texts(), QStringList{row.message});
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("第2行"));
        server->WaitForOutput(kPostScript);
        EXPECT_EQ(server->CompletedJobs(kPostScript), jobsBefore + row.jobs);
        EXPECT_EQ(calls.filter(QStringLiteral("mark")).size(), row.jobs == 0 ? 0 : 2) << calls.join('|').toStdString();
    }
}

TEST_F(BatchPrint, AMissingContinuousPrinterIsReportedAndItsSettingsLeftAlone)
{
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}});
    MessageLog messages;
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 1, QStringLiteral("NoSuchQueue"), 9);
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("访问打印机NoSuchQueue时出错：\n")));
    EXPECT_FALSE(QFile::exists(PrinterIniPath()));
}

class PaperFeed : public BatchPrint {
protected:
    // The dot-matrix queue on the pseudo-terminal, not printing its jobs, so
    // that only the paper advance reaches the port.
    bool AddPtyQueue(CupsServer& server, const Pty& pty)
    {
        QString output;
        const bool added = server.RunTool(QStringLiteral("lpadmin"),
                                          {QStringLiteral("-p"), kPtyQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("file://") + pty.SlavePath(), QStringLiteral("-m"),
                                           QStringLiteral("drv:///sample.drv/epson24.ppd")},
                                          &output) &&
                           server.RunTool(QStringLiteral("cupsdisable"), {kPtyQueue}, &output);
        EXPECT_TRUE(added) << output.toStdString();
        return added;
    }
    void TearDown() override
    {
        if (CupsServer* server = CupsServer::Shared())
            server->RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), kPtyQueue});
        BatchPrint::TearDown();
    }
};

TEST_F(PaperFeed, TheFineTuneReachesThePortAsThreeBytesPerStep)
{
    REQUIRE_CUPS(server);
    Pty pty;
    if (!pty.IsOpen())
        GTEST_SKIP() << "no pseudo-terminals here: /dev/pts is not mounted";
    ASSERT_TRUE(AddPtyQueue(*server, pty));
    MakeBatch(kPtyQueue, {{"PAYEE1", 1, "1001", "7"}});
    ConfigurePrinter(kDotMatrixModel, 0.0, 0.0, 0.0, 0.0, 256);
    // The terminal keeps its usual output processing, which would turn a
    // line feed into two bytes: the port must get the bytes unchanged.
    for (const int adjustLen : {0, 1, -1, 10, 14, 1000}) {
        SCOPED_TRACE(adjustLen);
        Profile::WriteString(PrinterIniPath(), kDotMatrixModel, kKeyAdjustLen, QString::number(adjustLen));
        MessageLog messages;
        CBillPrinter(*m_view).FeedContinuousPaper();
        EXPECT_EQ(pty.ReadAll().toHex().toStdString(), ExpectedFeed(adjustLen).toHex().toStdString());
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    }
}

TEST_F(PaperFeed, ContinuousPrintAdvancesThePaperOfThePrinterThatPrints)
{
    REQUIRE_CUPS(server);
    Pty pty;
    if (!pty.IsOpen())
        GTEST_SKIP() << "no pseudo-terminals here: /dev/pts is not mounted";
    ASSERT_TRUE(AddPtyQueue(*server, pty));
    // The bill keeps the PostScript queue, without a fine-tune; the bills go
    // to the dot-matrix queue on the terminal, with one of 10.
    MakeBatch(kPostScript, {{"PAYEE1", 1, "1001", "7"}, {"PAYEE2", 2, "1002", "8"}});
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 9);
    ConfigurePrinter(kDotMatrixModel, 0.0, 0.0, 0.0, 0.0, 9);
    Profile::WriteString(PrinterIniPath(), kDotMatrixModel, kKeyAdjustLen, QStringLiteral("10"));
    const QList<PaperInfo> papers = ListPrinterPapers(kPtyQueue);
    ASSERT_FALSE(papers.isEmpty());
    // The queue is paused: the user prints anyway and says each bill printed.
    MessageLog messages(IDYES);
    ModalLog dialogs([](QDialog&) { return int(IDOK); });
    CBillPrinter(*m_view).PrintContinuous(m_grid.get(), 1, 2, kPtyQueue, papers.first().number);
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("打印机PtyFeed已暂停"))) << messages.Texts()[0].toStdString();
    EXPECT_EQ(dialogs.Dialogs(), (QStringList{QStringLiteral("CHeldJobDlg"), QStringLiteral("CHeldJobDlg")}));
    EXPECT_EQ(pty.ReadAll().toHex().toStdString(), (ExpectedFeed(10) + ExpectedFeed(10)).toHex().toStdString());
    EXPECT_EQ(GetPrinterPaper(kDotMatrixModel), 9);
}

TEST_F(PaperFeed, APortThatCannotBeWrittenIsReported)
{
    REQUIRE_CUPS(server);
    QTemporaryDir dir;
    struct Row {
        const char* name;
        QString uri;
        QString expected;
    };
    const Row rows[] = {
        // The device's folder does not exist: the port cannot be opened.
        {"MissingDevice", QStringLiteral("file://") + dir.filePath(QStringLiteral("gone/port")),
         QStringLiteral("无法向打印机PtyFeed的端口%1发送走纸命令：").arg(dir.filePath(QStringLiteral("gone/port")))},
        // A network device has no port of this computer.
        {"NetworkDevice", QStringLiteral("socket://127.0.0.1:9"),
         QStringLiteral("无法向打印机PtyFeed发送走纸命令：打印机的端口socket://127.0.0.1:9不是本机可以直接写入的设备")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString output;
        ASSERT_TRUE(server->RunTool(QStringLiteral("lpadmin"),
                                    {QStringLiteral("-p"), kPtyQueue, QStringLiteral("-E"), QStringLiteral("-v"), row.uri,
                                     QStringLiteral("-m"), QStringLiteral("drv:///sample.drv/epson24.ppd")},
                                    &output))
            << output.toStdString();
        MakeBatch(kPtyQueue, {{"PAYEE1", 1, "1001", "7"}});
        ConfigurePrinter(kDotMatrixModel, 0.0, 0.0, 0.0, 0.0, 256);
        Profile::WriteString(PrinterIniPath(), kDotMatrixModel, kKeyAdjustLen, QStringLiteral("10"));
        MessageLog messages;
        CBillPrinter(*m_view).FeedContinuousPaper();
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].startsWith(row.expected)) << messages.Texts()[0].toStdString();
        EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("连续纸没有走纸")));
    }
}

} // namespace
