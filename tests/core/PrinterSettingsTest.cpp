#include "core/PrinterSettings.h"
#include "FileBytes.h"

#include "platform/Text.h"
#include "support/TempProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr int kUpright = OpenBillPrintInfo::kUpright;
constexpr int kSideways = OpenBillPrintInfo::kSideways;
const QString kModel = QStringLiteral("Epson 24-Pin Series");

// Printer queues as the tests' printer system has them: two queues on one
// model, one on another, and nothing else.
std::optional<QString> TestQueues(const QString& printerName)
{
    static const QMap<QString, QString> queues = {
        {QStringLiteral("LQ24"), kModel},
        {QStringLiteral("LQ24-Office"), kModel},
        {QStringLiteral("Laser"), QStringLiteral("HP LaserJet 4")},
    };
    const auto it = queues.find(printerName);
    if (it == queues.end())
        return std::nullopt;
    return *it;
}

// A private system folder, the test queues, and no open bill after each test.
class PrinterSettings : public testing::Test {
protected:
    void SetUp() override { SetPrinterModelLookup(TestQueues); }
    void TearDown() override
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }

    static void WriteIni(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToGb18030(text));
    }
    static void OpenBill(int width, int height, int feed, const QString& printer = QString())
    {
        SetOpenBillPrintInfoProvider([=] { return OpenBillPrintInfo{width, height, feed, printer}; });
    }

    TempProgram m_program;
};

TEST_F(PrinterSettings, FilesLieInTheSystemFolder)
{
    EXPECT_EQ(PrinterIniPath(), m_program.System() + "/printer.ini");
    EXPECT_EQ(DefaultPrinterIniPath(), m_program.System() + "/defaultprinter.ini");
}

struct OffsetRow {
    const char* name;
    const char* box;    // nullptr: no Box key
    const char* paper;  // nullptr: no PAPER key
    int feed;
    float x, y;
};

// Stored offsets 1.5/2.0 upright and 3.0/-1.0 sideways; a bill 1800 wide and 1000 high.
const OffsetRow kOffsetRows[] = {
    {"A4 upright centred shifts by half the width difference", "0", "9", kUpright, -16.5f, -2.0f},
    {"A4 upright against the left guide is not shifted", "1", "9", kUpright, -1.5f, -2.0f},
    {"A4 upright against the right guide takes the whole difference", "2", "9", kUpright, -31.5f, -2.0f},
    {"Box 7 counts as centred", "7", "9", kUpright, -16.5f, -2.0f},
    {"A4 sideways centred shifts down by half the height difference", "0", "9", kSideways, -3.0f, 1.0f - 55.0f},
    {"A4 sideways against the left guide doubles", "1", "9", kSideways, -3.0f, 1.0f - 110.0f},
    {"A4 sideways against the right guide is not shifted", "2", "9", kSideways, -3.0f, 1.0f},
    {"custom paper upright hands the stored offsets back", "0", "256", kUpright, 1.5f, 2.0f},
    {"custom paper sideways hands the stored offsets back", "2", "256", kSideways, 3.0f, -1.0f},
    {"A3 upright centred, vertical shift by the whole height difference", "0", "8", kUpright, -60.0f, -322.0f},
    {"A3 upright against the left guide doubles, vertical shift unchanged", "1", "8", kUpright, -118.5f, -322.0f},
    {"A3 upright against the right guide", "2", "8", kUpright, -1.5f, -322.0f},
    {"A3 sideways centred", "0", "8", kSideways, -3.0f, 1.0f - 98.5f},
    {"A3 sideways against the left guide doubles", "1", "8", kSideways, -3.0f, 1.0f - 197.0f},
    {"a missing PAPER reads 0 here and takes the A3 rows", "0", nullptr, kUpright, -60.0f, -322.0f},
    {"a missing Box reads as centred", nullptr, "9", kUpright, -16.5f, -2.0f},
    {"any feed other than 1 is sideways", "0", "9", 0, -3.0f, 1.0f - 55.0f},
};

