// The filter, sort and column order dialogs over real record tables: the
// conditions they store, the clauses those give (with bound values), the
// order they apply to a real grid, and the mends of the filter.
#include "records/CColumnOrderDlg.h"
#include "ClockAt.h"
#include "records/CRecordFilterDlg.h"
#include "records/CSortColumnsDlg.h"
#include "records/ColumnOrder.h"
#include "records/CRecordFilterModel.h"
#include "records/CSortColumnsModel.h"
#include "records/QueryClauses.h"

#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "platform/Clock.h"
#include "records/RecordGrid.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <map>

namespace {

// A template with a payment password part and its record table: Col7 收款人,
// Col8 金额_num (money), Col9 金额_str, Col10 出票日期, Col11 支付密码; the
// default queries of the batch grid and the bill query and eight rows.
class FilterTable {
public:
    // The order matters: the record table comes first, then its query and sort tables, then the
    // default rows for both windows. A constructor can't use the ASSERT macros, so a failed step
    // is reported and the rest still runs. With defaultQueries false the query table gets no
    // columns here, and the caller inserts its own.
    explicit FilterTable(const RecordDatabase& db, bool defaultQueries = true)
    {
        m_path = db.TemplatePath("转账支票");
        SavePasswordTemplate(m_path);
        // The last two numbers of an entry are the column's kind and its decimal digits, which the
        // column order tests read back: 金额_num has kind 2 and 2 digits, 出票日期 has kind 3 and none.
        m_table = MakeRecordTable(m_path, {{"收款人", GetTextColumnType(), 1, 1, 0},
                                           {"金额_num", GetNumberColumnType(), 1, 2, 2},
                                           {"金额_str", GetTextColumnType(), 1, 1, 0},
                                           {"出票日期", QStringLiteral("DATETIME"), 1, 3, 0},
                                           {"支付密码", GetTextColumnType(), 1, 1, 0}});
        EXPECT_EQ(CreateQueryTable(m_table), 1);
        EXPECT_EQ(CreateSortTable(m_table), 1);
        if (defaultQueries) {
            for (int useWhere : {kUseBatchGrid, kUseBillQuery}) {
                EXPECT_EQ(CreateDefaultQueryColumns(m_table, useWhere), 1);
                EXPECT_EQ(CreateDefaultSort(m_table, useWhere), 1);
            }
        }
        // The rows get ID 1 to 8 in this order, and the expected lists of the tests name them by
        // ID. Rows 2 and 8 have exactly 100.50 and row 7 has 100.51, so a bound of 100.5 tells an
        // inclusive comparison from an exclusive one.
        const struct {
            const char* printed;
            const char* saved;
            const char* voided;
            const char* payee;
            double amount;
            const char* drawn;
        } rows[] = {
            {"否", "2024-03-01 10:00:00", "否", "北京银行", 100.00, "2024-03-05 00:00:00"},
            {"否", "2024-03-10 10:00:00", "否", "上海", 100.50, "2024-03-20 00:00:00"},
            {"否", "2024-03-20 10:00:00", "否", "天津", 100.99, "2024-04-02 00:00:00"},
            {"是", "2024-03-15 10:00:00", "否", "北京", 250.00, "2024-03-15 00:00:00"},
            {"否", "2024-02-10 10:00:00", "否", "广州", 99.99, "2024-02-10 00:00:00"},
            {"否", "2024-03-12 10:00:00", "是", "北京路", 120.00, "2024-03-12 00:00:00"},
            {"否", "2024-03-14 10:00:00", "否", "北京东路", 100.51, "2024-03-02 00:00:00"},
            {"否", "2024-03-14 11:00:00", "否", "北京西路", 100.50, "2024-03-02 00:00:00"},
        };
        // Col9 is not in the insert, so a condition on 金额_str finds no text to match in these
        // rows.
        for (const auto& row : rows)
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col1, Col2, Col4, Col7, Col8, Col10, Col11) "
                                                              "VALUES (?, ?, ?, ?, ?, ?, '123456')")
                                                   .arg(m_table),
                                               {QString::fromUtf8(row.printed), QString::fromUtf8(row.saved),
                                                QString::fromUtf8(row.voided), QString::fromUtf8(row.payee), row.amount,
                                                QString::fromUtf8(row.drawn)})),
                      0);
    }
    const QString& Table() const { return m_table; }
    const QString& Path() const { return m_path; }

    QueryColumns Columns(int useWhere = kUseBatchGrid) const
    {
        // The columns come from the stored query and not from a list in the test, so outer names,
        // inner names, kinds, digits and widths are parallel lists in display order.
        QueryColumns columns;
        LoadQueryColumns(m_table, QueryColumnsCondition(kDefaultQuery, useWhere), columns);
        return columns;
    }
    // A model as the batch grid opens it.
    void Open(CRecordFilterModel& model, int useWhere = kUseBatchGrid) const
    {
        // The path and the columns are handed over before the conditions are loaded. A result of
        // nullopt means the load succeeded; a test that expects a failure must use OpenFailing,
        // because this method reports any reason as a test failure.
        const QueryColumns columns = Columns(useWhere);
        model.SetTemplatePath(m_path);
        model.SetColumns(columns.outerNames, columns.kinds);
        EXPECT_EQ(model.LoadConditions(m_table, useWhere, kDefaultQuery), std::nullopt);
    }
    // The model's reason when the conditions cannot be read.
    std::optional<QString> OpenFailing(CRecordFilterModel& model) const
    {
        const QueryColumns columns = Columns(kUseBatchGrid);
        model.SetTemplatePath(m_path);
        model.SetColumns(columns.outerNames, columns.kinds);
        return model.LoadConditions(m_table, kUseBatchGrid, kDefaultQuery);
    }
    // CondName -> (OuterName, Value1, Value2) of the window's default query.
    std::map<QString, QStringList> Conditions(int useWhere = kUseBatchGrid) const
    {
        // A slot that holds NULL reads as an empty string, so cleared and empty slots compare
        // equal. UseWhere is part of the condition because both windows keep slots under the same
        // query name.
        std::map<QString, QStringList> slots;
        for (const QVariantList& row : RecordDatabase::Rows(
                 QStringLiteral("SELECT CondName, OuterName, Value1, Value2 FROM %1 WHERE UseWhere = ? AND QueryName = ?")
                     .arg(GetConditionTableName(m_table)),
                 {useWhere, kDefaultQuery}))
            slots[row[0].toString()] = {row[1].toString(), row[2].toString(), row[3].toString()};
        return slots;
    }
    // Writes a slot directly and bypasses the model, so a test can plant values that the dialog
    // would not store. It reaches only the batch grid's slots (UseWhere 0); null strings clear a
    // slot.
    void SetSlot(const QString& condName, const QVariant& field, const QVariant& value1, const QVariant& value2) const
    {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ?, Value1 = ?, Value2 = ? "
                                                          "WHERE CondName = ? AND UseWhere = 0")
                                               .arg(GetConditionTableName(m_table)),
                                           {field, value1, value2, condName})),
                  0);
    }
    // Runs a clause against the real table and returns the matching IDs in ascending order, so the
    // tests can compare plain lists.
    QList<int> Select(const CSql& condition) const
    {
        // An empty clause means no restriction, but WHERE needs an expression, so it becomes one
        // that is true for all rows. A clause that is meant to select nothing must therefore have
        // a text of its own.
        const QString where = condition.m_text.isEmpty() ? QStringLiteral("1 = 1") : condition.m_text;
        QList<int> ids;
        for (const QVariantList& row : RecordDatabase::Rows(
                 QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(m_table, where), condition.m_params))
            ids << row[0].toInt();
        return ids;
    }

