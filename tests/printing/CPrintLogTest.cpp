/*
 * Builds the lines of a print log and appends them, in GB18030 with CRLF endings, to a file named
 * after the day. The fixture points the global account set at a private folder and supplies the
 * clock, so paths and times are fixed. Some tests compare the line builders' lists; others send
 * lines through CPrintLog and compare the file's raw bytes. The account set is read when a path is
 * needed, so a test can change it midway, and TearDown puts the old one back.
 */
#include "printing/CPrintLog.h"
#include "FileBytes.h"

#include "app/CChequeApp.h"
#include "core/PrintLogLines.h"
#include "model/PrintLogSink.h"
#include "platform/Text.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A Chinese name makes the tests cover folder names outside ASCII too.
const QString kAccountSet = QStringLiteral("甲公司");

// A private program folder with one account set, chosen for the test; the
// log's clock is the test's own.
class PrintLog : public testing::Test {
protected:
    void SetUp() override
    {
        // theApp outlives the test, so its account set is kept here and restored in TearDown;
        // otherwise later tests would log into a folder that is gone.
        m_savedAccountSet = theApp.m_strAccountSet;
        theApp.m_strAccountSet = kAccountSet;
        m_accountSetPath = m_program.MakeAccountSet(kAccountSet);
    }
    void TearDown() override { theApp.m_strAccountSet = m_savedAccountSet; }

    // The clock reads m_now at the time of each call, not when the log is built, so a test can
    // move time forward under an existing log. It holds the fixture's address and must not be used
    // after the fixture is gone.
    CPrintLog::Clock TestClock()
    {
        return [this] { return m_now; };
    }
    // The expected bytes are put together apart from CPrintLog: each line in GB18030, then CRLF.
    // Line breaks inside a line are left as given.
    static QByteArray OnDisk(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += ToGb18030(line) + "\r\n";
        return bytes;
    }

    TempProgram m_program;
    QString m_savedAccountSet;
    QString m_accountSetPath;
    // The day gives the file name Print20261214.log, and the single-digit hour and second show the
    // zero padding in 09:30:05.
    QDateTime m_now = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5));
};

TEST_F(PrintLog, FileOfTheDayInTheAccountSet)
{
    EXPECT_EQ(CPrintLog::LogFolder(), m_accountSetPath + "/Log");
    EXPECT_EQ(CPrintLog::LogFilePath(QDate(2026, 12, 14)), m_accountSetPath + "/Log/Print20261214.log");
    // Month and day are padded to two digits, so 5 January 2027 becomes 20270105 and names sort by
    // date.
    EXPECT_EQ(CPrintLog::LogFilePath(QDate(2027, 1, 5)), m_accountSetPath + "/Log/Print20270105.log");

    theApp.m_strAccountSet.clear();
    EXPECT_EQ(CPrintLog::LogFilePath(QDate(2026, 12, 14)), m_program.Home() + QStringLiteral("/帐套/Log/Print20261214.log"))
        << "without an account set the log lies below the account-set root";
}

