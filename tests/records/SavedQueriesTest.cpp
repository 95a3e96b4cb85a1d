// The saved-query tables of a record table and their default rows, kept in
// step with the field map, on a real account set's database.
#include "records/SavedQueries.h"

#include "RecordFixtures.h"
#include "records/RecordTables.h"

namespace {

// Writes through the functions under test and reads the rows back with plain SELECTs.
// PreparedTable sets up one template's tables for the windows asked for; DefaultColumns,
// DispOrders, Conditions and Sorts then turn one window's rows into string lists that a test
// compares whole or by position. Both windows share the query, condition and sort tables, and
// UseWhere tells their rows apart: 0 for the batch grid, 1 for the bill query. Each test creates
// its RecordDatabase before any other step, because the helpers work on the database it provides.
const QStringList kFixedNames{"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注"};

// A registered template whose window useWhere has been prepared as the windows do it.
QString PreparedTable(const RecordDatabase& db, std::initializer_list<int> windows)
{
    const QString path = db.TemplatePath("转账支票");
    // A second call in the same test skips this and goes on with the same table, so a window can
    // be prepared later. gtest's ASSERT macros need a void function, hence EXPECT: a failed step
    // is reported and the next ones still run.
    if (!IsTemplateRegistered("转账支票")) {
        EXPECT_EQ(CreateRecordTables(path), 1);
    }
    const QString table = GetRecordTableName(path);
    // The query and sort tables are made once, the default rows once per window, and a table has
    // to exist before its rows. No step here makes the condition table; Conditions relies on
    // CreateDefaultQueryColumns for it.
    for (const int useWhere : windows) {
        if (!TableExists(GetQueryTableName(table))) {
            EXPECT_EQ(CreateQueryTable(table), 1);
        }
        if (!HasDefaultQuery(GetQueryTableName(table), useWhere)) {
            EXPECT_EQ(CreateDefaultQueryColumns(table, useWhere), 1);
        }
        if (!TableExists(GetSortTableName(table))) {
            EXPECT_EQ(CreateSortTable(table), 1);
        }
        if (!HasDefaultSort(GetSortTableName(table), useWhere)) {
            EXPECT_EQ(CreateDefaultSort(table, useWhere), 1);
        }
    }
    return table;
}

// The default query's shown columns of a window, in their order.
QStringList DefaultColumns(const QString& table, int useWhere)
{
    // The table name goes into the text because SQL has no placeholder for identifiers, while the
    // window is bound. IsDisp is not in the filter, so a hidden column would be listed too.
    return RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 WHERE QueryName = '默认查询' AND UseWhere = ? "
                                                 "ORDER BY DispOrder")
                                      .arg(GetQueryTableName(table)),
                                  {useWhere});
}

// The order numbers as text, smallest first. They reveal a gap or a duplicate, which
// DefaultColumns cannot show because it only sorts by them.
QStringList DispOrders(const QString& table, int useWhere)
{
    return RecordDatabase::Column(QStringLiteral("SELECT DispOrder FROM %1 WHERE QueryName = '默认查询' AND UseWhere = ? "
                                                 "ORDER BY DispOrder")
                                      .arg(GetQueryTableName(table)),
                                  {useWhere});
}

// Each condition row of a window as "CondName|OuterName|Value1|Value2".
QStringList Conditions(const QString& table, int useWhere)
{
    QStringList out;
    // Sorting by ID gives the slots a fixed position that tests index: 0 is PrintCond, 2 the date
    // condition of the window, 3 StrCond1 and 7 DateCond1.
    for (const QVariantList& row : RecordDatabase::Rows(
             QStringLiteral("SELECT CondName, OuterName, Value1, Value2 FROM %1 WHERE QueryName = '默认查询' AND UseWhere = ? "
                            "ORDER BY ID")
                 .arg(GetConditionTableName(table)),
             {useWhere})) {
        QStringList fields;
        // NULL gets its own marker so that an unused slot, "StrCond1|<null>|<null>|<null>",
        // differs from one cleared to empty text, "StrCond1|||".
        for (const QVariant& v : row)
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << fields.join('|');
    }
    return out;
}

// Each sort row as "SortItem|OuterName|Rule" by ID, so Sort1 is at index 0.
QStringList Sorts(const QString& table, int useWhere)
{
    QStringList out;
    for (const QVariantList& row : RecordDatabase::Rows(
             QStringLiteral("SELECT SortItem, OuterName, Rule FROM %1 WHERE QueryName = '默认查询' AND UseWhere = ? ORDER BY ID")
                 .arg(GetSortTableName(table)),
             {useWhere})) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << fields.join('|');
    }
    return out;
}

void RunSql(const QString& sql, const QVariantList& params = {})
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(theDatabase.Execute(CSql(sql, params)), 0) << sql.toStdString();
}

} // namespace

