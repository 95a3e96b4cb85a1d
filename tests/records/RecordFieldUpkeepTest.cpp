// The record tables following design changes of a template's parts, on a real
// account set's database: deleted parts take their columns, renamed parts
// rename their fields, and record, number and decimals settings reach the
// field map and both windows' default queries; every change is all or nothing.
#include "records/RecordFieldUpkeep.h"

#include "RecordFixtures.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "records/CRecordTablesObserver.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"

#include <functional>

namespace {

// Each test changes a part in memory, hands it to an upkeep call together with its template path,
// and reads the tables back through SQL. A RecordDatabase has to exist before an UpkeepTemplate,
// because the template writes through the global theDatabase that the former opens.
// UpkeepTemplate's readers turn the tables into string lists, so a refused or empty change is
// checked by comparing two snapshots, and a real one against lists derived from the starting
// names. The last test makes no direct upkeep calls: it registers the record tables and lets the
// form's own notifications carry the changes.
const QStringList kFixedNames{"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注"};
const QString kTemplate = QStringLiteral("转账支票");

// A registered template with an edit box 金额 (recorded text: Col7 金额_num,
// Col8 金额_str), a drop-down 收款人 (Col9), an amount box 小写 in 分 (Col10),
// a date 出票日期 (Col11) and a label, both windows' default queries, and one
// record row holding a value in every column.
class UpkeepTemplate {
public:
    // The steps build on each other: parts get their settings first because AddRecordField stores
    // them, the fields exist before the default queries that list them, and the row comes last so
    // that it can fill every column.
    explicit UpkeepTemplate(const RecordDatabase& db) : path(db.TemplatePath(kTemplate))
    {
        edit = AddPart<CDesignEdit>(form, kKindEdit, "金额");
        edit->m_bRecord = 1;
        edit->m_bNumeric = 0;
        // Two decimals on a text box do not show in the field map: 金额_num starts with DigitNum 0,
        // which the later expectations rely on.
        edit->m_nDecimals = 2;
        dropdown = AddPart(form, kKindDropdown, "收款人");
        amount = AddPart<CDesignCurrency>(form, kKindCurrency, "小写");
        amount->m_bRecord = 1;
        // The field map stores 2 minus this value as the digits, so 0 gives 2 decimals, 1 gives 1
        // and 2 gives 0.
        amount->m_nLowest = 0;
        date = AddPart(form, kKindDate, "出票日期");
        label = AddPart(form, kKindLabel, "标题");
        EXPECT_EQ(CreateRecordTables(path), 1);
        table = GetRecordTableName(path);
        // Form order decides the column numbers. The edit box takes Col7 and Col8, so the
        // drop-down gets Col9; the label also answers 1 although it gets no field.
        for (int i = 0; i < form.GetCount(); ++i)
            EXPECT_EQ(AddRecordField(path, *form.GetObjectAt(i)), 1);
        EXPECT_EQ(CreateQueryTable(table), 1);
        EXPECT_EQ(CreateSortTable(table), 1);
        for (const int useWhere : {kUseBatchGrid, kUseBillQuery}) {
            EXPECT_EQ(CreateDefaultQueryColumns(table, useWhere), 1);
            EXPECT_EQ(CreateDefaultSort(table, useWhere), 1);
        }
        // One value per column in order: the six fixed fields fill Col1 to Col6, then 12.5 goes to
        // Col7, 一百元 to Col8, and so on to the date in Col11. A part added to the fixture needs a
        // value here as well.
        QVariantList values{"否", "2026-12-01 10:00:00", "2026-12-02 11:00:00", "否", "否", "备注一",
                            12.5, "一百元", "甲公司", 100.25, "2026-12-03 00:00:00"};
        QStringList columns;
        for (int i = 1; i <= values.size(); ++i)
            columns << QStringLiteral("Col%1").arg(i);
        // Execute reports success as 0, while the record table functions above report it as 1.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(CAdoDatabase::QuoteName(table), columns.join(", "),
                                                    QStringList(values.size(), "?").join(", ")),
                                           values)),
                  0);
    }

    QString FieldMap() const { return GetFieldMapTableName(table); }
    QStringList FieldNames() const
    {
        return RecordDatabase::Column(
            QStringLiteral("SELECT OuterName FROM %1 ORDER BY DispOrder").arg(CAdoDatabase::QuoteName(FieldMap())));
    }
    // Each field as "OuterName|InnerName|IsRecording|CustomType|DigitNum".
    QStringList Fields() const
    {
        // The amount box starts as "小写|Col10|1|2|2". Joining the values into one string lets a
        // single comparison cover the whole field row.
        QStringList out;
        for (const QVariantList& row :
             RecordDatabase::Rows(QStringLiteral("SELECT OuterName, InnerName, IsRecording, CustomType, DigitNum FROM %1 "
                                                 "ORDER BY DispOrder")
                                      .arg(CAdoDatabase::QuoteName(FieldMap())))) {
            QStringList fields;
            for (const QVariant& v : row)
                fields << v.toString();
            out << fields.join('|');
        }
        return out;
    }
    // Compares the whole name, so asking for 金额 does not find 金额_num. A field that is absent gives
    // an empty string, which tests use to show that a name is gone.
    QString Field(const QString& outerName) const
    {
        for (const QString& f : Fields())
            if (f.section('|', 0, 0) == outerName)
                return f;
        return QString();
    }
    QStringList Columns() const
    {
        return RecordDatabase::Column(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    }
    // There is no WHERE clause because the table holds a single row; with more rows the value
    // could come from any of them. The column must exist, or the statement fails.
    QString Value(const QString& column) const
    {
        return theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT %1 FROM %2").arg(column, CAdoDatabase::QuoteName(table))));
    }
    QStringList DefaultColumns(int useWhere) const
    {
        return RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 WHERE QueryName = '默认查询' AND "
                                                     "UseWhere = ? ORDER BY DispOrder")
                                          .arg(CAdoDatabase::QuoteName(GetQueryTableName(table))),
                                      {useWhere});
    }
    // Read apart from the names because sorting by DispOrder hides gaps and duplicates: 1, 2, 4
    // would list the same names as 1, 2, 3.
    QStringList DispOrders(int useWhere) const
    {
        return RecordDatabase::Column(QStringLiteral("SELECT DispOrder FROM %1 WHERE QueryName = '默认查询' AND "
                                                     "UseWhere = ? ORDER BY DispOrder")
                                          .arg(CAdoDatabase::QuoteName(GetQueryTableName(table))),
                                      {useWhere});
    }
    // Everything these operations may touch, to compare before and after.
    QStringList Snapshot() const
    {
        QStringList all = Fields() + Columns();
        for (const int useWhere : {0, 1})
            all += DefaultColumns(useWhere) + DispOrders(useWhere);
        all += RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 ORDER BY ID")
                                          .arg(CAdoDatabase::QuoteName(GetSortTableName(table))));
        // The registry is included so that a change to another template's entry, or the loss of
        // the whole table, also shows up as a difference.
        all << RecordDatabase::Column("SELECT OuterName || '=' || InnerName FROM ChequeTblNames ORDER BY ID").join(',');
        return all;
    }

    QString path;
    QString table;
    CFormDoc form;
    // The form takes over each part on insertion. These pointers are borrowed, and let a test
    // change a part's settings in place before calling an upkeep function.
    CDesignEdit* edit = nullptr;
    CDesignObject* dropdown = nullptr;
    CDesignCurrency* amount = nullptr;
    CDesignObject* date = nullptr;
    CDesignObject* label = nullptr;
};

