// The bank statement import without its windows: the rows kept after the
// skipped head and tail, the column mapping, the amount and date cells, and
// the one transaction that writes the rows into a real account-set database.

#include "JournalFixture.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"
#include "journal/StatementImportModel.h"
#include "platform/Messages.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using namespace StatementImport;

// A statement of n rows with one column whose cells are "r1" to "rn".
StatementTable Numbered(int n)
{
    StatementTable t;
    t.cols = 1;
    // Counting from 1 makes a cell's text its row number in the file, so an expected row can be
    // written down without index arithmetic.
    for (int i = 1; i <= n; ++i)
        t.rows.push_back({StatementCell{QStringLiteral("r%1").arg(i)}});
    return t;
}

// --- Skipping the head and the tail ---

struct SkipCase {
    const char* name;
    int rows;
    // The numbers of rows to drop at the start and at the end of the file.
    int top;
    int bottom;
    // When set, the first row that is kept supplies the column names and is no longer data.
    bool names;
};
// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class StatementSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(StatementSkip, KeepsTheRowsBetweenTheSkippedHeadAndTail)
{
    const SkipCase c = GetParam();
    // The texts double as row numbers, so the checks below see which rows were kept and not merely
    // how many.
    const StatementTable source = Numbered(c.rows);
    const std::optional<StatementMessage> refused = CheckSkip(c.rows, c.top, c.bottom);
    // The rule: the skipped rows must leave at least one row.
    const bool refusedByRule = c.top + c.bottom >= c.rows;
    // Of 10 rows, 5 + 4 = 9 skipped leaves one and is accepted, while 5 + 5 = 10 leaves none and
    // is refused. An empty file is refused even with nothing skipped, because 0 >= 0.
    ASSERT_EQ(refused.has_value(), refusedByRule);
    if (refused) {
        EXPECT_EQ(refused->text, QStringLiteral("忽略行数不能多于内容行数。"));
        EXPECT_EQ(refused->caption, QStringLiteral("提示"));
        EXPECT_EQ(refused->flags, unsigned(MB_ICONQUESTION));
        return;
    }
    // KeptRows is reached only after CheckSkip has agreed, the same order in which the import test
    // below uses them.
    const StatementTable kept = KeptRows(source, c.top, c.bottom, c.names);
    // Rows top+1 .. rows-bottom stay; with names the first of them names the column.
    int first = c.top + 1;
    // With 10 rows, 5 skipped at the top and 4 at the bottom, first and last are both 6, so
    // exactly r6 stays. If that row is used for the names, first becomes 7 and the expected data
    // is empty, which is allowed.
    const int last = c.rows - c.bottom;
    // There is one name per column even when no row supplies them; the entry is then empty.
    ASSERT_EQ(kept.names.size(), 1);
    if (c.names)
        EXPECT_EQ(kept.names.first(), QStringLiteral("r%1").arg(first++));
    else
        EXPECT_TRUE(kept.names.first().isEmpty());
    QStringList expected, got;
    for (int i = first; i <= last; ++i)
        expected << QStringLiteral("r%1").arg(i);
    for (const auto& row : kept.rows)
        got << row.at(0).text;
    // Comparing whole lists also catches rows that are out of order or repeated.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(kept.cols, 1);
}

