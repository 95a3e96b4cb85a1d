// The print pipeline on the private print scheduler: what the printer gets,
// what the log says, which steps follow a print and in which order, and what
// happens when the printer refuses the job.
#include "printing/CBillPrinter.h"

#include "BillPrinterFixture.h"
#include "Interceptors.h"
#include "PrintDialogAnswers.h"
#include "printing/CupsClient.h"
#include "printing/PrinterDevMode.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// Bills and dialogs take the queue name, while ConfigurePrinter takes the model name. Swapping the
// two would leave a bill pointing at a printer that has no settings.
const QString kPostScript = QString::fromLatin1(CupsServer::kPostScriptQueue);
const QString kDotMatrix = QString::fromLatin1(CupsServer::kDotMatrixQueue);
const QString kRefusing = QString::fromLatin1(CupsServer::kRefusingQueue);
const QString kPostScriptModel = QString::fromLatin1(CupsServer::kPostScriptModel);
const QString kDotMatrixModel = QString::fromLatin1(CupsServer::kDotMatrixModel);

// Rectangles are in 0.1 mm, so the payee starts 30 mm from the left and 20 mm from the top and is
// 100 mm wide. Its text comes back in the A1 call and the cheque number in the A2 call, so
// changing either text means changing the expected calls below.
const QList<TestPart> kChequeParts = {
    {"收款人", CRect(300, 200, 1300, 300), "PAYEE"},
    {"支票号码", CRect(1500, 100, 2000, 180), "10203040"},
};

// The resolution the driver description of a queue names, read from the
// scheduler's copy of it; where it names none, the one Qt gives the printer.
CSize DriverResolution(const CupsServer& server, const QString& queue)
{
    // The caller must check that cx is above 0 before computing with the result, because a
    // description that can't be opened yields no resolution.
    QFile ppd(server.Folder() + QStringLiteral("/ppd/") + queue + QStringLiteral(".ppd"));
    if (!ppd.open(QIODevice::ReadOnly))
        return CSize();
    // Qt's value is taken before the search so that it is at hand when no line of the description
    // matches.
    const QPrinter qtPrinter(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    const int qtDpi = qtPrinter.resolution();
    // The second number is optional: "360x180dpi" gives 360 by 180, while "600dpi" leaves the
    // second group empty and gives 600 by 600. The pattern is tied to the start of the line but
    // not to its end, since readLine keeps the line break.
    const QRegularExpression pattern(QStringLiteral("^\\*DefaultResolution:\\s*(\\d+)(?:x(\\d+))?dpi"));
    while (!ppd.atEnd()) {
        const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(ppd.readLine()));
        if (m.hasMatch()) {
            const int x = m.captured(1).toInt();
            return CSize(x, m.captured(2).isEmpty() ? x : m.captured(2).toInt());
        }
    }
    return CSize(qtDpi, qtDpi);
}

// A dialog handler for ModalLog that answers with the given choices.
auto Answers(const QString& printer, int feed, int first = 1, int last = 1)
{
    // The answers are moved into the handler by value, so it can outlive this call. It is mutable
    // because Answer also records what the dialog showed; a test that wants to read that record
    // must keep its own PrintDialogAnswers and capture it by reference.
    return [answers = PrintDialogAnswers{printer, feed, first, last}](QDialog& d) mutable { return answers.Answer(d); };
}

// ---- without a printer ------------------------------------------------------------------

