// The print-record query without a window: field lists of a bill, operators,
// the search of a record grid filled from a real record table into a result
// grid, and the saved query files.
#include "records/CRecordQueryModel.h"

#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "platform/Geometry.h"
#include "platform/Text.h"
#include "records/RecordGrid.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// 15 to 18 March 2024 as day numbers (days since 30 December 1899).
constexpr int kMar15 = 45366;
constexpr int kMar16 = 45367;
constexpr int kMar17 = 45368;
constexpr int kMar18 = 45369;

// The bill: text edits 收款人 and 编号, the amount 金额 (recorded), a date
// part 出票日期, the payment password 密码 and a numeric edit 数量.
void BuildBill(CFormDoc& form)
{
    // Insertion order matters here: the first test expects FieldNames() to return the edits and
    // the amount in exactly this order.
    AddPart<CDesignEdit>(form, kKindEdit, "收款人")->m_bNumeric = 0;
    AddPart<CDesignCurrency>(form, kKindCurrency, "金额")->m_bRecord = 1;
    // The label turns up in neither expected field list, so it checks that parts which hold no
    // value to search for are passed over.
    AddPart(form, kKindLabel, "标题");
    // This part is a text edit, while RecordRows stores 编号 in a number column. The mismatch is
    // deliberate: the search must compare such numbers by their text.
    AddPart<CDesignEdit>(form, kKindEdit, "编号")->m_bNumeric = 0;
    AddPart(form, kKindDate, "出票日期");
    AddPart(form, kKindPassword, "密码");
    AddPart<CDesignEdit>(form, kKindEdit, "数量")->m_bNumeric = 1;
}

// A record table with the shown columns 收款人, 金额, 编号, 记录日期 and 密码
// (grid columns 1 to 5), four real rows, and the record grid filled from it
// in the order they were written; row 3 is a void bill and a totals row ends
// the sheet.
class RecordRows {
public:
    // Only the template path comes from db; the statements run through theDatabase. The tests
    // therefore construct the RecordDatabase first and keep it alive beside these rows.
    explicit RecordRows(const RecordDatabase& db)
    {
        const QString path = db.TemplatePath("转账支票");
        // The fixed fields take Col1 to Col6, so the columns added below become Col7 to Col11. The
        // INSERT further down names them by those numbers and depends on this order.
        EXPECT_EQ(CreateRecordTables(path), 1);
        const QString table = GetRecordTableName(path);
        const QString map = GetFieldMapTableName(table);
        EXPECT_EQ(AddRecordColumn(table, map, "收款人", GetTextColumnType(), 1, 1, 0), 1);   // Col7
        // The column carries the _num suffix, but the searches call the field 金额. The amount cases
        // pass only if the two names are brought together.
        EXPECT_EQ(AddRecordColumn(table, map, "金额_num", GetNumberColumnType(), 1, 2, 2), 1);  // Col8
        EXPECT_EQ(AddRecordColumn(table, map, "编号", GetNumberColumnType(), 1, 2, 0), 1);      // Col9
        EXPECT_EQ(AddRecordColumn(table, map, "记录日期", "DATETIME", 1, 3, 0), 1);             // Col10
        EXPECT_EQ(AddRecordColumn(table, map, "密码", GetTextColumnType(), 1, 1, 0), 1);       // Col11
        // The query table has to exist before the rows of the default query go into it, and
        // LoadQueryColumns later reads the shown columns from those rows.
        EXPECT_EQ(CreateQueryTable(table), 1);
        const char* shown[] = {"收款人", "金额_num", "编号", "记录日期", "密码"};
        // DispOrder i + 1 puts 收款人 in grid column 1 and 密码 in column 5. The tests address cells by
        // these numbers, so a new column belongs at the end.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, OuterName, DispOrder, "
                                                              "ColWidth, IsDisp) VALUES ('默认查询', 0, ?, ?, -1, 1)")
                                                   .arg(GetQueryTableName(table)),
                                               {QString::fromUtf8(shown[i]), i + 1})),
                      0);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (Col7, Col8, Col9, Col10, Col11) VALUES (?, ?, ?, ?, ?)").arg(table);
        // The values sit on the edges the searches probe: 甲公司 is a prefix of 甲公司分部, 1000 contains
        // 100 without equalling it, 23:59 and 00:00 lie on either side of a day change, and the
        // last bill has a NULL password.
        const QVariantList rows[] = {
            {"甲公司", 100, 100, "2024-03-15 10:00:00", "123456"},
            {"乙公司", 250.5, 7, "2024-03-16 23:59:00", "654321"},
            {"甲公司分部", 99.99, 100, "2024-03-17 00:00:00", "111111"},
            {"丙公司", 100, 1000, "2024-03-18 18:00:00", QVariant()},
        };
        for (const QVariantList& row : rows)
            EXPECT_EQ(theDatabase.Execute(CSql(insert, row)), 0);

        QueryColumns columns;
        LoadQueryColumns(table, QueryColumnsCondition(kDefaultQuery, kUseBatchGrid), columns);
        EXPECT_EQ(columns.Count(), 5);
        // The heading is laid out before the fill. ORDER BY ID then gives grid rows 1 to 4 the
        // order of the inserts, which with the heading makes the 5 rows checked below.
        SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
        FillGridFromTable(grid, table, columns, CSql(QString()), CSql("ORDER BY ID"));
        EXPECT_EQ(grid.GetRows(0), 5);
        // The record grid marks a void bill by the background of column 1.
        grid.SetCellBackColor(1, 3, 0, grid.FindColorIndex(RGB(248, 240, 148), 1));
        // A sixth row, index 5, makes room for the totals after the four bills.
        grid.SetRows(6, 0);
        grid.SetCellText(0, 5, 0, "汇总");
        // The sum of all four amounts, the void one included: 100 + 250.5 + 99.99 + 100 = 550.49.
        // As it is above 100, a search that failed to stop before the totals would list this row
        // for "amount above".
        grid.SetCellNumber(2, 5, 0, 550.49);
        // This text contains 甲, so the "text contains" case would also catch the totals row if the
        // search read it.
        grid.SetCellText(1, 5, 0, "甲乙丙");
    }
    CGridlet2000 grid;
};

