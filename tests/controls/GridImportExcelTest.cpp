/*
 * Checks that Excel imports give back what a workbook holds, and that a refused, damaged,
 * oversized or cancelled import leaves the target grid as it was. Much of the input is built by
 * hand: the Put functions write little-endian fields, WorkbookStream or SheetsStream wrapped by
 * CompoundFile makes an .xls, and XlsxBook packed by StoredZip makes an .xlsx. Tests write such
 * bytes to a temporary folder, import them, and compare cells, sizes and the start of the error
 * text. An .xlsx is read by a separate helper program, so later tests replace that program with
 * shell scripts, decode its answer directly, and cancel through its progress callback. Some tests
 * run python3 to write or read workbooks independently of the grid.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// ---- A small BIFF8 workbook in a compound file, built byte by byte ----

void Put16(QByteArray& b, quint16 v)
{
    // The low byte goes first on a host of either byte order, so Put16(b, 0x0809) appends 09 08.
    // The .xls, zip and helper-answer builders all rest on this.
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
// Copies the bits of the double into an integer so that the byte order can be set. 1234.5 has the
// bits 0x40934A0000000000, so it is stored as 00 00 00 00 00 4A 93 40.
void PutDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char d[8];
    qToLittleEndian(bits, d);
    b.append(d, 8);
}
// A record is its type, the length of its body, and the body. The header adds 4 bytes, which the
// offset sums below count. The length has 16 bits, so a body must stay below 65,536 bytes; nothing
// here splits a longer one.
void PutRecord(QByteArray& stream, quint16 type, const QByteArray& body)
{
    Put16(stream, type);
    Put16(stream, quint16(body.size()));
    stream += body;
}
// A BIFF8 unicode string without its length: flags 1, UTF-16LE characters.
QByteArray Utf16Chars(const QString& s)
{
    // The caller writes the length first because its width differs: 16 bits in the shared strings,
    // 8 bits in a sheet's name. It counts UTF-16 units, as QString::size does, and not bytes.
    QByteArray b(1, '\x01');
    for (QChar c : s)
        Put16(b, c.unicode());
    return b;
}
// The body that opens a substream, 16 bytes long. The callers pass 0x0005 for the workbook's
// globals and 0x0010 for a sheet. A change of its length moves every sheet, since the offsets are
// counted from what the globals hold.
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
    // The first count is of uses and the second of distinct strings. They are equal because each
    // string is used by one cell.
    Put32(sst, quint32(strings.size()));
    Put32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        Put16(sst, quint16(s.size()));
        sst += Utf16Chars(s);
    }
    const QString sheetName = QStringLiteral("工资");
    const int boundSheetSize = 4 + 4 + 1 + 1 + 1 + 1 + 2 * int(sheetName.size());
    // The sheet's entry in the globals states where the sheet starts in the stream, so this has to
    // be known before the entry is written. It adds what is there already (26 bytes), the entry
    // itself (16), the string table with its header (4 + 33) and the empty closing record (4),
    // which gives 83.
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
    // Guards the sum above: a record added to the globals without being counted shows here, and
    // not as a puzzling import failure.
    EXPECT_EQ(globals.size(), sheetOffset);

    QByteArray sheet;
    PutRecord(sheet, 0x0809, Bof(0x0010));
    QByteArray dims;
    // The ends are exclusive: rows 0 up to rowsClaimed and columns 0 up to 2. The claim is written
    // as given, whatever cells follow, which lets a test state a size the sheet does not have.
    Put32(dims, 0);
    Put32(dims, rowsClaimed);
    Put16(dims, 0);
    Put16(dims, 2);
    Put16(dims, 0);
    PutRecord(sheet, 0x0200, dims);
    // A text cell stores an index into the shared strings and not the text. labelSst(1, 0, 2)
    // therefore puts "abc" in the first cell of the second row.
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

// A workbook stream of sheets "S1", "S2", ... each claiming rows x cols in
// its dimensions and holding the number s + 1 in its first cell.
QByteArray SheetsStream(int sheets, quint32 rows, quint16 cols)
{
    QByteArray globals;
    PutRecord(globals, 0x0809, Bof(0x0005));
    QByteArray codepage;
    Put16(codepage, 1200);
    PutRecord(globals, 0x0042, codepage);
    // The sums count on names of two letters, so they hold for one to nine sheets. "S10" would
    // make its entry two bytes longer than counted, and the length byte below would still say 2.
    const int boundSheetRecord = 4 + 4 + 1 + 1 + 1 + 1 + 2 * 2;  // header and a two-letter name
    // Where the first sheet starts: after the records so far (26 bytes), one 16-byte entry for
    // each sheet, and the 4-byte closing record. Three sheets give 26 + 48 + 4 = 78. No string
    // table is counted, as the cells are numbers. Each pass then moves the offset on by the size
    // of the sheet it built.
    int offset = int(globals.size()) + sheets * boundSheetRecord + 4;
    QList<QByteArray> bodies;
    for (int s = 0; s < sheets; ++s) {
        QByteArray sheet;
        PutRecord(sheet, 0x0809, Bof(0x0010));
        QByteArray dims;
        Put32(dims, 0);
        Put32(dims, rows);
        Put16(dims, 0);
        Put16(dims, cols);
        Put16(dims, 0);
        PutRecord(sheet, 0x0200, dims);
        QByteArray number;
        Put16(number, 0);
        Put16(number, 0);
        Put16(number, 0);
        PutDouble(number, s + 1);
        PutRecord(sheet, 0x0203, number);
        PutRecord(sheet, 0x000A, {});
        QByteArray boundSheet;
        Put32(boundSheet, quint32(offset));
        boundSheet.append('\0');
        boundSheet.append('\0');
        boundSheet.append(char(2));
        boundSheet += Utf16Chars(QStringLiteral("S%1").arg(s + 1));
        PutRecord(globals, 0x0085, boundSheet);
        offset += int(sheet.size());
        // The sheets are kept aside because the globals must be finished, with all their entries
        // and the closing record, before the first sheet can follow. They are joined in the same
        // order in which their offsets were given out.
        bodies.append(sheet);
    }
    PutRecord(globals, 0x000A, {});
    return globals + bodies.join();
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
    // Data is stored in whole sectors. The zeros come after the sheet's closing record, and they
    // are counted in the size that the directory entry gives for the stream.
    if (stream.size() % kSector)
        stream.append(QByteArray(kSector - stream.size() % kSector, '\0'));
    const int streamSectors = int(stream.size()) / kSector;

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    // Sector sizes are written as powers of two: 2^9 is the 512 of kSector, and 2^6 is the 64
    // bytes of a mini sector. kSector cannot be changed without this field.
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
    // The header has room for 109 FAT sector numbers. The first was written above and the other
    // 108 are marked free. With the 76 bytes before them they fill exactly 512 bytes, so sector 0
    // begins right after the header.
    for (int i = 1; i < 109; ++i)
        Put32(header, kFree);

    // Entry n of the FAT names the sector that follows sector n. Sector 0 is the FAT itself,
    // sector 1 the directory, and the stream starts at 2. A stream of 4096 bytes takes 8 sectors:
    // entries 2 to 8 hold 3 to 9, and entry 9 ends the chain. One FAT sector has 128 entries, so
    // the stream may take at most 126 sectors, or 64,512 bytes. A longer one would make the FAT
    // spill over and shift everything after it.
    QByteArray fat;
    Put32(fat, kFatSect);
    Put32(fat, kEnd);
    for (int i = 0; i < streamSectors; ++i)
        Put32(fat, i + 1 < streamSectors ? quint32(2 + i + 1) : kEnd);
    while (fat.size() < kSector)
        Put32(fat, kFree);

    // One directory entry of 128 bytes. The name field is 64 bytes wide, and its length is given
    // in bytes with the closing zero included: "Workbook" has 8 letters and gives 18, an unused
    // entry gives 0. The name therefore may have at most 31 letters.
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
    // The root's child is entry 1, the workbook, whose data starts in sector 2. Two unused entries
    // bring the directory to four times 128 bytes, a full sector, so that the stream behind it
    // starts where the FAT says.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    dir += entry(QStringLiteral("Workbook"), 2, kFree, 2, quint32(stream.size()));
    dir += entry(QString(), 0, kFree, 0, 0);
    dir += entry(QString(), 0, kFree, 0, 0);
    return header + fat + dir + stream;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure. The file is closed when the function returns, so the
    // bytes are there for the import that follows, or for a script that is to be run.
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
    // Two rows and two columns of data, plus the label row and the label column. Data at row 0,
    // column 0 of the workbook therefore lands at 1, 1 in the grid.
    EXPECT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetCols(0), 3);
    EXPECT_EQ(grid.GetCellText(1, 1, 0), QStringLiteral("收款人"));
    EXPECT_EQ(grid.GetCellText(2, 1, 0), QStringLiteral("金额"));
    EXPECT_EQ(grid.GetCellText(1, 2, 0), QStringLiteral("abc"));
    EXPECT_EQ(grid.GetCellValueKind(2, 2, 0), Grid::kKindNumber);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 2, 0), 1234.5);
}

TEST(GridImportExcel, XlsSheetsAreCheckedByTheSizeTheyClaim)
{
    // Two sheets of the largest size a workbook holds: one fits the grid,
    // two pass the cells one import may take, and are refused before a cell
    // is read.
    const qint64 largest = qint64(65'536 + 1) * (256 + 1);
    // One sheet is 65,537 x 257 = 16,843,009 cells and two are 33,686,018, so the limit has to lie
    // between them. If it is changed, these two lines fail first and tell that the table needs
    // other sizes.
    ASSERT_LE(largest, GridImport::kMaxCells);
    ASSERT_GT(2 * largest, GridImport::kMaxCells);
    const struct {
        const char* name;
        int sheets;
        quint32 rows;
        quint16 cols;
        bool ok;
    } rows[] = {
        {"three small sheets", 3, 1, 1, true},
        {"two sheets of the largest size", 2, 65'536, 256, false},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        const QString path = dir.filePath("book.xls");
        ASSERT_TRUE(WriteBytes(path, CompoundFile(SheetsStream(row.sheets, row.rows, row.cols)))) << row.name;
        GridModel m;
        // A mark in the target model. A refused import must leave it there, which shows that the
        // model is not touched before the file has been accepted.
        m.SetCellText(0, 0, 0, "kept");
        const GridDocumentResult result = GridImport::ImportExcel(path, m);
        EXPECT_EQ(result.ok, row.ok) << row.name << ": " << qPrintable(result.error);
        if (!row.ok) {
            EXPECT_TRUE(result.error.startsWith(QStringLiteral("Excel 文件太大，表格放不下："))) << row.name << ": " << qPrintable(result.error);
            EXPECT_EQ(m.CellText(0, 0, 0), "kept") << row.name;
            continue;
        }
        ASSERT_EQ(m.SheetCount(), row.sheets) << row.name;
        for (int s = 0; s < row.sheets; ++s) {
            // Each sheet holds its own number, so sheets that are swapped or read from a wrong
            // offset do not pass.
            EXPECT_DOUBLE_EQ(m.CellNumber(1, 1, s), s + 1) << row.name;
            // The grid takes the size of what the sheet holds, not of its claim.
            EXPECT_EQ(m.Rows(s), 2) << row.name;
            EXPECT_EQ(m.Cols(s), 2) << row.name;
        }
    }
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
    // The formula stands in B3 and adds B1, which is -1234.567, and the empty B2. Its value is
    // therefore that of B1, which is what the import is expected to bring back.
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
    // The name with brackets does not survive the round trip. The sheet comes back under a name
    // made from its position, the second.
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

    // Offsets into the .xls follow CompoundFile: the header is bytes 0 to 511, the FAT 512 to
    // 1023, the directory 1024 to 1535, and the stream starts at 1536. So left(600) ends inside
    // the FAT, and the noise replaces the directory alone while FAT and stream stay whole. The
    // claim of 1,000,000 rows is above the 65,536 an .xls sheet can have.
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
        // The name has no ending, so it gives no hint whether the bytes are meant as .xls or
        // .xlsx.
        const QString path = dir.filePath("bad");
        ASSERT_TRUE(WriteBytes(path, row.bytes)) << row.name;
        CGridlet2000 grid;
        // Three rows are needed for the mark, which is put in the label column at row 2.
        grid.SetRows(3, 0);
        grid.SetCellText(0, 2, 0, "kept");
        EXPECT_EQ(grid.ImportExcelFile(path), 0) << row.name;
        EXPECT_TRUE(grid.LastFileError().startsWith(QStringLiteral("Excel 文件已损坏或无法读取：")))
            << row.name << ": " << qPrintable(grid.LastFileError());
        EXPECT_EQ(grid.GetCellText(0, 2, 0), "kept") << row.name;
    }
    CGridlet2000 grid;
    EXPECT_EQ(grid.ImportExcelFile(dir.filePath("missing.xls")), 0);
}


// ---- .xlsx workbooks built by hand: a zip of stored (uncompressed) parts ----

quint32 Crc32(const QByteArray& data)
{
    // The CRC-32 that zip files carry, one bit at a time. The term 0u - (crc & 1u) is all ones
    // when the lowest bit is set and zero otherwise, so the polynomial is mixed in without a
    // branch. Starting with all ones and inverting at the end gives 0 for empty data and
    // 0xCBF43926 for "123456789".
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray StoredZip(const QList<QPair<QString, QByteArray>>& parts)
{
    QByteArray local, central;
    for (const auto& [name, data] : parts) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = Crc32(data);
        // Taken before the part's local header is appended, since the central directory has to
        // point at the start of that header. The first part gets 0.
        const quint32 offset = quint32(local.size());
        Put32(local, 0x04034b50);
        Put16(local, 20);
        Put16(local, 0);  // flags
        Put16(local, 0);  // stored
        Put16(local, 0);
        Put16(local, 0);
        Put32(local, crc);
        // The packed and the unpacked size are both data.size(), because a stored part is not
        // compressed. The central entry below must repeat the same checksum and sizes.
        Put32(local, quint32(data.size()));
        Put32(local, quint32(data.size()));
        Put16(local, quint16(n.size()));
        Put16(local, 0);
        local += n + data;
        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, crc);
        Put32(central, quint32(data.size()));
        Put32(central, quint32(data.size()));
        Put16(central, quint16(n.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += n;
    }
    // The closing record, 22 bytes long. It gives the number of parts twice, then the size of the
    // central directory and its start. The start equals local.size() because the directory is
    // appended directly after the local parts.
    QByteArray end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, quint16(parts.size()));
    Put16(end, quint16(parts.size()));
    Put32(end, quint32(central.size()));
    Put32(end, quint32(local.size()));
    Put16(end, 0);
    return local + central + end;
}

// "A", "B", ..., "Z", "AA", ... for a 0-based column.
QString ColumnName(int col)
{
    // Column names have no digit for zero, so 1 is taken off before each division. Column 26 gives
    // c = 27: 26 % 26 is "A", then c becomes 1 and gives another "A", so "AA". Column 999 gives
    // "ALL". A negative column gives an empty name.
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// One cell as SheetXml writes it. Both strings go into the XML without escaping, so they must not
// hold markup characters.
struct XlsxCell {
    QString ref;      // "B2"
    QString value;    // a number, or the index of a shared text
    // True marks the cell as shared text, so value has to be an index into the texts handed to
    // XlsxBook. An index beyond them is written as it is, and one of the damage tests uses that.
    bool text = false;
};

QByteArray SheetXml(const QList<XlsxCell>& cells, const QString& dimension = {})
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The claimed range is written without comparing it to the cells, so a test can state a false
    // one.
    if (!dimension.isEmpty())
        xml += "<dimension ref=\"" + dimension.toUtf8() + "\"/>";
    xml += "<sheetData>";
    for (const XlsxCell& c : cells) {
        // Dropping the capital letters from the reference leaves the row number: "ALL10000" gives
        // 10000. Each cell gets a row element of its own, so cells should be given in rising rows,
        // one to a row.
        const QString row = QString(c.ref).remove(QRegularExpression(QStringLiteral("[A-Z]")));
        xml += "<row r=\"" + row.toUtf8() + "\"><c r=\"" + c.ref.toUtf8() + "\"" + (c.text ? " t=\"s\"" : "") +
               "><v>" + c.value.toUtf8() + "</v></c></row>";
    }
    return xml + "</sheetData></worksheet>";
}

// A workbook of the given sheet parts ("S1", "S2", ...) and shared texts.
QByteArray XlsxBook(const QList<QByteArray>& sheets, const QStringList& texts = {})
{
    // Builds the parts a reader walks through: the package relationships lead to the workbook, and
    // the workbook's own relationships lead from the id of each sheet to its part. The ids rId1,
    // rId2 and so on must agree between the workbook and its relationships. The shared texts use
    // rIdS, which cannot clash with them.
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray bookRels = rels + "<Relationship Id=\"rIdS\" Type=\"" + relType + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    QList<QPair<QString, QByteArray>> parts;
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        bookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relType + "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheets[i]});
    }
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                        QByteArray::number(texts.size()) + "\" uniqueCount=\"" + QByteArray::number(texts.size()) + "\">";
    // Texts are not escaped here, so they must be free of markup characters. Their order gives the
    // index that a text cell refers to.
    for (const QString& t : texts)
        shared += "<si><t>" + t.toUtf8() + "</t></si>";
    shared += "</sst>";
    // The sheets are already in the list, so each part put in front here comes before the previous
    // one. In the finished zip the content types are first, then the package relationships, the
    // workbook, its relationships, the shared texts and the sheets.
    parts.prepend({QStringLiteral("xl/sharedStrings.xml"), shared});
    parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), bookRels + "</Relationships>"});
    parts.prepend({QStringLiteral("xl/workbook.xml"), book + "</sheets></workbook>"});
    parts.prepend({QStringLiteral("_rels/.rels"), rels + "<Relationship Id=\"rId1\" Type=\"" + relType +
                                                      "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.prepend({QStringLiteral("[Content_Types].xml"), types + "</Types>"});
    return StoredZip(parts);
}

// The start of the error for a workbook that cannot be read. Tests compare only the start, as a
// detail may follow, and a file that is too big has a different start.
const QString kDamagedExcel = QStringLiteral("Excel 文件已损坏或无法读取：");

// A grid holding one cell, to see that a refused import leaves it.
void HoldOneCell(GridModel& m)
{
    // Tests rely on this shape: they look for the text in column 1, row 2, and one also expects
    // the three rows to be unchanged.
    m.SetRows(3, 0);
    m.SetCols(3, 0);
    m.SetCellText(1, 2, 0, QStringLiteral("kept"));
}

TEST(GridImportExcel, XlsxHelperIsFoundFromTheTests)
{
    // The .xlsx tests below depend on this program. Checking it separately names the cause when it
    // is not found, where the other tests would only show failed imports.
    const QString program = GridImport::XlsxReaderProgram();
    ASSERT_FALSE(program.isEmpty());
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
}

TEST(GridImportExcel, XlsxSheetsMustFitTheGridsLimits)
{
    // Each sheet holds A1 and one far cell; the grid keeps every cell of a
    // sheet's rows x columns, label row and column included.
    auto farSheet = [](int row, int col) {
        // Row and column count from 0, so farSheet(9'999, 999) has its far cell at ALL10000. A1
        // shows the shared text 0 and the far cell the number 2.5. Two cells are enough to make
        // the grid as large as the far one demands.
        return SheetXml({{QStringLiteral("A1"), QStringLiteral("0"), true},
                         {ColumnName(col) + QString::number(row + 1), QStringLiteral("2.5")}});
    };
    QList<QByteArray> manyFar;
    for (int i = 0; i < 80; ++i)
        manyFar.append(farSheet(9'999, 999));  // 10,001 x 1,001 grid cells each: three fit
    const qint64 oneFarSheet = 10'001LL * 1'001;
    // One such sheet takes 10,001 x 1,001 = 10,011,001 grid cells. Three make 30,033,003 and must
    // fit, four make 40,044,004 and must not. The table rows below rest on this.
    ASSERT_LE(3 * oneFarSheet, GridImport::kMaxCells);
    ASSERT_GT(4 * oneFarSheet, GridImport::kMaxCells);
    const QByteArray manyFarBook = XlsxBook(manyFar, {QStringLiteral("a")});
    // Shows that the size of the file tells nothing about the grid it asks for, so a limit on file
    // size alone would let this one through.
    EXPECT_LT(manyFarBook.size(), 64 * 1024) << "a small file";

    const QString tooBig = QStringLiteral("文件太大，表格放不下：");
    const QString tooBigExcel = QStringLiteral("Excel 文件太大，表格放不下：");
    // Two refusals are told apart by how their text starts. Too many grid cells, in one sheet or
    // in all together, give the plain one; a single cell beyond the import's rows or columns gives
    // the Excel one. Indexes count from 0, so farSheet(0, kMaxCols) is the first column that is no
    // longer taken.
    const struct {
        const char* name;
        QByteArray bytes;
        QString errorStart;  // empty: read
    } rows[] = {
        {"many sheets, each with A1 and a far cell", manyFarBook, tooBig},
        {"four far sheets are too many", XlsxBook({farSheet(9'999, 999), farSheet(9'999, 999), farSheet(9'999, 999), farSheet(9'999, 999)}, {QStringLiteral("a")}), tooBig},
        {"a sheet past the grid's cells per sheet", XlsxBook({farSheet(39'999, 999)}, {QStringLiteral("a")}), tooBig},
        {"a cell past the columns an import takes", XlsxBook({farSheet(0, GridImport::kMaxCols)}, {QStringLiteral("a")}), tooBigExcel},
        {"a cell past the rows an import takes", XlsxBook({farSheet(GridImport::kMaxRows, 0)}, {QStringLiteral("a")}), tooBigExcel},
        {"a dimension claiming the whole sheet is not trusted",
         XlsxBook({SheetXml({{QStringLiteral("B2"), QStringLiteral("7")}}, QStringLiteral("A1:XFD1048576"))}), {}},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        const QString path = dir.filePath("book.xlsx");
        ASSERT_TRUE(WriteBytes(path, row.bytes)) << row.name;
        GridModel m;
        HoldOneCell(m);
        const GridDocumentResult result = GridImport::ImportExcel(path, m);
        if (row.errorStart.isEmpty()) {
            EXPECT_TRUE(result.ok) << row.name << ": " << qPrintable(result.error);
            continue;
        }
        EXPECT_FALSE(result.ok) << row.name;
        EXPECT_TRUE(result.error.startsWith(row.errorStart)) << row.name << ": " << qPrintable(result.error);
        EXPECT_EQ(m.SheetCount(), 1) << row.name;
        EXPECT_EQ(m.CellText(1, 2, 0), QStringLiteral("kept")) << row.name;
    }

    // What was read lands where it was, the grid sized to the last cell.
    GridModel m;
    const QString path = dir.filePath("fits.xlsx");
    // The far cell at row 9,999, column 999 lands at row 10,000, column 1,000 of the grid, which
    // then needs 10,001 x 1,001. C5 on the second sheet lands at column 3, row 5, and gives 6 rows
    // and 4 columns.
    ASSERT_TRUE(WriteBytes(path, XlsxBook({farSheet(9'999, 999), SheetXml({{QStringLiteral("C5"), QStringLiteral("1"), true}})},
                                          {QStringLiteral("甲"), QStringLiteral("乙")})));
    ASSERT_TRUE(GridImport::ImportExcel(path, m).ok);
    ASSERT_EQ(m.SheetCount(), 2);
    EXPECT_EQ(m.Rows(0), 10'001);
    EXPECT_EQ(m.Cols(0), 1'001);
    EXPECT_EQ(m.CellText(1, 1, 0), QStringLiteral("甲"));
    EXPECT_DOUBLE_EQ(m.CellNumber(1'000, 10'000, 0), 2.5);
    EXPECT_EQ(m.Rows(1), 6);
    EXPECT_EQ(m.Cols(1), 4);
    EXPECT_EQ(m.CellText(3, 5, 1), QStringLiteral("乙"));
}

// Writes the cells (sheet name, then row, column, value of each) as an
// openpyxl workbook. openpyxl gives relationship targets as package paths
// and texts as inline texts; habits picks what the file keeps of that:
// "both"; "paths" (texts moved to a shared table); "inline" (targets made
// relative); "mixed" (the first sheet's texts shared, the rest inline).
void WriteWithOpenpyxl(const QString& path, const char* habits, const QJsonArray& book)
{
    // The script saves the workbook, reads all parts back and packs them again after its changes.
    // Its two asserts make sure openpyxl still writes package paths and inline texts; otherwise
    // the cases would pass without testing them. For a shared table, share() collects each inline
    // text in order and leaves its index in the cell, and the new part is then also entered in the
    // relationships and the content types.
    const char* script = R"(
import sys, json, re, zipfile, datetime, openpyxl
path, habits, book = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
wb = openpyxl.Workbook()
wb.remove(wb.active)
for name, cells in book:
    ws = wb.create_sheet(name)
    for row, col, value in cells:
        if isinstance(value, dict):
            value = datetime.datetime.fromisoformat(value['date'])
        ws.cell(row=row + 1, column=col + 1, value=value)
wb.save(path)
with zipfile.ZipFile(path) as z:
    parts = {i.filename: z.read(i.filename) for i in z.infolist()}
rels = 'xl/_rels/workbook.xml.rels'
sheets = sorted(n for n in parts if n.startswith('xl/worksheets/sheet'))
assert b'Target="/xl/worksheets/' in parts[rels], parts[rels]
assert all(b't="inlineStr"' in parts[n] for n in sheets)
if habits == 'inline':
    parts[rels] = parts[rels].replace(b'Target="/xl/', b'Target="')
if habits in ('paths', 'mixed'):
    shared = []
    def share(m):
        shared.append(m.group(2))
        return m.group(1) + b't="s"><v>%d</v>' % (len(shared) - 1)
    for n in sheets if habits == 'paths' else sheets[:1]:
        parts[n] = re.sub(rb'(<c [^>]*)t="inlineStr"><is><t[^>]*>(.*?)</t></is>', share, parts[n])
    parts['xl/sharedStrings.xml'] = (b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        + b''.join(b'<si><t xml:space="preserve">%s</t></si>' % s for s in shared) + b'</sst>')
    parts[rels] = parts[rels].replace(b'</Relationships>', b'<Relationship Id="rIdShared" Type='
        b'"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
        b'Target="/xl/sharedStrings.xml"/></Relationships>')
    parts['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(b'</Types>', b'<Override '
        b'PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.'
        b'spreadsheetml.sharedStrings+xml"/></Types>')
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for n, data in parts.items():
        z.writestr(n, data)
)";
    // The arguments are handed over as a list and no shell is involved, so quotes, markup and
    // Chinese text in the JSON arrive unchanged.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::fromUtf8(habits),
                  QString::fromUtf8(QJsonDocument(book).toJson(QJsonDocument::Compact))});
    ASSERT_TRUE(python.waitForFinished(120'000)) << "python3 did not finish";
    ASSERT_EQ(python.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(python.exitCode(), 0) << "openpyxl (scripts/install-deps.sh installs it): "
                                    << python.readAllStandardError().toStdString();
}

TEST(GridImportExcel, XlsxFromOpenpyxlReadsEveryCell)
{
    // A bank statement as such tools export it, and a second sheet.
    struct BookCell {
        // Positions count from 0 as in the workbook; the comparisons add 1 for the grid's label
        // row and column.
        int sheet, row, col;
        QVariant value;  // text, number or date and time
    };
    const QStringList sheetNames = {QStringLiteral("流水"), QStringLiteral("对方")};
    // The second sheet starts below its first row and has gaps, so a reader that counted cells in
    // place of using their references would put them wrong. The blanks around one text must
    // survive too.
    const QList<BookCell> cells = {
        {0, 0, 0, QStringLiteral("日期")},
        {0, 0, 1, QStringLiteral("摘要")},
        {0, 0, 2, QStringLiteral("金额")},
        {0, 1, 0, QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
        {0, 1, 1, QStringLiteral("货款 <甲>&乙")},
        {0, 1, 2, 1234.5},
        {0, 2, 0, QDateTime(QDate(2024, 3, 16), QTime(9, 30))},
        {0, 2, 1, QStringLiteral("  手续费 ")},
        {0, 2, 2, -12.25},
        {1, 1, 1, QStringLiteral("工商银行")},
        {1, 2, 3, 7.0},
        {1, 3, 0, QStringLiteral("户名")},
    };
    QJsonArray book;
    for (int s = 0; s < sheetNames.size(); ++s) {
        QJsonArray sheetCells;
        for (const BookCell& c : cells) {
            if (c.sheet != s)
                continue;
            QJsonValue value = c.value.toJsonValue();
            // JSON has no dates, so a date travels as an object with the key "date", which the
            // script turns back into a datetime.
            if (c.value.typeId() == QMetaType::QDateTime)
                value = QJsonObject{{QStringLiteral("date"), c.value.toDateTime().toString(Qt::ISODate)}};
            sheetCells.append(QJsonArray{c.row, c.col, value});
        }
        book.append(QJsonArray{sheetNames[s], sheetCells});
    }
    const struct {
        const char* name;
        const char* habits;
    } rows[] = {
        {"package-path targets and inline texts", "both"},
        {"package-path targets only", "paths"},
        {"inline texts only", "inline"},
        {"inline texts after a shared table", "mixed"},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        const QString path = dir.filePath(QStringLiteral("%1.xlsx").arg(QString::fromUtf8(row.habits)));
        WriteWithOpenpyxl(path, row.habits, book);
        // A failed ASSERT inside WriteWithOpenpyxl leaves only that function. Without this check
        // the test would go on to import a workbook that was not written properly.
        if (testing::Test::HasFatalFailure())
            return;
        GridModel m;
        const GridDocumentResult result = GridImport::ImportExcel(path, m);
        ASSERT_TRUE(result.ok) << row.name << ": " << qPrintable(result.error);
        ASSERT_EQ(m.SheetCount(), sheetNames.size()) << row.name;
        for (int s = 0; s < sheetNames.size(); ++s) {
            EXPECT_EQ(m.SheetName(s), sheetNames[s]) << row.name;
            // The label row and column, then up to the last cell written.
            int rows = 0, cols = 0;
            // Adding 2 turns the last index into a count and makes room for the labels. The second
            // sheet's last row and last column are both 3, so 5 x 5 is expected.
            for (const BookCell& c : cells)
                if (c.sheet == s) {
                    rows = std::max(rows, c.row + 2);
                    cols = std::max(cols, c.col + 2);
                }
            EXPECT_EQ(m.Rows(s), rows) << row.name << " sheet " << s;
            EXPECT_EQ(m.Cols(s), cols) << row.name << " sheet " << s;
        }
        for (const BookCell& c : cells) {
            const QString where = QStringLiteral("%1: sheet %2 row %3 column %4").arg(QString::fromUtf8(row.name)).arg(c.sheet).arg(c.row).arg(c.col);
            if (c.value.typeId() == QMetaType::QString) {
                EXPECT_EQ(m.CellText(c.col + 1, c.row + 1, c.sheet), c.value.toString()) << qPrintable(where);
            } else if (c.value.typeId() == QMetaType::QDateTime) {
                // Stored as a number: days since 1899-12-30, the time as its fraction.
                const QDateTime at = c.value.toDateTime();
                // For 2024-03-16 09:30 this is 45,367 days plus 34,200,000 / 86,400,000 of a day,
                // about 45367.3958.
                const double serial = QDate(1899, 12, 30).daysTo(at.date()) + at.time().msecsSinceStartOfDay() / 86'400'000.0;
                EXPECT_DOUBLE_EQ(m.CellNumber(c.col + 1, c.row + 1, c.sheet), serial) << qPrintable(where);
            } else {
                EXPECT_DOUBLE_EQ(m.CellNumber(c.col + 1, c.row + 1, c.sheet), c.value.toDouble()) << qPrintable(where);
            }
        }
    }
}

TEST(GridImportExcel, XlsxPartsAreUnpackedWithinABound)
{
    // A workbook whose sheet unpacks to more than 256 MiB (blanks between its
    // elements, a few hundred KiB packed) is refused, not read in full.
    QTemporaryDir dir;
    const QString small = dir.filePath("small.xlsx");
    ASSERT_TRUE(WriteBytes(small, XlsxBook({SheetXml({{QStringLiteral("A1"), QStringLiteral("1")}})})));
    // The blanks go in front of sheetData, where XML allows them without changing the sheet. Parts
    // without that element have an empty tail and are copied as they are. Writing in pieces of 1
    // MiB keeps the script's own memory small, and only whole pieces are written, so the sizes in
    // the table are multiples of 1 MiB.
    const char* script = R"(
import sys, zipfile
source, target, blanks = sys.argv[1], sys.argv[2], int(sys.argv[3])
with zipfile.ZipFile(source) as z:
    parts = [(i.filename, z.read(i.filename)) for i in z.infolist()]
with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in parts:
        with z.open(name, 'w', force_zip64=True) as f:
            head, _, tail = data.partition(b'<sheetData>')
            f.write(head)
            if tail:
                chunk = b' ' * (1 << 20)
                for _ in range(blanks // len(chunk)):
                    f.write(chunk)
                f.write(b'<sheetData>' + tail)
)";
    const struct {
        const char* name;
        qint64 blanks;
        bool read;
    } rows[] = {
        {"a sheet of 1 MiB of blanks reads", 1LL << 20, true},
        {"a sheet of 257 MiB of blanks is refused", 257LL << 20, false},
    };
    for (const auto& row : rows) {
        const QString path = dir.filePath("blanks.xlsx");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), small, path, QString::number(row.blanks)});
        ASSERT_TRUE(python.waitForFinished(300'000)) << row.name;
        ASSERT_EQ(python.exitCode(), 0) << row.name << ": " << python.readAllStandardError().toStdString();
        // The packed file has to stay small, so that a refusal can only come from what it unpacks
        // to and not from its size on disk.
        ASSERT_LT(QFileInfo(path).size(), 4 * 1024 * 1024) << row.name;
        GridModel m;
        HoldOneCell(m);
        const GridDocumentResult result = GridImport::ImportExcel(path, m);
        if (row.read) {
            ASSERT_TRUE(result.ok) << row.name << ": " << qPrintable(result.error);
            EXPECT_DOUBLE_EQ(m.CellNumber(1, 1, 0), 1) << row.name;
            continue;
        }
        EXPECT_FALSE(result.ok) << row.name;
        // With an empty detail the function gives the part of the message that all such refusals
        // share, so the comparison does not depend on the detail.
        EXPECT_TRUE(result.error.startsWith(GridImport::TooBigExcelText({}))) << row.name << ": " << qPrintable(result.error);
        EXPECT_EQ(m.CellText(1, 2, 0), QStringLiteral("kept")) << row.name;
    }
}

TEST(GridImportExcel, DamagedXlsxIsRefusedAsDamaged)
{
    const QByteArray good = XlsxBook({SheetXml({{QStringLiteral("A1"), QStringLiteral("0"), true}})}, {QStringLiteral("x")});
    // Each case sits just outside a rule. Cutting 30 bytes removes the 22 of the zip's closing
    // record and 8 of the central directory. XFE is column 16,385, one after the last, XFD; row
    // 1,048,577 is one after the last. A99999999999 does not fit a 32-bit row number. Index 5
    // points into a table of one text. Cells that no workbook can have count as damage, unlike
    // those that are merely beyond the import's own limits.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"zip cut in half", good.left(good.size() / 2)},
        {"zip cut before its directory", good.left(good.size() - 30)},
        {"a sheet that is not XML", XlsxBook({"this is not xml <<<&&&"})},
        {"a cell past the last column a workbook holds", XlsxBook({SheetXml({{QStringLiteral("XFE1"), QStringLiteral("1")}})})},
        {"a cell past the last row a workbook holds", XlsxBook({SheetXml({{QStringLiteral("A1048577"), QStringLiteral("1")}})})},
        {"a row number past any sheet", XlsxBook({SheetXml({{QStringLiteral("A99999999999"), QStringLiteral("1")}})})},
        {"a shared text that does not exist", XlsxBook({SheetXml({{QStringLiteral("A1"), QStringLiteral("5"), true}})}, {QStringLiteral("x")})},
    };
    QTemporaryDir dir;
    {
        // The undamaged workbook has to read first. Otherwise a mistake in the builders above
        // would make each refusal below pass for the wrong reason.
        GridModel m;
        const QString path = dir.filePath("good.xlsx");
        ASSERT_TRUE(WriteBytes(path, good));
        const GridDocumentResult result = GridImport::ImportExcel(path, m);
        ASSERT_TRUE(result.ok) << "the hand-made workbook itself reads: " << qPrintable(result.error);
        EXPECT_EQ(m.CellText(1, 1, 0), QStringLiteral("x"));
    }
    for (const auto& row : rows) {
        const QString path = dir.filePath("bad.xlsx");
        ASSERT_TRUE(WriteBytes(path, row.bytes)) << row.name;
        CGridlet2000 grid;
        HoldOneCell(grid.Model());
        EXPECT_EQ(grid.ImportExcelFile(path), 0) << row.name;
        EXPECT_TRUE(grid.LastFileError().startsWith(kDamagedExcel)) << row.name << ": " << qPrintable(grid.LastFileError());
        EXPECT_EQ(grid.GetCellText(1, 2, 0), QStringLiteral("kept")) << row.name;
    }
}

TEST(GridImportExcel, AFailingHelperIsADamagedFileNeverASuccess)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(WriteBytes(book, XlsxBook({SheetXml({{QStringLiteral("A1"), QStringLiteral("1")}})})));
    // Writes a shell script and makes it executable, since it is started as a program in place of
    // the helper. EXPECT is used because ASSERT needs a function without a return value, and this
    // one returns the path.
    auto script = [&](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(path, "#!/bin/sh\n" + body + "\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    GridImport::XlsxReaderOptions abort, failed, spinning, garbage, cut, refusal, starved;
    abort.program = script("abort.sh", "kill -ABRT $$");
    failed.program = script("failed.sh", "exit 3");
    // A loop on a hostile file: stopped by its processor time, not waited for.
    spinning.program = script("spin.sh", "printf 'VXC2'; while :; do :; done");
    // With nothing added per MiB the limit stays at half a second whatever the size of the file.
    // The endless loop uses processor time all along, so it reaches the limit quickly.
    spinning.cpuMs = 500;
    spinning.cpuPerMiBMs = 0;
    garbage.program = script("garbage.sh", "echo hello");
    // A good start (a sheet) and no end record after it.
    cut.program = script("cut.sh", "printf 'VXC2S\\000\\000\\000\\000'");
    // A refusal whose length claims more bytes than a detail may have.
    refusal.program = script("refusal.sh", "printf 'VXC2D\\377\\377\\377\\377'");
    // The real helper with too little address space to even start.
    starved.memoryBytes = 16 * 1024 * 1024;
    const struct {
        const char* name;
        GridImport::XlsxReaderOptions options;
    } rows[] = {
        {"aborted", abort},       {"exits with an error", failed}, {"loops without end", spinning},
        {"prints garbage", garbage}, {"output cut short", cut},  {"a refusal longer than its output", refusal},
        {"out of memory", starved},
    };
    for (const auto& row : rows) {
        GridModel m;
        HoldOneCell(m);
        // The workbook is a valid one in each case, so the failure comes from the helper alone.
        // However it fails, the caller sees the same start of message as for a damaged file.
        const GridDocumentResult result = GridImport::ImportExcel(book, m, row.options);
        EXPECT_FALSE(result.ok) << row.name;
        EXPECT_TRUE(result.error.startsWith(kDamagedExcel)) << row.name << ": " << qPrintable(result.error);
        EXPECT_EQ(m.CellText(1, 2, 0), QStringLiteral("kept")) << row.name;
    }
    GridModel m;
    ASSERT_TRUE(GridImport::ImportExcel(book, m).ok) << "the same file through the real helper";
    EXPECT_DOUBLE_EQ(m.CellNumber(1, 1, 0), 1);
}

TEST(GridImportExcel, TheHelpersAnswerIsCheckedWhole)
{
    GridImport::ReadResult read;
    read.ok = true;
    read.sheets.resize(2);
    read.sheets[0].name = QStringLiteral("工资");
    // The fields are row, column, whether it is a number, the number, and the text. Rows and
    // columns count from 0, as in the workbook and not as in the grid.
    read.sheets[0].cells = {{0, 0, false, 0, QStringLiteral("收款人")}, {4, 2, true, -12.5, {}}};
    read.sheets[1].name = QStringLiteral("空");
    const QByteArray good = GridImport::EncodeCells(read);
    {
        GridImport::ReadResult back;
        QString detail;
        ASSERT_TRUE(GridImport::DecodeCells(good, back, &detail)) << qPrintable(detail);
        ASSERT_EQ(back.sheets.size(), 2u);
        EXPECT_EQ(back.sheets[0].name, QStringLiteral("工资"));
        ASSERT_EQ(back.sheets[0].cells.size(), 2u);
        EXPECT_EQ(back.sheets[0].cells[0].text, QStringLiteral("收款人"));
        EXPECT_EQ(back.sheets[0].cells[1].row, 4);
        EXPECT_EQ(back.sheets[0].cells[1].col, 2);
        EXPECT_DOUBLE_EQ(back.sheets[0].cells[1].number, -12.5);
        // Nothing above sets a size; it follows from the furthest cell. Row 4 and column 2 give 5
        // rows and 3 columns.
        EXPECT_EQ(back.sheets[0].rows, 5);
        EXPECT_EQ(back.sheets[0].cols, 3);
        EXPECT_TRUE(back.sheets[1].cells.empty());
    }
    // Records written by hand: a kind byte and its fields.
    auto u32 = [](quint32 v) {
        QByteArray b;
        Put32(b, v);
        return b;
    };
    auto u64 = [](quint64 v) {
        char d[8];
        qToLittleEndian(v, d);
        return QByteArray(d, 8);
    };
    // The length counts UTF-8 bytes and not letters: the one letter of the sheet name used below
    // takes 3 bytes, so its length is written as 03 00 00 00.
    auto text = [&](const QByteArray& utf8) { return u32(quint32(utf8.size())) + utf8; };
    auto textCell = [&](quint32 row, quint32 col, const QByteArray& utf8) { return "T" + u32(row) + u32(col) + text(utf8); };
    auto numberCell = [&](quint32 row, quint32 col, double v) {
        QByteArray b = "N" + u32(row) + u32(col);
        PutDouble(b, v);
        return b;
    };
    // A valid beginning: the mark, a sheet, and the record that chooses sheet 0 for the cells
    // after it. A case that starts with it is wrong only in what it adds.
    const QByteArray start = "VXC2S" + text("表") + "C" + u32(0);
    QByteArray tooManySheets = "VXC2";
    // The loop includes kMaxSheets itself, so it gives one sheet more than a grid holds.
    for (int i = 0; i <= Grid::kMaxSheets; ++i)
        tooManySheets += "S" + text({});
    // Each case breaks one rule of the answer: the mark, the order of the records, a length, a
    // limit, or the end. A record may not refer to a sheet that has not been given, and nothing
    // may follow the end record. Positions are tried at kMaxRows and kMaxCols, the first values
    // not allowed. The text that claims 0x7FFFFFFF bytes has none behind it, so its length must be
    // judged before anything is read or reserved for it.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty", {}},
        {"no start mark", "VXC1" + good.mid(4)},
        {"no end record", good.left(good.size() - 1)},
        {"an unknown record", start + "Q" + "E"},
        {"more sheets than a grid holds", tooManySheets + "E"},
        {"a cell of a sheet not given", "VXC2S" + text("a") + "C" + u32(1) + numberCell(0, 0, 1) + "E"},
        {"a cell before a sheet is chosen", "VXC2S" + text("a") + numberCell(0, 0, 1) + "E"},
        {"a name longer than a name may be", "VXC2S" + text(QByteArray(5000, 'a')) + "E"},
        {"a text longer than a cell holds", start + "T" + u32(0) + u32(0) + u32(0x7FFFFFFF)},
        {"an empty text", start + textCell(0, 0, {}) + "E"},
        {"a row past the rows an import takes", start + numberCell(GridImport::kMaxRows, 0, 1) + "E"},
        {"a column past the columns an import takes", start + textCell(0, GridImport::kMaxCols, "a") + "E"},
        {"a text that is not UTF-8", start + textCell(0, 0, "\xFF\xFE") + "E"},
        {"a number that is not a number", start + numberCell(0, 0, std::nan("")) + "E"},
        {"rows reached past any count", start + "R" + u64(quint64(GridImport::kMaxCells) + 1) + u64(0) + "E"},
        {"bytes after the end", good + "x"},
        {"a second end", good + "E"},
    };
    for (const auto& row : rows) {
        GridImport::ReadResult back;
        QString detail;
        // A refusal has to show in three places: the return value, the result's ok flag, and a
        // detail that tells why.
        EXPECT_FALSE(GridImport::DecodeCells(row.bytes, back, &detail)) << row.name;
        EXPECT_FALSE(back.ok) << row.name;
        EXPECT_FALSE(detail.isEmpty()) << row.name;
    }
    // The hand-over as written, then cut at every length: a cut answer is never taken.
    {
        // The same hand-written records, put together correctly, must be accepted. This shows that
        // the cases above are not refused because of how the small builders encode them.
        GridImport::ReadResult back;
        QString detail;
        ASSERT_TRUE(GridImport::DecodeCells(start + numberCell(1, 2, 3) + "E", back, &detail)) << qPrintable(detail);
        ASSERT_EQ(back.sheets.size(), 1u);
        EXPECT_EQ(back.sheets[0].name, QStringLiteral("表"));
        ASSERT_EQ(back.sheets[0].cells.size(), 1u);
        EXPECT_DOUBLE_EQ(back.sheets[0].cells[0].number, 3);
    }
    // The longest cut lacks just the final end record. The null detail shows that a caller may
    // leave out the reason.
    for (int n = 0; n < good.size(); ++n) {
        GridImport::ReadResult back;
        EXPECT_FALSE(GridImport::DecodeCells(good.left(n), back, nullptr)) << "cut at " << n;
    }
    // Garbage: bytes of the good answer changed at random. Whatever is taken
    // stays within the limits.
    std::mt19937 random(32);
    // The generator starts from a fixed seed and its sequence is set by the C++ standard, so a
    // failing trial number can be run again with the same bytes.
    for (int trial = 0; trial < 5000; ++trial) {
        QByteArray bytes = good;
        // One to three bytes are changed. Two changes may hit the same byte, or a byte may get the
        // value it had, so some trials can still be valid answers; hence only the limits are
        // checked, not that the answer is refused.
        for (int changes = 1 + int(random() % 3); changes > 0; --changes)
            bytes[int(random() % quint32(bytes.size()))] = char(random() & 0xFF);
        GridImport::ReadResult back;
        if (!GridImport::DecodeCells(bytes, back, nullptr))
            continue;
        ASSERT_LE(back.sheets.size(), size_t(Grid::kMaxSheets)) << trial;
        for (const GridImport::Sheet& sheet : back.sheets)
            for (const GridImport::Cell& c : sheet.cells) {
                // An accepted cell must lie within the import's limits, hold a finite number or a
                // text that is not empty, and lie inside the size given for its sheet. Code that
                // fills the grid from the result can count on these.
                ASSERT_TRUE(c.row >= 0 && c.row < GridImport::kMaxRows && c.col >= 0 && c.col < GridImport::kMaxCols) << trial;
                ASSERT_TRUE(c.isNumber ? std::isfinite(c.number) : !c.text.isEmpty()) << trial;
                ASSERT_TRUE(c.row < sheet.rows && c.col < sheet.cols) << trial;
            }
    }
    // A refusal keeps its kind; control characters do not reach the message.
    GridImport::ReadResult refused;
    refused.tooBig = true;
    refused.detail = QStringLiteral("太多\x01行");
    GridImport::ReadResult back;
    // Decoding succeeds here although the read it describes did not: the return value tells that
    // the answer is well formed, and ok tells whether the workbook was read. A caller has to look
    // at both.
    ASSERT_TRUE(GridImport::DecodeCells(GridImport::EncodeCells(refused), back, nullptr));
    EXPECT_FALSE(back.ok);
    EXPECT_TRUE(back.tooBig);
    // The control character in the detail has become a blank in the message.
    EXPECT_EQ(back.error, GridImport::TooBigExcelText(QStringLiteral("太多 行")));
}

}  // namespace

// The helper's processor time grows with the file: a large valid workbook
// is not cut off at the fixed limit, and a small file keeps it.
TEST(GridImportExcel, TheReadersProcessorTimeGrowsWithTheFile)
{
    constexpr qint64 kMiB = 1024 * 1024;
    GridImport::XlsxReaderOptions defaults, tight;
    tight.cpuMs = 300;
    const struct {
        const char* name;
        // A reference, so both option objects have to outlive the table. They are declared before
        // it for that reason.
        const GridImport::XlsxReaderOptions& options;
        qint64 bytes;
        qint64 ms;
    } rows[] = {
        {"empty file", defaults, 0, 60'000},
        {"under a MiB", defaults, kMiB - 1, 60'000},
        {"12 MiB", defaults, 12 * kMiB + 5, 60'000 + 12 * 10'000},
        {"a small file keeps a tight limit", tight, 200 * 1024, 300},
        {"at most a day", defaults, 1'000'000 * kMiB, 24LL * 60 * 60 * 1000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GridImport::XlsxReadCpuMs(row.options, row.bytes), row.ms) << row.name;
}

namespace {

// A workbook of rows x 3 written by the grid's own export: a text, a number
// and a text in each row.
void WriteRowsBook(const QString& path, int rows)
{
    // One row more than asked for, because row 0 is the label row. The data fills rows 1 to rows,
    // and each text in the first column is different, so a row that is lost or moved can be
    // noticed.
    GridModel source;
    source.SetRows(rows + 1, 0);
    source.SetCols(4, 0);
    for (int r = 1; r <= rows; ++r) {
        source.SetCellText(1, r, 0, QStringLiteral("收款人%1").arg(r));
        source.SetCellNumber(2, r, 0, r * 0.5);
        source.SetCellText(3, r, 0, QStringLiteral("用途%1").arg(r % 7));
    }
    const GridDocumentResult written = GridExport::ExportExcel(source, path);
    ASSERT_TRUE(written.ok) << qPrintable(written.error);
}

}  // namespace

// The reader reports the rows it reaches against the rows the sheet
// declares; 取消 at any report ends the read and the grid keeps what it held.
TEST(GridImportExcel, AReadReportsItsRowsAndCanBeCancelledMidway)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("rows.xlsx");
    constexpr int kRows = 3000;
    WriteRowsBook(book, kRows);

    // Read to the end: the reports rise to every row declared.
    std::vector<std::pair<qint64, qint64>> reports;
    GridImport::XlsxReaderOptions watched;
    // Returning true lets the read go on and false cancels it. The callback uses local variables
    // by reference, which is sound because the import has finished with it when ImportExcel
    // returns.
    watched.progress = [&](qint64 done, qint64 total) {
        reports.emplace_back(done, total);
        return true;
    };
    GridModel whole;
    ASSERT_TRUE(GridImport::ImportExcel(book, whole, watched).ok);
    EXPECT_EQ(whole.CellText(1, kRows, 0), QStringLiteral("收款人%1").arg(kRows));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(kRows), qint64(kRows)));
    // The same count may be reported more than once, so the reports must not fall but need not
    // rise each time.
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first) << i;
    // The midway case below can cancel only if a report lies strictly between the first and the
    // last row. This makes sure the workbook is large enough to give one.
    const bool midway = std::any_of(reports.begin(), reports.end(), [](const auto& r) { return r.first > 0 && r.first < r.second; });
    ASSERT_TRUE(midway) << "no report between the first and the last row";

    // 取消 at the first report past the first row and before the last.
    const struct {
        const char* name;
        std::function<bool(qint64, qint64)> cancelAt;
    } rows[] = {
        {"midway", [](qint64 done, qint64 total) { return done > 0 && done < total; }},
        {"at once", [](qint64, qint64) { return true; }},
    };
    for (const auto& row : rows) {
        int asked = 0;
        // Stays at -1 if the callback never cancels. A cancel at the very first report may come
        // with 0 rows done, so 0 has to count as cancelled.
        qint64 cancelledAt = -1;
        GridImport::XlsxReaderOptions options;
        options.progress = [&](qint64 done, qint64 total) {
            ++asked;
            if (!row.cancelAt(done, total))
                return true;
            cancelledAt = done;
            return false;
        };
        GridModel m;
        HoldOneCell(m);
        const GridDocumentResult result = GridImport::ImportExcel(book, m, options);
        EXPECT_FALSE(result.ok) << row.name;
        EXPECT_GE(cancelledAt, 0) << row.name;
        EXPECT_EQ(m.CellText(1, 2, 0), QStringLiteral("kept")) << row.name;
        EXPECT_EQ(m.Rows(0), 3) << row.name;
        // Reads once more without the grid, because the cancelled flag is on this result. It tells
        // a cancel from a damaged file, and no sheet read before the cancel is passed on.
        const GridImport::ReadResult read = GridImport::ReadXlsxInHelper(book, options);
        EXPECT_TRUE(read.cancelled) << row.name;
        EXPECT_TRUE(read.sheets.empty()) << row.name;
    }
}

// A helper that stops answering is ended by 取消; nothing of it is taken.
TEST(GridImportExcel, AStalledReaderIsEndedByCancel)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(WriteBytes(book, XlsxBook({SheetXml({{QStringLiteral("A1"), QStringLiteral("1")}})})));
    const QString stalled = dir.filePath("stalled.sh");
    // A sheet and a cell, then silence.
    ASSERT_TRUE(WriteBytes(stalled, "#!/bin/sh\nprintf 'VXC2S\\000\\000\\000\\000C\\000\\000\\000\\000'\nexec sleep 600\n"));
    QFile::setPermissions(stalled, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GridImport::XlsxReaderOptions options;
    options.program = stalled;
    int asked = 0;
    // Answers true four times and false at the fifth. Since the helper sends nothing more, the
    // reports must keep coming while it is silent, or the cancel could never be given.
    options.progress = [&](qint64, qint64) { return ++asked < 5; };
    GridModel m;
    HoldOneCell(m);
    const GridImport::ReadResult read = GridImport::ReadXlsxInHelper(book, options);
    EXPECT_TRUE(read.cancelled);
    EXPECT_FALSE(read.ok);
    // Exactly five: after the cancel the callback is not asked again.
    EXPECT_EQ(asked, 5);
    // The counter is not reset, so this import is cancelled at its first report.
    const GridDocumentResult result = GridImport::ImportExcel(book, m, options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(m.CellText(1, 2, 0), QStringLiteral("kept"));
}

// The export writes rows as it goes (texts inline): merged ranges above
// later cells, texts, numbers and dates still read back the same in our
// reader and in openpyxl.
TEST(GridImportExcel, ExportedRowsAndMergesReadBackInOursAndOpenpyxl)
{
    GridModel source;
    // Seven rows and four columns of data beside the labels. Ranges are given as left, top, right,
    // bottom, so grid column 1, row 1 is A1 in the workbook.
    source.SetRows(8, 0);
    source.SetCols(5, 0);
    source.SetCellText(1, 1, 0, QStringLiteral("银行对账单"));
    source.MergeCells(Grid::Range{1, 1, 4, 1}, 0);   // A1:D1
    source.MergeCells(Grid::Range{2, 2, 3, 5}, 0);   // B2:C5 begins above the cells beside it
    source.SetCellText(2, 2, 0, QStringLiteral("合并"));
    source.SetCellNumber(1, 3, 0, 1.5);
    source.SetCellText(4, 4, 0, QStringLiteral("<乙&>"));
    source.SetCellNumber(4, 7, 0, -20);
    source.ChangeStyle(1, 7, 0, [](Grid::CellStyle& st) { st.numType = Grid::kTypeDate; });
    source.SetCellNumber(1, 7, 0, 45292);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    const GridDocumentResult written = GridExport::ExportExcel(source, path);
    ASSERT_TRUE(written.ok) << qPrintable(written.error);

    GridModel back;
    const GridDocumentResult readBack = GridImport::ImportExcel(path, back);
    ASSERT_TRUE(readBack.ok) << qPrintable(readBack.error);
    // The whole data area is compared, with empty cells and those covered by a merge included, so
    // a text or number written to a wrong place shows as well.
    for (int r = 1; r < source.Rows(0); ++r)
        for (int c = 1; c < source.Cols(0); ++c) {
            EXPECT_EQ(back.CellText(c, r, 0), source.CellText(c, r, 0)) << r << "," << c;
            EXPECT_DOUBLE_EQ(back.CellNumber(c, r, 0), source.CellNumber(c, r, 0)) << r << "," << c;
        }

    QProcess python;
    // Looks at the file with a reader that shares nothing with the grid, so a mistake made alike
    // in export and import does not cancel out. Empty cells are left out, and a date is printed as
    // its day, which shows that the date format was written and not just the number.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {c.coordinate: (c.value.date().isoformat() if isinstance(c.value, datetime.datetime) else c.value)
         for row in ws.iter_rows() for c in row if c.value is not None}
print(json.dumps({'cells': cells, 'merged': sorted(str(m) for m in ws.merged_cells.ranges)}))
)"), path});
    ASSERT_TRUE(python.waitForFinished(120'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Grid positions turned into references: column 4, row 7 is D7, and column 1, row 7 is A7,
    // whose 45292 is shown as 2024-01-01.
    const QJsonObject expected{{"A1", QStringLiteral("银行对账单")}, {"B2", QStringLiteral("合并")}, {"A3", 1.5},
                               {"D4", QStringLiteral("<乙&>")},  {"D7", -20},  {"A7", QStringLiteral("2024-01-01")}};
    EXPECT_EQ(read.value("cells").toObject(), expected);
    // The order counts in an array, so the script sorts the merged ranges before printing them.
    EXPECT_EQ(read.value("merged").toArray(), (QJsonArray{QStringLiteral("A1:D1"), QStringLiteral("B2:C5")}));
}
