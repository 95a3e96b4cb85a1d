#include "printing/PrinterSettingsFile.h"
#include "FileBytes.h"

#include "platform/Text.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class PrinterSettingsFile : public testing::Test {
protected:
    TempProgram m_program;
};

TEST_F(PrinterSettingsFile, PrinterParamsAreWrittenInTheirOrder)
{
    PrinterParams params;
    params.box = kBoxRight;
    params.vertLeftEdge = -2.5;
    params.vertTopEdge = 3.0;
    params.horzLeftEdge = 0.04;
    params.horzTopEdge = 12.75;
    params.vertFormfeed = 1;
    params.horzFormfeed = 0;
    params.paper = kPaperCustom;
    params.adjustLen = -360;
    ASSERT_TRUE(WritePrinterParams(QStringLiteral("Epson 24-Pin Series"), params));
    EXPECT_EQ(Bytes(PrinterIniPath()), QByteArrayLiteral("[Epson 24-Pin Series]\r\n"
                                                             "Box=2\r\n"
                                                             "VERTLeftEdge=-2.5\r\nVERTTopEdge=3.0\r\n"
                                                             "HORZLeftEdge=0.0\r\nHORZTopEdge=12.8\r\n"
                                                             "VERTFormfeed=1\r\nHORZFormfeed=0\r\n"
                                                             "PAPER=256\r\nADJUSTLEN=-360\r\n"));
    double left = 0, top = 0;
    EXPECT_TRUE(GetPrinterEdges(QStringLiteral("Epson 24-Pin Series"), false, left, top));
    EXPECT_EQ(left, -2.5) << "the readers read back what was written";
    EXPECT_EQ(GetPrinterAdjustLen(QStringLiteral("Epson 24-Pin Series")), -360);

    EXPECT_FALSE(WritePrinterParams(QString(), params)) << "a printer without a driver name has no section";
}

TEST_F(PrinterSettingsFile, BuiltInParamsAreWrittenInTheirOrder)
{
    BuiltInParams params;
    params.box = kBoxLeft;
    params.vertLeftEdge = 1.5;
    params.horzTopEdge = -0.5;
    params.horzFormfeed = 1;
    params.vertBmp = QStringLiteral("正向.bmp");
    ASSERT_TRUE(WriteBuiltInParams(QStringLiteral("Epson 24-Pin Series"), params));
    ASSERT_TRUE(WriteBuiltInParams(QStringLiteral("HP LaserJet 4"), BuiltInParams()));
    EXPECT_EQ(Bytes(DefaultPrinterIniPath()),
              ToGb18030(QStringLiteral("[Epson 24-Pin Series]\r\n"
                                       "Box=1\r\n"
                                       "VERTLeftEdge=1.5\r\nVERTTopEdge=0.0\r\n"
                                       "HORZLeftEdge=0.0\r\nHORZTopEdge=-0.5\r\n"
                                       "VERTFormfeed=0\r\nHORZFormfeed=1\r\n"
                                       "VertBmp=正向.bmp\r\nHorzBmp=\r\n"
                                       "[HP LaserJet 4]\r\n"
                                       "Box=0\r\n"
                                       "VERTLeftEdge=0.0\r\nVERTTopEdge=0.0\r\n"
                                       "HORZLeftEdge=0.0\r\nHORZTopEdge=0.0\r\n"
                                       "VERTFormfeed=0\r\nHORZFormfeed=0\r\n"
                                       "VertBmp=\r\nHorzBmp=\r\n")));
    EXPECT_EQ(BuiltInPrinterModels(), QStringList({QStringLiteral("Epson 24-Pin Series"), QStringLiteral("HP LaserJet 4")}));
    EXPECT_TRUE(HasBuiltInPrinterParams(QStringLiteral("hp laserjet 4")));
}

TEST_F(PrinterSettingsFile, OffsetsAreShownFromTheNominalPosition)
{
    struct Row {
        const char* name;
        double stored;
        const char* shown;
    };
    const Row rows[] = {
        {"a stored 0.0 is shown as 20.0", 0.0, "20.0"},
        {"a negative offset", -2.5, "17.5"},
        {"beyond the nominal position", -25.0, "-5.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OffsetDisplayText(row.stored), QLatin1String(row.shown));
        EXPECT_EQ(OffsetFromDisplay(QString::fromLatin1(row.shown).toDouble()), row.stored);
    }
    EXPECT_EQ(OffsetText(OffsetFromDisplay(20.0)), QStringLiteral("0.0")) << "entering 20 stores 0.0";
}

TEST_F(PrinterSettingsFile, FeedPictures)
{
    const QString folder = m_program.System() + "/printparameter/Image";
    ASSERT_TRUE(QDir().mkpath(folder + "/子目录.bmp"));
    QFile picture(folder + "/正向.bmp");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("BM");
    picture.close();

    struct Row {
        const char* name;
        QString fileName;
        QString path;
        bool exists;
    };
    const Row rows[] = {
        {"a picture in the folder", QStringLiteral("正向.bmp"), folder + "/正向.bmp", true},
        {"a name without a file", QStringLiteral("侧向.bmp"), folder + "/侧向.bmp", false},
        {"a folder is no picture", QStringLiteral("子目录.bmp"), folder + "/子目录.bmp", false},
        {"the empty name never counts", QString(), QString(), false},
        {"a name that leaves the folder is refused", QStringLiteral("../printer.ini"), QString(), false},
        {"a name with a backslash is refused", QStringLiteral("..\\printer.ini"), QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FeedPicturePath(row.fileName), row.path);
        EXPECT_EQ(FeedPictureExists(row.fileName), row.exists);
    }
}

} // namespace
