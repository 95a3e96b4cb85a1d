// The registry of record tables and the field map on a real account set's
// database: names, the six fixed fields, the columns each kind of part gets,
// one set of tables per template, and creation that is all or nothing.
#include "records/RecordTables.h"

#include "RecordFixtures.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "records/CRecordTablesObserver.h"
#include "view/CChequeView.h"

namespace {

// The order is part of the check: entry i belongs to column Col(i + 1) and has display order i +
// 1.
const QStringList kFixedNames{"已打印", "保存日期", "打印日期", "已作废", "已记账", "备注"};

// Reads the field names from the map in display order, so comparing the list checks the order of
// the fields too. A table name cannot be bound as a parameter, so it is quoted into the statement.
QStringList FieldNames(const QString& table)
{
    return RecordDatabase::Column(
        QStringLiteral("SELECT OuterName FROM %1 ORDER BY DispOrder").arg(CAdoDatabase::QuoteName(GetFieldMapTableName(table))));
}

// The declared type of a column of a table.
QString ColumnType(const QString& table, const QString& column)
{
    return theDatabase.QueryValue(CSql("SELECT type FROM pragma_table_info(?) WHERE name = ?", {table, column}));
}

} // namespace

TEST(RecordTables, TemplateNameIsTheFileNameWithoutChe)
{
    // Both kinds of slash end the folder part, and the extension is matched in any case. Only one
    // extension is removed, so a.che.che becomes a.che, and .chex is left alone because it merely
    // begins like .che. A path that ends in a slash has no name.
    const struct {
        const char* path;
        const char* name;
    } rows[] = {
        {"C:\\帐套\\测试\\转账支票.CHE", "转账支票"},
        {"/home/u/帐套/测试/转账支票.che", "转账支票"},
        {"转账支票", "转账支票"},
        {"样张.Che", "样张"},
        {"a.che.che", "a.che"},
        {"a.chex", "a.chex"},
        {"folder/", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetTemplateName(QString::fromUtf8(row.path)), QString::fromUtf8(row.name)) << row.path;
    // The companion tables are named after the record table, so its name alone is enough to find
    // them.
    EXPECT_EQ(GetFieldMapTableName("Cheque12"), "Cheque12_FMap");
    EXPECT_EQ(GetQueryTableName("Cheque12"), "Cheque12_Qry");
    EXPECT_EQ(GetConditionTableName("Cheque12"), "Cheque12_Cond");
    EXPECT_EQ(GetSortTableName("Cheque12"), "Cheque12_Sort");
    EXPECT_EQ(AppendNumSuffix("金额"), "金额_num");
    EXPECT_EQ(AppendStrSuffix("金额"), "金额_str");
    EXPECT_EQ(GetTblNamesTableName(), "ChequeTblNames");
}

TEST(RecordTables, NewTemplateGetsTheSixFixedFieldsInOneRegistryRow)
{
    RecordDatabase db;
    // Has to be read before the creation: the record table is named after the id its registry row
    // will get.
    const int id = RecordDatabase::NextRegistryId();
    ASSERT_EQ(CreateRecordTables(db.TemplatePath("转账支票")), 1);

    const QString table = QStringLiteral("Cheque%1").arg(id);
    // The folder plays no part in the lookup; the template name alone finds the table.
    EXPECT_EQ(GetRecordTableName(QStringLiteral("/elsewhere/转账支票.CHE")), table);
    EXPECT_EQ(IsTemplateRegistered("转账支票"), 1);
    // The check accepts the name of the record table as well as that of the template.
    EXPECT_EQ(IsTemplateRegistered(table), 1);
    EXPECT_EQ(IsTemplateRegistered("现金支票"), 0);
    EXPECT_EQ(TableExists(table), 1);
    EXPECT_EQ(TableExists(GetFieldMapTableName(table)), 1);

    // Sorting by ID gives the order in which the fields were written, independent of the DispOrder
    // values checked below.
    const std::vector<QVariantList> rows = RecordDatabase::Rows(
        QStringLiteral("SELECT OuterName, InnerName, DispOrder, IsRecording, CustomType, DigitNum FROM %1 ORDER BY ID")
            .arg(GetFieldMapTableName(table)));
    ASSERT_EQ(rows.size(), 6u);
    // The custom types: 3 for the two dates 保存日期 and 打印日期, 1 for the four text fields.
    const int kinds[] = {1, 3, 3, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i][0].toString(), kFixedNames[i]);
        EXPECT_EQ(rows[i][1].toString(), QStringLiteral("Col%1").arg(i + 1));
        EXPECT_EQ(rows[i][2].toInt(), i + 1);
        EXPECT_EQ(rows[i][3].toInt(), 1);
        EXPECT_EQ(rows[i][4].toInt(), kinds[i]);
        EXPECT_EQ(rows[i][5].toInt(), 0);
        EXPECT_TRUE(theDatabase.HasColumn(table, QStringLiteral("Col%1").arg(i + 1)));
    }
    // A new row says 否 for printed, void and posted and knows when it was stored.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col6) VALUES ('x')").arg(table))), 0);
    // Col3, the print date, is left out of the check; Col2 is the time of storing and only has to
    // be filled.
    const QVariantList stored = RecordDatabase::Rows(QStringLiteral("SELECT Col1, Col2, Col4, Col5 FROM %1").arg(table))[0];
    EXPECT_EQ(stored[0].toString(), "否");
    EXPECT_FALSE(stored[1].isNull());
    EXPECT_EQ(stored[2].toString(), "否");
    EXPECT_EQ(stored[3].toString(), "否");
}