TEST(CupsReason, TheUsualRefusalsReadInChineseWithTheSchedulersTextAfter)
{
    // The scheduler's text follows in full-width brackets and the brackets vanish when it is
    // empty. Forbidden, not authorized and not authenticated share one sentence, and 0x0500 stands
    // for a status without a sentence of its own.
    const struct {
        int status;
        const char* schedulerText;
        const char* expected;
    } rows[] = {
        {CupsClient::kStatusNotAccepting, "client-error-not-accepting-jobs",
         "打印机不接受新的打印任务（已被设为拒绝打印）（client-error-not-accepting-jobs）"},
        {CupsClient::kStatusDeactivated, "", "打印机已暂停或停用"},
        {CupsClient::kStatusNotFound, "The printer or class does not exist.",
         "打印服务中没有这台打印机（The printer or class does not exist.）"},
        {CupsClient::kStatusForbidden, "Forbidden", "打印服务拒绝了这个打印任务（Forbidden）"},
        {CupsClient::kStatusNotAuthorized, "", "打印服务拒绝了这个打印任务"},
        {CupsClient::kStatusNotAuthenticated, "", "打印服务拒绝了这个打印任务"},
        {0x0500, "Internal error", "打印服务没有接受这个打印任务（Internal error）"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CupsClient::ReasonText(row.status, QString::fromUtf8(row.schedulerText)), QString::fromUtf8(row.expected))
            << row.status;
}

// With code 256 the size comes from the bill, and sideways feed swaps width and length: 2100 x 930
// becomes 930 x 2100. Codes 9 and 8 give a fixed size that stays the same in both feeds, so there
// the orientation alone carries the turn.
TEST(PrinterDevMode, PaperAndOrientationFollowTheBillAndThePaperCode)
{
    struct Row {
        const char* name;
        int feed;
        int paperCode;
        int width;
        int length;
    };
    // The bill is 2100 x 930 (0.1 mm).
    const Row rows[] = {
        {"CustomUpright", 1, 256, 2100, 930},
        {"CustomSidewaysIsTurned", 2, 256, 930, 2100},
        {"A4Upright", 1, 9, 2100, 2970},
        {"A4SidewaysStaysA4", 2, 9, 2100, 2970},
        {"OtherCodeIsA3", 1, 8, 2970, 4200},
        {"OtherCodeSideways", 2, 8, 2970, 4200},
    };
    CFormDoc form;
    form.m_nPageWidth = 2100;
    form.m_nPageHeight = 930;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form.m_nFeedDirection = row.feed;
        PrinterDevMode dm;
        // A bit that the setup does not own is set beforehand. It has to survive, which shows that
        // the four field bits are added to the mask (0x100 becomes 0x10F) and do not replace it.
        dm.fields = 0x100;
        SetupPrinterDevMode(dm, form, row.paperCode);
        EXPECT_EQ(dm.orientation, row.feed);
        EXPECT_EQ(dm.fields, 0x100u | 0x1u | 0x2u | 0x4u | 0x8u);
        EXPECT_EQ(dm.paperSize, row.paperCode);
        EXPECT_EQ(dm.paperWidth, row.width);
        EXPECT_EQ(dm.paperLength, row.length);
    }
}