TEST_F(PrinterSettings, GetPrintOffsets)
{
    OpenBill(1800, 1000, kUpright);
    for (const OffsetRow& row : kOffsetRows) {
        SCOPED_TRACE(row.name);
        QString text = QStringLiteral("[Epson 24-Pin Series]\r\n"
                                      "VERTLeftEdge=1.5\r\nVERTTopEdge=2.0\r\n"
                                      "HORZLeftEdge=3.0\r\nHORZTopEdge=-1.0\r\n");
        if (row.box)
            text += QStringLiteral("Box=%1\r\n").arg(QLatin1String(row.box));
        if (row.paper)
            text += QStringLiteral("PAPER=%1\r\n").arg(QLatin1String(row.paper));
        WriteIni(PrinterIniPath(), text);
        OpenBill(1800, 1000, row.feed, QStringLiteral("LQ24"));

        float x = 99.0f, y = 99.0f;
        EXPECT_TRUE(GetPrintOffsets(QStringLiteral("LQ24"), x, y));
        EXPECT_FLOAT_EQ(x, row.x);
        EXPECT_FLOAT_EQ(y, row.y);
    }
}

TEST_F(PrinterSettings, GetPrintOffsetsOfAnUnconfiguredPrinter)
{
    struct Row {
        const char* name;
        QString printer;
        bool withBill;
        int feed;
        float x, y;
    };
    // No section: zero edges and the rows for paper other than A4 and custom.
    const Row rows[] = {
        {"upright", QStringLiteral("Laser"), true, kUpright, -58.5f, -320.0f},
        {"sideways", QStringLiteral("Laser"), true, kSideways, 0.0f, -98.5f},
        {"a printer that does not exist reads the defaults", QStringLiteral("Gone"), true, kUpright, -58.5f, -320.0f},
        {"without an open bill: sizes 0, upright", QStringLiteral("Laser"), false, kUpright, -148.5f, -420.0f},
    };
    WriteIni(PrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\nBox=1\r\nVERTLeftEdge=5.0\r\nPAPER=9\r\n"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.withBill)
            OpenBill(1800, 1000, row.feed);
        else
            SetOpenBillPrintInfoProvider({});
        float x = 99.0f, y = 99.0f;
        EXPECT_TRUE(GetPrintOffsets(row.printer, x, y));
        EXPECT_FLOAT_EQ(x, row.x);
        EXPECT_FLOAT_EQ(y, row.y);
    }
}

TEST_F(PrinterSettings, QueuesOnOneModelShareTheirSettings)
{
    WriteIni(PrinterIniPath(), QStringLiteral("[epson 24-pin series]\r\nBox=1\r\nVERTLeftEdge=1.5\r\nVERTTopEdge=2.0\r\nPAPER=9\r\n"));
    OpenBill(1800, 1000, kUpright);
    for (const QString& printer : {QStringLiteral("LQ24"), QStringLiteral("LQ24-Office")}) {
        SCOPED_TRACE(printer.toStdString());
        float x = 0, y = 0;
        GetPrintOffsets(printer, x, y);
        EXPECT_FLOAT_EQ(x, -1.5f);
        EXPECT_FLOAT_EQ(y, -2.0f);
        EXPECT_TRUE(IsPrinterConfigured(PrinterDriverName(printer)));
    }
}

TEST_F(PrinterSettings, NumbersThatAreNotFiniteReadZero)
{
    WriteIni(PrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\nBox=0\r\nPAPER=256\r\n"
                                              "VERTLeftEdge=nan\r\nVERTTopEdge=1e39\r\n"
                                              "HORZLeftEdge=inf\r\nHORZTopEdge=--2\r\n"));
    OpenBill(1800, 1000, kUpright);
    float x = 99.0f, y = 99.0f;
    GetPrintOffsets(QStringLiteral("LQ24"), x, y);
    EXPECT_EQ(x, 0.0f) << "NaN";
    EXPECT_EQ(y, 0.0f) << "beyond single precision";
    double left = 99.0, top = 99.0;
    EXPECT_TRUE(GetPrinterEdges(kModel, true, left, top));
    EXPECT_EQ(left, 0.0) << "infinity";
    EXPECT_EQ(top, 0.0) << "two signs";
}