TEST(RecordTables, ATemplateRegisteredTwiceIsRefusedAndKeepsItsOneSetOfTables)
{
    RecordDatabase db;
    // Taken before the first creation, so id names the table that is kept and id + 1 the one a
    // second registration would have made.
    const int id = RecordDatabase::NextRegistryId();
    ASSERT_EQ(CreateRecordTables(db.TemplatePath("转账支票")), 1);
    // A second template file of the same name elsewhere.
    EXPECT_EQ(CreateRecordTables(QStringLiteral("/other/folder/转账支票.che")), 0);
    // Comparing the whole list also proves that the template has a single registry row.
    EXPECT_EQ(RecordDatabase::Column("SELECT InnerName FROM ChequeTblNames WHERE OuterName = '转账支票'"),
              QStringList{QStringLiteral("Cheque%1").arg(id)});
    EXPECT_FALSE(theDatabase.HasTable(QStringLiteral("Cheque%1").arg(id + 1)));
}

TEST(RecordTables, AFailedCreationLeavesNeitherRegistryRowNorTables)
{
    RecordDatabase db;
    // The record table the next registry row would name is in the way.
    const QString blocking = QStringLiteral("Cheque%1").arg(RecordDatabase::NextRegistryId());
    // The table has a column of its own, so the last check can tell whether the failed creation
    // touched it.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(blocking))), 0);
    // The log is set up before the call whose message it is meant to collect.
    MessageLog messages;
    EXPECT_EQ(CreateRecordTables(db.TemplatePath("转账支票")), 0);
    EXPECT_EQ(messages.Messages().size(), 1);  // the database's reason
    // The registry row supplies the number for the table name, so it has to be taken back when the
    // table cannot be made. Otherwise the template would count as registered without having any
    // tables.
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 0);
    EXPECT_EQ(IsTemplateRegistered("转账支票"), 0);
    EXPECT_FALSE(theDatabase.HasTable(blocking + "_FMap"));
    // The table that was in the way is still the old one; it was neither replaced nor extended.
    EXPECT_FALSE(theDatabase.HasColumn(blocking, "Col1"));
}

