// Condition and order clauses of saved queries, run on a real record table:
// each case checks which rows the clause actually selects, and in which order.
#include "records/QueryClauses.h"
#include "ClockAt.h"

#include "RecordFixtures.h"
#include "platform/Clock.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

namespace {

// A template's record table with the batch grid's default query and seven
// rows: printed flag (Col1), save date (Col2), void flag (Col4), payee (Col7,
// text) and amount (Col8, number).
class ClauseTable {
public:
    // The steps depend on each other: the record tables give the table name and the map, the
    // columns need both, and the query and sort tables have to exist before their defaults are
    // filled in. Failures are reported with EXPECT because a constructor cannot use ASSERT, which
    // returns.
    explicit ClauseTable(const RecordDatabase& db)
    {
        const QString path = db.TemplatePath("转账支票");
        EXPECT_EQ(CreateRecordTables(path), 1);
        m_table = GetRecordTableName(path);
        const QString map = GetFieldMapTableName(m_table);
        EXPECT_EQ(AddRecordColumn(m_table, map, "收款人", GetTextColumnType(), 1, 1, 0), 1);
        EXPECT_EQ(AddRecordColumn(m_table, map, "金额", GetNumberColumnType(), 1, 2, 2), 1);
        EXPECT_EQ(CreateQueryTable(m_table), 1);
        EXPECT_EQ(CreateDefaultQueryColumns(m_table, kUseBatchGrid), 1);
        EXPECT_EQ(CreateSortTable(m_table), 1);
        EXPECT_EQ(CreateDefaultSort(m_table, kUseBatchGrid), 1);
        // The rows get the IDs 1 to 7 in this order, and the expected lists below refer to them.
        // Rows 1 and 2 lie on the first and last second of March, 3 and 5 just outside it. Row 4
        // is the printed one, row 6 has an empty void flag and no amount, row 7 an empty payee and
        // the amount 0.
        const struct {
            const char* printed;
            const char* saved;
            const char* voided;
            const char* payee;
            QVariant amount;
        } rows[] = {
            {"否", "2024-03-01 00:00:00", "否", "北京银行", 100},
            {"否", "2024-03-31 23:59:59", "否", "上海北京路", 99},
            {"否", "2024-04-01 00:00:00", "否", "天津", 101},
            {"是", "2024-03-15 10:00:00", "否", "北京", 100.5},
            {"否", "2024-02-29 23:59:59", "否", "O'Brien", 12},
            {"否", "2024-03-15 11:00:00", "", "广州", QVariant()},
            {"否", "2023-12-31 23:59:59", "否", "", 0},
        };
        for (const auto& row : rows)
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col1, Col2, Col4, Col7, Col8) VALUES (?, ?, ?, ?, ?)")
                                                   .arg(m_table),
                                               {QString::fromUtf8(row.printed), QString::fromUtf8(row.saved),
                                                QString::fromUtf8(row.voided), QString::fromUtf8(row.payee), row.amount})),
                      0);
    }
    const QString& Table() const { return m_table; }

    // Sets a slot of the batch grid's default query.
    void SetSlot(const char* condName, const QVariant& field, const QVariant& value1, const QVariant& value2) const
    {
        // The slots exist from the default query, so they are updated and not inserted. The
        // meaning of the two values depends on the slot: operator and operand for texts and
        // periods, lower and upper limit for ranges. A QVariant() as the field empties the slot.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ?, Value1 = ?, Value2 = ? "
                                                          "WHERE CondName = ? AND UseWhere = 0")
                                               .arg(GetConditionTableName(m_table)),
                                           {field, value1, value2, QString::fromLatin1(condName)})),
                  0);
    }
    void ClearDefaults() const
    {
        // These two slots are the ones the default query fills. Without them the seven rows are
        // all open to the slot under test.
        SetSlot("PrintCond", QVariant(), QVariant(), QVariant());
        SetSlot("SaveDateCond", QVariant(), QVariant(), QVariant());
    }
    void SetSort(const char* item, const QVariant& field, const QVariant& rule) const
    {
        // Works like SetSlot for a sort key: a QVariant() as the field takes the key out of the
        // ordering.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ?, Rule = ? WHERE SortItem = ? AND UseWhere = 0")
                                               .arg(GetSortTableName(m_table)),
                                           {field, rule, QString::fromLatin1(item)})),
                  0);
    }

    // The IDs of the rows a condition and an ordering select, in their order.
    QList<int> Select(const CSql& condition, const CSql& ordering = CSql(QString())) const
    {
        // An empty condition means no restriction; 1 = 1 keeps the WHERE valid in that case.
        const QString where = condition.m_text.isEmpty() ? QStringLiteral("1 = 1") : condition.m_text;
        QList<int> ids;
        // The parameters must follow the order of the ? marks in the statement, so those of the
        // condition come before those of the ordering.
        for (const QVariantList& row : RecordDatabase::Rows(
                 QStringLiteral("SELECT ID FROM %1 WHERE %2 %3").arg(m_table, where, ordering.m_text),
                 condition.m_params + ordering.m_params))
            ids << row[0].toInt();
        return ids;
    }
    QList<int> SelectQuery() const
    {
        // Builds the clause anew on each call, so it takes in slots changed since the last one and
        // the current clock.
        return Select(BuildConditionClause(m_table, kUseBatchGrid, kDefaultQuery));
    }