// What both default queries list at the start. 金额_num is left out because the edit box begins as
// text, so only its 金额_str field is recorded.
const QStringList kStartColumns{"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注",
                                "金额_str", "收款人", "小写", "出票日期"};

// Both ends are included, so Numbers(1, 3) gives "1", "2", "3". They are strings because the
// readers return strings.
QStringList Numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

TEST(RecordFieldUpkeep, ARemovedPartTakesItsFieldsAndColumnsAndTheOtherValuesStay)
{
    const struct {
        const char* what;
        // An index rather than a pointer, since the parts are created anew for each row, after
        // this table has been built.
        int part;  // 0 edit, 1 drop-down, 2 amount, 3 date, 4 label
        QStringList goneFields;
        QStringList goneColumns;
        // Kept apart from goneFields because the two can differ: the edit box loses two fields,
        // but only 金额_str was listed in the queries.
        QStringList goneFromQueries;
    } rows[] = {
        {"edit box: both its fields", 0, {"金额_num", "金额_str"}, {"Col7", "Col8"}, {"金额_str"}},
        {"drop-down", 1, {"收款人"}, {"Col9"}, {"收款人"}},
        {"amount box", 2, {"小写"}, {"Col10"}, {"小写"}},
        {"date", 3, {"出票日期"}, {"Col11"}, {"出票日期"}},
        {"label: nothing", 4, {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RecordDatabase db;
        MessageLog messages;
        UpkeepTemplate t(db);
        CDesignObject* parts[] = {t.edit, t.dropdown, t.amount, t.date, t.label};
        // Read before the removal and in the same order as kept below, so that the two lists can
        // be compared by index.
        const QStringList valuesBefore{t.Value("Col6"), t.Value("Col7"), t.Value("Col8"), t.Value("Col9"),
                                       t.Value("Col10"), t.Value("Col11")};

        // A part without fields counts as success too: the label gives 1 and leaves everything as
        // it was.
        EXPECT_EQ(RemoveObjectFields(t.path, *parts[row.part]), 1);

        QStringList fields = kFixedNames + QStringList{"金额_num", "金额_str", "收款人", "小写", "出票日期"};
        QStringList columns{"ID", "Col1", "Col2", "Col3", "Col4", "Col5", "Col6", "Col7", "Col8", "Col9", "Col10", "Col11"};
        QStringList shown = kStartColumns;
        for (const QString& f : row.goneFields)
            fields.removeAll(f);
        for (const QString& c : row.goneColumns)
            columns.removeAll(c);
        for (const QString& f : row.goneFromQueries)
            shown.removeAll(f);
        EXPECT_EQ(t.FieldNames(), fields);
        EXPECT_EQ(t.Columns(), columns);
        const QStringList kept{"Col6", "Col7", "Col8", "Col9", "Col10", "Col11"};
        for (int i = 0; i < kept.size(); ++i) {
            // A dropped column can no longer be selected, so only the surviving ones are read.
            if (columns.contains(kept[i])) {
                EXPECT_EQ(t.Value(kept[i]), valuesBefore[i]) << kept[i].toStdString();
            }
        }
        for (const int useWhere : {0, 1}) {
            EXPECT_EQ(t.DefaultColumns(useWhere), shown) << useWhere;
            // The remaining rows must close up. 收款人 stands eighth of ten, so after its removal the
            // order runs from 1 to 9 and not 1 to 7, 9, 10.
            EXPECT_EQ(t.DispOrders(useWhere), Numbers(1, int(shown.size()))) << useWhere;
        }
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST(RecordFieldUpkeep, AnEditBoxWithAMissingColumnIsNotRemovedAtAll)
{
    // The number column goes first; a missing text column must also bring it back.
    for (const char* missing : {"Col7", "Col8"}) {
        SCOPED_TRACE(missing);
        RecordDatabase db;
        UpkeepTemplate t(db);
        // Dropped behind the field map's back: the map still lists both fields, so the removal
        // finds them and then fails on the column.
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                               .arg(CAdoDatabase::QuoteName(t.table), QString::fromLatin1(missing)))),
                  0);
        const QStringList before = t.Snapshot();
        // The value in the half that still exists. With Col8 missing, Col7 is dropped before the
        // failure, so its data has to come back with the rollback.
        const QString stayingValue = t.Value(QString::fromLatin1(missing) == "Col7" ? "Col8" : "Col7");
        MessageLog messages;

        EXPECT_EQ(RemoveObjectFields(t.path, *t.edit), 0);

        EXPECT_EQ(t.Snapshot(), before);
        // The snapshot would not notice a column restored without its contents, so the value is
        // checked by itself.
        EXPECT_EQ(t.Value(QString::fromLatin1(missing) == "Col7" ? "Col8" : "Col7"), stayingValue);
        EXPECT_TRUE(t.FieldNames().contains("金额_num"));
        EXPECT_TRUE(t.FieldNames().contains("金额_str"));
        // The database's reason is shown.
        EXPECT_EQ(messages.Texts().size(), 1);
    }
}

TEST(RecordFieldUpkeep, ARenamedPartRenamesItsFieldsAndQueryRowsButNotItsColumn)
{
    RecordDatabase db;
    MessageLog messages;
    UpkeepTemplate t(db);
    // The bill query also sorts by the payee.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = '收款人' WHERE SortItem = 'Sort1' AND "
                                                      "UseWhere = 1")
                                           .arg(GetSortTableName(t.table)))),
              0);

    // The part must already bear its new name when the call is made; the old one is passed
    // separately to find the existing fields.
    t.dropdown->m_strName = "收款单位";
    EXPECT_EQ(RenameObjectFields(t.path, "收款人", *t.dropdown), 1);
    t.edit->m_strName = "合计";
    // The old name is the part's own, without a suffix. It leads to both 金额_num and 金额_str, and
    // each keeps its suffix under the new name.
    EXPECT_EQ(RenameObjectFields(t.path, "金额", *t.edit), 1);

    EXPECT_EQ(t.Field("收款单位"), "收款单位|Col9|1|1|0");
    EXPECT_EQ(t.Field("合计_num"), "合计_num|Col7|0|2|0");
    EXPECT_EQ(t.Field("合计_str"), "合计_str|Col8|1|1|0");
    EXPECT_TRUE(t.Field("收款人").isEmpty());
    // Only the outer name changes. The inner name stays Col9, so stored rows need no rewriting and
    // the payee is still found there.
    EXPECT_EQ(t.Value("Col9"), "甲公司");
    EXPECT_EQ(t.Value("Col8"), "一百元");
    const QStringList shown{"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注",
                            "合计_str", "收款单位", "小写", "出票日期"};
    for (const int useWhere : {0, 1})
        EXPECT_EQ(t.DefaultColumns(useWhere), shown) << useWhere;
    // Sort rows refer to fields by outer name, so they have to follow the rename like the query
    // rows do.
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT OuterName FROM %1 WHERE SortItem = 'Sort1' AND UseWhere = 1")
                                         .arg(GetSortTableName(t.table))),
              QStringList{"收款单位"});
    EXPECT_TRUE(messages.Texts().isEmpty());

    // A part whose old name has no field changes nothing.
    const QStringList before = t.Snapshot();
    t.date->m_strName = "日期";
    // Success with nothing to do: the lookup goes by the old name passed in, so the field 出票日期
    // stays although the part is now called 日期.
    EXPECT_EQ(RenameObjectFields(t.path, "不存在", *t.date), 1);
    EXPECT_EQ(t.Snapshot(), before);
}