TEST(RecordTables, AnEditBoxGetsANumberAndATextColumnOfWhichOneIsRecorded)
{
    RecordDatabase db;
    const QString path = db.TemplatePath("进账单");
    ASSERT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    // Three filler fields take Col7 to Col9, so the edit boxes start at two-digit column numbers.
    for (const char* name : {"甲", "乙", "丙"})
        ASSERT_EQ(AddRecordColumn(table, map, QString::fromUtf8(name), GetTextColumnType(), 0, 1, 0), 1);

    // The box's own kind decides which of its two columns is recorded: the text column for a text
    // box, the number column for a numeric one. With recording off neither is, but both columns
    // are still made.
    const struct {
        const char* name;
        int numeric;
        int record;
        int numRecorded;
        int strRecorded;
        int numDigits;
    } rows[] = {
        {"TextBox", 0, 1, 0, 1, 0},
        {"NumberBox", 1, 1, 1, 0, 3},
        {"Unrecorded", 1, 0, 0, 0, 3},
    };
    CFormDoc form;
    // Six fixed fields and three fillers are in place, so the next field gets number 10, both as
    // its column and as its display order.
    int next = 10;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* edit = AddPart<CDesignEdit>(form, kKindEdit, QString::fromUtf8(row.name));
        edit->m_bNumeric = row.numeric;
        edit->m_bRecord = row.record;
        // Set for the text box as well, whose number column must still end up with 0 decimals.
        edit->m_nDecimals = 3;
        ASSERT_EQ(AddRecordField(path, *edit), 1);
        // The lower bound leaves out the fields of the earlier boxes. Later boxes have not been
        // added yet, so exactly the two new rows remain.
        const std::vector<QVariantList> fields = RecordDatabase::Rows(
            QStringLiteral("SELECT OuterName, InnerName, IsRecording, CustomType, DigitNum FROM %1 WHERE DispOrder >= ? "
                           "ORDER BY DispOrder")
                .arg(map),
            {next});
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0][0].toString(), QString::fromUtf8(row.name) + "_num");
        EXPECT_EQ(fields[0][1].toString(), QStringLiteral("Col%1").arg(next));
        EXPECT_EQ(fields[0][2].toInt(), row.numRecorded);
        EXPECT_EQ(fields[0][3].toInt(), 2);
        EXPECT_EQ(fields[0][4].toInt(), row.numeric ? row.numDigits : 0);
        EXPECT_EQ(fields[1][0].toString(), QString::fromUtf8(row.name) + "_str");
        EXPECT_EQ(fields[1][1].toString(), QStringLiteral("Col%1").arg(next + 1));
        EXPECT_EQ(fields[1][2].toInt(), row.strRecorded);
        EXPECT_EQ(fields[1][3].toInt(), 1);
        EXPECT_EQ(ColumnType(table, QStringLiteral("Col%1").arg(next)), GetNumberColumnType());
        EXPECT_EQ(ColumnType(table, QStringLiteral("Col%1").arg(next + 1)), GetTextColumnType());
        // Each box uses two numbers, so the boxes start at 10, 12 and 14.
        next += 2;
    }
}

TEST(RecordTables, EachKindOfPartGetsItsColumnOrNone)
{
    RecordDatabase db;
    const QString path = db.TemplatePath("汇票");
    ASSERT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    // The plain edit is not listed because it gets two columns, which the test above covers.
    const struct {
        int kind;
        const char* type;  // empty: no column
        int customType;
    } rows[] = {
        {kKindLabel, "", 0},         {kKindImage, "", 0},          {kKindRect, "", 0},
        {kKindLine, "", 0},          {kKindSeal, "", 0},           {kKindDropdown, "TEXT", 1},
        {kKindDate, "DATETIME", 3},  {kKindCurrency, "REAL", 2},   {kKindBarCode, "TEXT", 1},
        {kKindPassword, "TEXT", 1},  {kKindSerialEdit, "REAL", 2}, {kKindCheckBox, "TEXT", 1},
    };
    CFormDoc form;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const QString name = QStringLiteral("Part%1").arg(row.kind);
        CDesignObject* part = AddPart(form, row.kind, name);
        ASSERT_NE(part, nullptr);
        // No field is dropped in this test, so the number of fields is also the highest column
        // number, and the next column is before + 1. The dropdown, first to get one, finds 6
        // fields and becomes Col7.
        const int before = RecordDatabase::Count(GetFieldMapTableName(table));
        // The result means success, not the number of columns: a label or a line also gives 1,
        // although nothing is added for it.
        EXPECT_EQ(AddRecordField(path, *part), 1);
        const QString column = GetFieldInnerName(GetFieldMapTableName(table), name);
        // For a part without a column the map must not have grown, and looking up its name must
        // give nothing.
        if (QString::fromUtf8(row.type).isEmpty()) {
            EXPECT_EQ(RecordDatabase::Count(GetFieldMapTableName(table)), before);
            EXPECT_TRUE(column.isEmpty());
            continue;
        }
        EXPECT_EQ(column, QStringLiteral("Col%1").arg(before + 1));
        EXPECT_EQ(ColumnType(table, column), QString::fromUtf8(row.type));
        EXPECT_EQ(GetFieldCustomTypeByName(GetFieldMapTableName(table), name), row.customType);
    }
}

