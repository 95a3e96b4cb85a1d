// The row a printed bill leaves in its record table, written from a real bill
// view's template into a real account set's database.
#include "records/PrintRecord.h"

#include "RecordFixtures.h"
#include "core/AccountSetSchema.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "platform/Clock.h"
#include "printing/PrintSequence.h"
#include "records/CRecordTablesObserver.h"
#include "records/RecordTables.h"
#include "records/UnprintedRecord.h"
#include "view/CChequeView.h"

#include <QFile>

namespace {

// The :: reaches the fixture's function of the same name, which takes one argument more; the boxes
// of these tests all pass true for it.
CDesignEdit* AddEdit(CFormDoc& form, const QString& name, bool numeric, const QString& text)
{
    return ::AddEdit(form, name, numeric, text, true);
}

} // namespace

TEST(PrintRecord, OnlyAnEmptyNumberBoxInsertsNothing)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    AddEdit(bill.Form(), "金额", true, QString());
    // An empty number box has no value to store. With nothing else on the form there is nothing to
    // write, so the result is -1 and the table stays empty.
    EXPECT_EQ(InsertPrintRecord(bill.View()), -1);
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 0);
}

TEST(PrintRecord, AnEmptyDropdownGivesARowWithTheEmptyTextPrintedAndThePrintDate)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    // Unlike the empty number box, an empty dropdown counts as a value, and that is enough for a
    // row.
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText(QString());
    const int id = InsertPrintRecord(bill.View());
    ASSERT_GT(id, 0);
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 1);
    const QVariant payee = bill.Stored(id, "收款人");
    // Tells empty text from NULL: both would give an empty string through toString() in the next
    // check.
    EXPECT_FALSE(payee.isNull());
    EXPECT_EQ(payee.toString(), QString());
    EXPECT_EQ(bill.Stored(id, "已打印").toString(), "是");
    // The time is the one FixedClock supplies; with the real clock the text would differ from run
    // to run.
    EXPECT_EQ(bill.Stored(id, "打印日期").toString(), "2024-03-15 14:30:05");
    EXPECT_EQ(bill.Stored(id, "已作废").toString(), "否");
}

TEST(PrintRecord, TextsAreStoredAsTyped)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    // Quotes, a piece of SQL and LIKE wildcards: pasted into a statement, such texts could end it
    // early or change its meaning. They have to come back character for character.
    const QStringList texts{"O'Brien's 公司", "a'); DROP TABLE ChequeTblNames; --", "\"引号\" 和 %_"};
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText(texts[0]);
    AddEdit(bill.Form(), "用途", false, texts[1]);
    AddPart(bill.Form(), kKindBarCode, "条码")->SetText(texts[2]);
    const int id = InsertPrintRecord(bill.View());
    ASSERT_GT(id, 0);
    EXPECT_EQ(bill.Stored(id, "收款人").toString(), texts[0]);
    // An edit box's field carries a suffix, _str for text and _num for numbers, while dropdowns
    // and bar codes are stored under their bare names.
    EXPECT_EQ(bill.Stored(id, "用途_str").toString(), texts[1]);
    EXPECT_EQ(bill.Stored(id, "条码").toString(), texts[2]);
    // The registry table named in the second text is still there, so that text was stored and not
    // run.
    EXPECT_TRUE(theDatabase.HasTable("ChequeTblNames"));
}

TEST(PrintRecord, TheFirstPrintOfANewTemplateMakesItsTablesFirst)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db, "新票据");
    AddEdit(bill.Form(), "金额", true, "1200.50");
    AddPart(bill.Form(), kKindLabel, "标题");
    CChequeView& view = bill.View();
    // Checked after View() and right before the insert, so the registration found afterwards can
    // come from InsertPrintRecord alone.
    ASSERT_EQ(IsTemplateRegistered("新票据"), 0);
    const int id = InsertPrintRecord(view);
    ASSERT_GT(id, 0);
    EXPECT_EQ(IsTemplateRegistered("新票据"), 1);
    EXPECT_DOUBLE_EQ(bill.Stored(id, "金额_num").toDouble(), 1200.5);
    // The text column of a number box stays empty.
    EXPECT_TRUE(bill.Stored(id, "金额_str").isNull());
}