private:
    QString m_path;
    QString m_table;
};

// Keeps only the shown names. The marks are lost, so two columns that differ only in their suffix
// look the same here and need a separate check of the mark.
QStringList Shown(const std::vector<MarkedColumn>& list)
{
    QStringList names;
    for (const MarkedColumn& entry : list)
        names << entry.shown;
    return names;
}

} // namespace

TEST(RecordFilter, TheDefaultRowsShowUnprintedThisMonthWithVoidBills)
{
    RecordDatabase db;
    FilterTable t(db);
    // The clock is set before the model is opened because the initial dates of the fields are
    // taken from it.
    ClockAt clock(QDate(2024, 3, 15));
    CRecordFilterModel model;
    t.Open(model);
    const FilterFields& f = model.Fields();
    EXPECT_EQ(f.period, kPeriodMonth);
    EXPECT_EQ(f.printed, kPrintedNo);
    EXPECT_TRUE(f.includeVoid);
    EXPECT_EQ(model.PeriodTitle(), "保存日期");
    // Both number and both date conditions start without limits. A date without a limit still
    // holds a day, today by the test's clock, so hasFrom decides whether it counts and not the
    // date itself.
    for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(f.numbers[n].minimum.isEmpty());
        EXPECT_TRUE(f.numbers[n].maximum.isEmpty());
        EXPECT_FALSE(f.dates[n].hasFrom);
        EXPECT_EQ(f.dates[n].from, QDate(2024, 3, 15));
    }
}

TEST(RecordFilter, ColumnListsByKindWithoutSuffixesDatesOfRecordsOrThePassword)
{
    RecordDatabase db;
    FilterTable t(db);
    CRecordFilterModel model;
    t.Open(model);
    // The first, empty entry stands for no column. 金额_str is listed here and 金额_num among the
    // numbers, both shown as 金额; the mark checked next tells which stored column is meant.
    EXPECT_EQ(Shown(model.TextColumns()), (QStringList{"", "已打印", "已作废", "已记账", "备注", "收款人", "金额"}));
    EXPECT_EQ(model.TextColumns().back().mark, kMarkStr);
    EXPECT_EQ(Shown(model.NumberColumns()), (QStringList{"", "金额"}));
    EXPECT_EQ(model.NumberColumns().back().mark, kMarkNum);
    EXPECT_EQ(Shown(model.DateColumns()), (QStringList{"", "出票日期"}));
}