// The counterpart of the setup test: here the mode is filled by hand and the resulting page layout
// is measured. The orientation turns the held paper, so a custom sheet of 930 x 2100 with
// orientation 2 paints as 210 x 93 mm.
TEST(PrinterDevMode, AppliedToAPrinterTheWholePaperIsThePage)
{
    struct Row {
        const char* name;
        int orientation;
        int width;
        int length;
        QSizeF page;  // mm as painted
    };
    const Row rows[] = {
        {"UprightCustom", 1, 2100, 930, QSizeF(210, 93)},
        // Sideways the paper is held 93 x 210 and turned: the page is the bill again.
        {"SidewaysCustom", 2, 930, 2100, QSizeF(210, 93)},
        {"SidewaysA4", 2, 2100, 2970, QSizeF(297, 210)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPrinter printer;
        // PDF output keeps the test independent of a print queue.
        printer.setOutputFormat(QPrinter::PdfFormat);
        PrinterDevMode dm;
        dm.orientation = row.orientation;
        dm.paperWidth = row.width;
        dm.paperLength = row.length;
        ApplyDevMode(dm, printer);
        const QRectF full = printer.pageLayout().fullRect(QPageLayout::Millimeter);
        // One point is 25.4 / 72 = 0.353 mm, so 0.36 lets a size be off by one whole point and no
        // more.
        EXPECT_NEAR(full.width(), row.page.width(), 0.36);  // the layout keeps whole points
        EXPECT_NEAR(full.height(), row.page.height(), 0.36);
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
        // Equal rectangles mean that no margin is left, so the painting area begins at the paper's
        // edge.
        EXPECT_EQ(paint, full);
    }
}

TEST(BillName, IsTheFileNameWithoutItsExtension)
{
    // Both slash and backslash end the folder part, and the cut is made at the last dot, so
    // "two.dots.che" keeps "two.dots". A dot in a folder name does not count, and a file name
    // without a dot gives an empty name, not the whole one.
    struct Row {
        const char* path;
        const char* name;
    };
    const Row rows[] = {
        {"/home/u/帐套/甲/支票/转账支票.che", "转账支票"},
        {"C:\\帐套\\支票\\转账支票.che", "转账支票"},
        {"转账支票.che", "转账支票"},
        {"/a/b.c/转账支票", ""},
        {"no dot at all", ""},
        {"/a/two.dots.che", "two.dots"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CBillPrinter::GetBillName(QString::fromUtf8(row.path)), QString::fromUtf8(row.name)) << row.path;
}

TEST(FilePrintCommand, TextFollowsTheMode)
{
    // Mode 3 has no text of its own and falls back to the one for mode 0.
    EXPECT_EQ(CBillPrinter::FilePrintText(0), QStringLiteral("打印模板(&P)..."));
    EXPECT_EQ(CBillPrinter::FilePrintText(1), QStringLiteral("打印(&P)..."));
    EXPECT_EQ(CBillPrinter::FilePrintText(2), QStringLiteral("批量套打(&P)..."));
    EXPECT_EQ(CBillPrinter::FilePrintText(3), QStringLiteral("打印模板(&P)..."));
}

// The right is checked before a dialog opens or a step runs, so this test needs no scheduler. Each
// of the two calls shows the refusal once, hence the list of two equal texts.
TEST_F(BillPrinterTest, WithoutThePrintRightNothingPrints)
{
    MakeBill(QString(), 1, kChequeParts);
    AppState().m_nRights = RIGHT_TEMPLATE_DESIGN;
    MessageLog messages;
    ModalLog dialogs;
    CBillPrinter printer(*m_view);
    EXPECT_EQ(printer.PrintBill(), 0);
    EXPECT_EQ(printer.PrintDirect(true), 0);
    EXPECT_EQ(messages.Texts(), QStringList(2, QStringLiteral("对不起，你没有打印权限，请跟管理员联系！")));
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

// The bill starts with a printer and feed that differ from the defaults, so a dialog that wrote
// its fields back on cancel would show up here.
TEST_F(BillPrinterTest, CancelInTheOverprintDialogKeepsTheBillsPrinterAndFeed)
{
    MakeBill(QStringLiteral("某打印机"), 2, kChequeParts);
    ModalLog dialogs;  // cancels
    CBillPrinter printer(*m_view);
    EXPECT_EQ(printer.PrintBill(), 0);
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("COverprintDlg")});
    EXPECT_EQ(m_doc.GetFormDoc().m_strPrinterName, QStringLiteral("某打印机"));
    EXPECT_EQ(m_doc.GetFormDoc().m_nFeedDirection, 2);
    EXPECT_TRUE(calls.isEmpty());
}

// The dialog counts the feed from 0 and the bill from 1. The bill's 2 is therefore shown as 1, and
// the answer 0 is stored as 1.
TEST_F(BillPrinterTest, OverprintDialogShowsAndKeepsTheBillsChoice)
{
    REQUIRE_CUPS(server);
    MakeBill(kDotMatrix, 2, kChequeParts);
    PrintDialogAnswers answers{kPostScript, 0};
    // The handler refers to the local answers, so the values the dialog showed can be read after
    // it has closed.
    ModalLog dialogs([&](QDialog& d) { return answers.Answer(d); });
    EXPECT_EQ(CBillPrinter(*m_view).RunOverprintDialog(), 1);
    EXPECT_EQ(answers.shownPrinter, kDotMatrix);
    EXPECT_EQ(answers.shownFeed, 1);
    EXPECT_EQ(m_doc.GetFormDoc().m_strPrinterName, kPostScript);
    EXPECT_EQ(m_doc.GetFormDoc().m_nFeedDirection, 1);
}

TEST_F(BillPrinterTest, DefaultPrinterOffsetsFollowItsOrientation)
{
    REQUIRE_CUPS(server);
    // The first two numbers are the left and top offsets for upright printing, the next two those
    // for sideways. They are stored under the model name, whereas the rows select a queue, so the
    // lookup has to get from one to the other.
    ConfigurePrinter(kPostScriptModel, 1.5, -2.5, 3.5, 4.5, 9);
    struct Row {
        const char* name;
        QString printer;
        int orientation;
        float left;
        float top;
    };
    const Row rows[] = {
        {"Portrait", kPostScript, 1, 1.5f, -2.5f},
        {"Landscape", kPostScript, 2, 3.5f, 4.5f},
        {"OtherOrientation", kPostScript, 3, 0.0f, 0.0f},
        {"NoSettings", kDotMatrix, 1, 0.0f, 0.0f},
        {"NoPrinter", QStringLiteral("没有这台"), 1, 0.0f, 0.0f},
    };
    // An unknown orientation, a printer without settings and a printer that does not exist all end
    // in zero offsets, and the call still returns 1. A caller can't tell these cases from a real
    // offset of zero.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SelectPrinter(AppPrinterSettings{row.printer, row.orientation});
        // Starting at -1 shows that the zeros in the last rows are written by the call and are not
        // left over.
        float left = -1.0f;
        float top = -1.0f;
        EXPECT_EQ(CBillPrinter::GetDefaultPrinterOffsets(&left, &top), 1);
        EXPECT_FLOAT_EQ(left, row.left);
        EXPECT_FLOAT_EQ(top, row.top);
    }
}

