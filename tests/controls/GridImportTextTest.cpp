/*
 * Checks reading of delimited text into a grid, on two levels. Some tests go through the grid
 * control's ImportTextFile, which returns 1 or 0 and keeps an error text; others call the import
 * functions directly on a bare GridModel or on bytes in memory. The tests that need a file write
 * it into a temporary directory of their own, so they share no state. Imported data starts at row
 * 1 and column 1, and a refused import must leave the earlier content in place.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The QFile is closed when it goes out of scope, so the bytes are on disk before the caller
// imports the path. A short or failed write gives false, since write returns the count written or
// -1.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The encoder hands back a lazy result that refers to it; the QByteArray return type forces the
// conversion while the local encoder still exists.
QByteArray Gb18030(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// The grid's rows from 1 and columns from 1 on, fields joined by "/".
QStringList Rows(const GridModel& m)
{
    // CellText takes the column before the row. Rows(0) and Cols(0) count the heading row and
    // column too, so a 2 by 3 text is read here from a 3 by 4 grid. An empty cell still adds its
    // "/": "1", "" and "3" give "1//3".
    QStringList rows;
    for (int r = 1; r < m.Rows(0); ++r) {
        QStringList fields;
        for (int c = 1; c < m.Cols(0); ++c)
            fields.append(m.CellText(c, r, 0));
        rows.append(fields.join(u'/'));
    }
    return rows;
}

struct SeparatorCase {
    // Also becomes part of the test's name, so it must be unique in its suite and hold only
    // letters, digits or underscores.
    const char* name;
    int kind;
    const char* other;
    // Read as a zero-terminated string, so a case can't contain a zero byte.
    const char* file;
    QStringList rows;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the struct.
void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

class GridImportSeparator : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(GridImportSeparator, ReadsFieldsIntoRowsFromOne)
{
    const SeparatorCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    ASSERT_TRUE(WriteBytes(path, QByteArray(c.file)));
    CGridlet2000 grid;
    ASSERT_EQ(grid.ImportTextFile(c.kind, QString::fromUtf8(c.other), path, -1), 1) << qPrintable(grid.LastFileError());
    EXPECT_EQ(Rows(grid.Model()), c.rows);
    EXPECT_EQ(grid.GetSheetCount(), 1);
}

// The widest line sets the column count: "a  b c" has three fields, so "d e" comes back as "d/e/"
// with an empty third one. A line end at the end of the file adds no row. Inside quotes separators
// are plain text, a doubled quote stands for one, and CR LF becomes a single LF.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GridImportSeparator,
    ::testing::Values(
        SeparatorCase{"Tab", GridImport::kSeparatorTab, "", "a\tb\tc\r\n1\t\t3\r\n", {"a/b/c", "1//3"}},
        SeparatorCase{"SpaceRunsAreOne", GridImport::kSeparatorSpace, "", "a  b c\nd e\n", {"a/b/c", "d/e/"}},
        SeparatorCase{"CommaQuoted", GridImport::kSeparatorComma, "", "\"x,y\",\"say \"\"hi\"\"\",z\n", {"x,y/say \"hi\"/z"}},
        SeparatorCase{"Semicolon", GridImport::kSeparatorSemicolon, "", "1;2\n3;4", {"1/2", "3/4"}},
        SeparatorCase{"Bar", GridImport::kSeparatorBar, "", "甲|乙\n", {"甲/乙"}},
        SeparatorCase{"OtherText", GridImport::kSeparatorOther, "##", "a##b##c\n", {"a/b/c"}},
        SeparatorCase{"OldMacLineEnds", GridImport::kSeparatorComma, "", "a,b\rc,d\r", {"a/b", "c/d"}},
        SeparatorCase{"QuotedLineBreak", GridImport::kSeparatorTab, "", "\"two\r\nlines\"\tx\n\ty\n", {"two\nlines/x", "/y"}},
        SeparatorCase{"UnclosedQuoteEndsAtFileEnd", GridImport::kSeparatorComma, "", "a,\"b\nc", {"a/b\nc"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class GridImportEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(GridImportEncoding, DetectsTheEncoding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    ASSERT_TRUE(WriteBytes(path, GetParam().bytes));
    GridModel m;
    const GridDocumentResult result = GridImport::ImportText(path, GridImport::kSeparatorTab, QString(), m);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_EQ(Rows(m), QStringList({QStringLiteral("收款人/金额"), QStringLiteral("张三/100.00")}));
}

// Two lines of two fields. Each encoding of it must come back as the same rows, with or without a
// mark in front.
const QString kChineseText = QStringLiteral("收款人\t金额\n张三\t100.00\n");

INSTANTIATE_TEST_SUITE_P(
    Files, GridImportEncoding,
    ::testing::Values(EncodingCase{"Gb18030", Gb18030(kChineseText)},
                      EncodingCase{"Utf8", kChineseText.toUtf8()},
                      EncodingCase{"Utf8WithMark", QByteArray("\xEF\xBB\xBF") + kChineseText.toUtf8()},
                      EncodingCase{"Utf16LeWithMark", QByteArray("\xFF\xFE") +
                                       QByteArray(reinterpret_cast<const char*>(kChineseText.utf16()),
                                                  kChineseText.size() * 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// The control is filled first, so that each of the three refusals has something to destroy. The
// last two use a file that exists, which leaves the separator as the only reason to fail.
TEST(GridImportText, FailuresLeaveTheGridAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    ASSERT_TRUE(WriteBytes(path, "a,b\n"));
    CGridlet2000 grid;
    grid.SetRows(3, 0);
    grid.SetCols(3, 0);
    grid.SetCellText(1, 1, 0, "kept");
    EXPECT_EQ(grid.ImportTextFile(GridImport::kSeparatorTab, QString(), dir.filePath("missing.txt"), -1), 0);
    EXPECT_FALSE(grid.LastFileError().isEmpty());
    EXPECT_EQ(grid.ImportTextFile(GridImport::kSeparatorOther, QString(), path, -1), 0);  // no separator
    EXPECT_EQ(grid.ImportTextFile(99, QString(), path, -1), 0);
    EXPECT_EQ(grid.GetCellText(1, 1, 0), "kept");
}

TEST(GridImportText, TooManyColumnsIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.txt");
    // kMaxCols + 1 commas make kMaxCols + 2 fields, past the limit on a single line.
    ASSERT_TRUE(WriteBytes(path, QByteArray(GridImport::kMaxCols + 1, ',')));
    GridModel m;
    EXPECT_FALSE(GridImport::ImportText(path, GridImport::kSeparatorComma, QString(), m).ok);
    // One column is the size of an untouched model.
    EXPECT_EQ(m.Cols(0), 1);
}


TEST(GridImportText, OnlyTheEncodingsOwnMarkIsTakenOff)
{
    const QString bom(QChar(0xFEFF));
    // Copies the string's units in the machine's own byte order, two bytes each, so the result is
    // little-endian only on a little-endian host.
    auto utf16le = [](const QString& s) {
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    // Each text is what must be left after one mark at most is removed. The UTF-16BE bytes hold a
    // zero, so their length of 6 is given: FE FF is the mark, FE FF the character U+FEFF, 00 61
    // the "a". The "a" is kept out of the "\xBF" literal because it would be read as another hex
    // digit.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"UTF-8 mark then U+FEFF", QByteArray("\xEF\xBB\xBF") + (bom + "a").toUtf8(), bom + "a"},
        {"UTF-8 mark alone", QByteArray("\xEF\xBB\xBF") + QByteArray("a"), QStringLiteral("a")},
        {"UTF-16LE mark then U+FEFF", QByteArray("\xFF\xFE") + utf16le(bom + "a"), bom + "a"},
        {"UTF-16BE mark then U+FEFF", QByteArray("\xFE\xFF\xFE\xFF\x00\x61", 6), bom + "a"},
        {"UTF-8 without a mark, U+FEFF inside", ("a" + bom).toUtf8(), "a" + bom},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GridImport::DecodeText(row.bytes), row.text) << row.name;

    // A text export and import keeps a first cell that begins with U+FEFF.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    GridModel source;
    source.SetRows(3, 0);
    source.SetCols(3, 0);
    // The hardest place for this character: the first cell opens the data, right where a mark
    // would stand.
    source.SetCellText(1, 1, 0, bom + QStringLiteral("收款人"));
    source.SetCellText(2, 2, 0, QStringLiteral("x"));
    ASSERT_TRUE(GridExport::ExportText(source, 0, path).ok);
    GridModel back;
    ASSERT_TRUE(GridImport::ImportText(path, GridImport::kSeparatorTab, QString(), back).ok);
    EXPECT_EQ(back.CellText(1, 1, 0), bom + QStringLiteral("收款人"));
    EXPECT_EQ(back.CellText(2, 2, 0), QStringLiteral("x"));
}

TEST(GridImportText, EmptyFieldsAndSizesWithinTheGridsLimits)
{
    constexpr int kBig = 16 * 1024 * 1024;
    // 16,384 lines of 1,024 empty fields (1,023 tabs and a line end) make
    // 16 MB; a text in the very last field.
    const int lines = kBig / GridImport::kMaxCols;
    QByteArray filled(kBig, '\t');
    // Line i ends at byte i * kMaxCols - 1, so the last line end is also the last byte of the
    // buffer. Inserting before it puts "end" behind 1,023 tabs, in field 1,024.
    for (int i = 1; i <= lines; ++i)
        filled[i * GridImport::kMaxCols - 1] = '\n';
    filled.insert(filled.size() - 1, "end");
    // Far apart: the grid keeps every cell of rows x columns.
    const int farRow = 40'000;
    const int farCols = 1'000;
    // Keeps the case honest: should the cell limit be raised above 40,001 x 1,001 cells, this
    // stops the test instead of letting it check nothing.
    ASSERT_GT(qint64(farRow + 1) * (farCols + 1), Grid::kMaxCellsPerSheet);
    const QByteArray far = "x" + QByteArray(farRow - 1, '\n') + QByteArray(farCols - 1, '\t') + "y\n";

    const QString tooBig = QStringLiteral("文本文件太大，表格放不下：");
    const QString gridTooBig = QStringLiteral("文件太大，表格放不下：");
    const struct {
        const char* name;
        QByteArray bytes;
        QString errorStart;
    } refused[] = {
        {"16 MB of empty fields on one line", QByteArray(kBig, '\t'), tooBig},
        {"16 MB of empty lines", QByteArray(kBig, '\n'), tooBig},
        {"one more field than a line may hold", QByteArray(GridImport::kMaxCols, '\t') + "x", tooBig},
        {"a text far from the first: past the grid's cells per sheet", far, gridTooBig},
    };
    // A refusal may come from reading or from building; both show up in BuildModel's result, and
    // the start of the message tells which limit was hit.
    for (const auto& row : refused) {
        GridModel m;
        m.SetRows(3, 0);
        m.SetCols(3, 0);
        m.SetCellText(1, 1, 0, "kept");
        // Reading and building as ImportText does, without a file.
        const GridDocumentResult result =
            GridImport::BuildModel(GridImport::ReadTextCells(row.bytes, QStringLiteral("\t")), m);
        EXPECT_FALSE(result.ok) << row.name;
        EXPECT_TRUE(result.error.startsWith(row.errorStart)) << row.name << ": " << qPrintable(result.error);
        EXPECT_EQ(m.CellText(1, 1, 0), "kept") << row.name;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    {
        // Through the wrapper, the file named in the message.
        ASSERT_TRUE(WriteBytes(path, far));
        CGridlet2000 grid;
        grid.SetCellText(0, 0, 0, "kept");
        EXPECT_EQ(grid.ImportTextFile(GridImport::kSeparatorTab, QString(), path, -1), 0);
        EXPECT_TRUE(grid.LastFileError().startsWith(gridTooBig)) << qPrintable(grid.LastFileError());
        EXPECT_TRUE(grid.LastFileError().contains(path));
        EXPECT_EQ(grid.GetCellText(0, 0, 0), "kept");
    }

    // The cells that hold something are all an import keeps of a file.
    const GridImport::ReadResult read = GridImport::ReadTextCells(filled, QStringLiteral("\t"));
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].rows, lines);
    EXPECT_EQ(read.sheets[0].cols, GridImport::kMaxCols);
    ASSERT_EQ(read.sheets[0].cells.size(), 1u);
    // Cells read from text count from 0, while the model puts them one further on behind its
    // headings: row 16,383 and column 1,023 here become row 16,384 and column 1,024 below.
    EXPECT_EQ(read.sheets[0].cells[0].row, lines - 1);
    EXPECT_EQ(read.sheets[0].cells[0].col, GridImport::kMaxCols - 1);

    GridModel m;
    const GridDocumentResult result = GridImport::BuildModel(read, m);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_EQ(m.Rows(0), lines + 1);
    EXPECT_EQ(m.Cols(0), GridImport::kMaxCols + 1);
    EXPECT_EQ(m.CellText(GridImport::kMaxCols, lines, 0), QStringLiteral("end"));
    EXPECT_EQ(m.CellText(1, 1, 0), QString());
}

}  // namespace