TEST_F(PrintLog, ThePrintOfOneSheet)
{
    PrintLogHeader header;
    header.kind = PrintLogKind::Direct;
    header.billName = QStringLiteral("转账支票");
    header.time = m_now;
    header.billPath = m_program.Home() + QStringLiteral("/票据/转账支票.che");
    header.printerName = QStringLiteral("LQ24");
    header.driverName = QStringLiteral("Epson 24-Pin Series");
    header.deviceName = QStringLiteral("LQ24");
    header.physicalPage = CSize(2976, 2104);
    header.resolution = CSize(360, 180);
    header.paper = 256;
    header.paperWidth = 2100;
    header.paperLength = 1480;
    header.portrait = true;

    // The block is put together in the order of a real print: the header, the lines of the parts,
    // then the end. An edit part gives three lines, with the offset, the device rectangle and the
    // rectangle in mm units.
    QStringList lines = PrintLogHeaderLines(header);
    lines += PartPrintLogLines(LoggedPartKind::Edit, QStringLiteral("收款人"), QStringLiteral("LQ24"), CPoint(-15, 20),
                               CRect(198, -13, 1615, 86), CRect(30, 0, 1170, 130));
    // The check box gives two lines and leaves out the mm rectangle, although one is passed in.
    lines += PartPrintLogLines(LoggedPartKind::CheckBox, QStringLiteral("现金"), QStringLiteral("LQ24"), CPoint(-15, 20),
                               CRect(10, 20, 30, 40), CRect(1, 2, 3, 4));
    // The end adds two lines, the closing rule and an empty one that separates this block from the
    // next.
    lines += PrintLogEndLines();

    // The parts write through the model's sink, the view's routine through Write.
    CPrintLog log(TestClock());
    IPrintLogSink& sink = log;
    for (const QString& line : lines)
        sink.WriteLine(line);

    // Just the home folder is filled in, since it differs from run to run; all else is spelled
    // out, so a changed space or line ending fails the test.
    const QByteArray expected = ToGb18030(QStringLiteral(
        "---直接----转账支票  2026-12-14 09:30:05---------\r\n"
        "FileName=%1/票据/转账支票.che\r\n"
        "打印机:LQ24\r\n"
        "DriverName:Epson 24-Pin Series\r\n"
        "DeviceName:LQ24\r\n"
        "物理页:2976X2104\r\n"
        "分辨率:360X180\r\n"
        "纸号:256  2100X1480\r\n"
        "正向打印\r\n"
        "(****):收款人|LQ24|L-15,T20\r\n"
        "(EDIT):收款人|POS:L198,T-13,R1615,B86\r\n"
        "( mm ):收款人|POS:L30,T0,R1170,B130\r\n"
        "(*****):现金|LQ24|L-15,T20\r\n"
        "(CHECK):现金|POS:L10,T20,R30,B40\r\n"
        "---------------------结束----------------------\r\n"
        "\r\n").arg(m_program.Home()));
    EXPECT_EQ(Bytes(m_accountSetPath + "/Log/Print20261214.log"), expected);
}