// ---- on the private scheduler -----------------------------------------------------------

TEST_F(BillPrinterTest, DirectPrintLogsItsBlockAndRunsTheStepsInOrder)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kPostScript, 1, kChequeParts);
    // The queue's earlier output is removed first, otherwise WaitForOutput at the end could be
    // satisfied by another test's job.
    ASSERT_TRUE(server->ClearOutput(kPostScript));
    LogLines log;
    MessageLog messages;
    ModalLog dialogs;
    // The log keeps whole seconds, so a print at 09:30:05.4 is logged as 09:30:05 and would seem
    // to lie before the start. One second of slack on both sides allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(CBillPrinter(*m_view).OnDirectPrint(), 1) << messages.Texts().join('|').toStdString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    // The password once, then the record row, cheque book, journal (a bill
    // that is no cheque and allows bookkeeping), next cheque, customer data.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("A1 PAYEE"),
                                  QStringLiteral("A2 10203040 1 41"), QStringLiteral("A3 [] 41"),
                                  QStringLiteral("A4"), QStringLiteral("A5")}));

    // The size is asserted, not just expected, because the checks below index into the list and
    // would read past its end if the print stopped early.
    ASSERT_GE(log.lines.size(), 11);
    const QRegularExpression opening(QStringLiteral("^---直接----测试票  (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)---------$"));
    const QRegularExpressionMatch m = opening.match(log.lines[0]);
    ASSERT_TRUE(m.hasMatch()) << log.lines[0].toStdString();
    const QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(at >= before && at <= after);
    // The direct print names the bill's file as its second line. This moves all later header lines
    // down by one compared with the menu's block.
    EXPECT_EQ(log.lines[1], QStringLiteral("FileName=") + m_doc.GetPathName());
    EXPECT_EQ(log.lines[2], QStringLiteral("打印机:PostScript"));
    EXPECT_EQ(log.lines[3], QStringLiteral("DriverName:Generic PostScript Printer"));
    EXPECT_EQ(log.lines[4], QStringLiteral("DeviceName:PostScript"));
    // The page is the bill's paper at the driver's resolution.
    const CSize dpi = DriverResolution(*server, kPostScript);
    // A zero here means the driver description could not be read, and the page sizes below would
    // then be compared with nothing useful.
    ASSERT_GT(dpi.cx, 0);
    const QRegularExpression physical(QStringLiteral("^物理页:(\\d+)X(\\d+)$"));
    const QRegularExpressionMatch p = physical.match(log.lines[5]);
    ASSERT_TRUE(p.hasMatch()) << log.lines[5].toStdString();
    // 210 x 93 mm; the page layout keeps whole points, a point at most off.
    EXPECT_NEAR(p.captured(1).toInt(), 210.0 / 25.4 * dpi.cx, dpi.cx / 72.0 + 1);
    // The two axes are computed with their own resolution. At 300 dpi, 93 mm is about 1098 dots,
    // and the allowance is 300 / 72 + 1, a little over 5 dots.
    EXPECT_NEAR(p.captured(2).toInt(), 93.0 / 25.4 * dpi.cy, dpi.cy / 72.0 + 1);
    EXPECT_EQ(log.lines[6], QStringLiteral("分辨率:%1X%2").arg(dpi.cx).arg(dpi.cy));
    // The paper line gives the size in 0.1 mm, unlike the page line above it, which counts dots.
    EXPECT_EQ(log.lines[7], QStringLiteral("纸号:256  2100X930"));
    EXPECT_EQ(log.lines[8], QStringLiteral("正向打印"));
    // The parts' own lines, then the end of the block.
    EXPECT_TRUE(log.lines[9].contains(QStringLiteral("收款人"))) << log.lines[9].toStdString();
    // Counted from the end, because the number of lines the parts write in between is not fixed
    // here.
    EXPECT_EQ(log.lines[log.lines.size() - 2], QStringLiteral("---------------------结束----------------------"));
    EXPECT_EQ(log.lines.last(), QString());

    // The job leaves through the scheduler after the print call has returned, so the output has to
    // be waited for.
    const QByteArray out = server->WaitForOutput(kPostScript);
    EXPECT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
}

