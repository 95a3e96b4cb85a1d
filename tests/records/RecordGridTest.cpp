// Record rows in a real grid and a real record table: the query's columns,
// the headings, filling, writing a row back as a new row and over its row,
// and the columns of imported headings.
#include "records/RecordGrid.h"

#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "platform/OleDate.h"
#include "records/QueryClauses.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

namespace {

// A record table with the fields 收款人 (Col7 text), 金额_num (Col8 number,
// 2 decimals, recorded), 金额_str (Col9 text), 出票日期 (Col10 date) and
// 小写 (Col11 money), and the batch grid's query showing five of them.
class GridTable {
public:
    // The order of the AddRecordColumn calls is part of the fixture. The first added field becomes
    // Col7 and each later one takes the next number, so moving or inserting a call shifts the
    // column names that Row and the tests spell out.
    explicit GridTable(const RecordDatabase& db)
    {
        const QString path = db.TemplatePath("转账支票");
        // The checks here are EXPECT_ because the ASSERT_ macros return from the function, which a
        // constructor does not allow. A failed step is therefore recorded and the setup runs on.
        EXPECT_EQ(CreateRecordTables(path), 1);
        m_table = GetRecordTableName(path);
        m_map = GetFieldMapTableName(m_table);
        // The last three arguments are the recorded flag, the kind (1 text, 2 number, 3 date, 4
        // money) and the decimals. Kinds and decimals come back through Load as columns.kinds and
        // columns.digits.
        EXPECT_EQ(AddRecordColumn(m_table, m_map, "收款人", GetTextColumnType(), 1, 1, 0), 1);
        EXPECT_EQ(AddRecordColumn(m_table, m_map, "金额_num", GetNumberColumnType(), 1, 2, 2), 1);
        EXPECT_EQ(AddRecordColumn(m_table, m_map, "金额_str", GetTextColumnType(), 0, 1, 0), 1);
        EXPECT_EQ(AddRecordColumn(m_table, m_map, "出票日期", "DATETIME", 1, 3, 0), 1);
        EXPECT_EQ(AddRecordColumn(m_table, m_map, "小写", GetNumberColumnType(), 1, 4, 2), 1);
        EXPECT_EQ(CreateQueryTable(m_table), 1);
        // Written in another order than they show; one row hidden.
        const struct {
            const char* name;
            int order;
            int width;
            int shown;
        } rows[] = {
            {"出票日期", 4, 90, 1}, {"收款人", 1, -1, 1}, {"小写", 5, 70, 1},
            {"已打印", 2, 40, 1},   {"金额_num", 3, -1, 1}, {"备注", 6, -1, 0},
        };
        // The query name and the 0 for UseWhere have to agree with the condition Load builds from
        // kDefaultQuery and kUseBatchGrid, or Load would find no columns. A width of -1 stands for
        // no width of its own.
        for (const auto& row : rows)
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, OuterName, DispOrder, ColWidth, IsDisp) "
                                                              "VALUES ('默认查询', 0, ?, ?, ?, ?)")
                                                   .arg(GetQueryTableName(m_table)),
                                               {QString::fromUtf8(row.name), row.order, row.width, row.shown})),
                      0);
    }
    const QString& Table() const { return m_table; }
    const QString& Map() const { return m_map; }
    QueryColumns Load() const
    {
        QueryColumns columns;
        LoadQueryColumns(m_table, QueryColumnsCondition(kDefaultQuery, kUseBatchGrid), columns);
        return columns;
    }
    // The values come in the order of the query's shown columns: 0 is 收款人, 1 已打印, 2 金额_num, 3
    // 出票日期, 4 小写. An unknown id gives an empty list, so check the size before indexing when the
    // record may be missing.
    QVariantList Row(int id) const
    {
        const std::vector<QVariantList> rows =
            RecordDatabase::Rows(QStringLiteral("SELECT Col7, Col1, Col8, Col10, Col11 FROM %1 WHERE ID = ?").arg(m_table), {id});
        return rows.empty() ? QVariantList() : rows[0];
    }

private:
    QString m_table;
    QString m_map;
};