TEST(RecordFilter, ConfirmedFieldsAreStoredAndSelectWithBoundValues)
{
    RecordDatabase db;
    FilterTable t(db);
    ClockAt clock(QDate(2024, 3, 15));
    CRecordFilterModel model;
    t.Open(model);
    // This is a reference into the model, so the assignments below change what SaveConditions
    // writes. The printed state isn't touched and stays at the default 否, which is why PrintCond
    // appears in the expected slots.
    FilterFields& f = model.Fields();
    f.period = kPeriodRange;
    f.periodFrom = QDate(2024, 3, 1);
    f.periodTo = QDate(2024, 3, 15);
    f.includeVoid = false;
    f.texts[0] = {"收款人", "包含", "北京"};
    // The quote in the value would end a string literal if it were pasted into a statement. The
    // shown name 金额 must be stored as 金额_str, because it was chosen in a text condition.
    f.texts[1] = {"金额", "=", "O'Brien"};
    f.numbers[0] = {"金额", "100.5", ""};
    // The upper limit is switched off, so its day, 31 March, must not be stored: Value2 of
    // DateCond1 stays empty.
    f.dates[0] = {"出票日期", true, QDate(2024, 3, 1), false, QDate(2024, 3, 31)};
    MessageLog messages;
    ASSERT_EQ(model.SaveConditions(), std::nullopt);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The whole map is compared, so a missing or an additional slot fails as well. The period runs
    // from 00:00:00 of its first day to 23:59:59 of its last, so a bill saved at any time on 15
    // March is still inside.
    const std::map<QString, QStringList> expected{
        {"SaveDateCond", {"保存日期", "2024-03-01 00:00:00", "2024-03-15 23:59:59"}},
        {"PrintCond", {"已打印", "=", "否"}},
        {"BlankoutCond", {"已作废", "=", "否"}},
        {"StrCond1", {"收款人", "包含", "北京"}},
        {"StrCond2", {"金额_str", "=", "O'Brien"}},
        {"NumCond1", {"金额_num", "100.5", ""}},
        {"NumCond2", {"", "", ""}},
        {"DateCond1", {"出票日期", "2024-03-01 00:00:00", ""}},
        {"DateCond2", {"", "", ""}},
    };
    EXPECT_EQ(t.Conditions(), expected);

    // Without the 金额 text condition: unprinted, not void, saved 1-15 March,
    // payee with 北京, amount above 100.50 exactly, drawn from 1 March.
    t.SetSlot("StrCond2", QString(), QString(), QString());
    // The clause is built from the stored slots and not from the model, so it sees the slot that
    // was just cleared. Values must be in the parameters and not in the text.
    const CSql clause = BuildConditionClause(t.Table(), kUseBatchGrid, kDefaultQuery);
    EXPECT_FALSE(clause.m_text.contains("北京"));
    EXPECT_TRUE(clause.m_params.contains(QVariant(100.5)));
    EXPECT_TRUE(clause.m_params.contains(QVariant("2024-03-01 00:00:00")));
    // Unprinted, not void and saved in the period leaves rows 1, 2, 7 and 8. The payee drops row
    // 2, and the amount drops row 1 (100.00) and row 8 (exactly 100.50), so row 7 with 100.51
    // remains.
    EXPECT_EQ(t.Select(clause), QList<int>{7});
}