TEST(SavedQueries, TheBatchGridsDefaultQueryShowsUnprintedRowsSavedThisMonth)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid});
    EXPECT_EQ(DefaultColumns(table, 0), kFixedNames);
    EXPECT_EQ(DispOrders(table, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // DISTINCT folds equal rows into one, so a single "1/-1" proves that every column is shown and
    // has width -1.
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT DISTINCT IsDisp || '/' || ColWidth FROM %1").arg(GetQueryTableName(table))),
              QStringList{"1/-1"});
    EXPECT_EQ(Conditions(table, 0), (QStringList{
                                        "PrintCond|已打印|=|否",
                                        "BlankoutCond|<null>|<null>|<null>",
                                        "SaveDateCond|保存日期|=|本月",
                                        "StrCond1|<null>|<null>|<null>",
                                        "StrCond2|<null>|<null>|<null>",
                                        "NumCond1|<null>|<null>|<null>",
                                        "NumCond2|<null>|<null>|<null>",
                                        "DateCond1|<null>|<null>|<null>",
                                        "DateCond2|<null>|<null>|<null>",
                                    }));
    EXPECT_EQ(Sorts(table, 0), (QStringList{"Sort1|<null>|升序", "Sort2|<null>|升序", "Sort3|<null>|升序",
                                            "Sort4|<null>|升序", "Sort5|<null>|升序"}));
    // Preparing one window must not create rows for the other.
    EXPECT_TRUE(Conditions(table, 1).isEmpty());
}

TEST(SavedQueries, TheBillQueryGetsItsOwnRowsOfPrintedBillsPrintedThisMonth)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid});
    // Taken before the second window exists, to show below that adding it leaves these rows as
    // they were.
    const QStringList batchConditions = Conditions(table, 0);
    PreparedTable(db, {kUseBillQuery});
    EXPECT_EQ(DefaultColumns(table, 1), kFixedNames);
    const QStringList billConditions = Conditions(table, 1);
    ASSERT_EQ(billConditions.size(), 9);
    EXPECT_EQ(billConditions[0], "PrintCond|已打印|=|是");
    EXPECT_EQ(billConditions[2], "PrintDateCond|打印日期|=|本月");
    EXPECT_EQ(Sorts(table, 1).size(), 5);
    EXPECT_EQ(Conditions(table, 0), batchConditions);
    EXPECT_EQ(DefaultColumns(table, 0), kFixedNames);
}

TEST(SavedQueries, PreparingAWindowAgainWritesNoSecondSetOfConditions)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid});
    // Only the column rows go; the condition and sort rows of the window stay.
    RunSql(QStringLiteral("DELETE FROM %1 WHERE UseWhere = 0").arg(GetQueryTableName(table)));
    // The two checks now disagree: HasDefaultQuery goes by the column rows and finds none, while
    // QueryExists still finds the query by what is left of it.
    ASSERT_EQ(HasDefaultQuery(GetQueryTableName(table), 0), 0);
    ASSERT_EQ(QueryExists(table, kDefaultQuery, 0), 1);
    EXPECT_EQ(CreateDefaultQueryColumns(table, 0), 1);
    EXPECT_EQ(DefaultColumns(table, 0), kFixedNames);
    // Nine slots, not eighteen: the columns are written again but the existing conditions are
    // kept.
    EXPECT_EQ(Conditions(table, 0).size(), 9);
}

TEST(SavedQueries, AFailedConditionTableLeavesNoHalfDefaultQuery)
{
    RecordDatabase db;
    const QString path = db.TemplatePath("转账支票");
    // Done step by step instead of through PreparedTable, because the view must take the name
    // before CreateDefaultQueryColumns runs.
    ASSERT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    ASSERT_EQ(CreateQueryTable(table), 1);
    // Something that is no table holds the condition table's name.
    RunSql(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(GetConditionTableName(table)));
    MessageLog messages;
    EXPECT_EQ(CreateDefaultQueryColumns(table, 0), 0);
    EXPECT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(HasDefaultQuery(GetQueryTableName(table), 0), 0);
    // Counted over all windows: no column row may remain, or a later HasDefaultQuery would take
    // the unfinished query for a complete one.
    EXPECT_EQ(RecordDatabase::Count(GetQueryTableName(table)), 0);
}

