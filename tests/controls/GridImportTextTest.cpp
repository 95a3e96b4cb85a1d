#include "controls/CGridlet2000.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Gb18030(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// The grid's rows from 1 and columns from 1 on, fields joined by "/".
QStringList Rows(const GridModel& m)
{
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
    const char* name;
    int kind;
    const char* other;
    const char* file;
    QStringList rows;
};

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
    ASSERT_TRUE(WriteBytes(path, QByteArray(GridImport::kMaxCols + 1, ',')));
    GridModel m;
    EXPECT_FALSE(GridImport::ImportText(path, GridImport::kSeparatorComma, QString(), m).ok);
    EXPECT_EQ(m.Cols(0), 1);
}

}  // namespace