// The 收款人 column of the result, row 1 on.
QStringList Payees(const CGridlet2000& result)
{
    QStringList payees;
    // Row 0 is the heading. A result of one row therefore gives an empty list, which is what the
    // cases without a match compare against.
    for (int r = 1; r < result.GetRows(0); ++r)
        payees << result.GetCellText(1, r, 0);
    return payees;
}

// Fills the conditions from the front and leaves the others at their defaults. Pass at most three,
// since the index is not checked against the size of the array. The date filter stays off until
// Dated() turns it on.
RecordQuerySettings Settings(std::initializer_list<RecordQueryCondition> conditions, bool includeVoid = false)
{
    RecordQuerySettings s;
    size_t i = 0;
    for (const RecordQueryCondition& c : conditions)
        s.conditions[i++] = c;
    s.dateField = CRecordQueryModel::kRecordDateField;
    s.includeVoid = includeVoid;
    return s;
}

// Works on its own copy, so calls can be nested around Settings(). The two days are stored as
// given, without sorting, which lets a case hand over a range entered backwards.
RecordQuerySettings Dated(RecordQuerySettings s, const QString& field, int from, int to)
{
    s.dateFilter = true;
    s.dateField = field;
    s.fromDay = from;
    s.toDay = to;
    return s;
}

}  // namespace

TEST(RecordQueryModel, TheFieldListsFollowThePartsAndLeaveOutThePaymentPassword)
{
    CFormDoc form;
    BuildBill(form);
    // The empty second argument is the folder of the saved queries; tests that neither load nor
    // save one can do without it.
    const CRecordQueryModel model(form, QString());
    EXPECT_EQ(model.FieldNames(), QStringList({"收款人", "金额", "编号", "数量"}));
    // 记录日期 is no part of the bill. The model adds the date of the record itself after the bill's
    // own date parts.
    EXPECT_EQ(model.DateFieldNames(), QStringList({"出票日期", "记录日期"}));

    // Number parts get the six comparisons; text parts get equality and the two containment
    // operators. A date part is offered the text operators as well, because ranges of days are
    // handled by the separate date filter.
    const struct {
        const char* field;
        QStringList operators;
    } cases[] = {
        {"金额", {">", "=", "<", ">=", "<=", "<>"}},
        {"数量", {">", "=", "<", ">=", "<=", "<>"}},
        {"收款人", {"=", "包含", "不包含"}},
        {"出票日期", {"=", "包含", "不包含"}},
        {"无此字段", {"untouched"}},
    };
    for (const auto& c : cases) {
        // The marker tells two outcomes apart: a known field must replace the list instead of
        // appending to it, and an unknown field must leave it exactly as it was.
        QStringList operators{"untouched"};
        model.OperatorsFor(QString::fromUtf8(c.field), operators);
        EXPECT_EQ(operators, c.operators) << c.field;
    }
}