TEST_F(PrinterSettings, PrinterIniReaders)
{
    WriteIni(PrinterIniPath(), QStringLiteral("[Configured]\r\n"
                                              "Box=2\r\n"
                                              "VERTLeftEdge=1.5\r\nVERTTopEdge=-2.5\r\n"
                                              "HORZLeftEdge=abc\r\nHORZTopEdge=  3.25mm\r\n"
                                              "VERTFormfeed=1\r\nHORZFormfeed=2\r\n"
                                              "PAPER=\r\nADJUSTLEN=-120\r\n"
                                              "[OffsetsOnly]\r\nVERTLeftEdge=4.0\r\n"
                                              "[BoxMinusOne]\r\nBox=-1\r\nVERTLeftEdge=4.0\r\n"
                                              "[BoxThree]\r\nBox=3\r\nPAPER=abc\r\nHORZFormfeed=1\r\n"));
    struct Row {
        const char* name;
        QString section;
        bool configured;
        int feedBox, vertFormfeed, horzFormfeed, paper, adjustLen;
    };
    const Row rows[] = {
        {"configured against the right guide, empty PAPER reads 9", QStringLiteral("Configured"), true, 2, 1, 0, 9, -120},
        {"section names in another letter case", QStringLiteral("CONFIGURED"), true, 2, 1, 0, 9, -120},
        {"offsets without Box: not configured", QStringLiteral("OffsetsOnly"), false, -1, -1, -1, 9, 0},
        {"Box -1: not configured", QStringLiteral("BoxMinusOne"), false, -1, -1, -1, 9, 0},
        {"Box 3 is configured and centred, PAPER abc reads 0", QStringLiteral("BoxThree"), true, 0, 0, 1, 0, 0},
        {"no section", QStringLiteral("Missing"), false, -1, -1, -1, 9, 0},
        {"the empty name", QString(), false, -1, -1, -1, 9, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsPrinterConfigured(row.section), row.configured);
        EXPECT_EQ(GetPrinterFeedBox(row.section), row.feedBox);
        EXPECT_EQ(GetPrinterFormfeed(row.section, false), row.vertFormfeed);
        EXPECT_EQ(GetPrinterFormfeed(row.section, true), row.horzFormfeed);
        EXPECT_EQ(GetPrinterPaper(row.section), row.paper);
        EXPECT_EQ(GetPrinterAdjustLen(row.section), row.adjustLen);
    }

    double left = 7.0, top = 7.0;
    EXPECT_TRUE(GetPrinterEdges(QStringLiteral("Configured"), false, left, top));
    EXPECT_EQ(left, 1.5);
    EXPECT_EQ(top, -2.5);
    EXPECT_TRUE(GetPrinterEdges(QStringLiteral("Configured"), true, left, top));
    EXPECT_EQ(left, 0.0) << "a text that is no number";
    EXPECT_EQ(top, 3.25) << "the number before the unit";
    left = top = 7.0;
    EXPECT_FALSE(GetPrinterEdges(QStringLiteral("OffsetsOnly"), false, left, top));
    EXPECT_EQ(left, 7.0) << "left untouched";
    EXPECT_EQ(top, 7.0);
}

TEST_F(PrinterSettings, BuiltInReaders)
{
    WriteIni(DefaultPrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\n"
                                                     "Box=1\r\nVERTLeftEdge=2.5\r\nVERTTopEdge=-1.0\r\n"
                                                     "HORZLeftEdge=0.5\r\nHORZTopEdge=4.0\r\n"
                                                     "VERTFormfeed=0\r\nHORZFormfeed=1\r\n"
                                                     "[Other]\r\nBox=5\r\nVERTFormfeed=1\r\n"));
    struct Row {
        const char* name;
        QString model;
        bool builtIn;
        int feedBox, vertFormfeed, horzFormfeed;
    };
    const Row rows[] = {
        {"a model of the library", kModel, true, 1, 0, 1},
        {"the name in another letter case", QStringLiteral("EPSON 24-PIN SERIES"), true, 1, 0, 1},
        {"Box 5 reads as centred", QStringLiteral("Other"), true, 0, 1, 0},
        {"not in the library", QStringLiteral("HP LaserJet 4"), false, -1, -1, -1},
        {"the empty name", QString(), false, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HasBuiltInPrinterParams(row.model), row.builtIn);
        EXPECT_EQ(GetBuiltInFeedBox(row.model), row.feedBox);
        EXPECT_EQ(GetBuiltInFormfeed(row.model, false), row.vertFormfeed);
        EXPECT_EQ(GetBuiltInFormfeed(row.model, true), row.horzFormfeed);
    }

    double left = 7.0, top = 7.0;
    EXPECT_TRUE(GetBuiltInEdges(kModel, false, left, top));
    EXPECT_EQ(left, 2.5);
    EXPECT_EQ(top, -1.0);
    EXPECT_TRUE(GetBuiltInEdges(kModel, true, left, top));
    EXPECT_EQ(left, 0.5);
    EXPECT_EQ(top, 4.0);
    EXPECT_FALSE(GetBuiltInEdges(QStringLiteral("HP LaserJet 4"), false, left, top));
    EXPECT_EQ(left, 0.0) << "set to 0 when not built in";
    EXPECT_EQ(top, 0.0);
}