TEST(RecordFilter, StoredConditionsComeBackAsTheyWereConfirmed)
{
    RecordDatabase db;
    FilterTable t(db);
    ClockAt clock(QDate(2024, 3, 15));
    // The cases use the first text slot but the second number and date slots, so a mix-up of slot
    // numbers shows. They run on one table, so a later case must also replace what an earlier one
    // stored.
    const struct {
        const char* name;
        int period;
        int printed;
        bool includeVoid;
        TextFilter text;
        NumberFilter number;
        DateFilter date;
    } cases[] = {
        {"a named period, text on an edit box's text", kPeriodYear, kPrintedAll, true,
         {"金额", "不包含", "5"}, {"", "", ""}, {"", false, QDate(2024, 3, 15), false, QDate(2024, 3, 15)}},
        {"a range of days, decimal bounds, a date range", kPeriodRange, kPrintedYes, false,
         {"收款人", "=", "北京"}, {"金额", "99.99", "100.5"},
         {"出票日期", true, QDate(2024, 3, 1), true, QDate(2024, 3, 15)}},
        {"only the last day of a date condition", kPeriodDay, kPrintedNo, false,
         {"", "", ""}, {"金额", "", "250"}, {"出票日期", false, QDate(2024, 3, 15), true, QDate(2024, 3, 31)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordFilterModel model;
        t.Open(model);
        FilterFields& f = model.Fields();
        f.period = c.period;
        f.periodFrom = QDate(2024, 3, 1);
        f.periodTo = QDate(2024, 3, 15);
        f.printed = c.printed;
        f.includeVoid = c.includeVoid;
        f.texts[0] = c.text;
        f.numbers[1] = c.number;
        f.dates[1] = c.date;
        ASSERT_EQ(model.SaveConditions(), std::nullopt);

        // A second model reads the slots afresh, so the comparison covers the stored values and
        // not those the first model still holds in memory.
        CRecordFilterModel again;
        t.Open(again);
        const FilterFields& g = again.Fields();
        EXPECT_EQ(g.period, c.period);
        // Only a range stores its two days. A named period is stored as a word, such as 本年, and
        // has no days to bring back.
        if (c.period == kPeriodRange) {
            EXPECT_EQ(g.periodFrom, QDate(2024, 3, 1));
            EXPECT_EQ(g.periodTo, QDate(2024, 3, 15));
        }
        // An invalid date takes the place of a day whose limit is off, on both sides of the
        // comparison. The day behind a switched-off limit isn't stored, so it needn't come back.
        const QDate noDay;
        EXPECT_EQ(g.printed, c.printed);
        EXPECT_EQ(g.includeVoid, c.includeVoid);
        EXPECT_EQ(g.texts[0].column, c.text.column);
        EXPECT_EQ(g.texts[0].op, c.text.op);
        EXPECT_EQ(g.texts[0].text, c.text.text);
        EXPECT_EQ(g.numbers[1].column, c.number.column);
        EXPECT_EQ(g.numbers[1].minimum, c.number.minimum);
        EXPECT_EQ(g.numbers[1].maximum, c.number.maximum);
        EXPECT_EQ(g.dates[1].column, c.date.column);
        EXPECT_EQ(g.dates[1].hasFrom, c.date.hasFrom);
        EXPECT_EQ(g.dates[1].hasTo, c.date.hasTo);
        EXPECT_EQ(c.date.hasFrom ? g.dates[1].from : noDay, c.date.hasFrom ? c.date.from : noDay);
        EXPECT_EQ(c.date.hasTo ? g.dates[1].to : noDay, c.date.hasTo ? c.date.to : noDay);
    }
}

TEST(RecordFilter, TheBillQueryTitlesAndWritesThePrintDate)
{
    RecordDatabase db;
    FilterTable t(db);
    CRecordFilterModel model;
    t.Open(model, kUseBillQuery);
    EXPECT_EQ(model.PeriodTitle(), "打印日期");
    // Only the bill query is changed and saved. The batch grid's slot must still say 本月
    // afterwards, which shows that saving is limited to the window the model was opened for.
    model.Fields().period = kPeriodYear;
    ASSERT_EQ(model.SaveConditions(), std::nullopt);
    EXPECT_EQ(t.Conditions(kUseBillQuery).at("PrintDateCond"), (QStringList{"打印日期", "=", "本年"}));
    EXPECT_EQ(t.Conditions(kUseBatchGrid).at("SaveDateCond"), (QStringList{"保存日期", "=", "本月"}));
}

TEST(RecordFilter, AnEmptyBoundIsNoBoundAndMoneyBoundsKeepTheirFen)
{
    RecordDatabase db;
    FilterTable t(db);
    // The default conditions would hide row 4 (printed) and row 5 (saved in February). With both
    // slots cleared only the amount decides, and no clock has to be set.
    t.SetSlot("PrintCond", QString(), QString(), QString());
    t.SetSlot("SaveDateCond", QString(), QString(), QString());
    // A single bound is exclusive: below 100.5 leaves rows 1 and 5, and above it leaves 3, 4, 6
    // and 7, so rows 2 and 8 with exactly 100.50 are in neither list. With both bounds the ends
    // belong to the range, and from 100.5 to 100.99 gives 2, 3, 7 and 8.
    const struct {
        const char* name;
        const char* minimum;
        const char* maximum;
        QList<int> ids;
    } cases[] = {
        {"both empty: every row", "", "", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"no minimum", "", "100.5", {1, 5}},
        {"no maximum", "100.5", "", {3, 4, 6, 7}},
        {"between, inclusive", "100.5", "100.99", {2, 3, 7, 8}},
        {"blanks are no bound", " ", " ", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordFilterModel model;
        // The model first reads back what the previous case stored, then the first number slot is
        // replaced. The cleared print and date slots must survive this load and save, or the
        // expected rows would be missing.
        t.Open(model);
        model.Fields().numbers[0] = {"金额", c.minimum, c.maximum};
        ASSERT_EQ(model.SaveConditions(), std::nullopt);
        EXPECT_EQ(t.Select(BuildConditionClause(t.Table(), kUseBatchGrid, kDefaultQuery)), c.ids);
    }
}

TEST(RecordFilter, ABoundThatIsNoNumberIsRefusedBeforeAnythingIsWritten)
{
    RecordDatabase db;
    FilterTable t(db);
    const auto before = t.Conditions();
    // The three texts fail in different ways: no digits at all, a second decimal point, and a
    // number followed by a letter. A conversion that stops at the first bad character would accept
    // the last two.
    for (const char* bound : {"abc", "1.2.3", "12a"}) {
        SCOPED_TRACE(bound);
        CRecordFilterModel model;
        t.Open(model);
        // A valid change is made along with the bad bound. If the slots were written one after the
        // other until the bad one, PrintCond would already differ from the state before.
        model.Fields().printed = kPrintedYes;
        model.Fields().numbers[1] = {"金额", "1", bound};
        // The reason is returned to the caller, and the comparison after it shows that the valid
        // minimum of 1 wasn't stored either.
        EXPECT_EQ(model.SaveConditions(), std::optional<QString>("请输入一个数。"));
        EXPECT_EQ(t.Conditions(), before);
    }
}

TEST(RecordFilter, StoredDateLimitsAreParsedAndNeverPastedIntoTheStatement)
{
    RecordDatabase db;
    FilterTable t(db);
    t.SetSlot("PrintCond", QString(), QString(), QString());
    t.SetSlot("SaveDateCond", QString(), QString(), QString());
    // The limits are planted in the table as text, in forms the dialog itself doesn't write. A
    // text that can't be read as a date counts as no limit, so the second case selects all eight
    // rows.
    const struct {
        const char* name;
        const char* value1;
        const char* value2;
        bool hasFrom;
        QDate from;
        bool hasTo;
        QDate to;
        QList<int> ids;
    } cases[] = {
        {"slashes and no time", "2024/3/2", "2024-03-05 23:59:59", true, QDate(2024, 3, 2), true, QDate(2024, 3, 5),
         {1, 7, 8}},
        {"a quote and SQL are no date", "2024-03-01') OR (1=1", "", false, QDate(), false, QDate(),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"only an upper limit", "", "2024-03-02 23:59:59", false, QDate(), true, QDate(2024, 3, 2), {5, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetSlot("DateCond1", "出票日期", QString::fromUtf8(c.value1), QString::fromUtf8(c.value2));
        CRecordFilterModel model;
        t.Open(model);
        // The column stays chosen even when neither limit can be read; only the limits are
        // dropped.
        const DateFilter& d = model.Fields().dates[0];
        EXPECT_EQ(d.column, "出票日期");
        EXPECT_EQ(d.hasFrom, c.hasFrom);
        EXPECT_EQ(d.hasTo, c.hasTo);
        // The day is compared only where its limit is on, since a limit that is off can still hold
        // a day. Cases without a limit expect the invalid date.
        EXPECT_EQ(c.hasFrom ? d.from : QDate(), c.from);
        EXPECT_EQ(c.hasTo ? d.to : QDate(), c.to);
        const CSql clause = BuildConditionClause(t.Table(), kUseBatchGrid, kDefaultQuery);
        // No part of a stored limit may appear in the statement, neither the year of a valid date
        // nor the OR of the planted text.
        EXPECT_FALSE(clause.m_text.contains("2024"));
        EXPECT_FALSE(clause.m_text.contains("OR"));
        // In the first case row 1 was drawn on 5 March and rows 7 and 8 on 2 March, so both end
        // days count. The upper limit alone also lets in row 5 from February.
        EXPECT_EQ(t.Select(clause), c.ids);
    }
}

TEST(RecordFilter, AFailingFilterQuerySelectsNoRowAndSaysSo)
{
    RecordDatabase db;
    FilterTable t(db);
    // Dropping the condition table makes the reads of the conditions fail, while the query
    // columns, which have their own table, can still be loaded.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("DROP TABLE %1").arg(GetConditionTableName(t.Table())))), 0);
    MessageLog messages;
    // On a failed read the clause must exclude all rows and not be empty: Select turns an empty
    // clause into no restriction, and the user would see all records as if they had passed the
    // filter.
    const CSql clause = BuildConditionClause(t.Table(), kUseBatchGrid, kDefaultQuery);
    EXPECT_TRUE(t.Select(clause).isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("读取查询条件失败"));

    // The dialog shows its initial fields, not what it read before the error.
    messages.Clear();
    // The model handles the same error differently from the clause: it returns the reason and
    // shows no message, so the message log stays empty and the caller decides how to report it.
    CRecordFilterModel model;
    const std::optional<QString> problem = t.OpenFailing(model);
    EXPECT_EQ(model.Fields().period, kPeriodNone);
    EXPECT_EQ(model.Fields().printed, kPrintedNone);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->startsWith("读取过滤条件失败"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(RecordFilter, ThePaymentPasswordIsNeverAFilterColumn)
{
    RecordDatabase db;
    FilterTable t(db);
    // The password is tried in both ways: here as a condition that is already stored, and further
    // down as a field set in the model. Loading drops the first, and saving writes an empty slot
    // for either.
    t.SetSlot("StrCond2", "支付密码", "=", "123456");
    CRecordFilterModel model;
    t.Open(model);
    EXPECT_FALSE(Shown(model.TextColumns()).contains("支付密码"));
    EXPECT_TRUE(model.Fields().texts[1].column.isEmpty());
    model.Fields().texts[0] = {"支付密码", "=", "123456"};
    ASSERT_EQ(model.SaveConditions(), std::nullopt);
    EXPECT_EQ(t.Conditions().at("StrCond1")[0], "");
    EXPECT_EQ(t.Conditions().at("StrCond2")[0], "");
}

TEST(RecordFilter, TheDialogWritesOnlyThroughItsOwnButton)
{
    RecordDatabase db;
    FilterTable t(db);
    CRecordFilterDlg dlg;
    const QueryColumns columns = t.Columns();
    dlg.Model().SetTemplatePath(t.Path());
    dlg.Model().SetColumns(columns.outerNames, columns.kinds);
    // The model needs the path and the columns before this call, and OnInitDialog comes last, when
    // there are conditions to show.
    dlg.LoadConditions(t.Table(), kUseBatchGrid, kDefaultQuery);
    dlg.OnInitDialog();
    // The result starts at 0. QDialog's own accept would set it to 1, so a 0 after the calls shows
    // that Enter didn't confirm the dialog.
    dlg.setResult(0);
    dlg.reject();  // Esc and the caption's close button
    dlg.accept();  // Enter
    EXPECT_EQ(dlg.result(), 0);
    // The slot is changed behind the open dialog. The shown 否 equals the stored default, so
    // without this change a click that wrote nothing would look the same as one that saved.
    t.SetSlot("PrintCond", "已打印", "=", "是");
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), int(IDOK));
    // The shown fields (未打印, this month, void bills in) were written.
    EXPECT_EQ(t.Conditions().at("PrintCond"), (QStringList{"已打印", "=", "否"}));
    // Including void bills means no condition on them, so the slot is empty and doesn't hold a
    // value for yes.
    EXPECT_EQ(t.Conditions().at("BlankoutCond"), (QStringList{"", "", ""}));
}

TEST(SortColumns, StoredRulesShowWithoutSuffixAndGoBackUnchanged)
{
    RecordDatabase db;
    FilterTable t(db);
    const QString sortTable = GetSortTableName(t.Table());
    auto setSort = [&](const char* item, const QString& field, const QString& rule) {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = ?, Rule = ? WHERE SortItem = ? AND UseWhere = 0")
                                               .arg(sortTable),
                                           {field, rule, QString::fromLatin1(item)})),
                  0);
    };
    // The rows are ordered by SortItem so that two snapshots can be compared directly, whatever
    // order the table returns them in.
    auto stored = [&] {
        return RecordDatabase::Rows(QStringLiteral("SELECT SortItem, OuterName, Rule FROM %1 WHERE UseWhere = 0 ORDER BY SortItem")
                                        .arg(sortTable));
    };
    setSort("Sort1", "金额_num", "升序");
    setSort("Sort4", "出票日期", "降序");
    const auto before = stored();
    // The first and the fourth rule are set, with a gap between them. The model must keep the
    // positions and must not move the fourth rule up.
    CSortColumnsModel model;
    model.SetTemplatePath(t.Path());
    model.SetUseWhere(kUseBatchGrid);
    model.SetColumns(t.Columns().outerNames);
    model.LoadSortItems(t.Table(), kUseBatchGrid, kDefaultQuery);
    EXPECT_EQ(model.Rows()[0].column, "金额");
    EXPECT_EQ(model.Rows()[0].rule, "升序");
    EXPECT_EQ(model.Rows()[3].column, "出票日期");
    EXPECT_EQ(model.Rows()[3].rule, "降序");
    EXPECT_TRUE(model.Rows()[1].column.isEmpty());
    MessageLog messages;
    // The shown name 金额 has lost its suffix, so saving has to find 金额_num again. Writing the shown
    // name would make the stored rows differ from the snapshot.
    model.SaveSortItems();
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The bill query's rules are its own.
    const auto billQuery = RecordDatabase::Rows(
        QStringLiteral("SELECT OuterName FROM %1 WHERE UseWhere = 1 AND OuterName <> ''").arg(sortTable));
    // Rules without a column are filtered out by the query, whether they are empty or NULL, so an
    // empty result means that no rule of the other window was set.
    EXPECT_TRUE(billQuery.empty());
}

TEST(SortColumns, TheConfirmedOrderSortsTheRecordGrid)
{
    RecordDatabase db;
    FilterTable t(db);
    CSortColumnsDlg dlg;
    dlg.Model().SetTemplatePath(t.Path());
    dlg.Model().SetUseWhere(kUseBatchGrid);
    const QueryColumns columns = t.Columns();
    dlg.Model().SetColumns(columns.outerNames);
    dlg.LoadSortItems(t.Table(), kUseBatchGrid, kDefaultQuery);
    dlg.OnInitDialog();
    // Voided first (是 after 否 descending), then by amount, highest first.
    dlg.ColumnList(0)->setCurrentText("已作废");
    dlg.RuleList(0)->setCurrentText("降序");
    // The second rule is skipped on purpose: the gap must be stored as an empty slot and must not
    // end the sorting, or the amount would have no effect.
    dlg.ColumnList(2)->setCurrentText("金额");
    dlg.RuleList(2)->setCurrentText("降序");
    // No direction is chosen for the payee, and it sorts ascending. This decides the tie at
    // 100.50, where 上海 comes before 北京西路.
    dlg.ColumnList(3)->setCurrentText("收款人");
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), int(IDOK));
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 WHERE UseWhere = 0 ORDER BY SortItem")
                                         .arg(GetSortTableName(t.Table()))),
              (QStringList{"已作废", "", "金额_num", "收款人", ""}));

    CGridlet2000 grid;
    // The header sets up the grid's columns before the rows are filled in, both from the same
    // column list, so titles and values stay in step.
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    FillGridFromTable(grid, t.Table(), columns, CSql(QString()),
                      BuildOrderClause(t.Table(), kUseBatchGrid, kDefaultQuery));
    // Grid column 0 isn't a query column, so the position in the list is moved by one. Row 0 holds
    // the titles, which is why the loop below starts at 1.
    const int payee = int(columns.outerNames.indexOf("收款人")) + 1;
    QStringList payees;
    for (int row = 1; row < grid.GetRows(0); ++row)
        payees << grid.GetCellText(payee, row, 0);
    // Row 6 is the only void bill and leads despite its 120.00. The others follow by amount:
    // 250.00, 100.99, 100.51, twice 100.50, 100.00 and 99.99.
    EXPECT_EQ(payees, (QStringList{"北京路", "北京", "天津", "北京东路", "上海", "北京西路", "北京银行", "广州"}));
}