TEST(PrintRecord, TablesThatCannotBeMadeAreToldAndNothingIsWritten)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db, "坏表");
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // The record table the template would get is in the way.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TABLE Cheque%1 (x INTEGER)").arg(RecordDatabase::NextRegistryId()))), 0);
    // Starts after the setup, so it holds just what the insert reports.
    MessageLog messages;
    EXPECT_EQ(InsertPrintRecord(view), -1);
    ASSERT_FALSE(messages.Texts().isEmpty());
    // The last text is compared because other messages may come before it.
    EXPECT_EQ(messages.Texts().back(), "无法为票据坏表建立数据表");
    // The template must not stay registered for tables it did not get.
    EXPECT_EQ(RecordDatabase::Count("ChequeTblNames"), 0);
}

TEST(PrintRecord, TwoPrintsGiveTwoConsecutiveIdsOfTheirOwnRows)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    CDesignObject* payee = AddPart(bill.Form(), kKindDropdown, "收款人");
    payee->SetText("第一");
    const int first = InsertPrintRecord(bill.View());
    payee->SetText("第二");
    const int second = InsertPrintRecord(bill.View());
    ASSERT_GT(first, 0);
    // The ids are those of the rows just written, one after the other; the two lookups below
    // confirm that each leads to its own text.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(bill.Stored(first, "收款人").toString(), "第一");
    EXPECT_EQ(bill.Stored(second, "收款人").toString(), "第二");

    // Another writer's row that lands right after ours does not take its place.
    const QString table = bill.Table();
    // From here a second writer adds a row when ours goes in. The id returned must still be that
    // of our row and not simply the newest in the table. Three prints and the other writer's row
    // make the 4 counted at the end.
    ASSERT_EQ(AddOtherWriter(table), 0);
    payee->SetText("第三");
    const int third = InsertPrintRecord(bill.View());
    ASSERT_GT(third, 0);
    EXPECT_EQ(bill.Stored(third, "收款人").toString(), "第三");
    EXPECT_TRUE(bill.Stored(third, "备注").isNull());
    EXPECT_EQ(RecordDatabase::Count(table), 4);
}

TEST(PrintRecord, ANumberThatIsNoDecimalNumberWritesNoRow)
{
    // A number may have a sign, digits and one point, with at least one digit: "+7." gives 7 and
    // ".25" gives 0.25. A second point, a thousands comma, a leading blank, letters and an
    // exponent are refused, and so is a sign or a point alone.
    const struct {
        const char* text;
        bool valid;
        double value;
    } rows[] = {
        {"1200", true, 1200},  {"-3.5", true, -3.5},   {"+7.", true, 7},       {".25", true, 0.25},
        {"1.2.3", false, 0},   {"1,200", false, 0},   {"12a", false, 0},      {"+", false, 0},
        {".", false, 0},       {" 12", false, 0},     {"1e3", false, 0},
    };
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    CDesignEdit* amount = AddEdit(bill.Form(), "金额", true, QString());
    // The dropdown by itself would be enough for a row, so -1 below means that a bad number stops
    // the whole record and not just its own field.
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        amount->SetText(QString::fromUtf8(row.text));
        // Makes sure the box kept the text unchanged; otherwise the case would test some other
        // input.
        ASSERT_EQ(amount->RawText(), QString::fromUtf8(row.text));
        // Rows of earlier valid cases stay in the table, so the count is compared with the one
        // just before the insert and not with 0.
        const int before = RecordDatabase::Count(bill.Table());
        const int id = InsertPrintRecord(view);
        if (row.valid) {
            ASSERT_GT(id, 0);
            EXPECT_DOUBLE_EQ(bill.Stored(id, "金额_num").toDouble(), row.value);
        } else {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(RecordDatabase::Count(bill.Table()), before);
        }
    }
}