// Grid columns count from 1 because column 0 carries the record's ID as its tag. Grid column n
// belongs to entry n - 1 of the lists in QueryColumns.
const std::vector<std::int16_t> kAllColumns{1, 2, 3, 4, 5};

} // namespace

TEST(RecordGrid, TheQuerysShownColumnsComeInTheirOrderWithTheirFields)
{
    RecordDatabase db;
    GridTable t(db);
    const QueryColumns columns = t.Load();
    // The fixture stores the rows with display orders 4, 1, 5, 2, 3, 6. Sorting gives this list,
    // and 备注 with order 6 drops out because its IsDisp is 0.
    EXPECT_EQ(columns.outerNames, (QStringList{"收款人", "已打印", "金额_num", "出票日期", "小写"}));
    EXPECT_EQ(columns.innerNames, (QStringList{"Col7", "Col1", "Col8", "Col10", "Col11"}));
    EXPECT_EQ(columns.kinds, (std::vector<std::int16_t>{1, 1, 2, 3, 4}));
    EXPECT_EQ(columns.digits, (std::vector<std::int16_t>{0, 0, 2, 0, 2}));
    EXPECT_EQ(columns.widths, (std::vector<std::int16_t>{-1, 40, -1, 90, 70}));
}

TEST(RecordGrid, HeadingsKeepTheNameSuffixAsHiddenText)
{
    RecordDatabase db;
    GridTable t(db);
    const QueryColumns columns = t.Load();
    CGridlet2000 grid;
    // The nine rows are there to be removed: SetupGridHeader has to leave the heading row alone,
    // whatever the grid held before.
    grid.SetRows(9, 0);
    SetupGridHeader(grid, columns.outerNames, columns.widths, 1);
    // Five query columns plus column 0 make six.
    EXPECT_EQ(grid.GetCols(0), 6);
    EXPECT_EQ(grid.GetRows(0), 1);
    // The outer name 金额_num is split: 金额 is shown and _num goes into the cell's tag. Writing a row
    // back needs both halves to recognise the field.
    EXPECT_EQ(grid.GetCellText(3, 0, 0), "金额");
    EXPECT_EQ(grid.GetCellTag(3, 0, 0), "_num");
    EXPECT_EQ(grid.GetCellText(1, 0, 0), "收款人");
    EXPECT_TRUE(grid.GetCellTag(1, 0, 0).isEmpty());
    EXPECT_EQ(grid.GetColWidth(1, 2, 0), 40);
    EXPECT_EQ(grid.GetColWidth(1, 4, 0), 90);
    // Columns without a width keep the grid's default.
    EXPECT_EQ(grid.GetColWidth(1, 1, 0), grid.GetColWidth(1, 3, 0));
    // The equality above would also hold if both columns had taken the width 40 of column 2, so
    // this rules that out.
    EXPECT_NE(grid.GetColWidth(1, 1, 0), 40);
}