private:
    QString m_table;
};

// Without ORDER BY the database promises no row order, so such results are compared after sorting.
// The list is taken by value, which leaves the caller's untouched.
QList<int> Sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(QueryClauses, TheBatchGridsDefaultQuerySelectsUnprintedRowsSavedThisMonth)
{
    RecordDatabase db;
    ClauseTable t(db);
    // The word for the current month in the default query is turned into dates by this clock, here
    // the whole of March 2024.
    ClockAt clock(QDate(2024, 3, 15));
    const CSql clause = BuildConditionClause(t.Table(), kUseBatchGrid, kDefaultQuery);
    EXPECT_EQ(clause.m_text, "(Col1 = ?) AND (Col2 >= ? AND Col2 <= ?)");
    EXPECT_EQ(clause.m_params, (QVariantList{"否", "2024-03-01 00:00:00", "2024-03-31 23:59:59"}));
    // Rows 1 and 2 sit exactly on the limits and count, 6 lies between them. Row 3 is a second
    // late, 5 and 7 are too early, and 4 is printed.
    EXPECT_EQ(Sorted(t.Select(clause)), (QList<int>{1, 2, 6}));
}

TEST(QueryClauses, PeriodsOfTheDateSlotsFollowTheCalendar)
{
    RecordDatabase db;
    ClauseTable t(db);
    // The printed flag's slot keeps its default, so row 4 is missing from all these lists even
    // where its date fits.
    const struct {
        const char* name;
        QDate today;
        const char* period;
        QList<int> ids;  // unprinted rows in the period
    } rows[] = {
        {"LeapFebruaryEndsOn29", QDate(2024, 2, 10), "本月", {5}},
        {"ThisYear", QDate(2024, 3, 15), "本年", {1, 2, 3, 5, 6}},
        {"LastYear", QDate(2023, 6, 1), "本年", {7}},
        {"Today", QDate(2024, 3, 15), "本日", {6}},
        {"AllIsNoCondition", QDate(2024, 3, 15), "全部", {1, 2, 3, 5, 6, 7}},
        {"AnotherWordIsNoCondition", QDate(2024, 3, 15), "上月", {1, 2, 3, 5, 6, 7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the day for this case and has to be set before the clause is built, since the
        // period is worked out then.
        ClockAt clock(row.today);
        t.SetSlot("SaveDateCond", "保存日期", "=", QString::fromUtf8(row.period));
        EXPECT_EQ(Sorted(t.SelectQuery()), row.ids);
    }
    ClockAt clock(QDate(2023, 2, 1));
    // The counterpart to the leap year above: in 2023 the month ends on the 28th.
    EXPECT_EQ(BuildDateCondition("Col2", "=", "本月").m_params, (QVariantList{"2023-02-01 00:00:00", "2023-02-28 23:59:59"}));
}

TEST(QueryClauses, ADateRangeIncludesBothLimits)
{
    RecordDatabase db;
    ClauseTable t(db);
    t.ClearDefaults();
    // The limits may lack leading zeros although the stored dates have them. Compared as plain
    // text, "2024-3-1" would come after every stored date of 2024, so the first case finds rows 1,
    // 4 and 6 only if the limits are brought into the stored form. An empty limit leaves its side
    // open; two empty ones give no condition.
    const struct {
        const char* from;
        const char* to;
        QList<int> ids;
    } rows[] = {
        {"2024-3-1 00:00:00", "2024-3-15 23:59:59", {1, 4, 6}},
        {"", "2024-2-29 23:59:59", {5, 7}},
        {"2024-03-31 23:59:59", "", {2, 3}},
        {"", "", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from);
        t.SetSlot("DateCond1", "保存日期", QString::fromUtf8(row.from), QString::fromUtf8(row.to));
        EXPECT_EQ(Sorted(t.SelectQuery()), row.ids);
    }
}

TEST(QueryClauses, NumberSlotsKeepDecimalsInTheirBounds)
{
    RecordDatabase db;
    ClauseTable t(db);
    t.ClearDefaults();
    // One limit is exclusive, two are inclusive: above 100 gives rows 3 and 4 but not row 1, while
    // 100 to 100 gives just row 1. With 100.9 cut down to 100, row 4 (100.5) would slip in. A lone
    // blank counts as no limit. "abc" and " 5x" are read as 0 and 5, which fits row 7. Row 6 has
    // no amount, and NULL meets no comparison.
    const struct {
        const char* low;
        const char* high;
        const char* text;
        QList<int> ids;
    } rows[] = {
        {"100", "", "(Col8 > ?)", {3, 4}},
        {"", "100", "(Col8 < ?)", {2, 5, 7}},
        {"100", "100", "(Col8 BETWEEN ? AND ?)", {1}},
        {"100.9", "", "(Col8 > ?)", {3}},
        {"100.5", "100.5", "(Col8 BETWEEN ? AND ?)", {4}},
        {" ", "", "", {1, 2, 3, 4, 5, 6, 7}},
        {"abc", " 5x", "(Col8 BETWEEN ? AND ?)", {7}},
        {"", "", "", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.low);
        t.SetSlot("NumCond1", "金额", QString::fromUtf8(row.low), QString::fromUtf8(row.high));
        EXPECT_EQ(BuildConditionClause(t.Table(), 0, kDefaultQuery).m_text, QString::fromUtf8(row.text));
        EXPECT_EQ(Sorted(t.SelectQuery()), row.ids);
    }
}

TEST(QueryClauses, TextSlotsCompareAndSearchWithTheValueBound)
{
    RecordDatabase db;
    ClauseTable t(db);
    t.ClearDefaults();
    // An empty text is a real value for =, which finds row 7, but as a search text it is contained
    // in every row. The text with quotes is compared as a whole and matches no payee. An operator
    // that is not known, like 像, adds no condition.
    const struct {
        const char* op;
        const char* text;
        QList<int> ids;
    } rows[] = {
        {"包含", "北京", {1, 2, 4}},
        {"不包含", "北京", {3, 5, 6, 7}},
        {"=", "O'Brien", {5}},
        {"=", "", {7}},
        {"=", "x' OR '1'='1", {}},
        {"包含", "", {1, 2, 3, 4, 5, 6, 7}},
        {"像", "北京", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        t.SetSlot("StrCond1", "收款人", QString::fromUtf8(row.op), QString::fromUtf8(row.text));
        EXPECT_EQ(Sorted(t.SelectQuery()), row.ids);
    }
}

TEST(QueryClauses, SlotsJoinWithAndAndSkipFieldsOutsideTheFieldMap)
{
    RecordDatabase db;
    ClauseTable t(db);
    // The default slots stay active in this test, so the choice starts from rows 1, 2 and 6, the
    // unprinted ones of March 2024.
    ClockAt clock(QDate(2024, 3, 15));
    // The void flag tested for the empty text, a slot on a field that is gone.
    t.SetSlot("BlankoutCond", "已作废", "=", QVariant());
    // Were this slot not skipped, no row could match, as the slots are joined with AND.
    t.SetSlot("StrCond2", "不存在", "=", "x");
    EXPECT_EQ(t.SelectQuery(), QList<int>{6});
    // Now row 6 drops out because its flag is empty, and rows 1 and 2 both have 北京 in the payee.
    t.SetSlot("BlankoutCond", "已作废", "=", "否");
    t.SetSlot("StrCond1", "收款人", "包含", "北京");
    EXPECT_EQ(Sorted(t.SelectQuery()), (QList<int>{1, 2}));
    // Another window's or another query's slots are not read.
    EXPECT_TRUE(BuildConditionClause(t.Table(), kUseBillQuery, kDefaultQuery).m_text.isEmpty());
    EXPECT_TRUE(BuildConditionClause(t.Table(), kUseBatchGrid, "别的查询").m_text.isEmpty());
}

TEST(QueryClauses, DatesSortByCalendarDayThenTheNextKey)
{
    RecordDatabase db;
    ClauseTable t(db);
    // The default sort has no field in its keys yet, which gives an empty clause and no bare ORDER
    // BY.
    EXPECT_TRUE(BuildOrderClause(t.Table(), kUseBatchGrid, kDefaultQuery).m_text.isEmpty());
    t.SetSort("Sort1", "保存日期", "降序");
    t.SetSort("Sort2", "收款人", "升序");
    t.SetSort("Sort3", "不存在", "降序");
    const CSql order = BuildOrderClause(t.Table(), kUseBatchGrid, kDefaultQuery);
    // A date becomes three keys for year, month and day, so the time of day plays no part. By
    // time, descending, row 6 (11:00) would come before row 4 (10:00). The third key names a field
    // outside the map and is left out.
    EXPECT_EQ(order.m_text, "ORDER BY strftime('%Y', Col2) DESC, strftime('%m', Col2) DESC, strftime('%d', Col2) DESC, "
                            "Col7 ASC");
    // Rows 4 and 6 share a day: the payee orders them, not the time of day.
    EXPECT_EQ(t.Select(CSql(QString()), order), (QList<int>{3, 2, 4, 6, 1, 5, 7}));
    // An empty rule is ascending.
    t.SetSort("Sort1", "金额", "");
    // A key without a field is dropped, whatever its rule says.
    t.SetSort("Sort2", QVariant(), "升序");
    EXPECT_EQ(BuildOrderClause(t.Table(), kUseBatchGrid, kDefaultQuery).m_text, "ORDER BY Col8 ASC");
}

TEST(QueryClauses, SingleConditionsRefuseColumnsThatAreNoPlainNames)
{
    // A column name cannot be bound as a parameter and goes into the statement's text, so it has
    // to be a plain name: no blank or semicolon, not empty, no digit in front. Otherwise the
    // condition comes back empty.
    for (const char* column : {"Col1; DROP TABLE x", "Col 1", "", "1Col"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(BuildTextCondition(QString::fromUtf8(column), "=", "a").m_text.isEmpty());
        EXPECT_TRUE(BuildNumberCondition(QString::fromUtf8(column), "1", "2").m_text.isEmpty());
        EXPECT_TRUE(BuildDateCondition(QString::fromUtf8(column), "2024-1-1", "").m_text.isEmpty());
    }
    // Other plain names than the numbered columns are accepted too.
    EXPECT_EQ(BuildNumberCondition("RemindDate", "1", "").m_text, "(RemindDate > ?)");
    // Leading blanks are skipped, a sign is allowed, and reading stops at the first character that
    // is no digit: "12.5" gives 12. Without digits the result is 0, and a number too large for an
    // int stops at the largest one.
    const struct {
        const char* text;
        int value;
    } ints[] = {{"12.5", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
    for (const auto& row : ints)
        EXPECT_EQ(ReadLeadingInt(QString::fromUtf8(row.text)), row.value) << row.text;
}