TEST(PrintRecord, EmptyDatesAndNumbersAreStoredAsNull)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    auto* date = AddPart<CDesignDate>(bill.Form(), kKindDate, "出票日期");
    auto* due = AddPart<CDesignDate>(bill.Form(), kKindDate, "到期日");
    AddPart(bill.Form(), kKindCurrency, "小写金额")->SetText(QString());
    AddPart(bill.Form(), kKindSerialEdit, "大写金额");
    AddEdit(bill.Form(), "数量", true, QString());
    // Gives the record a value of its own, so that a row is written in which the empty fields can
    // be looked at.
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    date->SetDate(QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7)));
    // The date is blanked through the part's window, so the window has to be there.
    ASSERT_NE(due->DateWindow(), nullptr);
    due->DateWindow()->SetBlank();
    CChequeView& view = bill.View();
    const int id = InsertPrintRecord(view);
    ASSERT_GT(id, 0);
    EXPECT_EQ(bill.Stored(id, "出票日期").toString(), "2024-02-29 09:05:07");
    // Empty dates and numbers become NULL, in contrast to an empty dropdown, which is stored as
    // empty text.
    EXPECT_TRUE(bill.Stored(id, "到期日").isNull());
    EXPECT_TRUE(bill.Stored(id, "小写金额").isNull());
    EXPECT_TRUE(bill.Stored(id, "数量_num").isNull());
}

TEST(PrintRecord, UnrecordedPartsAndEmptyCheckBoxesAreLeftOut)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    CDesignEdit* hidden = AddEdit(bill.Form(), "内部", false, "不记录");
    auto* tick = AddPart<CDesignCheckBox>(bill.Form(), kKindCheckBox, "加急");
    tick->SetText("是");
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // The tables are made while the part is still recorded, so its column exists. Recording is
    // switched off afterwards, and the NULL below then shows that the insert skipped the part and
    // not that the column is missing.
    ASSERT_EQ(CreateCurrentTemplateTables(bill.Path()), 1);
    hidden->m_bRecord = 0;
    const int id = InsertPrintRecord(view);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(bill.Stored(id, "内部_str").isNull());
    EXPECT_EQ(bill.Stored(id, "加急").toString(), "是");
}

TEST(PrintRecord, TheRecordRowIsTheStepAfterAPrintedBill)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // Drops steps that may be registered already, so the next line sees the sequence without a
    // record step, which answers -1.
    PrintSequence::Clear();
    EXPECT_EQ(PrintSequence::InsertPrintRecord(view), -1);
    RegisterRecordTables();
    const int id = PrintSequence::InsertPrintRecord(view);
    // Comes before the assertion, because a failed ASSERT leaves the test at once and would keep
    // the step registered for the tests that follow.
    UnregisterRecordTables();
    ASSERT_GT(id, 0);
    EXPECT_EQ(bill.Stored(id, "收款人").toString(), "甲");
    EXPECT_EQ(PrintSequence::InsertPrintRecord(view), -1);
}