TEST_F(PrinterSettings, LibraryWithManyModelsFindsTheLastOne)
{
    // More section names than a 2000-byte buffer of names would hold.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("[Printer model number %1]\r\nBox=0\r\n").arg(i);
    WriteIni(DefaultPrinterIniPath(), text);
    EXPECT_TRUE(HasBuiltInPrinterParams(QStringLiteral("Printer model number 199")));
}

TEST_F(PrinterSettings, ResetWritesTheDefaultsInOrder)
{
    const QByteArray defaults = QByteArrayLiteral("Box=0\r\n"
                                                  "VERTLeftEdge=0.0\r\nVERTTopEdge=0.0\r\n"
                                                  "HORZLeftEdge=0.0\r\nHORZTopEdge=0.0\r\n"
                                                  "VERTFormfeed=0\r\nHORZFormfeed=1\r\n"
                                                  "PAPER=9\r\nADJUSTLEN=0\r\n");
    ASSERT_TRUE(ResetPrinterParams(kModel));
    EXPECT_EQ(Bytes(PrinterIniPath()), "[Epson 24-Pin Series]\r\n" + defaults);
    EXPECT_TRUE(IsPrinterConfigured(kModel));

    // Keys already there keep their lines; the others follow in order; the
    // other printers' sections stay as they were.
    WriteIni(PrinterIniPath(), QStringLiteral("[HP LaserJet 4]\r\nBox=2\r\n\r\n"
                                              "[Epson 24-Pin Series]\r\nPAPER=256\r\nBox=-1\r\nVertBmp=a.bmp\r\n"));
    ASSERT_TRUE(ResetPrinterParams(kModel));
    EXPECT_EQ(Bytes(PrinterIniPath()),
              QByteArrayLiteral("[HP LaserJet 4]\r\nBox=2\r\n\r\n"
                                "[Epson 24-Pin Series]\r\nPAPER=9\r\nBox=0\r\nVertBmp=a.bmp\r\n"
                                "VERTLeftEdge=0.0\r\nVERTTopEdge=0.0\r\n"
                                "HORZLeftEdge=0.0\r\nHORZTopEdge=0.0\r\n"
                                "VERTFormfeed=0\r\nHORZFormfeed=1\r\nADJUSTLEN=0\r\n"));
}

TEST_F(PrinterSettings, ResetOfTheEmptyNameFails)
{
    EXPECT_FALSE(ResetPrinterParams(QString()));
    EXPECT_FALSE(QFileInfo::exists(PrinterIniPath()));
}