TEST_F(PrintLog, OpeningLinesByKindOfPrint)
{
    struct Row {
        const char* name;
        PrintLogKind kind;
        bool portrait;
        QString first, last;
        // The file name line is the whole difference: 9 lines for a direct print, 8 for the other
        // kinds.
        qsizetype count;
    };
    const Row rows[] = {
        {"through the overprint dialog, no file name", PrintLogKind::Menu, true,
         QStringLiteral("---菜单----支票  2026-12-14 09:30:05---------"), QStringLiteral("正向打印"), 8},
        {"a batch row printed sideways", PrintLogKind::Batch, false,
         QStringLiteral("---批量----支票  2026-12-14 09:30:05---------"), QStringLiteral("侧向打印"), 8},
        {"direct print names the file", PrintLogKind::Direct, false,
         QStringLiteral("---直接----支票  2026-12-14 09:30:05---------"), QStringLiteral("侧向打印"), 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrintLogHeader header;
        header.kind = row.kind;
        header.billName = QStringLiteral("支票");
        header.time = m_now;
        header.portrait = row.portrait;
        header.deviceName = QString(40, u'P');
        const QStringList lines = PrintLogHeaderLines(header);
        ASSERT_EQ(lines.size(), row.count);
        EXPECT_EQ(lines.first(), row.first);
        EXPECT_EQ(lines.last(), row.last);
        // Counting from the end avoids the optional file name line: the device name is at index 3
        // of 8 lines or 4 of 9, always followed by page, resolution, paper and direction.
        EXPECT_EQ(lines[lines.size() - 5], QStringLiteral("DeviceName:") + QString(31, u'P'))
            << "the device name is cut to 31 characters";
    }
}

TEST_F(PrintLog, LinesOfTheLoggingParts)
{
    struct Row {
        const char* name;
        LoggedPartKind kind;
        QStringList lines;
    };
    const Row rows[] = {
        {"drop-down list", LoggedPartKind::Dropdown,
         {QStringLiteral("(****):用途|P|L0,T-5"), QStringLiteral("(DROP):用途|POS:L1,T2,R3,B4"),
          QStringLiteral("( mm ):用途|POS:L5,T6,R7,B8")}},
        {"amount box", LoggedPartKind::Currency,
         {QStringLiteral("(********):用途|P|L0,T-5"), QStringLiteral("(CURRENCY):用途|POS:L1,T2,R3,B4"),
          QStringLiteral("(   mm   ):用途|POS:L5,T6,R7,B8")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first rectangle is the device position and the second the one in mm. All eight
        // numbers differ, so swapped rectangles or edges can't pass.
        EXPECT_EQ(PartPrintLogLines(row.kind, QStringLiteral("用途"), QStringLiteral("P"), CPoint(0, -5),
                                    CRect(1, 2, 3, 4), CRect(5, 6, 7, 8)),
                  row.lines);
    }
    // Filling names in through chained arg calls would treat "%1" inside a part's name as the next
    // placeholder and put the wrong text there.
    EXPECT_EQ(PartPrintLogLines(LoggedPartKind::Edit, QStringLiteral("%1%2"), QStringLiteral("%3"), CPoint(1, 2),
                                CRect(), CRect())
                  .first(),
              QStringLiteral("(****):%1%2|%3|L1,T2"))
        << "names are written as they are, placeholders and all";
}

TEST_F(PrintLog, AppendsToTheFileOfTheDay)
{
    const QString path = m_accountSetPath + "/Log/Print20261214.log";
    QDir().mkpath(m_accountSetPath + "/Log");
    const QByteArray earlier = ToGb18030(QStringLiteral("---菜单----旧票据  2026-12-14 08:00:00---------\r\n"));
    {
        // The inner block closes the file, so the earlier text is on disk before the log appends
        // to it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    CPrintLog log(TestClock());
    EXPECT_TRUE(log.Write(QStringLiteral("打印机:LQ24")));
    // A second log object continues the same file, so nothing depends on one object staying open.
    // The bare line feed inside the text is written as CRLF.
    EXPECT_TRUE(CPrintLog(TestClock()).Write(QStringLiteral("两行\n之间")));
    EXPECT_EQ(Bytes(path), earlier + OnDisk({QStringLiteral("打印机:LQ24"), QStringLiteral("两行\r\n之间")}));
}

// The date is taken anew for every line, so one log object writes to two files when the clock
// passes midnight between two calls.
TEST_F(PrintLog, APrintAcrossMidnightContinuesInTheNextDaysFile)
{
    CPrintLog log(TestClock());
    m_now = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59));
    log.Write(QStringLiteral("打印机:LQ24"));
    m_now = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 0));
    log.Write(QStringLiteral("正向打印"));

    EXPECT_EQ(Bytes(m_accountSetPath + "/Log/Print20261214.log"), OnDisk({QStringLiteral("打印机:LQ24")}));
    EXPECT_EQ(Bytes(m_accountSetPath + "/Log/Print20261215.log"), OnDisk({QStringLiteral("正向打印")}));
}

TEST_F(PrintLog, AMissingAccountSetFolderDropsTheLine)
{
    // The log creates its own Log folder but not the account set above it; a mistyped or removed
    // account set must not come into being through logging.
    theApp.m_strAccountSet = QStringLiteral("不存在");
    CPrintLog log(TestClock());
    EXPECT_FALSE(log.Write(QStringLiteral("打印机:LQ24"))) << "a dropped line is not reported as written";
    EXPECT_FALSE(QFileInfo::exists(m_program.Home() + QStringLiteral("/帐套/不存在")))
        << "the log does not create the account set's folder";
}

TEST_F(PrintLog, WithoutAnAccountSetTheLogLiesBelowTheRoot)
{
    // An empty name is not the same as a missing folder: the line is written, one level higher.
    theApp.m_strAccountSet.clear();
    CPrintLog log(TestClock());
    EXPECT_TRUE(log.Write(QStringLiteral("打印机:LQ24")));
    EXPECT_EQ(Bytes(m_program.Home() + QStringLiteral("/帐套/Log/Print20261214.log")),
              OnDisk({QStringLiteral("打印机:LQ24")}));
}

} // namespace