// The lambda turns the case name into part of the test name, so the names must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementSkip,
    ::testing::Values(SkipCase{"NothingSkipped", 10, 0, 0, false}, SkipCase{"FiveAndFourKeepOne", 10, 5, 4, false},
                      SkipCase{"FiveAndFiveRefused", 10, 5, 5, false}, SkipCase{"AllAtTheTopRefused", 10, 10, 0, false},
                      SkipCase{"AllAtTheBottomRefused", 10, 0, 10, false}, SkipCase{"NineAtTheTop", 10, 9, 0, false},
                      SkipCase{"NamesAfterFiveAndFourLeaveNoData", 10, 5, 4, true},
                      SkipCase{"NamesWithoutSkip", 10, 0, 0, true}, SkipCase{"NamesBetweenThreeAndTwo", 10, 3, 2, true},
                      SkipCase{"EmptyFileRefused", 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The column mapping ---

struct MappingCase {
    const char* name;
    // The position is the column of the file and the value is the field it feeds; 0 means the
    // column is not imported.
    QList<int> targets;
    const char* message;  // empty: accepted
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class StatementMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(StatementMapping, EachFieldHasOneColumnAndTheRequiredOnesHaveOne)
{
    const MappingCase c = GetParam();
    // CheckMapping reports a refusal through its return value and fills this object for an
    // accepted mapping, so its columns are looked at only after the refusal has been ruled out.
    Mapping mapping;
    const std::optional<StatementMessage> refused = CheckMapping(c.targets, mapping);
    if (*c.message) {
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->text, QString::fromUtf8(c.message));
        EXPECT_EQ(refused->caption, QStringLiteral("提示"));
        EXPECT_EQ(refused->flags, unsigned(MB_ICONWARNING));
        return;
    }
    // The text after the check is evaluated only if the check fails, and then the message exists,
    // so the dereference holds.
    ASSERT_FALSE(refused.has_value()) << refused->text.toStdString();
    // Field numbers start at 1 and columns are counted from 1 too. A field without a column gives
    // indexOf -1, so 0 means unmapped; in the case with all five fields the summary is at index 1
    // and becomes column 2.
    for (int target = 1; target < kTargetCount; ++target)
        EXPECT_EQ(mapping.column[target], int(c.targets.indexOf(target)) + 1) << TargetCaption(target).toStdString();
}

// The order of the checks is part of the result: a date given twice is told before the missing
// debit and credit, and with nothing mapped the date is named first. Cheque number and summary may
// be left out, and values that are no field, such as 9 or -1, count as not imported.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementMapping,
    ::testing::Values(
        MappingCase{"ThreeRequired", {kDate, kDebit, kCredit}, ""},
        MappingCase{"AllFiveAmongUnimported", {0, kSummary, kDate, 0, kCredit, kDebit, kChequeId, 0}, ""},
        MappingCase{"UnknownIndexIsNotImported", {kDate, 9, kDebit, -1, kCredit}, ""},
        MappingCase{"DateTwiceFurtherRight", {kDate, kDebit, kCredit, 0, kDate}, "项目\"日期\"重复指定。"},
        MappingCase{"SummaryTwice", {kSummary, kDate, kDebit, kCredit, kSummary}, "项目\"摘要\"重复指定。"},
        MappingCase{"TwiceIsToldBeforeMissing", {kDate, kDate}, "项目\"日期\"重复指定。"},
        MappingCase{"NoDate", {kDebit, kCredit, kSummary}, "必选项目\"日期\"没有指定列。"},
        MappingCase{"NoCredit", {kDate, kDebit}, "必选项目\"贷方金额\"没有指定列。"},
        MappingCase{"NothingMapped", {0, 0, 0}, "必选项目\"日期\"没有指定列。"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Amount cells ---

struct AmountCase {
    const char* name;
    StatementCell cell;
    // No value means that the cell must be refused, which is different from an amount of 0.
    std::optional<Fen> fen;
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class StatementAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(StatementAmount, IsReadInWholeFenOrRefused)
{
    const AmountCase c = GetParam();
    // Whole optionals are compared, so a refused cell cannot pass for one that was read as zero.
    EXPECT_EQ(ParseAmount(c.cell), c.fen) << c.cell.text.toStdString();
}

// A cell as a text file delivers it: the flag and the number keep their defaults, so the parser
// has just the text to go by.
StatementCell Text(const char* text) { return StatementCell{QString::fromUtf8(text)}; }
// A cell as a workbook delivers it: the flag says that the number counts, and there is no text.
StatementCell Number(double value) { return StatementCell{QString(), true, value}; }

// One sign is allowed, before or after the currency sign, and commas must separate groups of
// three. Extra places pass if they are zeros, so 1.230 is 123 fen, while 0.0005 is refused instead
// of rounded. Workbook numbers may carry binary noise: 0.1 + 0.2 is slightly above 0.3 and still
// gives 30 fen, but 0.005 is half a fen and is refused. A cell of blanks is zero, since a bank
// often leaves the unused side blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementAmount,
    ::testing::Values(
        AmountCase{"Grouped", Text("1,234.50"), 123450}, AmountCase{"GroupedTwice", Text("12,345,678.09"), 1234567809},
        AmountCase{"Blanks", Text("  1,234.50\t"), 123450}, AmountCase{"CurrencySign", Text("￥1,234.50"), 123450},
        AmountCase{"HalfWidthYen", Text("¥12"), 1200}, AmountCase{"Negative", Text("-1,234.50"), -123450},
        AmountCase{"SignAfterCurrency", Text("￥-5.5"), -550}, AmountCase{"SignBeforeCurrency", Text("-￥5.5"), -550},
        AmountCase{"Plus", Text("+7"), 700}, AmountCase{"Empty", Text(""), 0}, AmountCase{"Blank", Text("   "), 0},
        AmountCase{"LeadingPoint", Text(".5"), 50}, AmountCase{"TrailingZeroPlaces", Text("1.230"), 123},
        AmountCase{"LeadingZeros", Text("007.01"), 701},
        AmountCase{"PartOfAFen", Text("0.0005"), std::nullopt}, AmountCase{"Letters", Text("12a"), std::nullopt},
        AmountCase{"Word", Text("abc"), std::nullopt}, AmountCase{"BadGrouping", Text("1,23.4"), std::nullopt},
        AmountCase{"GroupOfFour", Text("1,2345"), std::nullopt}, AmountCase{"TwoPoints", Text("1.2.3"), std::nullopt},
        AmountCase{"TwoSigns", Text("--5"), std::nullopt}, AmountCase{"SignsAroundCurrency", Text("-￥-5"), std::nullopt},
        AmountCase{"PointAlone", Text("."), std::nullopt}, AmountCase{"Exponent", Text("1e3"), std::nullopt},
        AmountCase{"Parentheses", Text("(100)"), std::nullopt},
        AmountCase{"FullWidthComma", Text("1，234"), std::nullopt},
        AmountCase{"FullWidthDigits", Text("１２３"), std::nullopt},
        AmountCase{"TooLong", Text("99999999999999"), std::nullopt},
        AmountCase{"TrailingComma", Text("1,234,"), std::nullopt},
        AmountCase{"WorkbookNumber", Number(1234.5), 123450}, AmountCase{"WorkbookNoise", Number(0.1 + 0.2), 30},
        AmountCase{"WorkbookNegative", Number(-0.07), -7},
        AmountCase{"WorkbookPartOfAFen", Number(0.005), std::nullopt},
        AmountCase{"WorkbookNotANumber", Number(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        AmountCase{"WorkbookHuge", Number(1e300), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Date cells ---

struct DateCase {
    const char* name;
    StatementCell cell;
    QDate date;  // invalid: refused
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class StatementDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(StatementDate, IsReadInTheBanksFormsOrRefused)
{
    const DateCase c = GetParam();
    // Text and workbook cells go through the same call, which chooses by the cell's own flag.
    const std::optional<QDate> date = ParseDate(c.cell);
    if (!c.date.isValid()) {
        // The message dereferences the date only when the check fails, which is exactly when there
        // is one.
        EXPECT_FALSE(date.has_value()) << date->toString(Qt::ISODate).toStdString();
        return;
    }
    // A missing date must stop the test here, because the next line dereferences it.
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(*date, c.date);
}

// A workbook's day number counts from 1899-12-30 for days after 1900-02-28.
double DayNumber(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

// Day numbers below 60 are one day off the usual base: 1 means 1900-01-01, although 1899-12-30
// plus one day is the 31st. Number 60 would be 29 February 1900, which did not exist, so it is
// refused. A fraction is the time of day and is dropped, so 0.75 keeps the day. 20260305 is far
// beyond the last day number and is read as a compact date, whereas 2958466 would fall on the
// first day of the year 10000 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementDate,
    ::testing::Values(
        DateCase{"Dashes", Text("2026-03-05"), QDate(2026, 3, 5)}, DateCase{"Slashes", Text("2026/3/5"), QDate(2026, 3, 5)},
        DateCase{"Compact", Text("20261231"), QDate(2026, 12, 31)}, DateCase{"Dots", Text("2026.12.1"), QDate(2026, 12, 1)},
        DateCase{"WithTime", Text("2026-03-05 10:20:30"), QDate(2026, 3, 5)},
        DateCase{"Blanks", Text(" 2026-03-05 "), QDate(2026, 3, 5)},
        DateCase{"WorkbookDay", Number(DayNumber(QDate(2026, 3, 5))), QDate(2026, 3, 5)},
        DateCase{"WorkbookDayAndTime", Number(DayNumber(QDate(2024, 2, 29)) + 0.75), QDate(2024, 2, 29)},
        DateCase{"WorkbookEarlyDay", Number(1), QDate(1900, 1, 1)},
        DateCase{"WorkbookCompactNumber", Number(20260305), QDate(2026, 3, 5)},
        DateCase{"MixedSeparators", Text("2026-3/5"), QDate()}, DateCase{"NoSuchDay", Text("2026-02-30"), QDate()},
        DateCase{"Empty", Text(""), QDate()}, DateCase{"DayFirst", Text("05/03/2026"), QDate()},
        DateCase{"TrailingText", Text("2026-03-05x"), QDate()}, DateCase{"Word", Text("三月五日"), QDate()},
        DateCase{"FullWidthDigits", Text("２０２６-03-05"), QDate()},
        DateCase{"CompactNoSuchMonth", Text("20261305"), QDate()},
        DateCase{"WorkbookLeapDayThatNeverWas", Number(60), QDate()}, DateCase{"WorkbookZero", Number(0), QDate()},
        DateCase{"WorkbookPastTheEnd", Number(2958466), QDate()}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Files ---

TEST(StatementFileKind, TextAndWorkbookFilesByTheirExtensionInAnyCase)
{
    // The last extension decides, so bank.txt.gz has no kind although it contains .txt, and a name
    // without an extension has none either.
    const struct {
        const char* path;
        std::optional<FileKind> kind;
    } cases[] = {{"/tmp/bank.Txt", FileKind::Text},   {"/tmp/bank.csv", FileKind::Text},
                 {"/tmp/对账单.XLS", FileKind::Excel}, {"/tmp/bank.xlsx", FileKind::Excel},
                 {"/tmp/bank.doc", std::nullopt},       {"/tmp/bank", std::nullopt},
                 {"/tmp/bank.txt.gz", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(KindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
}

// --- Writing into the account set's database ---

class StatementFinish : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the database must stay above the
    // account that is added to it.
    JournalDb db;
    // A bank account; the imported rows are expected under its ID with BookType 2.
    int account = db.AddAccount({.bookType = 1});

    // Columns: date, cheque number, debit, credit, summary.
    static StatementTable Table(const QList<QStringList>& rows)
    {
        StatementTable t;
        // The width is fixed, so each row passed in needs five texts, with an empty one for a cell
        // that is not filled.
        t.cols = 5;
        for (const QStringList& r : rows) {
            std::vector<StatementCell> cells;
            for (const QString& text : r)
                cells.push_back(StatementCell{text});
            t.rows.push_back(cells);
        }
        return t;
    }
    // The fields stand in the order in which Table lays out its columns; changing one without the
    // other would feed cells into the wrong fields.
    static inline const QList<int> kAll{kDate, kChequeId, kDebit, kCredit, kSummary};

    int StatementRows() const
    {
        // Counting by book type and account tells whether a refused import left rows behind,
        // whatever its outcome claims.
        return db.Value(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount WHERE BookType=2 AND AccountBookID=%1")
                            .arg(account))
            .toInt();
    }
};

TEST_F(StatementFinish, RowsAreWrittenAsTypedWithSignedAmountsInFen)
{
    // The third row has neither a readable date nor a readable amount, so the import can succeed
    // only if excluded rows are not parsed. Apostrophes in the summary and the cheque number must
    // arrive unchanged in the database.
    const StatementTable table = Table({{"2026-03-02", "X001", "1,234.50", "", "O'Brien's 货款"},
                                        {"2026/3/3", "", "", "￥2,000.01", "手续费"},
                                        {"not a date", "", "abc", "", "excluded row"},
                                        {"20260304", "X'2", "0", "0.00", ""}});
    // The flags go by row index, and a row beyond the end of the list is imported: three flags for
    // four rows exclude the third and let the fourth through, so three rows are written.
    const FinishOutcome outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {false, false, true});
    ASSERT_TRUE(outcome.written) << outcome.message.text.toStdString();
    EXPECT_EQ(outcome.count, 3);
    EXPECT_EQ(outcome.message.text, QStringLiteral("导入完成!共导入数据3条。"));
    EXPECT_EQ(outcome.message.flags, unsigned(MB_ICONINFORMATION));

    QSqlQuery q(theDatabase.GetConnection());
    // Money is stored in yuan as a floating value; rounding it times 100 gives whole fen that can
    // be compared as text.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Date], CAST(ROUND(Money*100) AS INTEGER), MoneyDirect, Operator, "
                                      "ChequeID, Summary, BookType, CheckOffFlag, AccountBookID FROM BookOfAccount "
                                      "ORDER BY ID")));
    // Each row becomes one line of joined fields, so a mismatch shows the complete row.
    QStringList got;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 9; ++i)
            fields << q.value(i).toString();
        got << fields.join('|');
    }
    const QString a = QString::number(account);
    // A credit of 2,000.01 becomes -200001 with side 1. A row whose two amounts are zero also gets
    // side 1, in line with the rule for opening items. The dates are stored in one form whichever
    // way they were typed.
    EXPECT_EQ(got, (QStringList{"2026-03-02|123450|0|出纳员|X001|O'Brien's 货款|2|0|" + a,
                                "2026-03-03|-200001|1|出纳员||手续费|2|0|" + a,
                                "2026-03-04|0|1|出纳员|X'2||2|0|" + a}));
}

TEST_F(StatementFinish, ACellThatIsNoAmountStopsTheWholeImport)
{
    // The faulty cell is in the last row, behind two good ones, so an import that wrote rows as it
    // read them would leave two.
    const StatementTable table = Table({{"2026-03-02", "", "10.00", "", "a"},
                                        {"2026-03-03", "", "", "20.00", "b"},
                                        {"2026-03-04", "", "", "12x", "c"}});
    const FinishOutcome outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {});
    EXPECT_FALSE(outcome.written);
    // Row and column are counted from 1 as the user sees them: the credit of the third row is
    // column 4. The message repeats the cell's text.
    EXPECT_EQ(outcome.message.text, QStringLiteral("第3行第4列不是金额：12x"));
    EXPECT_EQ(StatementRows(), 0);
}

TEST_F(StatementFinish, ADateThatCannotBeReadStopsTheWholeImportUnlessTheRowIsExcluded)
{
    // The amount of the second row is readable, so the date is the sole reason for the refusal.
    const StatementTable table = Table({{"2026-03-02", "", "10.00", "", "a"}, {"", "", "", "20.00", "b"}});
    FinishOutcome outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message.text, QStringLiteral("第2行第1列日期格式错误："));
    EXPECT_EQ(StatementRows(), 0);

    // The same table is tried again with its second row excluded. The count of 1 also shows that
    // the refused attempt had written nothing.
    outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {false, true});
    EXPECT_TRUE(outcome.written) << outcome.message.text.toStdString();
    EXPECT_EQ(StatementRows(), 1);
}

TEST_F(StatementFinish, AFailingLastInsertLeavesNothing)
{
    // The trigger lets the first two inserts through and refuses the one with the summary 'last'.
    // In SQLite, ABORT undoes just the failing statement and keeps the earlier ones of the
    // transaction, so the table ends up empty only if the import rolls back.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_last BEFORE INSERT ON BookOfAccount WHEN NEW.Summary = 'last' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const StatementTable table = Table({{"2026-03-02", "", "10.00", "", "first"},
                                        {"2026-03-03", "", "", "20.00", "second"},
                                        {"2026-03-04", "", "30.00", "", "last"}});
    const FinishOutcome outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {});
    EXPECT_FALSE(outcome.written);
    // A failure while writing gives this general text without a row or column, unlike the refusals
    // of single cells.
    EXPECT_EQ(outcome.message.text, QStringLiteral("导入失败"));
    EXPECT_EQ(outcome.message.flags, unsigned(MB_ICONWARNING));
    EXPECT_EQ(StatementRows(), 0);
}

TEST_F(StatementFinish, OnlyExcludedRowsImportNone)
{
    // Neither row could be read, so success here depends on the exclusion being looked at before
    // the cells.
    const StatementTable table = Table({{"bad", "", "x", "", "a"}, {"", "", "", "", "b"}});
    const FinishOutcome outcome = Finish(theDatabase, account, JournalDb::kUser, table, kAll, {true, true});
    // Nothing to write is not a failure: the outcome is written, with a count of 0 in its message.
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message.text, QStringLiteral("导入完成!共导入数据0条。"));
    EXPECT_EQ(StatementRows(), 0);
}

TEST_F(StatementFinish, AMappingRefusalWritesNothing)
{
    // The row itself could be imported, so the refusal must come from the mapping that names the
    // date twice. Finish checks the mapping itself and does not rely on its caller having done so.
    const StatementTable table = Table({{"2026-03-02", "", "10.00", "", "a"}});
    const FinishOutcome outcome =
        Finish(theDatabase, account, JournalDb::kUser, table, {kDate, 0, kDebit, kCredit, kDate}, {});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message.text, QStringLiteral("项目\"日期\"重复指定。"));
    EXPECT_EQ(StatementRows(), 0);
}