TEST_F(PrinterSettings, CopyBuiltInParams)
{
    // Keys in the library's own order, VertBmp missing, PAPER and ADJUSTLEN present.
    WriteIni(DefaultPrinterIniPath(), QStringLiteral("[Other]\r\nBox=2\r\n"
                                                     "[Epson 24-Pin Series]\r\n"
                                                     "ADJUSTLEN=30\r\nPAPER=256\r\nHorzBmp=侧向.bmp\r\n"
                                                     "HORZFormfeed=1\r\nVERTFormfeed=0\r\nBox=1\r\n"
                                                     "HORZTopEdge=4.0\r\nHORZLeftEdge=0.5\r\n"
                                                     "VERTTopEdge=-1.0\r\nVERTLeftEdge=2.5\r\n"));
    ASSERT_TRUE(CopyBuiltInPrinterParams(kModel));
    EXPECT_EQ(Bytes(PrinterIniPath()),
              ToGb18030(QStringLiteral("[Epson 24-Pin Series]\r\n"
                                       "VERTLeftEdge=2.5\r\nVERTTopEdge=-1.0\r\n"
                                       "HORZLeftEdge=0.5\r\nHORZTopEdge=4.0\r\n"
                                       "VertBmp=\r\nHorzBmp=侧向.bmp\r\n"
                                       "Box=1\r\nVERTFormfeed=0\r\nHORZFormfeed=1\r\n"
                                       "PAPER=256\r\n")));
    EXPECT_TRUE(IsPrinterConfigured(kModel));

    // A model without PAPER writes none.
    ASSERT_TRUE(CopyBuiltInPrinterParams(QStringLiteral("Other")));
    EXPECT_TRUE(Bytes(PrinterIniPath())
                    .endsWith("[Other]\r\nVERTLeftEdge=\r\nVERTTopEdge=\r\nHORZLeftEdge=\r\nHORZTopEdge=\r\n"
                              "VertBmp=\r\nHorzBmp=\r\nBox=2\r\nVERTFormfeed=\r\nHORZFormfeed=\r\n"));
}