TEST(RecordGrid, FillingShowsEachValueByItsKindAndTheRowsId)
{
    RecordDatabase db;
    GridTable t(db);
    const QString sql = QStringLiteral("INSERT INTO %1 (Col7, Col1, Col8, Col10, Col11) VALUES (?, ?, ?, ?, ?)").arg(t.Table());
    // The table is new, so the three records get the IDs 1, 2 and 3 in this order, and the checks
    // below name them by these numbers.
    ASSERT_EQ(theDatabase.Execute(CSql(sql, {"甲公司", "否", 1200.5, "2024-03-15 14:30:00", 88.8})), 0);
    ASSERT_EQ(theDatabase.Execute(CSql(sql, {QVariant(), "是", QVariant(), QVariant(), QVariant()})), 0);
    // The quote in the payee shows that text reaches the grid unchanged. The time 01:00 on day 0
    // is 1/24, about 0.04, which lies below the limit of 0.1 (02:24) under which a date counts as
    // none.
    ASSERT_EQ(theDatabase.Execute(CSql(sql, {"乙'公司", "否", 3, "1899-12-30 01:00:00", 1})), 0);
    const QueryColumns columns = t.Load();
    CGridlet2000 grid;
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    // Records 1 and 3 have 否 in Col1. With the descending order record 3 lands in grid row 1 and
    // record 1 in row 2, below the heading.
    const CSql condition = BuildTextCondition("Col1", "=", "否");
    FillGridFromTable(grid, t.Table(), columns, condition, CSql("ORDER BY ID DESC"));
    ASSERT_EQ(grid.GetRows(0), 3);
    EXPECT_EQ(grid.GetCellTag(0, 1, 0), "3");
    EXPECT_EQ(grid.GetCellTag(0, 2, 0), "1");
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "甲公司");
    // The number type follows the column's kind: a text column gets 7, a plain number 1, money 2
    // and a date 3.
    EXPECT_EQ(grid.GetCellNumType(1, 2, 0), 7);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(3, 2, 0), 1200.5);
    EXPECT_EQ(grid.GetCellNumType(3, 2, 0), 1);
    EXPECT_EQ(grid.GetCellNumType(5, 2, 0), 2);
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(5, 2, 0), 88.8);
    // 15 March 2024 is day 45366; 14:30 is 0.6041666... of a day.
    EXPECT_NEAR(grid.GetCellNumber(4, 2, 0), 45366 + 14.5 / 24, 1e-9);
    EXPECT_EQ(grid.GetCellNumType(4, 2, 0), 3);
    EXPECT_EQ(grid.GetCellText(1, 1, 0), "乙'公司");
    // A date before 02:24 of day 0 is shown as no date.
    EXPECT_EQ(grid.GetCellValueKind(4, 1, 0), 0);

    // Without a condition the null row comes too, with empty cells.
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    FillGridFromTable(grid, t.Table(), columns, CSql(QString()), CSql("ORDER BY ID"));
    ASSERT_EQ(grid.GetRows(0), 4);
    // In ascending order the record of nulls is row 2. Its payee reads as empty text, and its date
    // and number cells have value kind 0, which is an empty cell and not a zero.
    EXPECT_EQ(grid.GetCellTag(0, 2, 0), "2");
    EXPECT_TRUE(grid.GetCellText(1, 2, 0).isEmpty());
    EXPECT_EQ(grid.GetCellValueKind(3, 2, 0), 0);
    EXPECT_EQ(grid.GetCellValueKind(4, 2, 0), 0);
}

TEST(RecordGrid, AnInsertedRowKeepsItsOwnIdAndAnUpdateChangesThatRow)
{
    RecordDatabase db;
    GridTable t(db);
    const QueryColumns columns = t.Load();
    CGridlet2000 grid;
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    // Row 2 stays blank, as the calls below write row 1 alone.
    grid.SetRows(3, 0);
    grid.SetCellText(1, 1, 0, "O'Brien 公司");
    grid.SetCellText(2, 1, 0, "否");
    grid.SetCellNumber(3, 1, 0, 1200.5);
    grid.SetCellNumber(4, 1, 0, ToOleDate(QDateTime(QDate(2024, 3, 15), QTime(14, 30))));
    grid.SetCellNumber(5, 1, 0, 88.8);

    // Another writer's row that lands right after ours does not take its place.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER other_writer AFTER INSERT ON %1 WHEN NEW.Col7 IS NOT NULL "
                                                      "BEGIN INSERT INTO %1 (Col6) VALUES ('另一行'); END")
                                           .arg(t.Table()))),
              0);
    // The trigger adds a second record within the same insert. Its own row has a null Col7, so the
    // WHEN clause does not hold for it and exactly one extra record appears. The returned id must
    // still be that of the grid's row.
    const int id = InsertRecordRow(t.Table(), grid, columns, kAllColumns, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(grid.GetCellTag(0, 1, 0), QString::number(id));
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 2);
    const QVariantList stored = t.Row(id);
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[0].toString(), "O'Brien 公司");
    EXPECT_DOUBLE_EQ(stored[2].toDouble(), 1200.5);
    // The grid holds the date as a day number with a fraction; the table holds it as text with
    // date and time.
    EXPECT_EQ(stored[3].toString(), "2024-03-15 14:30:00");
    EXPECT_DOUBLE_EQ(stored[4].toDouble(), 88.8);

    grid.SetCellText(1, 1, 0, "新收款人");
    grid.SetCellNumber(3, 1, 0, 7);
    // Only grid columns 1 and 3 are passed, so the date written by the insert must survive, as the
    // last check confirms. The result 1 means the row was written.
    EXPECT_EQ(UpdateRecordRow(t.Table(), grid, columns, {1, 3}, 1), 1);
    EXPECT_EQ(t.Row(id)[0].toString(), "新收款人");
    EXPECT_DOUBLE_EQ(t.Row(id)[2].toDouble(), 7);
    EXPECT_EQ(t.Row(id)[3].toString(), "2024-03-15 14:30:00");
}