TEST(RecordTables, AmountAndSpacedBoxesTakeTheirDecimalsFromTheLowestColumn)
{
    // The decimals are 2 minus the lowest column, but not below 0: lowest 1 gives 1, lowest 2
    // gives 0, and lowest 5 gives 0 instead of -3.
    const struct {
        int lowest;
        int digits;
    } rows[] = {{0, 2}, {1, 1}, {2, 0}, {5, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lowest);
        CDesignCurrency amount;
        amount.m_nLowest = row.lowest;
        EXPECT_EQ(GetFieldDigitNum(amount), row.digits);
        CDesignSerialEdit spaced;
        spaced.m_nLowest = row.lowest;
        EXPECT_EQ(GetFieldDigitNum(spaced), row.digits);
    }
    CDesignEdit text;
    text.m_bNumeric = 0;
    // The setting is ignored while the box holds text and takes effect once the same box is
    // switched to numeric below.
    text.m_nDecimals = 4;
    EXPECT_EQ(GetFieldDigitNum(text), 0);
    EXPECT_EQ(GetFieldSqlType(text), GetTextColumnType());
    text.m_bNumeric = 1;
    EXPECT_EQ(GetFieldDigitNum(text), 4);
}

TEST(RecordTables, TheLargestFreedColumnNumberIsTakenAgain)
{
    RecordDatabase db;
    const QString path = db.TemplatePath("本票");
    ASSERT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    ASSERT_EQ(AddRecordColumn(table, map, "用途", GetTextColumnType(), 1, 1, 0), 1);
    ASSERT_EQ(GetFieldInnerName(map, "用途"), "Col7");
    // The field is dropped as the design upkeep drops it.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE OuterName = '用途'").arg(map))), 0);
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("ALTER TABLE %1 DROP COLUMN Col7").arg(table))), 0);
    ASSERT_EQ(AddRecordColumn(table, map, "收款人", GetTextColumnType(), 1, 1, 0), 1);
    // After the drop the highest number in use is 6 again, so the next field gets 7, not 8.
    EXPECT_EQ(GetFieldInnerName(map, "收款人"), "Col7");
    EXPECT_TRUE(theDatabase.HasColumn(table, "Col7"));
}

TEST(RecordTables, AFieldTheFieldMapRefusesAddsNoColumn)
{
    RecordDatabase db;
    const QString path = db.TemplatePath("本票");
    ASSERT_EQ(CreateRecordTables(path), 1);
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    MessageLog messages;
    // Longer than 64 characters, and a name already there.
    EXPECT_EQ(AddRecordColumn(table, map, QString(65, QLatin1Char('x')), GetTextColumnType(), 1, 1, 0), 0);
    EXPECT_EQ(AddRecordColumn(table, map, "备注", GetTextColumnType(), 1, 1, 0), 0);
    EXPECT_EQ(messages.Messages().size(), 2);
    // The map must be unchanged and the table must have no Col7: a column without its map row
    // could not be found by name, and its number would be in the way of the next field.
    EXPECT_EQ(FieldNames(table), kFixedNames);
    EXPECT_FALSE(theDatabase.HasColumn(table, "Col7"));
    // Only the record column types are written into a statement.
    EXPECT_EQ(AddRecordColumn(table, map, "x", "TEXT); DROP TABLE ChequeTblNames; --", 1, 1, 0), 0);
    EXPECT_TRUE(theDatabase.HasTable("ChequeTblNames"));
}

TEST(RecordTables, AnUnregisteredTemplateGetsNoField)
{
    RecordDatabase db;
    CFormDoc form;
    CDesignObject* part = AddPart(form, kKindDropdown, "收款人");
    // Adding a field does not register the template on the way; the record tables have to be
    // created first.
    EXPECT_EQ(AddRecordField(db.TemplatePath("未登记"), *part), 0);
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 0);
}

TEST(RecordTables, RenamingATemplateMovesItsRegistryRow)
{
    RecordDatabase db;
    // The apostrophe would end a quoted text early if the name were pasted into the statement, so
    // creating, finding and renaming all have to handle it as a value.
    ASSERT_EQ(CreateRecordTables(db.TemplatePath("旧名's")), 1);
    const QString table = GetRecordTableName("旧名's");
    EXPECT_EQ(RenameTemplateRecord("旧名's", "新名"), 1);
    EXPECT_EQ(IsTemplateRegistered("旧名's"), 0);
    // The table keeps its name and thereby its records; only the template name in the registry row
    // changes.
    EXPECT_EQ(GetRecordTableName("新名.che"), table);
}

