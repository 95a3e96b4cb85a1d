/*
 * Checks the Profile functions, which read and change INI-style settings files, against real files
 * in a temporary folder. The fixture writes text as GB18030 and reads raw bytes back; the table
 * tests for strings, integers and changes build on it. Reading cases share one sample text, while
 * writing cases compare the whole file afterwards, so a change to an unrelated line shows. The
 * last tests cover values read back, a missing folder, a write stopped by a size limit and bytes
 * that are not valid GB18030.
 */
#include "platform/Profile.h"
#include "platform/Text.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A settings file with Chinese names, a comment, quotes, blanks and an empty value.
const QString kSample = QStringLiteral(
    "; 打印设置\r\n"
    "[用户]\r\n"
    "名称 = \"张三\"  \r\n"
    "口令=\r\n"
    "  Count = -42 \r\n"
    "单引号='李四'\r\n"
    "不配对=\"王五'\r\n"
    "; 备注=1\r\n"
    "[Printer]\r\n"
    "Box=+7x\r\n"
    "Paper=abc\r\n"
    "Offset=  12  \r\n"
    "Hex=0x10\r\n"
    "\r\n"
    "[打印机]\r\n"
    "左边距=12\r\n");

// Base of the tests below. googletest makes a new fixture object for each test, so each one gets
// its own folder, which QTemporaryDir removes at the end.
class ProfileFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Write(const QString& text, const QString& name = QStringLiteral("设置.ini"))
    {
        return WriteBytes(ToGb18030(text), name);
    }
    QString WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("设置.ini"))
    {
        // With the default name, a second call in the same test replaces the first file, since
        // WriteOnly truncates it.
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// googletest accepts only letters, digits and underscores in these names, and they must be unique
// within a suite, so the rows' name fields follow that.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }

// ---- reading ----

struct GetRow {
    const char* name;
    const char16_t* section;
    const char16_t* key;
    const char16_t* def;
    int maxChars;
    const char16_t* expected;
    // googletest finds this through the argument type and prints the row's name instead of its raw
    // bytes.
    friend void PrintTo(const GetRow& row, std::ostream* os) { *os << row.name; }
};

class ProfileGetString : public ProfileFile, public testing::WithParamInterface<GetRow> {};

TEST_P(ProfileGetString, Reads)
{
    const GetRow& row = GetParam();
    const QString path = Write(kSample);
    EXPECT_EQ(Profile::GetString(path, QString::fromUtf16(row.section), QString::fromUtf16(row.key),
                                 QString::fromUtf16(row.def), row.maxChars),
              QString::fromUtf16(row.expected));
}

// The sample line 名称 = "张三" shows the order of steps: blanks go, then the quotes, and the cut to 1
// character comes last and leaves 张. Cutting first would leave a lone quote. A key that is present
// but empty yields an empty string, not the default; the default itself loses its trailing blanks
// but keeps the leading one.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileGetString, testing::Values(
    GetRow{"ChineseNamesQuotesAndBlanksRemoved", u"用户", u"名称", u"d", -1, u"张三"},
    GetRow{"NamesIgnoreCase", u"printer", u"BOX", u"d", -1, u"+7x"},
    GetRow{"NamesAreTrimmed", u" Printer ", u" box", u"d", -1, u"+7x"},
    GetRow{"EmptyValueIsNotTheDefault", u"用户", u"口令", u"d", -1, u""},
    GetRow{"MissingKeyGivesDefault", u"用户", u"地址", u"默认", -1, u"默认"},
    GetRow{"MissingSectionGivesDefault", u"没有", u"名称", u"默认", -1, u"默认"},
    GetRow{"KeyOfAnotherSectionIsMissing", u"打印机", u"Box", u"d", -1, u"d"},
    GetRow{"DefaultLosesTrailingBlanks", u"用户", u"地址", u" 默认  ", -1, u" 默认"},
    GetRow{"CommentIsNoKey", u"用户", u"; 备注", u"d", -1, u"d"},
    GetRow{"IndentedKeyIsFound", u"用户", u"count", u"d", -1, u"-42"},
    GetRow{"SingleQuotesRemoved", u"用户", u"单引号", u"d", -1, u"李四"},
    GetRow{"UnmatchedQuotesKept", u"用户", u"不配对", u"d", -1, u"\"王五'"},
    GetRow{"CutToBuffer", u"用户", u"名称", u"d", 1, u"张"},
    GetRow{"LastSection", u"打印机", u"左边距", u"d", -1, u"12"}), RowName<GetRow>);