// A comma-separated file with quoted grouped amounts, read by the grid's
// text reader, kept rows after a title line and a total line, its names row.
TEST_F(StatementFinish, AQuotedCommaFileThroughTheGridImportsItsSums)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("对账单.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes begin with the UTF-8 byte order mark, which must not end up in the first cell.
    // Commas inside quotes belong to the cell, and a doubled quote stands for one. The five lines
    // are a title, the names, two data rows and a total.
    file.write("\xEF\xBB\xBF"
               "某银行对账单,,,\r\n"
               "日期,摘要,借方,贷方\r\n"
               "2026-03-02,\"货款, 甲\",\"1,234.50\",\r\n"
               "2026-03-03,\"他说\"\"好\"\"\",,\"12,000.07\"\r\n"
               "合计,,\"1,234.50\",\"12,000.07\"\r\n");
    // Closing writes out the buffered bytes, so the reader that opens the path next sees the whole
    // file.
    file.close();
    GridModel grid;
    ASSERT_TRUE(GridImport::ImportText(path, GridImport::kSeparatorComma, QString(), grid).ok);
    const StatementTable source = TableFromGrid(grid, 0);
    ASSERT_EQ(source.rows.size(), 5u);
    // Skipping the title and the total leaves three of the five rows; the first of them becomes
    // the names, so two remain as data. Without the skip at the bottom the total would be read as
    // a further row with no date.
    ASSERT_FALSE(CheckSkip(int(source.rows.size()), 1, 1).has_value());
    const StatementTable kept = KeptRows(source, 1, 1, true);
    EXPECT_EQ(kept.names, (QStringList{"日期", "摘要", "借方", "贷方"}));

    // The kept rows through a grid and back, as the wizard's pages hold them.
    GridModel shown;
    TableToGrid(kept, shown, 0);
    const StatementTable mapped = TableFromGrid(shown, 0);
    // The names travel separately from the data rows, so they are checked after the way through
    // the grid as well.
    EXPECT_EQ(mapped.names, kept.names);
    const FinishOutcome outcome =
        Finish(theDatabase, account, JournalDb::kUser, mapped, {kDate, kSummary, kDebit, kCredit}, {});
    // There is no cheque number column in the mapping; the import goes ahead because that field is
    // optional.
    ASSERT_TRUE(outcome.written) << outcome.message.text.toStdString();
    EXPECT_EQ(outcome.count, 2);
    // The debit of 123450 fen minus the credit of 1200007 is -1076557. The sum covers the whole
    // table, which holds nothing but the two imported rows.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ") + kFenSumOfMoney + " FROM BookOfAccount").toLongLong(),
              123450 - 1200007);
    // Side 1 picks the single credit row, whose summary was written with doubled quotes in the
    // file and must have plain ones here.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Summary FROM BookOfAccount WHERE MoneyDirect=1")).toString(),
              QStringLiteral("他说\"好\""));
}

} // namespace