TEST(RecordQueryModel, TheConditionTestReadsNumbersAsNumbersAndTextAsText)
{
    CFormDoc form;
    BuildBill(form);
    const CRecordQueryModel model(form, QString());
    // The kind of the part decides the comparison, not the look of the cell. 金额 reads "100.00" and
    // "100" as the same number, while for the text edit 编号 "100.000000" differs from "100" but
    // contains it. An operator of the other kind gives false, with no fallback.
    const struct {
        const char* what;
        const char* field;
        const char* cell;
        const char* op;
        const char* value;
        bool match;
    } cases[] = {
        {"numeric = with a number cell", "金额", "100.000000", "=", "100", true},
        {"numeric = with text 100.00", "金额", "100.00", "=", "100", true},
        {"numeric reads the leading number", "金额", "12元", "=", "12", true},
        {"numeric >", "金额", "100.5", ">", "100", true},
        {"numeric > equal", "金额", "100", ">", "100", false},
        {"numeric <", "金额", "99", "<", "100", true},
        {"numeric >=", "金额", "100", ">=", "100", true},
        {"numeric <=", "金额", "101", "<=", "100", false},
        {"numeric <>", "金额", "101", "<>", "100", true},
        {"numeric with a text operator", "金额", "100", "包含", "1", false},
        {"text = exact", "收款人", "甲公司", "=", "甲公司", true},
        {"text = is not a prefix", "收款人", "甲公司分部", "=", "甲公司", false},
        {"text = on a number's text", "编号", "100.000000", "=", "100", false},
        {"text 包含", "编号", "100.000000", "包含", "100", true},
        {"text 不包含", "收款人", "乙公司", "不包含", "甲", true},
        {"text 不包含 present", "收款人", "甲公司", "不包含", "甲", false},
        {"text with a numeric operator", "收款人", "甲", ">", "a", false},
        {"no operator", "收款人", "甲", "", "", false},
        {"a name without a part is text", "无此字段", "5", "=", "5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.TestCondition(QString::fromUtf8(c.field), QString::fromUtf8(c.cell),
                                      QString::fromUtf8(c.op), QString::fromUtf8(c.value)),
                  c.match)
            << c.what;
}