TEST_F(PrinterSettings, CopyLeavesConfiguredAndUnknownPrintersAlone)
{
    WriteIni(DefaultPrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\nBox=1\r\nVERTLeftEdge=2.5\r\n"));
    ASSERT_TRUE(ResetPrinterParams(kModel));
    const QByteArray afterReset = Bytes(PrinterIniPath());
    EXPECT_TRUE(CopyBuiltInPrinterParams(kModel));
    EXPECT_EQ(Bytes(PrinterIniPath()), afterReset) << "a configured printer is not overwritten";

    EXPECT_TRUE(CopyBuiltInPrinterParams(QStringLiteral("HP LaserJet 4")));
    EXPECT_EQ(Bytes(PrinterIniPath()), afterReset) << "a model outside the library copies nothing";
}

TEST_F(PrinterSettings, DriverNameIsTheQueuesMakeAndModel)
{
    QString driver = QStringLiteral("unchanged");
    EXPECT_TRUE(GetPrinterDriverName(QStringLiteral("LQ24"), driver));
    EXPECT_EQ(driver, kModel);
    EXPECT_EQ(PrinterDriverName(QStringLiteral("Laser")), QStringLiteral("HP LaserJet 4"));

    driver = QStringLiteral("unchanged");
    EXPECT_FALSE(GetPrinterDriverName(QStringLiteral("Gone"), driver));
    EXPECT_EQ(driver, QStringLiteral("unchanged"));
    EXPECT_EQ(PrinterDriverName(QStringLiteral("Gone")), QString());

    EXPECT_TRUE(CanSetOrientation(QStringLiteral("LQ24")));
    EXPECT_FALSE(CanSetOrientation(QStringLiteral("Gone")));
}

TEST_F(PrinterSettings, DefaultLookupAsksThePrinterSystem)
{
    SetPrinterModelLookup({});
    const QString name = QStringLiteral("No such queue 7f3a");
    ASSERT_TRUE(QPrinterInfo::printerInfo(name).isNull());
    QString driver = QStringLiteral("unchanged");
    EXPECT_FALSE(GetPrinterDriverName(name, driver));
    EXPECT_EQ(driver, QStringLiteral("unchanged"));
    EXPECT_FALSE(CanSetOrientation(QString()));
}

TEST_F(PrinterSettings, QueueListAndDefaultQueueAreReplaceable)
{
    SetPrinterListLookup([] { return QStringList{"LQ24", "Laser"}; });
    SetPrinterModelLookup(TestQueues, [] { return QStringLiteral("Laser"); });
    EXPECT_EQ(EnumPrinterNames(), QStringList({"LQ24", "Laser"}));
    EXPECT_EQ(DefaultPrinterName(), "Laser");

    // Restored: the printer system's own list and default.
    SetPrinterListLookup({});
    SetPrinterModelLookup({});
    EXPECT_EQ(EnumPrinterNames(), QPrinterInfo::availablePrinterNames());
    EXPECT_EQ(DefaultPrinterName(), QPrinterInfo::defaultPrinterName());
}

TEST_F(PrinterSettings, CurrentPrinterName)
{
    struct Row {
        const char* name;
        QString billPrinter;
        std::optional<QString> defaultQueue;   // none: the printer system names no default
        QString expected;
        bool found;
    };
    const Row rows[] = {
        {"the bill's printer comes first", "LQ24", QStringLiteral("Laser"), "LQ24", true},
        {"a bill without a printer takes the default queue", "", QStringLiteral("Laser"), "Laser", true},
        {"another default queue", "", QStringLiteral("LQ24-Office"), "LQ24-Office", true},
        {"the bill's printer even without a default queue", "LQ24", std::nullopt, "LQ24", true},
        {"neither: no printer is no success", "", std::nullopt, "", false},
        {"an empty default queue is none", "", QString(), "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.defaultQueue)
            SetPrinterModelLookup(TestQueues, [queue = *row.defaultQueue] { return queue; });
        else
            SetPrinterModelLookup(TestQueues);
        OpenBill(1800, 1000, kUpright, row.billPrinter);
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(GetCurrentPrinterName(name), row.found);
        EXPECT_EQ(name, row.expected);
    }
}

TEST_F(PrinterSettings, TheDefaultQueueDecidesTheOffsetsOfABillWithoutAPrinter)
{
    WriteIni(PrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\nBox=0\r\nPAPER=256\r\n"
                                              "VERTLeftEdge=1.5\r\nVERTTopEdge=2.0\r\n"));
    SetPrinterModelLookup(TestQueues, [] { return QStringLiteral("LQ24-Office"); });
    OpenBill(1800, 1000, kUpright);
    QString printer;
    ASSERT_TRUE(GetCurrentPrinterName(printer));
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(GetPrintOffsets(printer, x, y));
    EXPECT_FLOAT_EQ(x, 1.5f) << "LQ24-Office shares the model's settings";
    EXPECT_FLOAT_EQ(y, 2.0f);
}

struct FarRow {
    const char* name;
    const char* paper;
    int feed;
    int pageWidth, pageHeight;
    double dx, dy;   // the page differences, worked out without overflow
    float fx, fy;    // the factor of each: half, or the whole for A3's upright height
};

// A template file may claim a page size near either end of the 32-bit range;
// the differences to the paper must not wrap round.
TEST_F(PrinterSettings, PageDifferencesBeyondThe32BitRange)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const FarRow rows[] = {
        {"A4 upright, the narrowest width", "9", kUpright, kMin, 0, 2100.0 - kMin, 0.0, 0.05f, 0.0f},
        {"A4 sideways, the lowest height", "9", kSideways, 0, kMin, 0.0, 2100.0 - kMin, 0.0f, 0.05f},
        {"A3 upright, both at their lowest", "8", kUpright, kMin, kMin, 2970.0 - kMin, 4200.0 - kMin, 0.05f, 0.1f},
        {"A3 sideways, just past the wrap", "8", kSideways, 0, -2147483000, 0.0, 2970.0 + 2147483000.0, 0.0f,
         0.05f},
        {"A4 upright, the widest width", "9", kUpright, kMax, 0, 2100.0 - kMax, 0.0, 0.05f, 0.0f},
    };
    for (const FarRow& row : rows) {
        SCOPED_TRACE(row.name);
        WriteIni(PrinterIniPath(), QStringLiteral("[Epson 24-Pin Series]\r\nBox=0\r\nPAPER=%1\r\n")
                                       .arg(QLatin1String(row.paper)));
        OpenBill(row.pageWidth, row.pageHeight, row.feed, QStringLiteral("LQ24"));
        float x = 99.0f, y = 99.0f;
        EXPECT_TRUE(GetPrintOffsets(QStringLiteral("LQ24"), x, y));
        // No stored edges; a centred form shifts by the factor of the difference.
        EXPECT_FLOAT_EQ(x, -(float(row.dx) * row.fx));
        EXPECT_FLOAT_EQ(y, -(float(row.dy) * row.fy));
        if (row.dx > 0.0) {
            EXPECT_LT(x, 0.0f) << "a narrower bill moves left, never right";
        }
        if (row.dy > 0.0) {
            EXPECT_LT(y, 0.0f) << "a lower bill moves up, never down";
        }
    }
}

} // namespace