// The bill starts without a printer and with upright feed, so both the printer and the sideways
// feed seen in the log must come from the dialog's answer. The steps after the print are the same
// as for a direct print.
TEST_F(BillPrinterTest, MenuPrintAsksThroughTheDialogAndLogsSideways)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(QString(), 1, kChequeParts);
    LogLines log;
    MessageLog messages;
    ModalLog dialogs(Answers(kPostScript, 1));
    CBillPrinter(*m_view).OnPrintBill();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("COverprintDlg")});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("A1 PAYEE"),
                                  QStringLiteral("A2 10203040 1 41"), QStringLiteral("A3 [] 41"),
                                  QStringLiteral("A4"), QStringLiteral("A5")}));
    ASSERT_GE(log.lines.size(), 10);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("---菜单----测试票  "))) << log.lines[0].toStdString();
    // No file name line in the menu's block.
    EXPECT_EQ(log.lines[1], QStringLiteral("打印机:PostScript"));
    // Feed index 1 becomes sideways on the bill, and the custom paper is then held turned: 2100 x
    // 930 is logged as 930X2100.
    EXPECT_EQ(log.lines[6], QStringLiteral("纸号:256  930X2100"));
    EXPECT_EQ(log.lines[7], QStringLiteral("侧向打印"));
}

// Any password answer other than the fixture's default matters only through what follows it: here
// 1 ends both commands. OnPrintBill returns nothing, so the calls and the empty dialog list are
// the evidence that it stopped.
TEST_F(BillPrinterTest, PasswordStopsTheCommandsBeforeAnythingPrints)
{
    MakeBill(kPostScript, 1, kChequeParts);
    m_passwordAnswer = 1;
    ModalLog dialogs;
    CBillPrinter printer(*m_view);
    EXPECT_EQ(printer.OnDirectPrint(), 0);
    printer.OnPrintBill();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("password")}));
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
}