namespace {

// Five shown columns of the batch grid's default query, in a grid with the rows.
struct OrderFixture {
    // The table is made without default queries, so the five columns inserted here are the whole
    // query and their display orders run from 1 to 5 without gaps.
    explicit OrderFixture(const RecordDatabase& db) : t(db, false)
    {
        const char* names[] = {"收款人", "已打印", "金额_num", "出票日期", "备注"};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (QueryName, UseWhere, OuterName, DispOrder, ColWidth, IsDisp) "
                                                              "VALUES ('默认查询', 0, ?, ?, -1, 1)")
                                                   .arg(GetQueryTableName(t.Table())),
                                               {QString::fromUtf8(names[k]), k + 1})),
                      0);
        // The columns are read back after the insert, which fills in the inner names, kinds and
        // digits belonging to the five outer names.
        columns = t.Columns();
        SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
        FillGridFromTable(grid, t.Table(), columns, CSql(QString()), CSql("ORDER BY ID"));
        // The mode differs from that of the other cells, so a move that carried only the texts
        // along would be noticed.
        grid.SetCellInputMode(3, 2, 0, 5);  // one read-only cell in the amount column
    }
    struct Column {
        QStringList texts;
        QList<int> types;
        QList<int> modes;
        bool operator==(const Column&) const = default;
    };
    // Takes a copy of all that a move must carry along for one grid column, with the title in row
    // 0, so that a column can be compared with itself at its new place.
    Column GridColumn(int col) const
    {
        Column c;
        for (int row = 0; row < grid.GetRows(0); ++row) {
            c.texts << grid.GetCellText(col, row, 0);
            c.types << grid.GetCellNumType(col, row, 0);
            c.modes << grid.GetCellInputMode(col, row, 0);
        }
        return c;
    }
    // Reads the display orders from the table, not from the column lists, so a test can tell a
    // stored move from one that only shows on screen.
    std::map<QString, int> Orders() const
    {
        std::map<QString, int> orders;
        for (const QVariantList& row : RecordDatabase::Rows(
                 QStringLiteral("SELECT OuterName, DispOrder FROM %1 WHERE UseWhere = 0").arg(GetQueryTableName(t.Table()))))
            orders[row[0].toString()] = row[1].toInt();
        return orders;
    }
    FilterTable t;
    QueryColumns columns;
    CGridlet2000 grid;
};

} // namespace