TEST(PrintRecord, TheSampleChequePrintedFirstGetsItsTablesAndItsRow)
{
    RecordDatabase db;
    FixedClock clock;
    const QString copy = db.TemplatePath("样张");
    // Works on a copy, so the sample file itself is not touched and the template lies at a path of
    // this database.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELLIX_BINARY_DIR "/resources/InitData/支票/样张.che"), copy));
    CChequeDoc doc;
    CChequeView view(doc);
    ASSERT_TRUE(doc.OnOpenDocument(copy));
    CFormDoc& form = doc.GetFormDoc();
    CDesignObject* amount = form.FindObject(QStringLiteral("金额"));
    ASSERT_NE(amount, nullptr);
    amount->SetText(QStringLiteral("1200.5"));

    const int id = InsertPrintRecord(view);
    ASSERT_GT(id, 0);
    // The names build on each other: the template's path gives its record table, and that gives
    // its field map.
    const QString map = GetFieldMapTableName(GetRecordTableName(copy));
    // Every recorded part has its field; the amount is stored as its number.
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        if (!IsFieldRecorded(part))
            continue;
        // Edit boxes are looked up under the name with the number suffix, other kinds under the
        // bare name. An empty inner name means that the map has no such field.
        const QString field = part.m_nType == kKindEdit ? AppendNumSuffix(part.m_strName) : part.m_strName;
        EXPECT_FALSE(GetFieldInnerName(map, field).isEmpty()) << field.toStdString();
    }
    // The kind of the amount part is up to the sample file, so the field name is chosen from what
    // was loaded.
    const QString amountField = amount->m_nType == kKindEdit ? AppendNumSuffix("金额") : QStringLiteral("金额");
    ASSERT_EQ(GetFieldCustomTypeByName(map, amountField), 2);
    // Statements need the inner column name; the outer name is known to the field map only.
    const QString column = GetFieldInnerName(map, amountField);
    EXPECT_DOUBLE_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, GetRecordTableName(copy)), {id}))
                         .toDouble(),
                     1200.5);
}

// A template file from before such names were refused: parts named like the
// record table's fixed fields get no field of their own, and the bill is
// still recorded, printed or not, with the fixed fields as the program sets them.
TEST(PrintRecord, PartsNamedLikeTheFixedFieldsDoNotStopTheRecords)
{
    RecordDatabase db;
    FixedClock clock;
    const QString path = db.TemplatePath("旧票据");
    {
        // This form serves just to write the file. Its scope ends before the document opens that
        // file, so what is tested below was read back from it.
        CFormDoc form;
        form.m_nPageWidth = 1000;
        form.m_nPageHeight = 500;
        const int kinds[] = {kKindDropdown, kKindDate, kKindCurrency, kKindBarCode, kKindCheckBox, kKindPassword};
        int k = 0;
        // The kinds are dealt out in turn and start over after the sixth, so the fixed names meet
        // parts of different kinds.
        for (const RecordField& fixed : FixedRecordFields())
            AddPart(form, kinds[k++ % std::size(kinds)], fixed.outerName);
        AddPart(form, kKindDropdown, "收款人");
        ASSERT_TRUE(form.SaveToFile(path));
    }
    CChequeDoc doc;
    CChequeView view(doc);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    CFormDoc& form = doc.GetFormDoc();
    form.FindObject("收款人")->SetText("甲");
    // 备注 is also the name of a fixed field. The part's text must not reach the record, which the
    // empty 备注 below confirms.
    form.FindObject("备注")->SetText("乙");

    MessageLog messages;
    const int printed = InsertPrintRecord(view);
    ASSERT_GT(printed, 0);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    // One map entry for each fixed name: the part of the same name added no second one.
    for (const RecordField& fixed : FixedRecordFields())
        EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT ID FROM %1 WHERE OuterName = ?").arg(map), {fixed.outerName}).size(), 1)
            << fixed.outerName.toStdString();
    // Goes from the outer name through the map to the column, then reads that column in the row
    // with the given id.
    const auto stored = [&](int id, const QString& field) {
        return theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(GetFieldInnerName(map, field), table), {id}));
    };
    EXPECT_EQ(stored(printed, "收款人"), "甲");
    EXPECT_EQ(stored(printed, "已打印"), "是");
    EXPECT_EQ(stored(printed, "打印日期"), "2024-03-15 14:30:05");
    EXPECT_EQ(stored(printed, "已作废"), "否");
    EXPECT_EQ(stored(printed, "备注"), "");

    // The same view saved without printing makes a row of its own with a higher id. Its printed
    // flag is 否, again set by the program and not by the part named 已打印.
    const int saved = SaveUnprintedRecord(view);
    ASSERT_GT(saved, printed);
    EXPECT_EQ(stored(saved, "收款人"), "甲");
    EXPECT_EQ(stored(saved, "已打印"), "否");
}