TEST_F(BillPrinterTest, HandOverToTheDialogAsksTheQuestionAndThePasswordOnce)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    // Each of these reasons makes the direct print go on as a menu print through the overprint
    // dialog. The danger is that the second path asks again for what the first has already asked.
    struct Row {
        const char* name;
        QString printer;
    };
    // No printer kept, a printer the system does not have, one without settings.
    const Row rows[] = {
        {"NoPrinterKept", QString()},
        {"PrinterMissing", QStringLiteral("没有这台")},
        {"PrinterNotConfigured", kDotMatrix},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The payee is empty: the bill is incomplete.
        MakeBill(row.printer, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}});
        // The completeness question depends on this flag as well as on the empty payee.
        m_doc.GetFormDoc().m_bCheckComplete = 1;
        // The recorded calls belong to the fixture and would otherwise pile up from row to row.
        calls.clear();
        LogLines log;
        // IDOK answers the question, so printing goes on despite the missing payee.
        MessageLog messages(IDOK);
        ModalLog dialogs(Answers(kPostScript, 0));
        // The direct command returns the result of the print made through the dialog, so the
        // caller sees 1 although the direct path itself printed nothing.
        EXPECT_EQ(CBillPrinter(*m_view).OnDirectPrint(), 1);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据不完整，是否继续打印？")});
        EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("COverprintDlg")});
        // One "password" entry proves that the hand-over does not ask twice. There is no A2 call
        // because this bill has no cheque number part, and A1 carries the empty payee as it is.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("A1 "), QStringLiteral("A3 [] 41"),
                                      QStringLiteral("A4"), QStringLiteral("A5")}));
        ASSERT_FALSE(log.lines.isEmpty());
        // The very first line is already the menu's, so the direct path opened no block before
        // handing over.
        EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("---菜单----")));
        m_view.reset();
    }
}

// The password is asked before the completeness question, which is why it is still recorded.
// Cancelling then ends the command ahead of all printer access, so no scheduler is needed.
TEST_F(BillPrinterTest, CancelledCompletenessQuestionPrintsNothing)
{
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}});
    m_doc.GetFormDoc().m_bCheckComplete = 1;
    MessageLog messages(IDCANCEL);
    ModalLog dialogs;
    EXPECT_EQ(CBillPrinter(*m_view).OnDirectPrint(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据不完整，是否继续打印？")});
    EXPECT_EQ(calls, QStringList{QStringLiteral("password")});
}

// The argument false leaves out the record row, the cheque book and the journal. PrintDirect also
// asks no password of its own; that belongs to OnDirectPrint.
TEST_F(BillPrinterTest, WithoutAfterStepsOnlyTheNextChequeAndCustomerDataFollow)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kPostScript, 1, kChequeParts);
    MessageLog messages;
    EXPECT_EQ(CBillPrinter(*m_view).PrintDirect(false), 1);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("A4"), QStringLiteral("A5")}));
}

// Two conditions are tested in one print: m_bCheque suppresses the journal step A3, and the
// missing cheque number part suppresses the cheque book step A2. The record row and the last two
// steps do not depend on either.
TEST_F(BillPrinterTest, ChequeTemplatesAreNotPostedAndBillsWithoutNumberLeaveTheChequeBook)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), "X"}});
    m_doc.GetFormDoc().m_bCheque = 1;
    MessageLog messages;
    EXPECT_EQ(CBillPrinter(*m_view).PrintDirect(true), 1);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("A1 X"), QStringLiteral("A4"), QStringLiteral("A5")}));
}

// Both commands are tried on the same view, the direct one with the bill's printer and the menu
// one with the dialog's answer. The steps may run only after the printer has taken the job, or the
// books would list a cheque that was never printed.
TEST_F(BillPrinterTest, ARefusedJobRunsNoStepAndNamesThePrinterAndTheReason)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kRefusing, 1, kChequeParts);
    MessageLog messages;
    ModalLog dialogs(Answers(kRefusing, 0));
    CBillPrinter printer(*m_view);
    EXPECT_EQ(printer.OnDirectPrint(), 0);
    printer.OnPrintBill();
    // Only the two password steps: no record row, cheque, journal, next cheque or customer data.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("password")}));
    // One error box per command; the count is asserted so that an empty list can't let the loop
    // below pass without checking anything.
    ASSERT_EQ(messages.Messages().size(), 2);
    for (const MessageRecord& shown : messages.Messages()) {
        const QString prefix = QStringLiteral("访问打印机Refusing时出错：\n");
        const QString suffix = QStringLiteral("\n请重新配置打印机");
        ASSERT_TRUE(shown.text.startsWith(prefix) && shown.text.endsWith(suffix)) << shown.text.toStdString();
        // The queue's state in the user's words, in an error box.
        const QString reason = shown.text.mid(prefix.size(), shown.text.size() - prefix.size() - suffix.size());
        // The reason is what remains between the fixed opening and closing lines. Just its
        // beginning is compared, because the scheduler's own text may follow in brackets.
        EXPECT_TRUE(reason.startsWith(QStringLiteral("打印机不接受新的打印任务"))) << reason.toStdString();
        EXPECT_EQ(shown.caption, QStringLiteral("错误"));
        EXPECT_EQ(shown.flags, unsigned(MB_ICONERROR));
    }
}