TEST(QueryColumnOrder, MovingTheThirdOfFiveDownSwapsOrderListsAndGridColumns)
{
    RecordDatabase db;
    OrderFixture o(db);
    const auto amount = o.GridColumn(3);
    const auto drawn = o.GridColumn(4);
    ASSERT_EQ(amount.texts[0], "金额");
    ASSERT_EQ(amount.modes[2], 5);
    // The dialog works on the fixture's grid and column lists themselves, so the checks below read
    // the results from the fixture.
    CQueryColumnOrderDlg dlg(o.grid, o.t.Path(), kUseBatchGrid, kDefaultQuery, o.columns);
    // List rows count from 0 and grid columns from 1 after the leading column: list row 2 is grid
    // column 3 and has display order 3.
    dlg.List()->setCurrentRow(2);
    dlg.DownButton()->click();
    EXPECT_EQ(dlg.List()->currentRow(), 3);
    EXPECT_EQ(dlg.List()->item(3)->text(), "金额");
    EXPECT_EQ(dlg.List()->item(3)->data(Qt::UserRole).toInt(), int(kMarkNum));
    EXPECT_EQ(o.Orders(), (std::map<QString, int>{{"收款人", 1}, {"已打印", 2}, {"出票日期", 3}, {"金额_num", 4}, {"备注", 5}}));
    // The lists are parallel, so they must swap together. If the names moved without the inner
    // names or kinds, a column would show another one's values or format.
    EXPECT_EQ(o.columns.outerNames, (QStringList{"收款人", "已打印", "出票日期", "金额_num", "备注"}));
    EXPECT_EQ(o.columns.innerNames, (QStringList{"Col7", "Col1", "Col10", "Col8", "Col6"}));
    EXPECT_EQ(o.columns.kinds, (std::vector<std::int16_t>{1, 1, 3, 2, 1}));
    EXPECT_EQ(o.columns.digits, (std::vector<std::int16_t>{0, 0, 0, 2, 0}));
    // Five columns and the leading one: a move must not leave an additional column behind.
    EXPECT_EQ(o.grid.GetCols(0), 6);
    EXPECT_EQ(o.GridColumn(4), amount);
    EXPECT_EQ(o.GridColumn(3), drawn);

    // And back up again.
    dlg.UpButton()->click();
    EXPECT_EQ(o.Orders(), (std::map<QString, int>{{"收款人", 1}, {"已打印", 2}, {"金额_num", 3}, {"出票日期", 4}, {"备注", 5}}));
    EXPECT_EQ(o.GridColumn(3), amount);
    EXPECT_EQ(o.GridColumn(4), drawn);
}