TEST(RecordTables, CurrentTemplateTablesAreMadeOnlyForTheOpenBillWithAllItsParts)
{
    RecordDatabase db;
    CChequeDoc doc;
    doc.OnNewDocument();
    // The numeric edit stands for two fields, the label for none and the dropdown for one, so the
    // expected list shows how each of them is handled.
    auto* edit = AddPart<CDesignEdit>(doc.GetFormDoc(), kKindEdit, "金额");
    edit->m_bNumeric = 1;
    edit->m_bRecord = 1;
    AddPart(doc.GetFormDoc(), kKindLabel, "标题");
    AddPart(doc.GetFormDoc(), kKindDropdown, "收款人");
    const QString path = db.TemplatePath("电汇");
    SaveNewBill(doc, path);
    CChequeView view(doc);

    MessageLog messages;
    // The path differs from that of the open bill. The parts to make columns for would be unknown,
    // so the call is refused before anything is registered.
    EXPECT_EQ(CreateCurrentTemplateTables(db.TemplatePath("别的票据")), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"只能为当前文档创建数据表，请先打开要操作的票据"});
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 0);

    // Cleared so that the final check sees only messages from the two successful calls.
    messages.Clear();
    ASSERT_EQ(CreateCurrentTemplateTables(path), 1);
    // The fields of the parts follow the fixed ones in the order of the parts on the form.
    EXPECT_EQ(FieldNames(GetRecordTableName(path)), (kFixedNames + QStringList{"金额_num", "金额_str", "收款人"}));
    // Asked again, the registered template keeps its one set of tables.
    EXPECT_EQ(CreateCurrentTemplateTables(path), 1);
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(RecordTables, TwoPartsOfOneNameLeaveNoTablesBehind)
{
    RecordDatabase db;
    CChequeDoc doc;
    doc.OnNewDocument();
    AddPart(doc.GetFormDoc(), kKindDropdown, "收款人");
    AddPart(doc.GetFormDoc(), kKindBarCode, "收款人");
    const QString path = db.TemplatePath("电汇");
    SaveNewBill(doc, path);
    CChequeView view(doc);
    const int id = RecordDatabase::NextRegistryId();
    MessageLog messages;
    // The dropdown gets its column first; the barcode of the same name is then refused by the
    // field map. That late failure has to undo the registry row, the tables and the first column
    // together.
    EXPECT_EQ(CreateCurrentTemplateTables(path), 0);
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 0);
    EXPECT_FALSE(theDatabase.HasTable(QStringLiteral("Cheque%1").arg(id)));
}

TEST(RecordTables, APartInsertedIntoTheOpenBillGetsItsColumns)
{
    RecordDatabase db;
    // From here on inserting a part is reported to the record tables. The test never calls
    // AddRecordField itself, so a new column can only come from that report.
    RegisterRecordTables();
    {
        CChequeDoc doc;
        doc.OnNewDocument();
        const QString path = db.TemplatePath("进账单");
        SaveNewBill(doc, path);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // The bill has no parts yet, so only the six fixed fields exist and the date inserted next
        // gets Col7.
        ASSERT_EQ(CreateRecordTables(path), 1);
        AddPart(doc.GetFormDoc(), kKindDate, "出票日期");
        EXPECT_EQ(GetFieldInnerName(GetFieldMapTableName(GetRecordTableName(path)), "出票日期"), "Col7");
        // A closed bill hears nothing more.
        doc.OnCloseDocument();
        // Same call as above and the template is still registered; only the closing of the bill
        // keeps the column from being made.
        AddPart(doc.GetFormDoc(), kKindDropdown, "用途");
        EXPECT_TRUE(GetFieldInnerName(GetFieldMapTableName(GetRecordTableName(path)), "用途").isEmpty());
    }
    // The registration outlasts the test unless it is taken back, and parts inserted by later
    // tests would then be reported too. The inner block makes sure the document is gone by this
    // point.
    UnregisterRecordTables();
}