TEST(RecordFieldUpkeep, ARenameTheFieldMapRefusesIsUndoneForBothFieldsOfAnEditBox)
{
    RecordDatabase db;
    UpkeepTemplate t(db);
    // Another part's field already bears the edit box's new text-field name.
    AddPart(t.form, kKindDropdown, "合计_str");
    // The field is added before the snapshot, so the clashing name is part of the state that must
    // survive.
    ASSERT_EQ(AddRecordField(t.path, *t.form.GetObjectAt(t.form.GetCount() - 1)), 1);
    const QStringList before = t.Snapshot();
    MessageLog messages;

    t.edit->m_strName = "合计";
    // 合计_num is free but 合计_str is taken, so renaming one field after the other could stop
    // halfway. Neither field may keep a new name.
    EXPECT_EQ(RenameObjectFields(t.path, "金额", *t.edit), 0);

    EXPECT_EQ(t.Snapshot(), before);
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST(RecordFieldUpkeep, RecordFlagNumberFlagAndDecimalsReachTheFieldMapAndDefaultQueries)
{
    const struct {
        const char* what;
        // Runs on a freshly built template for each row, so no case sees the settings another one
        // left behind.
        std::function<void(UpkeepTemplate&)> change;
        QStringList fields;  // the changed fields, as in Fields()
        QStringList shown;   // both windows' default columns
    } rows[] = {
        {"amount box switched off leaves the queries without a gap",
         [](UpkeepTemplate& t) {
             // 小写 stood ninth, so 出票日期 moves up from tenth to ninth.
             t.amount->m_bRecord = 0;
             EXPECT_EQ(SetObjectRecording(t.path, *t.amount), 1);
         },
         {"小写|Col10|0|2|2"},
         {"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注", "金额_str", "收款人", "出票日期"}},
        {"amount box switched off and on again comes last",
         [](UpkeepTemplate& t) {
             // Switching off deletes the query rows, and with them the old position. Switching on
             // again appends, so 小写 ends up tenth, behind 出票日期.
             t.amount->m_bRecord = 0;
             EXPECT_EQ(SetObjectRecording(t.path, *t.amount), 1);
             t.amount->m_bRecord = 1;
             EXPECT_EQ(SetObjectRecording(t.path, *t.amount), 1);
         },
         {"小写|Col10|1|2|2"},
         {"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注", "金额_str", "收款人", "出票日期", "小写"}},
        {"recorded edit box switched to numbers: _num replaces _str at the end",
         [](UpkeepTemplate& t) {
             // 金额_str gives up place seven and 金额_num is added at the end. Its digits stay 0
             // although m_nDecimals is 2, because this call does not write decimals.
             t.edit->m_bNumeric = 1;
             EXPECT_EQ(UpdateEditFieldKind(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|1|2|0", "金额_str|Col8|0|1|0"},
         {"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注", "收款人", "小写", "出票日期", "金额_num"}},
        {"edit box off and to numbers in one sheet records neither field",
         [](UpkeepTemplate& t) {
             // Both settings change before either call, as when a user confirms them together. The
             // second call must respect m_bRecord being 0 and not start recording 金额_num.
             t.edit->m_bRecord = 0;
             t.edit->m_bNumeric = 1;
             EXPECT_EQ(SetObjectRecording(t.path, *t.edit), 1);
             EXPECT_EQ(UpdateEditFieldKind(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|0|2|0", "金额_str|Col8|0|1|0"},
         {"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注", "收款人", "小写", "出票日期"}},
        {"edit box on and to numbers in one sheet is listed once",
         [](UpkeepTemplate& t) {
             // The first call only sets up an unrecorded box. The two calls that follow both see a
             // recorded, numeric box, and together they must leave one query row and not two.
             t.edit->m_bRecord = 0;
             EXPECT_EQ(SetObjectRecording(t.path, *t.edit), 1);
             t.edit->m_bRecord = 1;
             t.edit->m_bNumeric = 1;
             EXPECT_EQ(SetObjectRecording(t.path, *t.edit), 1);
             EXPECT_EQ(UpdateEditFieldKind(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|1|2|0", "金额_str|Col8|0|1|0"},
         {"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注", "收款人", "小写", "出票日期", "金额_num"}},
        {"number flag of an edit box that is not recorded changes nothing",
         [](UpkeepTemplate& t) {
             // SetObjectRecording is deliberately not called here, so the map still has 金额_str as
             // recorded. That the 1 remains shows that the number flag alone writes nothing.
             t.edit->m_bRecord = 0;
             t.edit->m_bNumeric = 1;
             EXPECT_EQ(UpdateEditFieldKind(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|0|2|0", "金额_str|Col8|1|1|0"},
         kStartColumns},
        {"amount box in 角 gets one decimal",
         [](UpkeepTemplate& t) {
             t.amount->m_nLowest = 1;
             EXPECT_EQ(SetObjectDigitNum(t.path, *t.amount), 1);
         },
         {"小写|Col10|1|2|1"},
         kStartColumns},
        {"amount box in 元 gets none",
         [](UpkeepTemplate& t) {
             t.amount->m_nLowest = 2;
             EXPECT_EQ(SetObjectDigitNum(t.path, *t.amount), 1);
         },
         {"小写|Col10|1|2|0"},
         kStartColumns},
        {"numeric edit box takes its decimals",
         [](UpkeepTemplate& t) {
             // The decimals go to 金额_num even though it is not recorded. Without
             // UpdateEditFieldKind the recorded flags stay put, and so do the query columns.
             t.edit->m_bNumeric = 1;
             t.edit->m_nDecimals = 3;
             EXPECT_EQ(SetObjectDigitNum(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|0|2|3", "金额_str|Col8|1|1|0"},
         kStartColumns},
        {"decimals of a text edit box write nothing",
         [](UpkeepTemplate& t) {
             // The digits of 金额_num stay 0 and do not become 4, because the box holds text.
             t.edit->m_nDecimals = 4;
             EXPECT_EQ(SetObjectDigitNum(t.path, *t.edit), 1);
         },
         {"金额_num|Col7|0|2|0", "金额_str|Col8|1|1|0"},
         kStartColumns},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RecordDatabase db;
        MessageLog messages;
        UpkeepTemplate t(db);
        row.change(t);
        // The text before the first bar is the field's name; it finds the row, which is then
        // compared as a whole.
        for (const QString& field : row.fields)
            EXPECT_EQ(t.Field(field.section('|', 0, 0)), field);
        for (const int useWhere : {0, 1}) {
            EXPECT_EQ(t.DefaultColumns(useWhere), row.shown) << useWhere;
            EXPECT_EQ(t.DispOrders(useWhere), Numbers(1, int(row.shown.size()))) << useWhere;
        }
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST(RecordFieldUpkeep, ATemplateWithoutRecordTablesChangesNothing)
{
    RecordDatabase db;
    MessageLog messages;
    UpkeepTemplate t(db);
    const QStringList before = t.Snapshot();
    // Same parts, other template; also a name that tries to end the statement.
    for (const char* path : {"/x/现金支票.che", "/x/转账支票'; DROP TABLE ChequeTblNames; --.che"}) {
        SCOPED_TRACE(path);
        const QString other = QString::fromUtf8(path);
        // A template without tables answers 0, unlike a known template whose part has no field,
        // which answers 1. Neither case shows a message.
        EXPECT_EQ(RemoveObjectFields(other, *t.edit), 0);
        EXPECT_EQ(RemoveObjectFields(other, *t.dropdown), 0);
        EXPECT_EQ(RenameObjectFields(other, "收款人", *t.dropdown), 0);
        EXPECT_EQ(SetObjectRecording(other, *t.amount), 0);
        EXPECT_EQ(UpdateEditFieldKind(other, *t.edit), 0);
        EXPECT_EQ(SetObjectDigitNum(other, *t.amount), 0);
        // Compared inside the loop so that a failure is traced to its path. The second path would
        // take the registry with it if it were pasted into a statement, and the snapshot reads
        // that registry.
        EXPECT_EQ(t.Snapshot(), before);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(RecordFieldUpkeep, APartBearingAFixedFieldsNameLeavesThatFieldAlone)
{
    RecordDatabase db;
    UpkeepTemplate t(db);
    // The field map refused these parts a field of their own.
    CDesignObject* remark = AddPart(t.form, kKindDropdown, "备注");
    auto* printed = AddPart<CDesignCurrency>(t.form, kKindCurrency, "已打印");
    // Chosen to differ from the fixed field: if they were applied, 已打印 would drop out of both
    // default queries and get one digit.
    printed->m_bRecord = 0;
    printed->m_nLowest = 1;
    const QStringList before = t.Snapshot();
    MessageLog messages;

    EXPECT_EQ(RemoveObjectFields(t.path, *remark), 1);
    remark->m_strName = "附言";
    // The old name matches a fixed field exactly, yet 备注 must not turn into 附言. All four calls
    // answer 1, since leaving a fixed field alone is no failure.
    EXPECT_EQ(RenameObjectFields(t.path, "备注", *remark), 1);
    EXPECT_EQ(SetObjectRecording(t.path, *printed), 1);
    EXPECT_EQ(SetObjectDigitNum(t.path, *printed), 1);

    EXPECT_EQ(t.Snapshot(), before);
    EXPECT_EQ(t.Value("Col6"), "备注一");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(RecordFieldUpkeep, TheOpenBillsDesignChangesReachItsTables)
{
    RecordDatabase db;
    // Registered before the document exists, so that the parts added below reach the tables
    // without a call to AddRecordField.
    RegisterRecordTables();
    {
        CChequeDoc doc;
        doc.OnNewDocument();
        const QString path = db.TemplatePath("进账单");
        SaveNewBill(doc, path);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // The tables must exist before the first part is added, because a template without them
        // gets no fields.
        ASSERT_EQ(CreateRecordTables(path), 1);
        const QString map = GetFieldMapTableName(GetRecordTableName(path));
        CFormDoc& form = doc.GetFormDoc();
        auto* edit = AddPart<CDesignEdit>(form, kKindEdit, "用途");
        edit->m_bRecord = 1;
        CDesignObject* payee = AddPart(form, kKindDropdown, "收款人");
        auto* amount = AddPart<CDesignCurrency>(form, kKindCurrency, "小写");
        // Shows that insertion alone created the fields: the edit box took Col7 and Col8, which
        // leaves Col9 for the drop-down.
        ASSERT_EQ(GetFieldInnerName(map, "收款人"), "Col9");

        payee->m_strName = "收款单位";
        // Sent after the name has changed, with the old name alongside, just as the direct rename
        // call expects.
        form.NotifyObjectRenamed(*payee, "收款人");
        EXPECT_EQ(GetFieldInnerName(map, "收款单位"), "Col9");

        // Flipped rather than set, so the test holds whichever kind a new edit box starts with;
        // the expected suffix is worked out from the result.
        edit->m_bNumeric = !edit->m_bNumeric;
        form.NotifyFieldKindChanged(*edit);
        EXPECT_EQ(IsFieldRecorded(*edit), 1);
        const QString recorded = edit->m_bNumeric ? "用途_num" : "用途_str";
        EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT OuterName FROM %1 WHERE IsRecording = 1 AND "
                                                             "OuterName LIKE '用途%'")
                                                  .arg(map))),
                  recorded);

        amount->m_bRecord = !amount->m_bRecord;
        form.NotifyRecordingChanged(*amount);
        EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT IsRecording FROM %1 WHERE OuterName = '小写'").arg(map))),
                  QString::number(amount->m_bRecord ? 1 : 0));

        amount->m_nLowest = 1;
        form.NotifyDigitsChanged(*amount);
        EXPECT_EQ(GetFieldDigitNumByName(map, "小写"), 1);

        // Removing the part from the form is enough to drop both fields and their columns; no
        // separate notification is sent.
        EXPECT_TRUE(form.RemoveObject(edit));
        EXPECT_TRUE(GetFieldInnerName(map, "用途_num").isEmpty());
        EXPECT_TRUE(GetFieldInnerName(map, "用途_str").isEmpty());
        EXPECT_FALSE(theDatabase.HasColumn(GetRecordTableName(path), "Col7"));
        doc.OnCloseDocument();
    }
    // Comes after the inner block, so the document is closed and destroyed while the record tables
    // are still registered.
    UnregisterRecordTables();
}