TEST(SavedQueries, ARemovedFieldLeavesBothWindowsWithoutGapsAndClearsItsSlots)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid, kUseBillQuery});
    // The batch grid filters and sorts by the print date as well.
    RunSql(QStringLiteral("UPDATE %1 SET OuterName = '打印日期', Value1 = '包含', Value2 = 'x' "
                       "WHERE CondName = 'StrCond1' AND UseWhere = 0")
            .arg(GetConditionTableName(table)));
    RunSql(QStringLiteral("UPDATE %1 SET OuterName = '打印日期', Rule = '降序' WHERE SortItem = 'Sort2' AND UseWhere = 0")
            .arg(GetSortTableName(table)));

    // The call names no window and has to cover both.
    EXPECT_EQ(UpdateDefaultQueryColumns(table, "打印日期", kQueryColumnRemove), 1);
    const QStringList remaining{"已打印", "保存日期", "已作废", "已记账", "备注"};
    for (const int useWhere : {0, 1}) {
        SCOPED_TRACE(useWhere);
        EXPECT_EQ(DefaultColumns(table, useWhere), remaining);
        // The removed column was third of six, so the old positions 4, 5 and 6 move up to 3, 4 and
        // 5.
        EXPECT_EQ(DispOrders(table, useWhere), (QStringList{"1", "2", "3", "4", "5"}));
    }
    EXPECT_EQ(Conditions(table, 0)[3], "StrCond1|||");
    // The rule goes back from 降序 to 升序 along with the emptied field.
    EXPECT_EQ(Sorts(table, 0)[1], "Sort2||升序");
    // The bill query's own default condition is cleared too, not just slots filled in later.
    EXPECT_EQ(Conditions(table, 1)[2], "PrintDateCond|||");
    // The other slots keep their fields.
    EXPECT_EQ(Conditions(table, 0)[0], "PrintCond|已打印|=|否");
}

TEST(SavedQueries, ANewRecordedFieldJoinsOnlyTheDefaultQueriesThatExist)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid});
    const QString map = GetFieldMapTableName(table);
    // The two calls differ, apart from the name, only in the fifth argument: with 1 the field
    // joins the default query, with 0 it stays out.
    ASSERT_EQ(AddRecordColumn(table, map, "收款人", GetTextColumnType(), 1, 1, 0), 1);
    ASSERT_EQ(AddRecordColumn(table, map, "内部", GetTextColumnType(), 0, 1, 0), 1);
    EXPECT_EQ(DefaultColumns(table, 0), kFixedNames + QStringList{"收款人"});
    EXPECT_EQ(DispOrders(table, 0).last(), "7");
    // The bill query has no default query yet, and a new field must not start one holding that
    // field alone.
    EXPECT_TRUE(DefaultColumns(table, 1).isEmpty());
}

TEST(SavedQueries, ARenamedFieldIsRenamedWhereverItsWindowShowsIt)
{
    RecordDatabase db;
    const QString table = PreparedTable(db, {kUseBatchGrid, kUseBillQuery});
    const QString qry = GetQueryTableName(table);
    // Hidden in the batch grid, still a row of its query.
    RunSql(QStringLiteral("UPDATE %1 SET IsDisp = 0 WHERE OuterName = '备注' AND UseWhere = 0").arg(qry));
    // 保存日期 is not in the batch grid's query at all.
    RunSql(QStringLiteral("DELETE FROM %1 WHERE OuterName = '保存日期' AND UseWhere = 0").arg(qry));
    RunSql(QStringLiteral("UPDATE %1 SET OuterName = '保存日期', Value1 = '=', Value2 = '本年' "
                       "WHERE CondName = 'DateCond1' AND UseWhere = 1")
            .arg(GetConditionTableName(table)));
    // Without UseWhere this sets Sort1 in both windows, so the same slot can be compared with and
    // without the column in the window's query.
    RunSql(QStringLiteral("UPDATE %1 SET OuterName = '保存日期' WHERE SortItem = 'Sort1'").arg(GetSortTableName(table)));

    // The new name comes second and the old one last.
    EXPECT_EQ(UpdateDefaultQueryColumns(table, "附言", kQueryColumnRename, "备注"), 1);
    EXPECT_EQ(UpdateDefaultQueryColumns(table, "存入日期", kQueryColumnRename, "保存日期"), 1);

    // Reads every row of the window, hidden ones included.
    const auto names = [&](int useWhere) {
        return RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 WHERE UseWhere = ? ORDER BY ID").arg(qry),
                                      {useWhere});
    };
    EXPECT_TRUE(names(0).contains("附言"));
    EXPECT_TRUE(names(1).contains("附言"));
    // The rename changes existing rows and must not insert a missing one.
    EXPECT_FALSE(names(0).contains("存入日期"));
    EXPECT_TRUE(names(1).contains("存入日期"));
    // The batch grid's own slots on the old name stay, the bill query's follow.
    EXPECT_EQ(Conditions(table, 0)[2], "SaveDateCond|保存日期|=|本月");
    EXPECT_EQ(Sorts(table, 0)[0], "Sort1|保存日期|升序");
    EXPECT_EQ(Sorts(table, 1)[0], "Sort1|存入日期|升序");
    EXPECT_EQ(Conditions(table, 1)[7], "DateCond1|存入日期|=|本年");
}
