#include "controls/CGridlet2000.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// ---- A small BIFF8 workbook in a compound file, built byte by byte ----

void Put16(QByteArray& b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}
void Put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void PutDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char d[8];
    qToLittleEndian(bits, d);
    b.append(d, 8);
}
void PutRecord(QByteArray& stream, quint16 type, const QByteArray& body)
{
    Put16(stream, type);
    Put16(stream, quint16(body.size()));
    stream += body;
}
// A BIFF8 unicode string without its length: flags 1, UTF-16LE characters.
QByteArray Utf16Chars(const QString& s)
{
    QByteArray b(1, '\x01');
    for (QChar c : s)
        Put16(b, c.unicode());
    return b;
}
QByteArray Bof(quint16 kind)
{
    QByteArray b;
    Put16(b, 0x0600);
    Put16(b, kind);
    Put16(b, 0x0DBB);
    Put16(b, 0x07CC);
    Put32(b, 0);
    Put32(b, 0x06);
    return b;
}

// The workbook stream: one sheet "工资" holding
//   row 0: "收款人" "金额"
//   row 1: "abc"    1234.5
// and claiming rowsClaimed rows in its dimensions.
QByteArray WorkbookStream(quint32 rowsClaimed = 2)
{
    const QStringList strings = {QStringLiteral("收款人"), QStringLiteral("金额"), QStringLiteral("abc")};
    QByteArray globals;
    PutRecord(globals, 0x0809, Bof(0x0005));
    QByteArray codepage;
    Put16(codepage, 1200);
    PutRecord(globals, 0x0042, codepage);
    QByteArray sst;
    Put32(sst, quint32(strings.size()));
    Put32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        Put16(sst, quint16(s.size()));
        sst += Utf16Chars(s);
    }
    const QString sheetName = QStringLiteral("工资");
    const int boundSheetSize = 4 + 4 + 1 + 1 + 1 + 1 + 2 * int(sheetName.size());
    const int sheetOffset = int(globals.size()) + boundSheetSize + 4 + int(sst.size()) + 4;
    QByteArray boundSheet;
    Put32(boundSheet, quint32(sheetOffset));
    boundSheet.append('\0');  // visible
    boundSheet.append('\0');  // worksheet
    boundSheet.append(char(sheetName.size()));
    boundSheet += Utf16Chars(sheetName);
    PutRecord(globals, 0x0085, boundSheet);
    PutRecord(globals, 0x00FC, sst);
    PutRecord(globals, 0x000A, {});
    EXPECT_EQ(globals.size(), sheetOffset);

    QByteArray sheet;
    PutRecord(sheet, 0x0809, Bof(0x0010));
    QByteArray dims;
    Put32(dims, 0);
    Put32(dims, rowsClaimed);
    Put16(dims, 0);
    Put16(dims, 2);
    Put16(dims, 0);
    PutRecord(sheet, 0x0200, dims);
    auto labelSst = [&sheet](int row, int col, int index) {
        QByteArray b;
        Put16(b, quint16(row));
        Put16(b, quint16(col));
        Put16(b, 0);
        Put32(b, quint32(index));
        PutRecord(sheet, 0x00FD, b);
    };
    labelSst(0, 0, 0);
    labelSst(0, 1, 1);
    labelSst(1, 0, 2);
    QByteArray number;
    Put16(number, 1);
    Put16(number, 1);
    Put16(number, 0);
    PutDouble(number, 1234.5);
    PutRecord(sheet, 0x0203, number);
    PutRecord(sheet, 0x000A, {});
    return globals + sheet;
}

// The compound file: header, one FAT sector, one directory sector, then the
// workbook stream in whole sectors (at least 4096 bytes, so that it lives
// in the regular stream and not in the mini stream).
QByteArray CompoundFile(QByteArray stream)
{
    constexpr int kSector = 512;
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    if (stream.size() % kSector)
        stream.append(QByteArray(kSector - stream.size() % kSector, '\0'));
    const int streamSectors = int(stream.size()) / kSector;

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    Put16(header, 9);
    Put16(header, 6);
    header.append(QByteArray(6, '\0'));
    Put32(header, 0);     // directory sectors (version 3)
    Put32(header, 1);     // FAT sectors
    Put32(header, 1);     // first directory sector
    Put32(header, 0);
    Put32(header, 4096);  // mini stream cut-off
    Put32(header, kEnd);  // no mini FAT
    Put32(header, 0);
    Put32(header, kEnd);  // no DIFAT sectors
    Put32(header, 0);
    Put32(header, 0);     // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        Put32(header, kFree);

    QByteArray fat;
    Put32(fat, kFatSect);
    Put32(fat, kEnd);
    for (int i = 0; i < streamSectors; ++i)
        Put32(fat, i + 1 < streamSectors ? quint32(2 + i + 1) : kEnd);
    while (fat.size() < kSector)
        Put32(fat, kFree);

    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            Put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        Put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));  // black
        Put32(e, kFree);
        Put32(e, kFree);
        Put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        Put32(e, start);
        Put32(e, size);
        Put32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    dir += entry(QStringLiteral("Workbook"), 2, kFree, 2, quint32(stream.size()));
    dir += entry(QString(), 0, kFree, 0, 0);
    dir += entry(QString(), 0, kFree, 0, 0);
    return header + fat + dir + stream;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(GridImportExcel, ReadsAnXlsWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xls");
    ASSERT_TRUE(WriteBytes(path, CompoundFile(WorkbookStream())));
    CGridlet2000 grid;
    ASSERT_EQ(grid.ImportExcelFile(path), 1) << qPrintable(grid.LastFileError());
    EXPECT_EQ(grid.GetSheetCount(), 1);
    EXPECT_EQ(grid.GetSheetName(0), QStringLiteral("工资"));
    EXPECT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetCols(0), 3);
    EXPECT_EQ(grid.GetCellText(1, 1, 0), QStringLiteral("收款人"));
    EXPECT_EQ(grid.GetCellText(2, 1, 0), QStringLiteral("金额"));
    EXPECT_EQ(grid.GetCellText(1, 2, 0), QStringLiteral("abc"));
    EXPECT_EQ(grid.GetCellValueKind(2, 2, 0), Grid::kKindNumber);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 2, 0), 1234.5);
}