struct IntRow {
    const char* name;
    const char16_t* section;
    const char16_t* key;
    int expected;
    friend void PrintTo(const IntRow& row, std::ostream* os) { *os << row.name; }
};

class ProfileGetInt : public ProfileFile, public testing::WithParamInterface<IntRow> {};

TEST_P(ProfileGetInt, Reads)
{
    const IntRow& row = GetParam();
    const QString path = Write(kSample);
    EXPECT_EQ(Profile::GetInt(path, QString::fromUtf16(row.section), QString::fromUtf16(row.key), 99), row.expected);
}

// Digits are read until the first other character: +7x gives 7, 0x10 stops at x and gives 0. Text
// without a leading number gives 0 as well; the default is kept for a missing key or an empty
// value.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileGetInt, testing::Values(
    IntRow{"NegativeNumber", u"用户", u"Count", -42},
    IntRow{"PlusSignThenDigitsUpToText", u"Printer", u"Box", 7},
    IntRow{"NotANumberIsZero", u"Printer", u"Paper", 0},
    IntRow{"HexPrefixIsNotRead", u"Printer", u"Hex", 0},
    IntRow{"BlanksAroundNumber", u"Printer", u"Offset", 12},
    IntRow{"EmptyValueGivesDefault", u"用户", u"口令", 99},
    IntRow{"MissingKeyGivesDefault", u"用户", u"地址", 99},
    IntRow{"ChineseNames", u"打印机", u"左边距", 12}), RowName<IntRow>);

TEST_F(ProfileFile, MissingFileReadsAsEmpty)
{
    const QString path = m_dir.filePath("没有.ini");
    EXPECT_EQ(Profile::GetString(path, "a", "b", "默认"), "默认");
    EXPECT_EQ(Profile::GetInt(path, "a", "b", 5), 5);
    EXPECT_FALSE(Profile::HasKey(path, "a", "b"));
    EXPECT_TRUE(Profile::SectionNames(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ProfileFile, HasKeyTellsEmptyFromMissing)
{
    const QString path = Write(kSample);
    // 口令 is present with nothing after the equals sign; GetString() with an empty default could
    // not tell it from 地址.
    EXPECT_TRUE(Profile::HasKey(path, "用户", "口令"));
    EXPECT_FALSE(Profile::HasKey(path, "用户", "地址"));
}

TEST_F(ProfileFile, SectionNamesAndEntriesInFileOrder)
{
    // The added [PRINTER] differs from [Printer] only in case, so it counts as a repeat: it is not
    // listed again, and its Box=1 stays hidden behind the +7x of the first.
    const QString path = Write(kSample + QStringLiteral("[PRINTER]\r\nBox=1\r\n"));
    EXPECT_EQ(Profile::SectionNames(path), (QStringList{"用户", "Printer", "打印机"}));
    const QList<std::pair<QString, QString>> expected{
        {"名称", "张三"}, {"口令", ""}, {"Count", "-42"}, {"单引号", "李四"}, {"不配对", "\"王五'"}};
    EXPECT_EQ(Profile::SectionEntries(path, "用户"), expected);
    // The first of two sections of one name is the one read.
    EXPECT_EQ(Profile::GetInt(path, "printer", "box", 0), 7);
}

// ---- writing ----

struct WriteRow {
    const char* name;
    const char16_t* before;  // empty: no file
    // Returns true when the call behaved as the row expects; rows for refused input negate the
    // result of the write.
    std::function<bool(const QString&)> change;
    const char16_t* after;
    friend void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }
};

class ProfileWrite : public ProfileFile, public testing::WithParamInterface<WriteRow> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItShould)
{
    const WriteRow& row = GetParam();
    const QString before = QString::fromUtf16(row.before);
    const QString path = before.isEmpty() ? m_dir.filePath("新.ini") : Write(before);
    EXPECT_TRUE(row.change(path));
    // Compared as GB18030 bytes: encoding, line ends and untouched lines all count.
    EXPECT_EQ(Read(path).toHex().toStdString(), ToGb18030(QString::fromUtf16(row.after)).toHex().toStdString());
}