TEST(RecordGrid, EmptyPositionsAreStoredAsNullNumbersAndDatesAndTheEmptyText)
{
    RecordDatabase db;
    GridTable t(db);
    const QueryColumns columns = t.Load();
    CGridlet2000 grid;
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    grid.SetRows(2, 0);
    grid.SetCellText(2, 1, 0, "否");
    const int id = InsertRecordRow(t.Table(), grid, columns, kAllColumns, 1);
    ASSERT_GT(id, 0);
    const QVariantList stored = t.Row(id);
    // Text and numbers differ here: an empty text cell is stored as the empty string, while empty
    // number, date and money cells become null.
    EXPECT_FALSE(stored[0].isNull());
    EXPECT_EQ(stored[0].toString(), QString());
    EXPECT_TRUE(stored[2].isNull());
    EXPECT_TRUE(stored[3].isNull());
    EXPECT_TRUE(stored[4].isNull());
}

TEST(RecordGrid, ColumnsWhoseHeadingChangedAndNumbersThatAreNoneAreNotWritten)
{
    RecordDatabase db;
    GridTable t(db);
    const QueryColumns columns = t.Load();
    CGridlet2000 grid;
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    grid.SetRows(2, 0);
    grid.SetCellText(1, 1, 0, "甲");
    grid.SetCellText(2, 1, 0, "否");
    // The grid's column 3 no longer holds 金额.
    grid.SetCellTag(3, 0, 0, QString());
    // With its tag cleared, the heading reads 金额 and no longer 金额_num, so it does not match the
    // query's column 3. The 5 is left out, the rest of the row is stored and Col8 stays null.
    grid.SetCellNumber(3, 1, 0, 5);
    const int id = InsertRecordRow(t.Table(), grid, columns, kAllColumns, 1);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(t.Row(id)[2].isNull());

    // The tag has to be put back first, because a column whose heading does not match is skipped
    // and the bad text in it would never be looked at.
    grid.SetCellTag(3, 0, 0, "_num");
    grid.SetCellText(3, 1, 0, "十二");
    MessageLog messages;
    EXPECT_EQ(UpdateRecordRow(t.Table(), grid, columns, kAllColumns, 1), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"“十二”不是有效的数字。"});
    // A refused insert gives -1, a refused update 0. The count below is still 1, the record from
    // the first insert.
    EXPECT_EQ(InsertRecordRow(t.Table(), grid, columns, kAllColumns, 1), -1);
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 1);
}

TEST(RecordGrid, ImportedHeadingsMapToTheRecordedFieldOfTheirName)
{
    RecordDatabase db;
    GridTable t(db);
    const struct {
        const char* heading;
        const char* column;
        int kind;
    } rows[] = {
        {"收款人", "Col7", 1},
        {"金额", "Col8", 2},       // the recorded number field of an edit box
        {"金额_str", "Col9", 1},   // a field named in full, recorded or not
        {"出票日期", "Col10", 3},
        {"没有的", "", -5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.heading);
        // The preset -5 is none of the field kinds, and the unknown heading expects to find it
        // again together with an empty column name.
        int kind = -5;
        EXPECT_EQ(GetColumnForHeading(t.Map(), QString::fromUtf8(row.heading), kind), QString::fromUtf8(row.column));
        EXPECT_EQ(kind, row.kind);
    }
}