// One filled record grid serves all the cases, each with its own settings and expected payees. The
// lists run from the last record row up to the first, so their order is checked along with their
// content.
TEST(RecordQueryModel, SearchingListsTheMatchingRecordRowsLastFirst)
{
    RecordDatabase db;
    RecordRows rows(db);
    CFormDoc form;
    BuildBill(form);
    const CRecordQueryModel model(form, QString());

    // For "all three conditions", 甲公司分部 drops out as void and 乙公司 because its 编号 reads 7.000000
    // and contains 7, which leaves 丙公司 and 甲公司. Note the contrast for fields without a column: a
    // condition on one is ignored and every bill passes, but a date range on one lets nothing
    // through.
    const struct {
        const char* what;
        RecordQuerySettings settings;
        QStringList payees;
    } cases[] = {
        {"nothing set: every bill but the void one and the totals", Settings({}), {"丙公司", "乙公司", "甲公司"}},
        {"void bills included", Settings({}, true), {"丙公司", "甲公司分部", "乙公司", "甲公司"}},
        {"text contains", Settings({{"收款人", "包含", "甲"}}, true), {"甲公司分部", "甲公司"}},
        {"text does not contain", Settings({{"收款人", "不包含", "甲"}}), {"丙公司", "乙公司"}},
        {"text equals", Settings({{"收款人", "=", "甲公司"}}, true), {"甲公司"}},
        {"amount equals", Settings({{"金额", "=", "100"}}), {"丙公司", "甲公司"}},
        {"amount above", Settings({{"金额", ">", "100"}}), {"乙公司"}},
        {"amount differs", Settings({{"金额", "<>", "100"}}, true), {"甲公司分部", "乙公司"}},
        {"text field on numbers: = never matches", Settings({{"编号", "=", "100"}}), {}},
        {"text field on numbers: the %f text", Settings({{"编号", "=", "100.000000"}}), {"甲公司"}},
        {"text field on numbers: contains", Settings({{"编号", "包含", "100"}}), {"丙公司", "甲公司"}},
        {"field without an operator", Settings({{"收款人", "", "甲公司"}}), {}},
        {"unknown operator", Settings({{"收款人", "like", "甲公司"}}), {}},
        {"all three conditions", Settings({{"收款人", "包含", "公司"}, {"金额", ">=", "100"}, {"编号", "不包含", "7"}}),
         {"丙公司", "甲公司"}},
        {"a field without a column is not applied", Settings({{"数量", "=", "3"}}), {"丙公司", "乙公司", "甲公司"}},
        {"an empty field is not applied", Settings({{"", "=", "x"}}), {"丙公司", "乙公司", "甲公司"}},
        {"the payment password filters nothing", Settings({{"密码", "=", "123456"}}), {"丙公司", "乙公司", "甲公司"}},
        {"whole days: 16th to 18th, 18:00 on the last day counts",
         Dated(Settings({}), "记录日期", kMar16, kMar18), {"丙公司", "乙公司"}},
        {"a range entered backwards", Dated(Settings({}, true), "记录日期", kMar18, kMar16),
         {"丙公司", "甲公司分部", "乙公司"}},
        {"one day: 23:59 belongs to it", Dated(Settings({}), "记录日期", kMar16, kMar16), {"乙公司"}},
        {"midnight starts its day", Dated(Settings({}, true), "记录日期", kMar17, kMar17), {"甲公司分部"}},
        {"first day only", Dated(Settings({}), "记录日期", kMar15, kMar15), {"甲公司"}},
        {"dates and a condition together", Dated(Settings({{"金额", "=", "100"}}), "记录日期", kMar15, kMar17),
         {"甲公司"}},
        {"a date field without a column passes nothing", Dated(Settings({}), "出票日期", kMar15, kMar18), {}},
    };
    for (const auto& c : cases) {
        // A new result grid for each case keeps matches from carrying over. The record grid is not
        // refilled, so the cases also rely on Search leaving it unchanged.
        CGridlet2000 result;
        const int matches = model.Search(rows.grid, result, c.settings);
        EXPECT_EQ(Payees(result), c.payees) << c.what;
        // The return value counts matching bills only; the heading row of the result is not
        // included.
        EXPECT_EQ(matches, c.payees.size()) << c.what;
        // The result takes over the column count of the record grid even when nothing matches.
        EXPECT_EQ(result.GetCols(0), rows.grid.GetCols(0)) << c.what;
    }
}

TEST(RecordQueryModel, TheResultCopiesWholeRowsUnderAnEmptyHeadingAndMasksThePassword)
{
    RecordDatabase db;
    RecordRows rows(db);
    CFormDoc form;
    BuildBill(form);
    const CRecordQueryModel model(form, QString());
    rows.grid.SetCurrentSheet(0);
    CGridlet2000 result;
    // Void bills are included so that row 3 can match. The checks below address result rows 1 and
    // 2 directly, hence the ASSERT.
    ASSERT_EQ(model.Search(rows.grid, result, Settings({{"收款人", "包含", "甲"}}, true)), 2);
    ASSERT_EQ(result.GetRows(0), 3);
    for (int c = 0; c < result.GetCols(0); ++c)
        EXPECT_TRUE(result.GetCellText(c, 0, 0).isEmpty()) << c;
    // Row 1 is record row 3 (甲公司分部), row 2 record row 1 (甲公司).
    EXPECT_DOUBLE_EQ(result.GetCellNumber(2, 1, 0), 99.99);
    // 编号 is copied as a number and stays one, although the search compares it as text.
    EXPECT_DOUBLE_EQ(result.GetCellNumber(3, 2, 0), 100);
    // The cell holds day and time in one number: 10:00 on 15 March is about 45366.42, and floor
    // leaves the day 45366.
    EXPECT_DOUBLE_EQ(std::floor(result.GetCellNumber(4, 2, 0)), kMar15);
    // The search masks both stored passwords, 111111 and 123456, in the result only.
    EXPECT_EQ(result.GetCellText(5, 1, 0), "******");
    EXPECT_EQ(result.GetCellText(5, 2, 0), "******");
    // The record grid keeps its own values.
    EXPECT_EQ(rows.grid.GetCellText(5, 1, 0), "123456");

    // A second search starts afresh instead of adding the rows again.
    ASSERT_EQ(model.Search(rows.grid, result, Settings({{"收款人", "包含", "甲"}}, true)), 2);
    // Appending would have given five rows: the heading and twice two matches.
    EXPECT_EQ(result.GetRows(0), 3);
}