TEST(QueryColumnOrder, NoMovePastTheEndsOrWithoutASelection)
{
    RecordDatabase db;
    OrderFixture o(db);
    const auto orders = o.Orders();
    const auto first = o.GridColumn(1);
    const auto last = o.GridColumn(5);
    CQueryColumnOrderDlg dlg(o.grid, o.t.Path(), kUseBatchGrid, kDefaultQuery, o.columns);
    // A row of -1 clears the selection in the list. The ends and the missing selection must leave
    // the stored order, the column lists and the grid alone.
    const struct {
        const char* name;
        int row;
        bool down;
    } cases[] = {{"the last down", 4, true}, {"the first up", 0, false}, {"nothing selected down", -1, true},
                 {"nothing selected up", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.List()->setCurrentRow(c.row);
        (c.down ? dlg.DownButton() : dlg.UpButton())->click();
        EXPECT_EQ(o.Orders(), orders);
        EXPECT_EQ(o.columns.outerNames, (QStringList{"收款人", "已打印", "金额_num", "出票日期", "备注"}));
        EXPECT_EQ(o.GridColumn(1), first);
        EXPECT_EQ(o.GridColumn(5), last);
    }
}

TEST(QueryColumnOrder, ARefusedOrderIsRolledBackAndTheGridStays)
{
    RecordDatabase db;
    OrderFixture o(db);
    // A move updates the display order of two columns. The trigger refuses only the neighbour's,
    // and SQLite's ABORT undoes just the failing statement, so an update of 金额_num made before it
    // is taken back only if both share a transaction.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER no_move BEFORE UPDATE OF DispOrder ON %1 "
                                                      "WHEN OLD.OuterName = '出票日期' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(GetQueryTableName(o.t.Table())))),
              0);
    const auto orders = o.Orders();
    const auto amount = o.GridColumn(3);
    CQueryColumnOrderDlg dlg(o.grid, o.t.Path(), kUseBatchGrid, kDefaultQuery, o.columns);
    dlg.List()->setCurrentRow(2);
    MessageLog messages;
    dlg.DownButton()->click();
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(o.Orders(), orders);
    // The lists and the grid may follow only after the table has accepted the new order; otherwise
    // the screen would disagree with what is stored.
    EXPECT_EQ(o.columns.outerNames, (QStringList{"收款人", "已打印", "金额_num", "出票日期", "备注"}));
    EXPECT_EQ(o.GridColumn(3), amount);
    // The list already shows the moved entry.
    EXPECT_EQ(dlg.List()->item(3)->text(), "金额");
}