// The blanks around the equals sign in 左边距 = 12 show whether a line was rewritten: an update
// writes 左边距=15, an untouched line keeps them.
const char16_t* const kTwoSections =
    u"; 注释\r\n[用户]\r\n名称=张三\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n";

// A new key goes below the last key of its section and a comment directly under that key, but
// before the blank line and the comment that follows it. A deleted section reaches to the next
// header, so ; 其他 goes with [用户]. Added lines use the line end the file already has, and CR LF in
// a new file. Keys with an equals sign and values with a line break are refused, since either
// would read back as something else; WriteStrings() then writes none of its pairs.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileWrite, testing::Values(
    WriteRow{"UpdateInPlaceKeepsOtherLines", kTwoSections,
             [](const QString& p) { return Profile::WriteString(p, "打印机", "左边距", "15"); },
             u"; 注释\r\n[用户]\r\n名称=张三\r\n\r\n; 其他\r\n[打印机]\r\n左边距=15\r\n\r\n"},
    WriteRow{"UpdateKeepsTheKeyAsWritten", kTwoSections,
             [](const QString& p) { return Profile::WriteInt(p, "用户", "名称", -3); },
             u"; 注释\r\n[用户]\r\n名称=-3\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n"},
    WriteRow{"NewKeyBeforeTheSectionsTrailingBlankLines", kTwoSections,
             [](const QString& p) { return Profile::WriteString(p, "用户", "口令", ""); },
             u"; 注释\r\n[用户]\r\n名称=张三\r\n口令=\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n"},
    WriteRow{"NewKeyInLastSection", kTwoSections,
             [](const QString& p) { return Profile::WriteString(p, "打印机", "Box", "1"); },
             u"; 注释\r\n[用户]\r\n名称=张三\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\nBox=1\r\n\r\n"},
    WriteRow{"NewSectionAtTheEnd", kTwoSections,
             [](const QString& p) { return Profile::WriteString(p, "新节", "键", "值"); },
             u"; 注释\r\n[用户]\r\n名称=张三\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n[新节]\r\n键=值\r\n"},
    WriteRow{"NewFileHasCrLf", u"",
             [](const QString& p) { return Profile::WriteString(p, "节", "键", "值"); },
             u"[节]\r\n键=值\r\n"},
    WriteRow{"LfFileKeepsLf", u"[a]\nx=1\n",
             [](const QString& p) { return Profile::WriteString(p, "A", "y", "2"); },
             u"[a]\nx=1\ny=2\n"},
    WriteRow{"LastLineWithoutLineEndGetsOne", u"[a]\r\nx=1",
             [](const QString& p) { return Profile::WriteString(p, "a", "y", "2"); },
             u"[a]\r\nx=1\r\ny=2\r\n"},
    WriteRow{"NewKeyAfterCommentUnderLastKey", u"[a]\r\nx=1\r\n; 说明\r\n\r\n; 下一节\r\n[b]\r\n",
             [](const QString& p) { return Profile::WriteString(p, "a", "y", "2"); },
             u"[a]\r\nx=1\r\n; 说明\r\ny=2\r\n\r\n; 下一节\r\n[b]\r\n"},
    WriteRow{"KeyInEmptySection", u"[a]\r\n[b]\r\n",
             [](const QString& p) { return Profile::WriteString(p, "a", "x", "1"); },
             u"[a]\r\nx=1\r\n[b]\r\n"},
    WriteRow{"DeleteKey", kTwoSections,
             [](const QString& p) { return Profile::DeleteKey(p, "用户", "名称"); },
             u"; 注释\r\n[用户]\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n"},
    WriteRow{"DeleteSectionWithItsLines", kTwoSections,
             [](const QString& p) { return Profile::DeleteSection(p, "用户"); },
             u"; 注释\r\n[打印机]\r\n左边距 = 12\r\n\r\n"},
    WriteRow{"DeleteMissingKeyLeavesFile", kTwoSections,
             [](const QString& p) { return Profile::DeleteKey(p, "用户", "没有"); },
             kTwoSections},
    WriteRow{"LineBreakInValueIsRefused", kTwoSections,
             [](const QString& p) { return !Profile::WriteString(p, "用户", "名称", "a\r\n[x]"); },
             kTwoSections},
    WriteRow{"EqualsSignInKeyIsRefused", kTwoSections,
             [](const QString& p) { return !Profile::WriteString(p, "用户", "a=b", "1"); },
             kTwoSections},
    WriteRow{"SeveralKeysUpdatedAndAddedTogether", kTwoSections,
             [](const QString& p) { return Profile::WriteStrings(p, "用户", {{"名称", "李四"}, {"口令", "x"}}); },
             u"; 注释\r\n[用户]\r\n名称=李四\r\n口令=x\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n"},
    WriteRow{"SeveralKeysInANewSection", kTwoSections,
             [](const QString& p) { return Profile::WriteStrings(p, "新节", {{"Users", "a,b"}, {"Levels", "1,2"}}); },
             u"; 注释\r\n[用户]\r\n名称=张三\r\n\r\n; 其他\r\n[打印机]\r\n左边距 = 12\r\n\r\n[新节]\r\nUsers=a,b\r\nLevels=1,2\r\n"},
    WriteRow{"SeveralKeysWithOneRefusedWriteNone", kTwoSections,
             [](const QString& p) { return !Profile::WriteStrings(p, "用户", {{"名称", "李四"}, {"口令", "a\nb"}}); },
             kTwoSections}), RowName<WriteRow>);