TEST(RecordQueryModel, ARecordGridWithoutRowsMatchesNothing)
{
    CFormDoc form;
    BuildBill(form);
    const CRecordQueryModel model(form, QString());
    CGridlet2000 records;
    records.SetCols(3, 0);
    // The single row is the heading, so there is neither a bill nor a totals row. The search has
    // to cope with a grid shorter than the usual layout.
    records.SetRows(1, 0);
    CGridlet2000 result;
    // Void bills are included, so the count of 0 cannot come from the void filter.
    EXPECT_EQ(model.Search(records, result, Settings({}, true)), 0);
    EXPECT_EQ(result.GetRows(0), 1);
}

TEST(RecordQueryModel, ASavedQueryIsThirteenLinesOfGbText)
{
    RecordQuerySettings s = Settings({{"收款人", "包含", "甲"}, {"金额", ">=", "100"}}, true);
    s = Dated(s, "记录日期", kMar16, kMar18);
    // Three conditions of three lines each, then date field, first day, last day and the void
    // flag: 9 + 4 = 13. The unused third condition still takes its three empty lines, because the
    // reader goes by position.
    const QByteArray expected = ToGb18030(QStringLiteral(
        "收款人\r\n包含\r\n甲\r\n金额\r\n>=\r\n100\r\n\r\n\r\n\r\n记录日期\r\n45367\r\n45369\r\n1\r\n"));
    EXPECT_EQ(CRecordQueryModel::FormatQueryText(s), expected);

    // The days are still set in this copy. With the filter off they are nevertheless written as 0,
    // which is how the reader recognises a filter that is off, while the name of the date field is
    // kept.
    RecordQuerySettings off = s;
    off.dateFilter = false;
    off.includeVoid = false;
    EXPECT_EQ(CRecordQueryModel::FormatQueryText(off),
              ToGb18030(QStringLiteral(
                  "收款人\r\n包含\r\n甲\r\n金额\r\n>=\r\n100\r\n\r\n\r\n\r\n记录日期\r\n0\r\n0\r\n0\r\n")));
}