// PrintBill is called directly, so no password is recorded and the list of calls stays wholly
// empty.
TEST_F(BillPrinterTest, AMissingPrinterIsReportedWithoutSteps)
{
    MakeBill(QString(), 1, kChequeParts);
    MessageLog messages;
    ModalLog dialogs(Answers(QStringLiteral("没有这台"), 0));
    // The application has no printer either, so nothing can stand in for the one the dialog names.
    SelectPrinter(AppPrinterSettings{QString(), 1});
    EXPECT_EQ(CBillPrinter(*m_view).PrintBill(), 0);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("访问打印机没有这台时出错：\n")));
    EXPECT_TRUE(calls.isEmpty());
}

// The paper set up for a bill must stay with that one print. If it were written to the shared
// settings, the next user of those settings would print turned.
TEST_F(BillPrinterTest, ABillsPaperNeverBecomesTheApplicationsPrinterSettings)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    SelectPrinter(AppPrinterSettings{kPostScript, 1});
    MakeBill(QString(), 2, kChequeParts);
    MessageLog messages;
    // The bill names no printer: it prints sideways on custom paper on the
    // application's printer, which stays upright.
    ModalLog dialogs(Answers(QString(), 1));
    EXPECT_EQ(CBillPrinter(*m_view).PrintBill(), 1) << messages.Texts().join('|').toStdString();
    // Read back after the print: a leak from the bill's sideways feed would show as orientation 2.
    const AppPrinterSettings after = GetPrinterDeviceDefaults();
    EXPECT_EQ(after.printerName, kPostScript);
    EXPECT_EQ(after.orientation, 1);
}

// The resolution differs between the axes, so a mix-up of x and y, which a printer with equal
// resolutions would hide, gives wrong positions here.
TEST_F(BillPrinterTest, DotMatrixJobIsEscpAtItsOwnResolution)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kDotMatrixModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kDotMatrix, 1, kChequeParts);
    ASSERT_TRUE(server->ClearOutput(kDotMatrix));
    LogLines log;
    MessageLog messages;
    EXPECT_EQ(CBillPrinter(*m_view).PrintDirect(true), 1) << messages.Texts().join('|').toStdString();
    ASSERT_GE(log.lines.size(), 8);
    EXPECT_EQ(log.lines[6].toStdString(), "分辨率:360X180");
    // x in dots of 1/360 inch, y in dots of 1/180: the payee at 300, 200 (0.1 mm)
    // to 1300, 300, at 0.003937 dots per 0.1 mm and inch, cut toward zero.
    const auto dots = [](int units, int dpi) { return int(units * (dpi * 0.003937)); };
    // Traced: 300 * 360 * 0.003937 = 425.2 gives L425, 200 * 180 * 0.003937 = 141.7 gives T141,
    // and the far corner gives R1842 and B212. Rounding instead of cutting would turn T into 142
    // and B into 213.
    const QString position = QStringLiteral("(EDIT):收款人|POS:L%1,T%2,R%3,B%4")
                                 .arg(dots(300, 360))
                                 .arg(dots(200, 180))
                                 .arg(dots(1300, 360))
                                 .arg(dots(300, 180));
    EXPECT_TRUE(log.lines.contains(position)) << log.lines.join('|').toStdString();
    const QByteArray out = server->WaitForOutput(kDotMatrix);
    // ESC @ resets the printer, ESC * prints a line of dots.
    EXPECT_TRUE(out.startsWith("\x1b@")) << out.left(16).toHex().toStdString();
    EXPECT_TRUE(out.contains("\x1b*"));
}