TEST(GridImportExcel, XlsxWrittenIsReadBack)
{
    GridModel source;
    source.SetRows(4, 0);
    source.SetCols(4, 0);
    source.SetSheetName(0, QStringLiteral("日记账"));
    source.SetCellText(1, 1, 0, QStringLiteral("摘要"));
    source.SetCellNumber(2, 1, 0, -1234.567);
    source.SetCellText(3, 3, 0, QStringLiteral("<&>"));
    source.ChangeStyle(3, 2, 0, [](Grid::CellStyle& st) { st.numType = Grid::kTypeDate; });
    source.SetCellNumber(3, 2, 0, 45292);  // 2024-01-01
    source.SetCellFormula(2, 3, 0, QStringLiteral("SUM(B1:B2)"));
    source.InsertSheets(1, 1);
    source.SetSheetName(1, QStringLiteral("bad[name]"));  // not allowed in a workbook
    source.SetRows(2, 1);
    source.SetCols(2, 1);
    source.SetCellNumber(1, 1, 1, 7);

    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    const GridDocumentResult written = GridExport::ExportExcel(source, path);
    ASSERT_TRUE(written.ok) << qPrintable(written.error);

    CGridlet2000 grid;
    ASSERT_EQ(grid.ImportExcelFile(path), 1) << qPrintable(grid.LastFileError());
    ASSERT_EQ(grid.GetSheetCount(), 2);
    EXPECT_EQ(grid.GetSheetName(0), QStringLiteral("日记账"));
    EXPECT_EQ(grid.GetSheetName(1), QStringLiteral("Sheet2"));
    EXPECT_EQ(grid.GetCellText(1, 1, 0), QStringLiteral("摘要"));
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 1, 0), -1234.567);
    EXPECT_EQ(grid.GetCellText(3, 3, 0), QStringLiteral("<&>"));
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(3, 2, 0), 45292);  // a date stays its serial
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 3, 0), -1234.567);  // the formula's value
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(1, 1, 1), 7);
}

TEST(GridImportExcel, DamagedFilesAreRefusedAndTheGridKept)
{
    QTemporaryDir dir;
    const QByteArray xls = CompoundFile(WorkbookStream());
    GridModel good;
    good.SetRows(2, 0);
    good.SetCols(2, 0);
    good.SetCellText(1, 1, 0, "x");
    ASSERT_TRUE(GridExport::ExportExcel(good, dir.filePath("good.xlsx")).ok);
    QFile goodFile(dir.filePath("good.xlsx"));
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray xlsx = goodFile.readAll();

    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty", {}},
        {"not a workbook", "hello, world"},
        {"xls cut after its header", xls.left(600)},
        {"xls with a directory of noise", xls.left(1024) + QByteArray(512, '\xAB') + xls.mid(1536)},
        {"xls claiming more rows than a workbook holds", CompoundFile(WorkbookStream(1'000'000))},
        {"xlsx cut in half", xlsx.left(xlsx.size() / 2)},
        {"zip signature only", QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0')},
    };
    for (const auto& row : rows) {
        const QString path = dir.filePath("bad");
        ASSERT_TRUE(WriteBytes(path, row.bytes)) << row.name;
        CGridlet2000 grid;
        grid.SetRows(3, 0);
        grid.SetCellText(0, 2, 0, "kept");
        EXPECT_EQ(grid.ImportExcelFile(path), 0) << row.name;
        EXPECT_FALSE(grid.LastFileError().isEmpty()) << row.name;
        EXPECT_EQ(grid.GetCellText(0, 2, 0), "kept") << row.name;
    }
    CGridlet2000 grid;
    EXPECT_EQ(grid.ImportExcelFile(dir.filePath("missing.xls")), 0);
}

}  // namespace