TEST(ColumnOrder, MovesGridColumnsOnlyAndCancelKeepsThem)
{
    RecordDatabase db;
    OrderFixture o(db);
    const auto orders = o.Orders();
    const auto payee = o.GridColumn(1);
    const auto printed = o.GridColumn(2);
    CColumnOrderDlg dlg;
    // This dialog takes its entries from the grid's titles, without the leading column, and knows
    // neither the query nor its table.
    dlg.SetGrid(&o.grid);
    ASSERT_EQ(dlg.List()->count(), 5);
    EXPECT_EQ(dlg.List()->item(2)->text(), "金额");
    EXPECT_EQ(dlg.List()->item(2)->data(Qt::UserRole).toInt(), 2);
    dlg.List()->setCurrentRow(1);
    dlg.UpButton()->click();
    // Moves take effect at once in the grid, so closing the dialog has nothing left to apply and
    // doesn't take them back.
    dlg.reject();
    EXPECT_EQ(o.GridColumn(1), printed);
    EXPECT_EQ(o.GridColumn(2), payee);
    EXPECT_EQ(o.Orders(), orders);
    // The column lists keep their old order although the grid has changed, so after such a move a
    // position in outerNames no longer leads to the same grid column.
    EXPECT_EQ(o.columns.outerNames, (QStringList{"收款人", "已打印", "金额_num", "出票日期", "备注"}));
}