TEST_F(ProfileFile, WrittenValuesReadBack)
{
    const QString path = m_dir.filePath("回读.ini");
    // Reading trims the outer blanks and then removes the quotes, so only the blank inside the
    // name is left.
    ASSERT_TRUE(Profile::WriteString(path, "账套", "名称", "  \"测试 帐套\"  "));
    // The lowest int, written as a difference because 2147483648 does not fit in an int.
    ASSERT_TRUE(Profile::WriteInt(path, "账套", "编号", -2147483647 - 1));
    EXPECT_EQ(Profile::GetString(path, "账套", "名称"), "测试 帐套");
    EXPECT_EQ(Profile::GetInt(path, "账套", "编号", 0), -2147483647 - 1);
}

TEST_F(ProfileFile, UnwritableFileFails)
{
    EXPECT_FALSE(Profile::WriteString(m_dir.filePath("没有目录/a.ini"), "a", "b", "c"));
}

TEST_F(ProfileFile, AWriteThatFailsHalfwayLeavesTheOldFileAndSaysSo)
{
    constexpr qint64 kLimit = 512;
    // 500 characters of two bytes each in GB18030 make 1000 bytes, well past the limit of 512,
    // while the sample alone stays under it.
    const QString longText = QStringLiteral("口令校验值").repeated(100);
    // The deletion row starts from a file already past the limit, because the rewritten file is
    // still too long without 口令=.
    const struct {
        const char* name;
        QString before;
        std::function<bool(const QString&)> write;
    } rows[] = {
        {"a value that grows the file", kSample,
         [&](const QString& p) { return Profile::WriteString(p, "用户", "口令", longText); }},
        {"several keys in one replacement", kSample,
         [&](const QString& p) { return Profile::WriteStrings(p, "新节", {{"Users", longText}, {"Levels", "1"}}); }},
        {"a deletion from a file past the limit", kSample + "[长]\r\n值=" + longText + "\r\n",
         [](const QString& p) { return Profile::DeleteKey(p, "用户", "口令"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Write(row.before);
        const QByteArray before = Read(path);
        // 0: refused, 1: reported as written.
        EXPECT_EQ(RunWithFileSizeLimit(kLimit, [&] { return row.write(path) ? 1 : 0; }), 0);
        EXPECT_EQ(Read(path), before);
        // Hidden files are listed too, so a temporary file left by the failed write would show up
        // here.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // Without the limit the same write goes through.
        EXPECT_TRUE(row.write(path));
    }
}

TEST_F(ProfileFile, BytesThatAreNotGb18030SurviveAnUpdateElsewhere)
{
    // The raw line would change if the file were decoded and encoded again, so lines that are not
    // being updated have to be carried over as bytes.
    const QByteArray odd = QByteArrayLiteral("[a]\r\nraw=\x81\x20\xff\r\nx=1\r\n");
    const QString path = WriteBytes(odd);
    ASSERT_TRUE(Profile::WriteString(path, "a", "x", "2"));
    EXPECT_EQ(Read(path), QByteArrayLiteral("[a]\r\nraw=\x81\x20\xff\r\nx=2\r\n"));
}

} // namespace