// The last argument of MakeBill is the mode, and 2 makes the print commands work through the batch
// grid instead of the single bill.
TEST_F(BillPrinterTest, RangePrintSkipsEmptyRowsAndRecordsEachPrintedRow)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kPostScript, 1, kChequeParts, 2);
    CGridlet2000& grid = *m_view->BatchGrid();
    grid.SetCols(3, 0);
    grid.SetRows(5, 0);
    // Row 0 holds the part names and links each column to a part of the bill; the data starts at
    // row 1 and column 1. Cells are addressed by column first, then row.
    grid.SetCellText(1, 0, 0, QStringLiteral("收款人"));
    grid.SetCellText(2, 0, 0, QStringLiteral("无此部件"));
    grid.SetCellText(1, 1, 0, QStringLiteral("ROW1"));
    // This row has text, but in a column whose heading matches no part, so it counts as empty and
    // is skipped.
    grid.SetCellText(2, 2, 0, QStringLiteral("only here"));
    grid.SetCellText(1, 3, 0, QStringLiteral("ROW3"));
    ASSERT_TRUE(server->ClearOutput(kPostScript));
    LogLines log;
    MessageLog messages;
    // One handler serves both dialogs: the range 1 to 4 answers the first, the printer and feed
    // the second.
    ModalLog dialogs(Answers(kPostScript, 0, 1, 4));
    EXPECT_EQ(CBillPrinter(*m_view).PrintBill(), 1) << messages.Texts().join('|').toStdString();
    // The range is asked before the printer, and each dialog appears once for the whole range, not
    // once per row.
    EXPECT_EQ(dialogs.Dialogs(), (QStringList{QStringLiteral("CPrintRangeDlg"), QStringLiteral("COverprintDlg")}));
    // Rows 1 and 3; row 2 names no part, row 4 is empty. No journal, next
    // cheque or customer data after a range from the dialog.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("A1 ROW1"), QStringLiteral("A2 10203040 1 41"),
                                  QStringLiteral("A1 ROW3"), QStringLiteral("A2 10203040 1 41")}));
    // The range writes no log.
    EXPECT_TRUE(log.lines.filter(QStringLiteral("结束")).isEmpty());
    // Both rows travel in one job, so a single wait collects the two pages.
    const QByteArray out = server->WaitForOutput(kPostScript);
    // The colon keeps the "%%Pages:" total out of the count.
    EXPECT_EQ(out.count("%%Page:"), 2) << out.left(200).toStdString();

    // The direct range asks no overprint dialog and ends with the customer data.
    calls.clear();
    // The new ModalLog takes over while the first is still in scope. A range of 3 to 3 prints the
    // one row and shows that both ends are included.
    ModalLog direct(Answers(kPostScript, 0, 3, 3));
    EXPECT_EQ(CBillPrinter(*m_view).PrintDirect(true), 1);
    EXPECT_EQ(direct.Dialogs(), QStringList{QStringLiteral("CPrintRangeDlg")});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("A1 ROW3"), QStringLiteral("A2 10203040 1 41"),
                                  QStringLiteral("A5")}));
}

// Both rows have data, so it is the refusal and not an empty grid that keeps the records away.
// Records made row by row before the job was accepted would appear in the calls.
TEST_F(BillPrinterTest, ARefusedRangeLeavesNoRecords)
{
    REQUIRE_CUPS(server);
    ConfigurePrinter(kPostScriptModel, 0.0, 0.0, 0.0, 0.0, 256);
    MakeBill(kRefusing, 1, kChequeParts, 2);
    CGridlet2000& grid = *m_view->BatchGrid();
    grid.SetCols(2, 0);
    grid.SetRows(3, 0);
    grid.SetCellText(1, 0, 0, QStringLiteral("收款人"));
    grid.SetCellText(1, 1, 0, QStringLiteral("ROW1"));
    grid.SetCellText(1, 2, 0, QStringLiteral("ROW2"));
    MessageLog messages;
    ModalLog dialogs(Answers(kRefusing, 0, 1, 2));
    EXPECT_EQ(CBillPrinter(*m_view).PrintDirect(true), 0);
    EXPECT_TRUE(calls.isEmpty());
    // The job fails as a whole, so one message covers the range and not one for each row.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("访问打印机Refusing时出错：\n")));
}

} // namespace