TEST(RecordQueryModel, ReadingASavedQueryTakesItsLinesAsTheyAreWritten)
{
    // The date filter has no line of its own: it is on only if both days are nonzero, and a single
    // zero clears the other day too, as 45367 with 0 shows. A void flag of 2 counts as set. A last
    // line without its line end is dropped, so the final 1 reads as not set.
    const struct {
        const char* what;
        const char* text;
        bool dateFilter;
        int from;
        int to;
        bool includeVoid;
        const char* field3;
    } cases[] = {
        {"all lines", "a\r\n=\r\n1\r\n\r\n\r\n\r\nc\r\n包含\r\n3\r\n记录日期\r\n45367\r\n45369\r\n1\r\n", true, kMar16,
         kMar18, true, "c"},
        {"both dates zero: filter off", "a\r\n=\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n记录日期\r\n0\r\n0\r\n0\r\n", false, 0, 0,
         false, ""},
        {"one date zero: filter off", "a\r\n=\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n记录日期\r\n45367\r\n0\r\n2\r\n", false, 0,
         0, true, ""},
        {"text after the last line end is ignored",
         "a\r\n=\r\n1\r\n\r\n\r\n\r\nc\r\n\r\n\r\n记录日期\r\n45367\r\n45369\r\n1", true, kMar16, kMar18, false, "c"},
        {"too few lines", "a\r\n", false, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        const RecordQuerySettings s = CRecordQueryModel::ParseQueryText(QString::fromUtf8(c.text));
        // Holds for the shortened text as well: the lines that are there are used, and the rest
        // keep their defaults.
        EXPECT_EQ(s.conditions[0].field, "a") << c.what;
        EXPECT_EQ(s.dateFilter, c.dateFilter) << c.what;
        EXPECT_EQ(s.fromDay, c.from) << c.what;
        EXPECT_EQ(s.toDay, c.to) << c.what;
        EXPECT_EQ(s.includeVoid, c.includeVoid) << c.what;
        EXPECT_EQ(s.conditions[2].field, QString::fromUtf8(c.field3)) << c.what;
    }
}

TEST(RecordQueryModel, SavedQueriesAreNamedFilesOfTheBillsQueryFolder)
{
    TempProgram program;
    const QString set = program.MakeAccountSet(QStringLiteral("测试"));
    const QString folder = set + QStringLiteral("/记录/转账支票");
    CFormDoc form;
    BuildBill(form);
    const CRecordQueryModel model(form, folder);
    // With nothing saved yet the list is empty and the proposed names start at 1.
    EXPECT_TRUE(model.SavedQueryNames().isEmpty());
    EXPECT_EQ(model.ProposedQueryName(), "新查询1");

    RecordQuerySettings s = Dated(Settings({{"收款人", "=", "甲公司"}}), "出票日期", kMar15, kMar17);
    // The names are picked for the next proposal: two numbers whose order as text differs from
    // their order as numbers, a suffix that is no number, and a name without the usual beginning.
    for (const char* name : {"新查询2", "新查询10", "新查询abc", "月底"})
        ASSERT_TRUE(model.SaveQuery(QString::fromUtf8(name), s)) << name;
    QFile file(folder + QStringLiteral("/月底.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the formatted bytes, with nothing added before or after them.
    EXPECT_EQ(file.readAll(), CRecordQueryModel::FormatQueryText(s));
    EXPECT_EQ(model.SavedQueryNames().size(), 4);
    EXPECT_TRUE(model.SavedQueryNames().contains("新查询abc"));
    // One more than the largest number, 10 + 1. Sorting as text would put 2 last and propose 3;
    // the free number 1 is not filled in, and 新查询abc does not count.
    EXPECT_EQ(model.ProposedQueryName(), "新查询11");

    RecordQuerySettings back;
    ASSERT_TRUE(model.LoadQuery("月底", back));
    EXPECT_EQ(back.conditions[0].value, "甲公司");
    EXPECT_EQ(back.dateField, "出票日期");
    EXPECT_TRUE(back.dateFilter);
    EXPECT_EQ(back.fromDay, kMar15);
    // A missing file is reported by the return value; the content of back is not checked after it.
    EXPECT_FALSE(model.LoadQuery("无此查询", back));

    // Saving again replaces the file.
    s.conditions[0].value = "乙公司";
    ASSERT_TRUE(model.SaveQuery("月底", s));
    ASSERT_TRUE(model.LoadQuery("月底", back));
    EXPECT_EQ(back.conditions[0].value, "乙公司");

    // A name that would leave the folder is no file title.
    for (const char* name : {"../越界", "a/b", "..", "."})
        EXPECT_FALSE(model.SaveQuery(QString::fromUtf8(name), s)) << name;
    // Joined to the folder, ../越界 would have ended up here, one level above the bill's queries.
    EXPECT_FALSE(QFile::exists(set + QStringLiteral("/记录/越界.txt")));
}

TEST(RecordQueryModel, QueryNamesAndSavedEntries)
{
    EXPECT_EQ(CRecordQueryModel::QueryNameProblem(""), "查询名不能为空");
    // The name is reserved. The returned text is the message for the user, and an empty one means
    // that the name can be used.
    EXPECT_EQ(CRecordQueryModel::QueryNameProblem("打印记录"), "不能用\"打印记录\"作为查询名,请另取查询名");
    EXPECT_EQ(CRecordQueryModel::QueryNameProblem("新查询1"), QString());

    const QStringList entries{"收款人", "收款人账号", "金额"};
    // The first entry that begins with the text wins: 收款 fits entries 0 and 1 and gives 0, and
    // only the longer 收款人账 reaches 1. Empty text would fit every entry, yet it selects none and
    // gives -1.
    const struct {
        const char* text;
        int index;
    } cases[] = {{"收款人", 0}, {"收款", 0}, {"收款人账", 1}, {"金", 2}, {"付款人", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CRecordQueryModel::FindEntryStartingWith(entries, QString::fromUtf8(c.text)), c.index) << c.text;
}
